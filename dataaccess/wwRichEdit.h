#pragma once
// TwwCustomRichEdit: the library's rich text edit control. Over the framework's rich edit it
// adds a lines object that reads whole paragraphs, content loaded in blocks, its streamed
// form ("RichEditVersion" and "Data"), a default pop-up menu, links that open through the
// desktop, the edit frame, and the settings its editor window, ruler and printing read.
// The data-aware form (TwwDBRichEdit) derives from it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dataaccess/wwPrintMargins.h"
#include "dataaccess/wwRichMemoryStream.h"
#include "framework/Filer.h"
#include "framework/RichEdit.h"
#include "framework/Set.h"

class TField;
class TFindDialog;
class TFontDialog;
class TForm;
class TMenuItem;
class TPopupMenu;
class TReplaceDialog;
class TRichEditOleCallback;
class TSpeedButton;
class TwwCustomRichEdit;
class TwwEditFrame;
class TwwFormPosition;
class TwwRichEditForm;

enum TwwRichEditWidth { rewWindowSize, rewPrinterSize };
enum TwwMeasurementUnits { muInches, muCentimeters };

// What a length is shown with after its number ("0.5''", "1.27 cm"), trimmed before reading it.
inline constexpr const char* LengthUnitChars = " 'CMcm";
// Centimetres to the inch, in both directions, so a length typed reads back as typed.
inline constexpr double CentimetresPerInch = 2.537;
enum TwwRichEditOleOption { reoAdjustPopupMenu, reoDisableOLE };
using TwwRichEditOleOptions = TSet<TwwRichEditOleOption>;
enum TwwRichEditPopupOption {
  rpoPopupEdit,
  rpoPopupCut,
  rpoPopupCopy,
  rpoPopupPaste,
  rpoPopupBold,
  rpoPopupItalic,
  rpoPopupUnderline,
  rpoPopupFont,
  rpoPopupBullet,
  rpoPopupParagraph,
  rpoPopupTabs,
  rpoPopupFind,
  rpoPopupReplace,
  rpoPopupInsertObject,
  rpoPopupMSWordSpellCheck
};
using TwwRichEditPopupOptions = TSet<TwwRichEditPopupOption>;
enum TwwRichEditOption {
  reoShowLoad,
  reoShowSaveAs,
  reoShowSaveExit,
  reoShowPrint,
  reoShowPageSetup,
  reoShowFormatBar,
  reoShowToolBar,
  reoShowStatusBar,
  reoShowHints,
  reoShowRuler,
  reoShowInsertObject,
  reoCloseOnEscape,
  reoFlatButtons,
  reoShowSpellCheck,
  reoShowMainMenuIcons,
  reoShowJustifyButton,
  reoUseBackColor,
  reoNoConfirmation
};
using TwwRichEditOptions = TSet<TwwRichEditOption>;

// Sets of these options as the bit masks they stream as (member n is bit n).
template <class E>
TSet<E> SetFromBits(uint32_t Bits) {
  TSet<E> set;
  for (unsigned i = 0; i < 32; ++i)
    if (Bits & (1u << i)) set.Include(static_cast<E>(i));
  return set;
}
template <class E>
uint32_t SetToBits(TSet<E> Set) {
  uint32_t bits = 0;
  for (unsigned i = 0; i < 32; ++i)
    if (Set.Contains(static_cast<E>(i))) bits |= 1u << i;
  return bits;
}

using TwwOnRichEditDlgEvent = std::function<void(TForm* Form)>;
using TwwURLOpenEvent =
    std::function<void(TwwCustomRichEdit* Sender, const std::string& URLLink, bool& UseDefault)>;
using TwwRTFNotifyEvent =
    std::function<void(TForm* Form, TwwCustomRichEdit* RichEdit, bool& DoDefault)>;

// The control's lines: one per paragraph, each read whole however long it is. Loads,
// saves and deletions go to the framework's lines object.
class TwwRichEditStrings : public TStrings {
  FW_CLASS(TwwRichEditStrings, TStrings)
 public:
  explicit TwwRichEditStrings(TwwCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}

