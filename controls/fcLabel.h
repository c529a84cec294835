#pragma once
// The fc label: a windowless text control whose caption is drawn by the caption renderer,
// so that it can be turned, outlined, extruded, embossed or shadowed, wrapped and justified.
// It fits its size to the drawn text while AutoSize is on, can let its parent show through,
// hands the focus to FocusControl on its accelerator key and tells when the mouse enters and
// leaves it.

#include <memory>
#include <string>

#include "controls/fcCaptionText.h"
#include "framework/Control.h"

class TfcCustomLabel : public TGraphicControl {
  FW_CLASS(TfcCustomLabel, TGraphicControl)
 public:
  explicit TfcCustomLabel(TComponent* AOwner);
  ~TfcCustomLabel() override;

  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  TfcCaptionText* TextOptions() const { return FTextOptions.get(); }
  // The parent's painting stays under the text; an opaque label fills itself with Color.
  bool Transparent() const { return !ControlStyle.Contains(csOpaque); }
  void SetTransparent(bool Value);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Fits the bounds to the drawn text (keeping the right edge of right-aligned text).
  virtual void AdjustBounds();

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void Paint() override;
  virtual std::string GetLabelText() const { return Caption(); }
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual bool GetTextEnabled() const { return Enabled(); }

  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  // Gives the focus to FocusControl when the key is the caption's accelerator.
  virtual void CMDialogChar(TMessage& Message);

 private:
  bool FAutoSize = true;
  TWinControl* FFocusControl = nullptr;
  std::unique_ptr<TfcCaptionText> FTextOptions;
};

// The data-aware layer; with no datasets in this program it shows the caption.
class TfcDBCustomLabel : public TfcCustomLabel {
  FW_CLASS(TfcDBCustomLabel, TfcCustomLabel)
 public:
  using TfcCustomLabel::TfcCustomLabel;
};

class TfcLabel : public TfcDBCustomLabel {
  FW_CLASS(TfcLabel, TfcDBCustomLabel)
 public:
  using TfcDBCustomLabel::TfcDBCustomLabel;
};
