#pragma once
// The rich-edit control: a text document with character and paragraph formats that the user
// edits, painted through the framework's canvas like every control. Its lines are its
// paragraphs, its content loads and saves as rich text (or plain text in PlainText mode), and
// it can draw a range of its text into another canvas page by page, for printing.
//
// Positions count the document's characters: each character, each paragraph end and each
// embedded object is one. Text and SelText give paragraph ends as CR LF.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "framework/ControlTypes.h"
#include "framework/Strings.h"
#include "framework/WinControl.h"
#include "framework/WindowScrollBar.h"

class TCustomRichEdit;
class TRichTextDocument;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

enum TAttributeType { atSelected, atDefaultText };
enum TNumberingStyle { nsNone, nsBullet };
// (Named apart from the pop-up menus' paLeft, paRight and paCenter, which share the prefix.)
enum TParaAlignment { paLeftJustify, paRightJustify, paCenterJustify, paJustify };
enum TSearchType { stWholeWord, stMatchCase };
using TSearchTypes = TSet<TSearchType>;

// The character format of the selection (or of the text typed next, when nothing is
// selected), or the control's default format. Reading a mixed selection gives the format of
// its first character.
class TTextAttributes : public TPersistent {
  FW_CLASS(TTextAttributes, TPersistent)
 public:
  TTextAttributes(TCustomRichEdit* RichEdit, TAttributeType AttributeType);

  std::string Name() const;
  void SetName(const std::string& Value);
  // Points.
  int Size() const;
  void SetSize(int Value);
  // Pixels of the screen (96 to the inch).
  int Height() const;
  void SetHeight(int Value);
  TFontStyles Style() const;
  void SetStyle(TFontStyles Value);
  // Sets or clears one effect, leaving the other effects of every character as they are.
  void SetStyleBit(TFontStyle Style, bool On);
  TColor Color() const;
  void SetColor(TColor Value);
  TFontPitch Pitch() const;
  void SetPitch(TFontPitch Value);
  int Charset() const;
  void SetCharset(int Value);
  // The colour behind the text; clNone for none.
  TColor BackColor() const;
  void SetBackColor(TColor Value);

  // Copies the format of another TTextAttributes, or name, size, style, colour and pitch of a
  // TFont.
  void Assign(TPersistent* Source) override;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  QTextCharFormat Format() const;
  void Apply(const QTextCharFormat& Format);

  TCustomRichEdit* FRichEdit;
  TAttributeType FType;
};

// The paragraph format of the paragraphs the selection touches (read from the first). Lengths
// are twips. The first line starts at FirstIndent, the other lines at LeftIndent (FirstIndent
// + Offset), all of them end RightIndent before the right edge.
class TParaAttributes : public TPersistent {
  FW_CLASS(TParaAttributes, TPersistent)
 public:
  static constexpr int MaxTabCount = 32;

  explicit TParaAttributes(TCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}

  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle Value);
  TParaAlignment Alignment() const;
  void SetAlignment(TParaAlignment Value);
  int FirstIndent() const;
  void SetFirstIndent(int Value);
  int LeftIndent() const;
  void SetLeftIndent(int Value);
  int RightIndent() const;
  void SetRightIndent(int Value);
  int Offset() const;
  void SetOffset(int Value);
  // Up to MaxTabCount tab stops; Tab(i) of a stop that is not set is 0.
  int TabCount() const;
  void SetTabCount(int Value);
  int Tab(int Index) const;
  void SetTab(int Index, int Value);
  int SpaceBefore() const;
  void SetSpaceBefore(int Value);
  int SpaceAfter() const;
  void SetSpaceAfter(int Value);
  // Rule 0 single, 1 one and a half, 2 double (LineSpacing unused); 3 at least and 4 exactly
  // LineSpacing twips; 5 LineSpacing twentieths of a single line.
  int LineSpacingRule() const;
  int LineSpacing() const;
  void SetLineSpacing(int Rule, int Spacing);

  void Assign(TPersistent* Source) override;

 private:
  void Change(const std::function<void(QTextCursor&)>& Edit);

  TCustomRichEdit* FRichEdit;
};

// The control's lines: one entry per paragraph, so they do not depend on the window's width.
// A last paragraph that is empty is not a line ("a" CR LF has one line).
class TRichEditStrings : public TStrings {
  FW_CLASS(TRichEditStrings, TStrings)
 public:
  explicit TRichEditStrings(TCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}

