#pragma once
// TwwRichEditForm: the word-processor window in which a rich edit control is edited at full
// size. The control's Execute opens it modally with a copy of the control's text in its own
// editor control; Save and Exit (or a confirmed close) writes the text back. Its tool bar,
// format bar, ruler and status bar, and which commands it offers, follow the control's
// EditorOptions; its captions and hints come from the library's text table.
//
// Members by family: building and showing (wwRichEditForm.cpp), the commands, keys and
// closing (wwRichEditFormCommands.cpp), layout and the state refresh
// (wwRichEditFormLayout.cpp); the opening itself is the control's EditInEditorWindow
// (wwRichEditWindow.cpp).

#include <array>
#include <functional>
#include <string>

#include "framework/Form.h"

class TBevel;
class TCustomRichEdit;
class TCanvas;
class TImageList;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TPrintDialog;
class TSaveDialog;
class TSpeedButton;
class TStatusBar;
class TwwCustomRichEdit;
class TwwDBComboBox;
enum class TwwRichEditGlyph;
class TwwRulerPanel;

class TwwRichEditForm : public TForm {
  FW_CLASS(TwwRichEditForm, TForm)
 public:
  static constexpr int DesignWidth = 610;
  static constexpr int DesignHeight = 455;
  // The colour items of the colour menu, in order; "Automatic" follows them.
  static constexpr int ColorCount = 16;

  explicit TwwRichEditForm(TComponent* AOwner);
  ~TwwRichEditForm() override;

  // The control whose editor this is; the window's editor control.
  TwwCustomRichEdit* FSourceRichEdit = nullptr;
  TwwCustomRichEdit* RichEdit1 = nullptr;
  // The ruler; owned by the window (with its markers).
  TwwRulerPanel* FRulerPanel = nullptr;

  // Bars.
  TBevel* ToolBarBevel;
  TPanel* Toolbar;
  TBevel* FormatBarBevel;
  TPanel* FormatBar;
  TBevel* RulerBevel;
  TStatusBar* StatusBar;
  TMainMenu* MainMenu1;
  TPopupMenu* PopupMenu1;
  TImageList* ImageList1;
  TPrintDialog* PrintDialog1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;

  // Tool bar.
  TSpeedButton *NewButton, *LoadButton1, *SaveAsButton, *PrintButton, *FindButton, *SpellButton,
      *CutButton, *CopyButton, *PasteButton, *UndoButton, *RedoButton;
  TBevel *Bevel1, *ToolbarBevel1, *Bevel2, *UserButtonBevel;
  // Format bar.
  TwwDBComboBox *FontNameCombo, *FontSizeCombo;
  TSpeedButton *BoldButton, *ItalicButton, *UnderlineButton, *ColorButton, *LeftButton,
      *CenterButton, *RightButton, *JustifyButton, *BulletButton, *HighlightButton;
  TBevel *Bevel3, *Bevel4;

  // Main menu.
  TMenuItem *File1, *Load1, *SaveAs1, *SaveExit1, *FileSep1, *Print1, *PageSetup1, *FileSep2,
      *Exit1;
  TMenuItem *Edit1, *Undo1, *Redo1, *EditSep1, *Cut1, *Copy1, *Paste1, *Clear1, *SelectAll1,
      *EditSep2, *Find1, *FindNext1, *Replace1;
  TMenuItem *View1, *Toolbar1, *FormatBar1, *StatusBar1, *Ruler1, *OptionsSep, *Options1;
  TMenuItem *Insert1, *DateandTime1, *InsertObject1;
  TMenuItem *Format1, *Font1, *BulletStyle1, *Paragraph1, *Tabs1, *Help1;
  TMenuItem *Tools1, *Spelling1;
  // Colour menu: the sixteen colours, then "Automatic".
  std::array<TMenuItem*, ColorCount> ColorItems{};
  TMenuItem* Automatic1;
  // A swatch of each colour item's colour, beside its name.
  TImageList* ColorSwatches;

  // --- Showing (wwRichEditForm.cpp) ---
  void FormShow(TObject* Sender);
  void ShowToolBars(bool ToolBarVisible, bool FormatBarVisible);
  void ApplyIntlTexts();

  // --- Layout and state (wwRichEditFormLayout.cpp) ---
  void FormResize(TObject* Sender);
  // Buttons, combos and menu items follow the selection and what the editor can do.
  void RefreshControlStates();
  void UpdateLockIndicators();
  // The top of the client area below the menu bar.
  int ClientTop() const;

  // --- Commands, keys and closing (wwRichEditFormCommands.cpp) ---
  void NewButtonClick(TObject* Sender);
  void Load1Click(TObject* Sender);
  void SaveAs1Click(TObject* Sender);
  void SaveExit1Click(TObject* Sender);
  void Print1Click(TObject* Sender);
  void PageSetup1Click(TObject* Sender);
  void Exit1Click(TObject* Sender);
  void BoldButtonClick(TObject* Sender);
  void ItalicButtonClick(TObject* Sender);
  void UnderlineButtonClick(TObject* Sender);
  void BulletButtonClick(TObject* Sender);
  void HighlightButtonClick(TObject* Sender);
  void JustifyButtonClick(TObject* Sender);
  void BulletStyle1Click(TObject* Sender);
  void BoldButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ColorButtonClick(TObject* Sender);
  void ColorMenuItemClick(TObject* Sender);
  void FontNameComboDropDown(TObject* Sender);
  void FontNameComboCloseUp(TObject* Sender, bool Select);
  void FontSizeComboCloseUp(TObject* Sender, bool Select);
  void SetSelectionFontName(const std::string& Name);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void DisplayApplicationHint(TObject* Sender);
  void RichEdit1SelectionChange(TObject* Sender);

  // The state of the style being toggled, as it was before the toggle.
  bool FToggleState = false;
  // Counts FormResize runs, for the layout's callers.
  int ResizeCount = 0;

 private:
  // A click handler running a handler of the window, or a command of the editor control
  // followed by the refresh.
  TNotifyEvent Handle(void (TwwRichEditForm::*Handler)(TObject*));
  TNotifyEvent EditorCommand(void (TCustomRichEdit::*Command)());
  void CreateBars();
  // Lays the tool bar and the format bar, each under its bevel, in that order under the menu.
  void StackBars();
  void CreateToolBarButtons();
  void FillMenuPictures();
  void CreateFormatBarControls();
  void CreateMainMenu();
  void CreateColorMenu();
  TSpeedButton* AddButton(TPanel* Bar, int Left, TwwRichEditGlyph Glyph, TNotifyEvent Handler);
  TBevel* AddSeparator(TPanel* Bar, int Left, int Height);
  TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption, TNotifyEvent Handler,
                     uint16_t ShortCut = 0);
  void InitColorMenu();
  void FillFontNames();
  void AdjustOptions();
  void ApplyVisibility();
  void LayoutToolBar();
  void BorrowUserButtons();
  void ApplyButtonLook();
  void ApplyHints();
  void ApplyMenuCaptions();
  void ToggleBar(TMenuItem* Item, TControl* Bar);
  void SaveToFileSafely(const std::string& FileName, bool PlainText);

  std::function<void(TObject*)> FSavedOnHint;
  TWinControl* FUserButton1Parent = nullptr;
  TWinControl* FUserButton2Parent = nullptr;
};