  int Count() const override;
  // Before line Index; at Count a new last paragraph, nothing further on.
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  // OnSelectionChange of the control is held back while the lines go in.
  void AddStrings(TStrings* Strings) override;
  void SetText(const std::string& Value) override;
  void LoadFromFile(const std::string& FileName) override;
  void SaveToFile(const std::string& FileName) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 protected:
  std::string Get(int Index) const override;
  // Nothing for a line that does not exist.
  void Put(int Index, const std::string& S) override;
  // Nothing is painted while the update runs; at its end the control repaints and hears
  // CM_TEXTCHANGED.
  void SetUpdateState(bool Updating) override;

 private:
  TStrings* PlatformLines() const;
  TwwCustomRichEdit* FRichEdit;
};

class TwwCustomRichEdit : public TCustomRichEdit, public TStreamedComponent {
  FW_CLASS(TwwCustomRichEdit, TCustomRichEdit)
 public:
  // Text loads hand the content over in blocks of this many bytes.
  static constexpr int StreamInBlockSize = 2048;
  static constexpr uint32_t DefaultPopupOptions = 0x7F8F;
  static constexpr uint32_t DefaultEditorOptions = 0x7FFC;

  explicit TwwCustomRichEdit(TComponent* AOwner);
  ~TwwCustomRichEdit() override;

  TwwRichEditStrings* Lines() const { return FLines.get(); }
  // 1 for a control read from a stream that did not name its version, else 2.
  int RichEditVersion() const { return FRichEditVersion; }
  void SetRichEditVersion(int Value);

  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  TwwPrintMargins* PrintMargins() const { return FPrintMargins.get(); }
  void SetPrintMargins(TwwPrintMargins* Value) { FPrintMargins->Assign(Value); }
  int PrintPageSize() const { return FPrintPageSize; }
  void SetPrintPageSize(int Value);
  TwwRichEditWidth EditWidth() const { return FEditWidth; }
  void SetEditWidth(TwwRichEditWidth Value);
  TwwRichEditPopupOptions PopupOptions() const { return FPopupOptions; }
  void SetPopupOptions(TwwRichEditPopupOptions Value) { FPopupOptions = Value; }
  TwwRichEditOptions EditorOptions() const { return FEditorOptions; }
  void SetEditorOptions(TwwRichEditOptions Value) { FEditorOptions = Value; }
  const std::string& EditorCaption() const { return FEditorCaption; }
  void SetEditorCaption(const std::string& Value) { FEditorCaption = Value; }
  TwwFormPosition* EditorPosition() const { return FEditorPosition.get(); }
  TwwMeasurementUnits MeasurementUnits() const { return FMeasurementUnits; }
  void SetMeasurementUnits(TwwMeasurementUnits Value) { FMeasurementUnits = Value; }
  // A change makes the window anew; the text and its formats stay.
  TwwRichEditOleOptions OleOptions() const { return FOleOptions; }
  void SetOleOptions(TwwRichEditOleOptions Value);
  // Buttons the editor window borrows: setting one hides it; a button freed is let go.
  TSpeedButton* UserSpeedButton1() const { return FUserSpeedButton1; }
  void SetUserSpeedButton1(TSpeedButton* Value);
  TSpeedButton* UserSpeedButton2() const { return FUserSpeedButton2; }
  void SetUserSpeedButton2(TSpeedButton* Value);
  const std::string& PrintJobName() const { return FPrintJobName; }
  void SetPrintJobName(const std::string& Value) { FPrintJobName = Value; }
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
  TwwEditFrame* Frame() const { return FFrame.get(); }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  // The left text margin in pixels.
  int GutterWidth() const { return FGutterWidth; }
  void SetGutterWidth(int Value);

  // No object interface exists here: the control always works as with reoDisableOLE.
  bool OleAvailable() const { return FOleAvailable; }

  // Lays the text out in the window's width, or in the printed line's width.
  void UpdateEditRect();
  bool UsesPrinterWidth() const;
  bool HasSelection() const { return !SelText().empty(); }
  bool HasLastSearchText() const { return !FLastSearchText.empty(); }