  int Count() const override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  // Plain text, with change notification off while it loads.
  void SetText(const std::string& Value) override;
  // Rich text unless the control is in PlainText mode.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 protected:
  std::string Get(int Index) const override;
  // Replaces the paragraph's text; the same text changes nothing.
  void Put(int Index, const std::string& S) override;
  // The redraw lock: nothing is painted while the update runs.
  void SetUpdateState(bool Updating) override;

 private:
  TCustomRichEdit* FRichEdit;
};

// A range of characters: [Min, Max).
struct TCharRange {
  int Min = 0;
  int Max = 0;
};

using TRichEditLinkEvent =
    std::function<void(TObject* Sender, unsigned Msg, const TCharRange& Range)>;

class TCustomRichEdit : public TWinControl {
  FW_CLASS(TCustomRichEdit, TWinControl)
 public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  // --- Text and selection (RichEdit.cpp) ---
  std::string Text() const;
  // Replaces the content with plain text, as code does: Modified and undo are cleared.
  void SetText(const std::string& Value);
  int GetTextLen() const;
  // The text of [Start, End).
  std::string GetTextRange(int Start, int End) const;
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::string SelText() const;
  // Replaces the selection as the user would (Modified, undo, OnChange); CR LF, LF and CR
  // end paragraphs.
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection();
  void Clear();
  TRichEditStrings* Lines() const { return FLines.get(); }
  TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
  TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
  TParaAttributes* Paragraph() const { return FParagraph.get(); }

  // --- Content streams (RichEdit.cpp) ---
  // The whole content, rich text unless PlainText; loading clears Modified and undo and fires
  // no OnChange.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;
  // The selection as rich text, and rich (or plain) text in place of the selection.
  void SaveSelectionToStream(TStream* Stream) const;
  void LoadSelectionFromStream(TStream* Stream);

