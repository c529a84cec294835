#pragma once
// The library's radio button: owner-drawn, optionally transparent behind an edit frame, with
// pictures for its glyph and a second picture (from the radio group) between glyph and
// caption. It stands alone on a form or serves as a button of the radio group, which gives it
// colours, caption visibility and picture index. Checking follows the plain radio button: a
// click checks it and unchecks its siblings.

#include <memory>
#include <string>

#include "framework/Color.h"
#include "framework/RadioButton.h"

class TCanvas;
class TCustomImageList;
class TwwEditFrame;
class TwwWinButtonIndents;

class TwwCustomRadioButton : public TRadioButton {
  FW_CLASS(TwwCustomRadioButton, TRadioButton)
 public:
  explicit TwwCustomRadioButton(TComponent* AOwner);
  ~TwwCustomRadioButton() override;

  TwwEditFrame* Frame() const { return FFrame.get(); }
  TwwWinButtonIndents* Indents() const { return FIndents.get(); }
  // Transparent also while focused (with a transparent frame).
  bool AlwaysTransparent() const { return FAlwaysTransparent; }
  void SetAlwaysTransparent(bool Value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value);
  // Pictures for the unchecked (0) and checked (1) glyph, drawn instead of the system circle.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // Pictures drawn between glyph and caption, picture GetGlyphImageIndex of the list.
  TCustomImageList* GlyphImages() const { return FGlyphImages; }
  void SetGlyphImages(TCustomImageList* Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Kept for the user's own use; the button does not read them.
  std::string ValueChecked = "True";
  std::string ValueUnchecked = "False";
  // Space went down on this button and has not come up yet.
  bool SpaceDown = false;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // A button of a radio group stays out of the tab order, checked or not.
  void SetChecked(bool Value) override;
  // The frame is transparent and effective (enabled, not in a grid).
  bool IsTransparentActive() const;
  // Where glyph, caption and caption picture are drawn left to right, in client coordinates
  // (MirroredGlyphRect, MirroredTextRect and MirroredButtonRect give them right to left).
  virtual TRect GetGlyphRect();
  virtual TRect CalcTextRect();
  virtual TRect GetGlyphImageRect();

 protected:
  virtual void DrawItem(TCanvas* DC);
  virtual bool ShowsCaptionText() { return true; }
  virtual TColor GetTextColorOverride() { return clNone; }
  virtual TColor GetBackColorOverride() { return clNone; }
  virtual int GetGlyphImageIndex() { return 0; }
  virtual bool IsShownChecked() { return Checked(); }
  virtual void PaintRadioButton();
  virtual TCanvas* GetPaintCanvas() { return Canvas(); }
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CNKeyDown(TMessage& Message) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

  // The button's parent sits in a grid (a radio group serving as a cell control).
  bool ParentInGrid() const;

 private:
  // Parts of InvalidateBehind.
  enum { FrameRingPart = 1, CaptionPart = 2, GlyphPart = 4 };
  // Repaints the given parts in the window that holds the button's parent.
  void InvalidateBehind(int Parts);
  // A change of check or focus shows through to what lies behind a transparent button.
  void RepaintBehind(int Parts);
  void BMSetCheck(TMessage& Message);
  void PaintFrame();
  void PaintBackground(TCanvas* Canvas);
  bool GlyphPushed();
  // Takes the focus, and nothing more, for a press beside the glyph in a grid.
  bool PressOnlyFocuses(const TWMMouse& Message);
  void DrawGlyph(TCanvas* Canvas);
  void DrawGlyphImage(TCanvas* Canvas);
  void DrawCaption(TCanvas* Canvas);

  std::unique_ptr<TwwEditFrame> FFrame;
  std::unique_ptr<TwwWinButtonIndents> FIndents;
  bool FAlwaysTransparent = false;
  bool FShowFocusRect = true;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FGlyphImages = nullptr;
  bool FWordWrap = false;
};

// Points Field, a picture list Owner uses but does not own, at Value, moving the free
// notification that clears it.
void ReplaceImageList(TComponent* Owner, TCustomImageList*& Field, TCustomImageList* Value);

class TwwRadioButton : public TwwCustomRadioButton {
  FW_CLASS(TwwRadioButton, TwwCustomRadioButton)
 public:
  using TwwCustomRadioButton::TwwCustomRadioButton;
};