  // Opens the editor window over the control; true when it was left with OK.
  bool Execute() { return EditInEditorWindow(); }
  // While the editor window is open: the window and its editor control; nil otherwise.
  TForm* EditorWindow() const { return FEditorWindow; }
  TwwCustomRichEdit* EditorControl() const { return FEditorControl; }
  // While set, the control does not paint (its window lays out several bars at once and has
  // it paint once at the end).
  bool PaintSuppressed = false;

  // --- Character and paragraph formats of the selection (wwRichEditFormats.cpp) ---
  void SetSelCharFormat(const std::string& FaceName, int Size, TColor Color, TFontStyles Style);
  // Kind 0 bold, 1 italic, 2 underline, 3 strike-out; the other effects stay as they are.
  void SetSelStyleBit(int Kind, bool On);
  void SetSelBold(bool Value);
  void SetSelItalic(bool Value);
  void SetSelUnderline(bool Value);
  int GetFontCharset(const std::string& FaceName) const;
  // -1 removes the highlighting; nothing on version 1, which has no background colours.
  void SetSelBackColor(int Color);
  TColor GetSelBackColor() const;
  virtual void RemoveSelHighlight();
  // Twips; the first line starts at StartIndent, the others Offset further on.
  void GetParaIndents(int& Offset, int& RightIndent, int& StartIndent) const;
  // Mask bits 0-8: alignment, numbering, offset, right indent, start indent, tabs, space
  // before, space after, line spacing. Version 1 has no spacing.
  void SetParaFormat(uint16_t Mask, const std::string& AlignmentText, bool Bullet, int Offset,
                     int RightIndent, int StartIndent, int TabCount, const int* Tabs,
                     int SpaceBefore, int SpaceAfter, int LineSpacing, int LineSpacingRule);
  void SetBullet(bool Value);

  // --- Lengths as text in MeasurementUnits (wwRichEditFormats.cpp) ---
  std::string FormatUnits(double Value) const;
  // Snapped onto a multiple of 1/Denominator (0: twentieths of a centimetre, eighths of an
  // inch).
  std::string FormatUnitsRounded(int Denominator, double Value) const;
  // Raises EConvertError when the text is not a number.
  int UnitsTextToTwips(const std::string& Text) const;
  double TwipsToUnits(int Twips) const;

  // --- Find and replace (wwRichEditFind.cpp) ---
  TFindDialog* FindDialog() const { return FFindDialog; }
  TReplaceDialog* ReplaceDialog() const { return FReplaceDialog; }
  TFontDialog* FontDialog() const { return FFontDialog; }
  // The first match in [StartPos, StartPos + Length], -1 when none.
  virtual int SearchText(const std::string& Text, int StartPos, int Length, TSearchTypes Options);
  // Replaces the next match from the caret; false when there is none.
  virtual bool ReplaceOnce(const std::string& FindText, const std::string& ReplaceText,
                           TSearchTypes Options);

  // --- Copies and printing (wwRichEditCopy.cpp) ---
  // Dest must be a rich edit control. False when nothing could be copied.
  bool CopyRichContent(TwwCustomRichEdit* Source, TWinControl* Dest);
  // A new empty file "_WW..." in the temporary folder; false (and an empty name) when none
  // could be made.
  static bool MakeTempFileName(std::string& Name);
  // Prints through a word processor's automation server; none exists here, which is said.
  virtual bool PrintThroughWord(const std::string& DocumentFile);

  // The paragraph and tab-stop dialogs over the selection (their own files); true when
  // confirmed.
  virtual bool ShowParagraphDialog();
  virtual bool ShowTabsDialog();

  // --- The printed page (wwRichEditPrint.cpp) ---
  // Prints the whole text on the program's printer as a job named Caption, one page per
  // rectangle of text, within PageRect or else the print margins.
  virtual void Print(const std::string& Caption);
  // The text's rectangle on the page, in twips from the printable area's corner: the print
  // margins less the printer's unprintable border, kept within the printable area.
  void GetPrintRect(TRect& Rect) const;
  // Asks the printer for the sheet of PrintPageSize (a code it does not know changes
  // nothing).
  void ApplyPaperSize();
  // Printer dots across, and the screen's pixels, as twips.
  int PrinterPixelsToTwips(int X) const;
  int ScreenPixelsPerInch() const { return FScreenPixelsPerInch; }
  // In printer dots; when not empty the text is printed there instead of within the margins.
  TRect PageRect;