  // --- Properties ---
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Loads and saves go through plain text instead of rich text.
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool Value) { FPlainText = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Enter breaks the paragraph; without it only Ctrl+Enter does and Enter goes to the form.
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // ssVertical and ssBoth give a vertical bar at the right edge, outside the client area;
  // the text never runs wider than the window, so there is no horizontal one.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // The most characters the user may type or paste (0: no limit); loads are not cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }
  // URLs in the text are shown as links and report presses and releases (OnLinkNotify).
  bool AutoURLDetect() const { return FAutoURLDetect; }
  void SetAutoURLDetect(bool Value);
  // While set, changes fire no OnChange and leave Modified alone (content being loaded).
  bool ChangeNotify() const { return FChangeNotify; }
  void SetChangeNotify(bool Value) { FChangeNotify = Value; }

  // --- Formatting rectangle (RichEditPaint.cpp) ---
  // Client pixels where the text is laid out and shown; the lines are as wide as the
  // rectangle, which may be wider than the window (a fixed line width, as on the printed
  // page). An empty rectangle restores the default (the client area less a small margin).
  TRect FormatRect() const;
  void SetFormatRect(const TRect& Value);
  // The character nearest the client point, and the client point of a character's top-left.
  int CharFromPos(TPoint Pos) const;
  TPoint PosFromChar(int Pos) const;
  // The vertical scroll position in pixels.
  int ScrollTop() const { return FScrollTop; }
  void SetScrollTop(int Value);

  // Draws the characters from StartPos (up to EndPos, -1 for the end) that fit into Rect of
  // the canvas, laid out at the rectangle's width for a canvas of PixelsPerInch, and answers
  // the first character that did not fit (the text's length when all did). With Render false
  // it only measures. At least one line is placed, so a caller going page by page always
  // gets on.
  int FormatRange(TCanvas* Canvas, const TRect& Rect, int StartPos, int EndPos, bool Render,
                  int PixelsPerInch = 96);
  // Frees the layout FormatRange keeps between calls.
  void ReleaseFormatRange();

  // --- Commands (RichEditInput.cpp) ---
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // Text or rich text is on the clipboard and no picture.
  bool CanPaste() const;
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  void ClearUndo();
  // The first match of SearchStr in [StartPos, StartPos + Length] (a match may not run past
  // it), -1 when none.
  int FindText(const std::string& SearchStr, int StartPos, int Length, TSearchTypes Options) const;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelectionChange;
  // A link was pressed (WM_LBUTTONDOWN) or released (WM_LBUTTONUP): its character range.
  TRichEditLinkEvent OnLinkNotify;

  // The document behind the control (framework use).
  TRichTextDocument* Document() const { return FDocument.get(); }

 protected:
  virtual void Change();
  virtual void SelectionChange();
  virtual void DoLinkNotify(unsigned Msg, const TCharRange& Range);

  void DefaultHandler(TMessage& Message) override;
  TRect GetClientRect() const override;
  void PaintWindow(TCanvas* DC) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void WMSize(TMessage& Message) override;
  // A notch of the wheel not taken by the events scrolls three lines of the default font.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void CMFontChanged(TMessage& Message) override;
  // Read right to left unmirrored, the bar stands at the left.
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;

 private:
  friend class TTextAttributes;
  friend class TParaAttributes;
  friend class TRichEditStrings;

  // Editing (RichEdit.cpp).
  QTextCursor SelectionCursor() const;
  void SetSelection(int Anchor, int Caret);
  // Runs an edit of the user's (Modified, OnChange) that keeps the selection in bounds.
  void UserEdit(const std::function<void(QTextCursor&)>& Edit);
  // Runs a load: no OnChange, Modified and undo cleared afterwards, caret at the start.
  void Load(const std::function<void()>& Loader);
  void InsertText(const std::string& Value, bool Typing);
  void DocumentChanged();
  int RoomFor(int Inserting) const;

  // Input (RichEditInput.cpp).
  bool HandleInputMessage(TMessage& Message);
  void NativeKeyDown(uint16_t Key, TShiftState Shift);
  void NativeChar(unsigned Code, TShiftState Shift);
  bool ToggleStyleKey(unsigned Code);
  void MoveCaret(int Pos, bool Extend);
  void DeleteChar(bool Forward);
  void MouseSelect(TPoint Pos, bool Extend, bool Double);
  void ReportLink(unsigned Msg, TPoint Pos);
  // The link at a position, Min = Max = -1 when there is none.
  TCharRange LinkAt(int Pos) const;

  // Layout and painting (RichEditPaint.cpp).
  bool VertBarShown() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }
  TRect VertBarRect() const;
  // Bar positions count ScrollUnit pixels, so that long documents fit the bar's range.
  int ScrollUnit() const;
  void UpdateScrollBar();
  void VerticalScroll(int Code, int Pos);
  // A press on the bar belongs to it until the release; true for the messages it took.
  bool RouteToScrollBar(TMessage& Message);
  void UpdateLayoutWidth();
  void ApplyWrapMode();
  // The changed text (From, Added characters) may bring or end runs too long to break lines
  // at word boundaries.
  void WatchLongRuns(int From, int Added);
  void ScrollCaretIntoView();
  void ScrollCaretIntoViewAcross();
  int VerticalMove(int Pos, int Lines) const;

  std::unique_ptr<TRichTextDocument> FDocument;
  std::unique_ptr<TRichEditStrings> FLines;
  std::unique_ptr<TTextAttributes> FSelAttributes;
  std::unique_ptr<TTextAttributes> FDefAttributes;
  std::unique_ptr<TParaAttributes> FParagraph;
  // The format of the text typed next at a caret with nothing selected, once set.
  std::unique_ptr<QTextCharFormat> FTypingFormat;
  // DefAttributes: the format of text that has none of its own (the document's default font
  // and the text colour it is painted with).
  std::unique_ptr<QTextCharFormat> FDefaultFormat;
  // The document copy FormatRange lays out, with its width and the revision it copies.
  std::unique_ptr<QTextDocument> FRangeDocument;
  int FRangeWidth = -1;
  int FRangeRevision = -1;
  int FAnchor = 0;
  int FCaret = 0;
  bool FModified = false;
  bool FReadOnly = false;
  bool FPlainText = false;
  bool FWordWrap = true;
  bool FLongRuns = false;  // the document holds a run too long to break at word boundaries
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FHideSelection = true;
  bool FAutoURLDetect = false;
  bool FChangeNotify = true;
  bool FSelecting = false;
  TScrollStyle FScrollBars = ssNone;
  int FMaxLength = 0;
  TRect FRect;
  int FScrollTop = 0;
  int FScrollLeft = 0;
  TWindowScrollBar FVertBar{this, SB_VERT};
};
