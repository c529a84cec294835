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

class TDataSource;
class TField;
class TFieldDataLink;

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

// The data-aware layer: a label with a DataSource and a DataField shows that field of the
// current record as its caption. Without a field it shows the caption it was given.
class TfcDBCustomLabel : public TfcCustomLabel {
  FW_CLASS(TfcDBCustomLabel, TfcCustomLabel)
 public:
  explicit TfcDBCustomLabel(TComponent* AOwner);
  ~TfcDBCustomLabel() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  // The bound field while the link is active; nil otherwise.
  TField* Field() const;
  TFieldDataLink* DataLink() const { return FDataLink.get(); }
  // The data-aware rule: a field aligned on purpose keeps the label left to right.
  bool UseRightToLeftAlignment() const override;

  // Raises EDatabaseError when turned on while the link's data source is fixed.
  void SetAutoSize(bool Value) override;

  // An action the label does not take itself goes to its data link: dataset actions work on
  // the dataset of its field.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  std::string GetLabelText() const override;
  // The field's text becomes the caption.
  virtual void DataChange(TObject* Sender);
  // The caption given to the label; a memo field's whole text; else the field's display
  // text.
  std::string GetFieldText() const;

 private:
  std::unique_ptr<TFieldDataLink> FDataLink;
  // The caption the label was given, shown again when no field is bound.
  std::string FOwnCaption;
  bool FShowingField = false;
};

class TfcLabel : public TfcDBCustomLabel {
  FW_CLASS(TfcLabel, TfcDBCustomLabel)
 public:
  using TfcDBCustomLabel::TfcDBCustomLabel;
};