  TwwURLOpenEvent OnURLOpen;
  TwwOnRichEditDlgEvent OnInitDialog;
  TwwOnRichEditDlgEvent OnCloseDialog;
  TwwOnRichEditDlgEvent OnCreateDialog;
  TwwRTFNotifyEvent OnMenuLoadClick;
  TwwRTFNotifyEvent OnMenuPrintClick;
  TwwRTFNotifyEvent OnMenuSaveAsClick;
  TwwRTFNotifyEvent OnMenuSaveAndExitClick;

  // Go through a temporary file when copying to another control.
  bool CopyThroughFile = false;
  // Inside a grid, Up, Down, PgUp and PgDn stay in the control.
  bool KeepVerticalKeys = false;
  // Switches off single behaviours (all false: the normal ones). 0: a find keeps its own
  // direction; 2: no re-alignment when shown in an aligned parent of zero size.
  std::array<bool, 7> Workarounds{};
  // The message time of the owning data grid's last press (written by the grid).
  uint32_t FGridClickTime = 0;

 protected:
  friend class TRichEditOleCallback;
  // The editor window works the control's dialogs and hooks.
  friend class TwwRichEditForm;

  // --- Operations descendants refine (the data-aware control binds them to its field) ---
  virtual bool IsReadOnly() const { return ReadOnly(); }
  // StartEditing would let the user's changes be kept: the editor window is read-only
  // otherwise, so that nothing typed there is lost on the way back.
  virtual bool CanStartEditing() const { return !IsReadOnly(); }
  virtual void StartEditing() {}
  virtual void UpdateFieldData() {}
  virtual bool IsContentLoaded() const { return true; }
  virtual TField* GetBoundField() const { return nullptr; }
  virtual void DoURLOpen(const std::string& URL, bool& UseDefault);
  // Loads the stream's rest, rich text unless PlainText (text that is not rich text loads as
  // plain text), in place of the selection when Selection is set. A ChunkLimit above 0
  // bounds the blocks read (see the streams file).
  virtual void StreamInContent(TStream* Stream, bool Selection, int ChunkLimit);
  virtual bool IsTransparent() const;
  virtual void LoadFieldContent() {}
  virtual void CreateDefaultPopupMenu();
  virtual void CreateDialogs();
  // No object interface exists here: these answer false.
  virtual bool InsertObjectDialog() { return false; }
  virtual bool ObjectPropertiesDialog() { return false; }
  // Opens the editor window over the control (wwRichEditWindow.cpp); true when it was left
  // with OK, and the text then written back.
  virtual bool EditInEditorWindow();
  // The dialogs the menu opens; the find and replace dialogs stay open beside the control.
  virtual void ShowFindDialog();
  virtual void ShowReplaceDialog();
  virtual void ShowFontDialog();
  // A step of the find dialog, and of the replace dialog's Replace and Replace All.
  virtual void FindNextMatch();
  virtual void ReplaceFromDialog();
  void FindReplaceStep(TFindDialog* Dialog, bool Replacing, const std::string& ReplaceText);
  virtual void DoInitDialog(TForm* Form);
  virtual void DoCloseDialog(TForm* Form);
  virtual void DoCreateDialog(TForm* Form);
  // A descendant supplies the spell check; here it does nothing.
  virtual bool SpellCheck() { return true; }
  // The menu the right button opens.
  virtual TPopupMenu* GetPopupMenu();

