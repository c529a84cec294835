#pragma once
// The combo with button: the edit base with a button glued to its right edge. The button
// sits in a small window of its own (the button host), so that it never covers the text:
// the edit's formatting rectangle ends left of the host. The combo supplies the button's
// geometry and face (an ellipsis, a drop-down arrow or a glyph of the application's, flat or
// transparent), the gestures that open and close a drop-down (the button, F4, Alt+Up and
// Alt+Down, Enter and Escape, a click in a text that cannot be edited), and the two
// operations DropDown and CloseUp that descendants fill in. TwwDBComboDlg drops down by
// firing OnCustomDlg, where the application shows a dialog and writes its result into the
// text.

#include <cstdint>
#include <memory>

#include "framework/ControlTypes.h"
#include "framework/SpeedButton.h"
#include "inspector/wwButtonEffects.h"
#include "inspector/wwComboButtonStyle.h"
#include "inspector/wwDBCustomEdit.h"

class TBitmap;
class TwwDBCustomCombo;

// Of the combo box styles, the combo with button uses csDropDown (the text is edited) and
// csDropDownList (it is not; a click in it acts as the button).
using TwwDBLookupComboStyle = TComboBoxStyle;

// The window at the combo's right edge that holds the button.
class TBtnWinControl : public TWinControl {
  FW_CLASS(TBtnWinControl, TWinControl)
 public:
  // Owned by the combo, which places it on itself.
  explicit TBtnWinControl(TwwDBCustomCombo* Combo);
  TwwDBCustomCombo* Combo() const { return FCombo; }

 protected:
  void WMEraseBkgnd(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  TwwDBCustomCombo* FCombo;
};

// The combo's button: a speed button that lets the combo paint its face.
class TwwComboDlgButton : public TSpeedButton {
  FW_CLASS(TwwComboDlgButton, TSpeedButton)
 public:
  explicit TwwComboDlgButton(TwwDBCustomCombo* Combo);
  TwwDBCustomCombo* Combo() const { return FCombo; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // The press itself opens or closes the drop-down (ExtensionFlags[2] off).
  void PressActs(TMouseButton Button, TShiftState Shift, int X, int Y);

  TwwDBCustomCombo* FCombo;
};

class TwwDBCustomCombo : public TwwDBCustomEdit {
  FW_CLASS(TwwDBCustomCombo, TwwDBCustomEdit)
 public:
  explicit TwwDBCustomCombo(TComponent* AOwner);
  ~TwwDBCustomCombo() override;

  // Fired by the drop-down of TwwDBComboDlg (Sender is the combo).
  TNotifyEvent OnCustomDlg;
  // A bound combo puts its record into edit state before OnCustomDlg.
  bool AutoEnableEdit = true;
  // The mouse is over the button (as the button last painted itself).
  bool MouseInButton = false;
  // Set while the host makes its parent repaint under it: the host erases nothing and the
  // button paints nothing meanwhile.
  bool EraseGuard = false;

  TwwDBLookupComboStyle Style() const { return FStyle; }
  virtual void SetStyle(TwwDBLookupComboStyle Value);
  TwwComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TwwComboButtonStyle Value);
  // 0: automatic, the system's scroll-bar width and at least 15.
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  // The button's glyph; a cbsCustom button shows it.
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  TwwButtonEffects* ButtonEffects() const { return FButtonEffects.get(); }
  // Makes the window multi-line so that the formatting rectangle applies.
  bool LimitEditRect() const { return FLimitEditRect; }
  void SetLimitEditRect(bool Value);
  // The host's visibility.
  bool ShowButton() const override;
  void SetShowButton(bool Value) override;

  TBtnWinControl* ButtonHost() const { return FBtnParent; }
  TwwComboDlgButton* Button() const { return FButton; }

  // True unless the style is csDropDownList and the combo is not dropped down.
  bool IsEditStyle() const override;
  bool IsDroppedDown() const override { return InDropDown; }
  int GetButtonWidth() const override;
  int GetTextAreaRight() const override;
  void UpdateEditRect() override;

  // Whether ButtonGlyph is stored with the combo.
  virtual bool ButtonGlyphStored() const { return FButtonStyle == cbsCustom; }
  // Paints the button's face; DefaultPaint stays true when the speed button is to paint it.
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState ButtonState,
                              TControlState ControlState, bool& DefaultPaint);
  // The text can be edited (not csDropDownList).
  virtual bool IsEditableStyle() const { return FStyle != csDropDownList; }
  // With Accept, the edit counts as modified.
  virtual void CloseUp(bool Accept);
  virtual void DropDown() {}

  // Places the host at the right edge and the button in it, then the formatting rectangle.
  void UpdateButtonPosition();
  // Loads the arrow glyph of a flat or transparent drop-down button.
  void UpdateButtonGlyph();
  // After a press or release of the button: the parent repaints under a flat or transparent
  // button, then the button repaints.
  void RepaintComboButtonArea();
  // F4, Alt+Up and Alt+Down open or close the drop-down; Enter and Escape close it.
  void HandleDropDownKeys(uint16_t& Key, TShiftState Shift);
  // The button's click: closes a shown drop-down, else focuses the combo and opens it.
  void ButtonClick(TObject* Sender);

 protected:
  // Set while the drop-down of TwwDBComboDlg runs its dialog.
  bool InDropDown = false;

  void Loaded() override;
  void CreateParams(TCreateParams& Params) override;
  void WMSize(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;

 private:
  int AutomaticButtonWidth() const;
  // A press in a text that cannot be edited acts as the button; true when it did.
  bool ListStyleMouseDown(TWMMouse& Message);
  void RepaintButton();

  TBtnWinControl* FBtnParent = nullptr;
  TwwComboDlgButton* FButton = nullptr;
  TwwDBLookupComboStyle FStyle = csDropDown;
  TwwComboButtonStyle FButtonStyle = cbsEllipsis;
  bool FLimitEditRect = false;
  std::unique_ptr<TwwButtonEffects> FButtonEffects;
  int FButtonWidth = 0;
};

// The combo whose drop-down is a dialog of the application's (OnCustomDlg).
class TwwDBComboDlg : public TwwDBCustomCombo {
  FW_CLASS(TwwDBComboDlg, TwwDBCustomCombo)
 public:
  using TwwDBCustomCombo::TwwDBCustomCombo;
  // Fires OnCustomDlg; the combo counts as dropped down meanwhile.
  void DropDown() override;
};
