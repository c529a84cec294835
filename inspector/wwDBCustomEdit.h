#pragma once
// The edit base of the control library: the single-line (optionally word-wrapping) text
// control every text editor of the library derives from. TwwCustomMaskEdit adds the picture
// mask, the frame, word wrap and the check event to the framework's masked edit;
// TwwDBCustomEdit adds the kind of value held, the alignment of the shown text, its own
// painting while unfocused or painted as a copy, the typing rules (keys handed to a parent
// grid, Escape restoring the text, picture typing, Space completing dates) and mouse-enter
// highlighting. TwwDBEdit only publishes.
//
// Every edit here is unbound: its value is its text.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ControlTypes.h"
#include "framework/MaskEdit.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwEditFrame.h"

// The kind of value an edit holds.
enum TwwEditDataType { wwDefault, wwEdtDate, wwEdtTime, wwEdtDateTime };
// Alignment of the text while it is being edited.
enum TwwEditAlignment { eaLeftAlignEditing, eaRightAlignEditing };

class TwwCustomMaskEdit : public TCustomMaskEdit {
  FW_CLASS(TwwCustomMaskEdit, TCustomMaskEdit)
 public:
  explicit TwwCustomMaskEdit(TComponent* AOwner);
  ~TwwCustomMaskEdit() override;

  TwwDBPicture* Picture() const { return FPicture.get(); }
  // Takes the mask and its auto-fill flag; the edit mask is cleared.
  void SetPicture(TwwDBPicture* Value);
  TwwEditFrame* Frame() const { return FFrame.get(); }
  void SetFrame(TwwEditFrame* Value) { FFrame->Assign(Value); }
  // Recreates the window, also when unchanged.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowVertScrollBar() const { return FShowVertScrollBar; }
  void SetShowVertScrollBar(bool Value);
  // A single border is drawn sunken (true) or flat.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);

  TwwValidateEvent OnCheckValue;
  // Picture checks while typing and on leaving apply only while this is set.
  bool UsePictureMask = true;
  // Enter inserts a line break instead of being passed on.
  bool WantReturns = false;
  // The exit check refused to let the focus go.
  bool ExitRefused = false;
  // With an edit mask, its literal template counts as content.
  bool MaskStoreLiteralTemplate = false;
  // The last typed character was applied by the picture typing itself.
  bool KeyAppliedText = false;
  // While set, every change of the text marks the edit modified.
  bool ForceModifiedOnChange = false;
  // 0: no blank retry in picture typing; 1: a combo box is closing up; 2: the combo button
  // may drop the list; 3: no Enter/Escape forwarding from multi-line edits.
  std::array<bool, 4> ExtensionFlags{false, false, true, false};

  // UsePictureMask and a mask is set.
  bool HasPictureMask() const;
  // True for an empty text or no mask, else whether the text is complete for the mask;
  // OnCheckValue hears the answer.
  bool ValidateText(const std::string& Text);
  // Runs the text through the mask with auto-fill and keeps the result.
  void ApplyPictureToText();
  // The text that typing Key (or Backspace) would leave.
  std::string ComposeTypedText(char Key) const;

  // The combo box answers true for its list styles.
  virtual bool IsListStyle() const { return false; }
  // Sets the formatting rectangle from the border, the frame and where the edit sits.
  virtual void UpdateEditRect();
  virtual void DoCheckValue(bool PassesPictureTest);

  // Width of a button inside the edit (0: none).
  virtual int GetButtonWidth() const { return 0; }
  // The last column of the text area.
  virtual int GetTextAreaRight() const { return ClientWidth() - 1; }
  // Makes the value editable; nothing for an unbound edit.
  virtual void EnsureEditing() {}

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WMSize(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // Picture typing.
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

 private:
  // Types Key through the picture mask; see KeyPress.
  void ApplyPictureKey(char& Key);
  // Puts the typed text in and places the caret; true when it was taken.
  bool TakePictureText(const std::string& Typed, bool Complete, int Start, int OldLength,
                       int OldSelLength);

  std::unique_ptr<TwwDBPicture> FPicture;
  std::unique_ptr<TwwEditFrame> FFrame;
  bool FWordWrap = false;
  bool FShowVertScrollBar = false;
  bool FCtl3D = true;
};

class TwwDBCustomEdit : public TwwCustomMaskEdit {
  FW_CLASS(TwwDBCustomEdit, TwwCustomMaskEdit)
 public:
  explicit TwwDBCustomEdit(TComponent* AOwner);
  ~TwwDBCustomEdit() override;