  // --- Framework operations ---
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;
  void SelectionChange() override;
  void DoLinkNotify(unsigned Msg, const TCharRange& Range) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void WMRButtonUp(TWMMouse& Message) override;
  void CNKeyDown(TMessage& Message) override;
  void WMChar(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;

  // --- Streamed form ---
  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;

  // Set by the data-aware control while a field is named.
  bool FBoundMode = false;
  // The colour the control had before it took the frame's unfocused colour.
  TColor FColorBeforeNonFocus = clNone;
  std::string FLastSearchText;
  // Where the search began, and whether it has come round from the end.
  int FFindStartPos = 0;
  bool FFindWrapped = false;
  bool FHideSelectionBeforeFind = true;
  bool FPopupPending = false;

 private:
  // Streams (wwRichEditStreams.cpp).
  void ReadData(TReader* Reader);
  void WriteData(TWriter* Writer);
  void ReadLines(TReader* Reader);
  // Loads the text StreamInContent gathered, with change handling off.
  void LoadBlocks(const std::string& Content, bool Selection);

  // Links and the mouse (wwRichEditInput.cpp).
  void HandleLinkNotify(unsigned Msg, const TCharRange& Range);
  void OpenLink(const std::string& URL);

  // Find and replace (wwRichEditFind.cpp).
  void OpenFindDialog(TFindDialog* Dialog);
  void FindDialogFind(TObject* Sender);
  void ReplaceDialogReplace(TObject* Sender);
  void FindDialogClose(TObject* Sender);
  void CopyThroughTempFile(TStrings* Source, TStrings* Dest);

  // Menu (wwRichEditMenu.cpp).
  void DefaultPopupMenuPopup(TObject* Sender);
  TMenuItem* AddMenuItem(const std::string& Caption, std::function<void(TMenuItem*)> Click);
  void RefreshMenuCaptions();
  void UpdateMenuVisibility(TwwRichEditPopupOptions Options);

  // The editor window (wwRichEditWindow.cpp).
  void SetUpEditorControl(TwwRichEditForm* Form, TwwCustomRichEdit* Editor);
  void PlaceEditorWindow(TForm* Form);
  void WriteBackFromEditor(TwwCustomRichEdit* Editor);
  TForm* FEditorWindow = nullptr;
  TwwCustomRichEdit* FEditorControl = nullptr;

  std::unique_ptr<TwwRichEditStrings> FLines;
  std::unique_ptr<TwwPrintMargins> FPrintMargins;
  std::unique_ptr<TwwFormPosition> FEditorPosition;
  std::unique_ptr<TwwEditFrame> FFrame;
  std::unique_ptr<TRichEditOleCallback> FOleCallback;
  bool FDataRead = false;
  bool FLinkPressed = false;
  bool FInMouseUp = false;
  bool FOleAvailable = false;
  int FRichEditVersion = 2;
  bool FAutoSelect = false;
  int FPrintPageSize = 1;
  TwwRichEditWidth FEditWidth = rewWindowSize;
  TwwRichEditPopupOptions FPopupOptions;
  TwwRichEditOptions FEditorOptions;
  std::string FEditorCaption;
  TwwMeasurementUnits FMeasurementUnits = muInches;
  TwwRichEditOleOptions FOleOptions{reoAdjustPopupMenu};
  TSpeedButton* FUserSpeedButton1 = nullptr;
  TSpeedButton* FUserSpeedButton2 = nullptr;
  std::string FPrintJobName;
  TColor FHighlightColor = clYellow;
  std::string FTitle;
  int FGutterWidth = 3;
  int FScreenPixelsPerInch = 96;
  // The last first-visible character and line count, for repainting the frame's margin.
  int FLastTopChar = -1;
  int FLastLineCount = -1;

  // The default pop-up menu and its items, in menu order.
  TPopupMenu* FDefaultPopupMenu = nullptr;
  TFindDialog* FFindDialog = nullptr;
  TReplaceDialog* FReplaceDialog = nullptr;
  TFontDialog* FFontDialog = nullptr;
  enum TMenuSlot {
    miEdit,
    miSep1,
    miCut,
    miCopy,
    miPaste,
    miSep2,
    miBold,
    miItalic,
    miUnderline,
    miSep3,
    miFont,
    miBullet,
    miParagraph,
    miTabs,
    miSep4,
    miFind,
    miReplace,
    miSep5,
    miInsertObject,
    miSpellCheck,
    miCount
  };
  std::array<TMenuItem*, miCount> FMenuItems{};
};
