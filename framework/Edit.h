#pragma once
// The edit control: a line of text (or several, in the multi-line style) that the user types
// into, with a caret, a selection, the clipboard and one level of undo. It is an editor of
// our own that paints through the framework's canvas like every control, so it can also
// paint itself as a copy into a foreign canvas (PaintTo).
//
// Its own behaviour (typing, caret movement, selection, clipboard) is its default handling
// of the window messages, so descendants see and may take every key and command first.
// Positions in the text count bytes of its UTF-8; the caret never stops inside a character.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/FontEngine.h"
#include "framework/WinControl.h"

// Edit styles (the low word of the window style).
constexpr uint32_t ES_LEFT = 0x0000;
constexpr uint32_t ES_CENTER = 0x0001;
constexpr uint32_t ES_RIGHT = 0x0002;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_UPPERCASE = 0x0008;
constexpr uint32_t ES_LOWERCASE = 0x0010;
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_NOHIDESEL = 0x0100;
constexpr uint32_t ES_READONLY = 0x0800;
constexpr uint32_t ES_WANTRETURN = 0x1000;
// Extended style: the text is right-aligned.
constexpr uint32_t WS_EX_RIGHT = 0x00001000;

// Edit messages.
constexpr unsigned EM_GETSEL =
    0x00B0;  // WParam, LParam: int* start, end (may be 0); answers start | end << 16
constexpr unsigned EM_SETSEL =
    0x00B1;  // WParam start (-1: no selection), LParam end (-1: text end)