  // The property the user sees. An edit made in code keeps its window read-only until the
  // first attempt to edit it, which releases it unless this is set.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Alignment of the shown text while not focused.
  TAlignment UnboundAlignment() const { return FUnboundAlignment; }
  void SetUnboundAlignment(TAlignment Value);
  TwwEditAlignment EditAlignment() const { return FEditAlignment; }
  void SetEditAlignment(TwwEditAlignment Value);
  // The edit's own record of holding the focus.
  bool EditFocused() const { return FEditFocused; }
  void SetEditFocused(bool Value);

  // The text when the edit took the focus; Escape restores it.
  std::string EntryText;
  // Space completes date and time parts.
  bool AutoFillDate = true;
  TwwEditDataType UnboundDataType = wwDefault;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  bool IsDateEdit() const { return UnboundDataType == wwEdtDate; }
  bool IsTimeEdit() const { return UnboundDataType == wwEdtTime; }
  bool IsDateTimeEdit() const { return UnboundDataType == wwEdtDateTime; }
  // Left inside an inspector, else UnboundAlignment.
  TAlignment EffectiveAlignment() const;
  // The frame lets the parent show through (not while designing).
  bool IsFrameTransparent() const;
  void MarkModified(bool Value) { SetModified(Value); }

  // Combos answer false for their list styles.
  virtual bool IsEditStyle() const { return true; }
  // The client area left of the button.
  virtual TRect GetTextRect() const;
  // The value: the text (the combo box answers its mapped value).
  virtual std::string GetStoredText() const { return Text(); }
  // Draws one text clipped to Rect.
  virtual void PaintText(TCanvas* Canvas, const TRect& Rect, int X, int Y,
                         const std::string& AText);
  virtual bool ShowButton() const { return false; }
  virtual void SetShowButton(bool Value) {}
  // Draws the frame for the current focus state.
  virtual void DrawFrame(TCanvas* Canvas);
  virtual bool IsDroppedDown() const { return false; }
  // The combo box maps a stored value to the text it shows.
  virtual bool MapValueToDisplay(const std::string& Value, std::string& Display) const {
    return false;
  }

  void Reset() override;
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Space completes the next date or time part; true when it acted.
  bool FillNextDatePart();

  void Loaded() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Change() override;
  void DoEnter() override;
  void DoExit() override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void CNKeyDown(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  // The clipboard and undo commands.
  virtual void WMPaste(TMessage& Message);
  virtual void WMCut(TMessage& Message);
  virtual void WMUndo(TMessage& Message);

  // The edit paints itself instead of the framework edit.
  bool PaintsItself() const;
  // The grid's extra value of the paint message being handled (a cell height), else 0.
  int PaintExtra() const { return FPaintExtra; }

 private:
  // Releases the window's read-only state for the user's edit, unless ReadOnly is set.
  void ReleaseOwnReadOnly();
  // The frame follows the mouse: effective, unfocused, MouseEnterSameAsFocus.
  bool HighlightsOnMouse() const;
  // Draws the frame on the window at once.
  void DrawFrameNow(bool InFocusStyle);
  void PaintOwn(TCanvas* DC);
  TColor OwnTextColor(TCanvas* DC) const;
  TPoint OwnTextOrigin(const TRect& TextRect, int TextWidth) const;
  void PaintHighlightFrame(TCanvas* DC, TRect R);
  // Hands Key to the parent grid (focusing it); the key is consumed.
  void SendKeyToGrid(uint16_t& Key, TShiftState Shift);
  // Key down while the parent is a grid; true when the key's handling ends there.
  bool GridKeyDown(uint16_t& Key, TShiftState Shift);
  // The grid's OnKeyDown hears the key.
  void FireGridKeyDown(uint16_t& Key, TShiftState Shift);
  void SetTextCaretAtEnd(const std::string& AText);
  // Append today's date part, or the current time's part, to S.
  void AppendDatePart(std::string& S, TwwDateTimePart Part) const;
  bool AppendTimePart(std::string& S, TwwDateTimePart Part);

  bool FReadOnly = false;
  TAlignment FUnboundAlignment = taLeftJustify;
  TwwEditAlignment FEditAlignment = eaLeftAlignEditing;
  bool FEditFocused = false;
  int FPaintExtra = 0;
};

// The plain edit of the library.
class TwwDBEdit : public TwwDBCustomEdit {
  FW_CLASS(TwwDBEdit, TwwDBCustomEdit)
 public:
  using TwwDBCustomEdit::TwwDBCustomEdit;
};