constexpr unsigned EM_GETRECT = 0x00B2;    // LParam: TRect* receiving the formatting rectangle
constexpr unsigned EM_SETRECT = 0x00B3;    // LParam: TRect* (nil: the default); repaints
constexpr unsigned EM_SETRECTNP = 0x00B4;  // as EM_SETRECT without repainting
constexpr unsigned EM_SCROLLCARET = 0x00B7;
constexpr unsigned EM_GETMODIFY = 0x00B8;
constexpr unsigned EM_SETMODIFY = 0x00B9;   // WParam: the flag
constexpr unsigned EM_REPLACESEL = 0x00C2;  // LParam: const char* (UTF-8)
constexpr unsigned EM_LIMITTEXT = 0x00C5;   // WParam: the limit in bytes, 0 for none
constexpr unsigned EM_CANUNDO = 0x00C6;
constexpr unsigned EM_UNDO = 0x00C7;
constexpr unsigned EM_SETPASSWORDCHAR = 0x00CC;
constexpr unsigned EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr unsigned EM_SETREADONLY = 0x00CF;  // WParam: the flag
constexpr unsigned EM_SETMARGINS = 0x00D3;   // WParam EC_* flags, LParam left | right << 16
constexpr unsigned EM_GETMARGINS = 0x00D4;   // answers left | right << 16
constexpr unsigned EC_LEFTMARGIN = 0x0001;
constexpr unsigned EC_RIGHTMARGIN = 0x0002;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
  FW_CLASS(TCustomEdit, TWinControl)
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // Set by typing and every other change the user makes; cleared when code sets Text.
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  // The selection: its start, its length and its text; setting SelText replaces it (as
  // typing would: Modified is set).
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::string SelText() const;
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection();
  // The clipboard and undo commands, as WM_CUT, WM_COPY, WM_PASTE and WM_UNDO.
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void Undo();
  bool CanUndo() const { return FCanUndo; }
  void ClearUndo();
  void Clear() { SetText(""); }

  // The most bytes the user may type or paste (0: no limit); text set by code is not cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  // Shown in place of every character when not #0; the text cannot be copied then.
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  // Select all text when the edit takes the focus other than by a click.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  // The height follows the font (text height + 8 with a single border).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // bsSingle gives the window a sunken client edge (WS_EX_CLIENTEDGE), which the edit draws
  // inside its bounds; the client area lies within it. bsNone has none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  TNotifyEvent OnChange;

  TPoint ClientOrigin() const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  TRect GetClientRect() const override;
  virtual void Change();
  void AdjustHeight();

  // The edit's own behaviour: the messages it handles itself.
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void CMEnter(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void WMSize(TMessage& Message) override;

 private:
  friend bool HideCaret(TWinControl* Control);
  friend bool ShowCaret(TWinControl* Control);
  // The memo's scroll bar follows the lines shown.
  friend class TMemo;
  struct TLine {
    size_t Start;
    size_t End;  // before the line break, if any
  };

  // Text and selection.
  bool Multiline() const;
  // The window's styles, or those CreateParams gives while there is no window.
  TCreateParams CurrentParams() const;
  uint32_t EditStyle() const { return CurrentParams().Style; }
  void SetSelection(size_t Anchor, size_t Caret);
  size_t SelFirst() const { return std::min(FAnchor, FCaret); }
  size_t SelLast() const { return std::max(FAnchor, FCaret); }
  // Replaces the selection as a user edit (Modified, undo, OnChange).
  void ReplaceSelection(const std::string& Inserted, bool Typing);
  void ApplyUserText(const std::string& NewText, size_t Caret);
  std::string Filtered(std::string Inserted) const;
  std::string InCharCase(const std::string& Value) const;
  void SwapUndo();

  // Messages of the edit's own behaviour.
  bool HandleEditMessage(TMessage& Message);
  bool HandleInputMessage(TMessage& Message);
  void NativeKeyDown(uint16_t Key, TShiftState Shift);
  void NativeChar(unsigned Code);
  void MoveCaret(size_t Pos, bool Extend);
  void DeleteForward();
  void DeleteBackward();
  void NativeMouseDown(TPoint Pos, bool Extend, bool Double);
  void NativeMouseMove(TPoint Pos);
  void Copy();
  void Cut();
  void Paste();

  // Layout (EditLayout.cpp), in client coordinates.
  TRect FormatRect() const;
  std::vector<TLine> Lines() const;
  int LineHeight() const;
  size_t LineOf(const std::vector<TLine>& Lines, size_t Pos) const;
  std::string Shown(size_t From, size_t To) const;
  bool ReadsRightToLeft() const;
  std::vector<TCharEdges> LineEdges(const TLine& Line) const;
  // The caret's place before Pos, in pixels from the left end of the line's text.
  int CaretOffset(const TLine& Line, size_t Pos) const;
  int XOf(const TLine& Line, size_t Pos) const;
  int LineLeft(const TLine& Line) const;
  size_t PosAtX(const TLine& Line, int X) const;
  size_t PosAt(TPoint Pos) const;
  size_t WordStart(size_t Pos) const;
  size_t WordEnd(size_t Pos) const;
  size_t VerticalMove(size_t Pos, int Lines) const;
  void ScrollCaretIntoView();
  void PaintLine(TCanvas* DC, const TLine& Line, int Y, bool ShowSelection);
  void PaintSelectionPieces(TCanvas* DC, const TLine& Line, int Y, size_t First, size_t Last);
  int BorderWidth() const;

  size_t FAnchor = 0;
  size_t FCaret = 0;
  bool FModified = false;
  bool FUserEdit = false;
  int FMaxLength = 0;
  char FPasswordChar = 0;
  bool FReadOnly = false;
  TEditCharCase FCharCase = ecNormal;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  bool FHideSelection = true;
  TBorderStyle FBorderStyle = bsSingle;
  // The formatting rectangle set by EM_SETRECT; empty for the default one.
  TRect FRect;
  int FLeftMargin = 1;
  int FRightMargin = 1;
  int FScrollX = 0;
  int FTopLine = 0;
  int FCaretHidden = 0;
  bool FSelecting = false;
  // One level of undo: the text and selection before the last change, and whether typing
  // continues the change that undo would revert.
  std::string FUndoText;
  size_t FUndoAnchor = 0;
  size_t FUndoCaret = 0;
  bool FCanUndo = false;
  bool FTyping = false;
};

// Hide and show the caret of an edit control (the calls nest); false for other controls.
bool HideCaret(TWinControl* Control);
bool ShowCaret(TWinControl* Control);
