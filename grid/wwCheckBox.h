#pragma once
// The library's check box: owner-drawn, optionally transparent behind an edit frame, and
// data-aware. It stands on a form like any check box, or serves as the cell control of a data
// grid or an inspector row; those paint a copy of it (csPaintCopy) for every row that is not
// being edited, and the copy shows that row's field. Its state maps to field texts through
// ";"-separated value lists, whose first item is the one written.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/CheckBox.h"
#include "framework/Color.h"

class TCanvas;
class TCustomImageList;
class TDataSource;
class TField;
class TFieldDataLink;
class TwwBoundFieldLink;
class TwwEditFrame;
class TwwWinButtonIndents;

// EM_GETMODIFY answers 1 while the user's toggle is not yet written or dropped.
class TwwCustomCheckBox : public TCustomCheckBox {
  FW_CLASS(TwwCustomCheckBox, TCustomCheckBox)
 public:
  explicit TwwCustomCheckBox(TComponent* AOwner);
  ~TwwCustomCheckBox() override;

  TwwEditFrame* Frame() const { return FFrame.get(); }
  TwwWinButtonIndents* Indents() const { return FIndents.get(); }
  // Transparent also while focused (with a transparent frame).
  bool AlwaysTransparent() const { return FAlwaysTransparent; }
  void SetAlwaysTransparent(bool Value);
  // ";"-separated texts that mean checked and unchecked; writing one reloads the field.
  const std::string& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const std::string& Value);
  const std::string& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const std::string& Value);
  // Shown as the caption with DynamicCaption; the whole value list while empty.
  const std::string& DisplayValueChecked() const;
  void SetDisplayValueChecked(const std::string& Value);
  const std::string& DisplayValueUnchecked() const;
  void SetDisplayValueUnchecked(const std::string& Value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value);
  // The caption follows the state: the checked or unchecked display value, empty for grayed.
  bool DynamicCaption() const { return FDynamicCaption; }
  void SetDynamicCaption(bool Value);
  // Pictures for the unchecked, checked and grayed states, drawn instead of the system box.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The state shown for a null field, a text in neither list, or a bound box without field.
  TCheckBoxState NullAndBlankState() const { return FNullAndBlankState; }
  void SetNullAndBlankState(TCheckBoxState Value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  bool CenterTextVertically() const { return FCenterTextVertically; }
  void SetCenterTextVertically(bool Value);

  // A white box framed black one pixel around a glyph picture.
  bool GlyphBox = false;
  // A push-button frame around a glyph picture.
  bool ShowAsButton = false;
  // Space went down on this box and has not come up yet.
  bool SpaceDown = false;
  // The user toggled the box since its field was last loaded.
  bool Modified = false;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // The frame is transparent and effective (enabled, not in a grid).
  bool IsTransparentActive() const;
  // Where the glyph and the caption are drawn left to right, in client coordinates
  // (MirroredGlyphRect and MirroredTextRect give them right to left).
  virtual TRect GetGlyphRect();
  TRect CalcTextRect();
  // The state to show: State here; the field's in the data-aware box.
  virtual TCheckBoxState GetDisplayState();
  // The caption; in a copy with DynamicCaption the display value of the shown state.
  virtual std::string GetCaptionText();

 protected:
  virtual void DrawItem(TCanvas* DC);
  virtual int GetGlyphIndent() { return 0; }
  // The mouse is over this box (over its glyph with GlyphOnly).
  virtual bool IsMouseOver(bool GlyphOnly);
  virtual bool PaintsBackground() { return true; }
  virtual void PaintCheckBox();
  virtual void DataChange() {}
  virtual TCanvas* GetPaintCanvas() { return Canvas(); }
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual TCustomImageList* GetGlyphImages() { return FImages; }
  virtual bool IsGlyphHidden() { return false; }
  virtual TField* GetField() { return nullptr; }
  // 0: glyph at the right, 1: at the left, 2: centred.
  virtual int GetGlyphSide() { return Alignment() == taLeftJustify ? 0 : 1; }
  // DT_ flags added to the caption's.
  virtual uint32_t GetTextFormat() { return 0; }

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  // The box's own click notification does nothing: mouse-up and Space-up toggle.
  void CNCommand(TMessage& Message) override {}
  void CNKeyDown(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

  // The parent is a data grid whose highlight the box takes: the grid has the focus.
  bool UsesGridHighlight();
  // For an expand button in a data grid: its row shows as selected.
  bool ShowsRowSelection(bool UseActiveColor);
  // The text colour a copy painted into a grid takes from the grid's canvas.
  TColor CopyTextColor = clNone;

 private:
  void BMSetCheck(TMessage& Message);
  void PaintFrame();
  void PaintBackground(TCanvas* Canvas);
  void DrawGlyph(TCanvas* Canvas);
  bool GlyphPushed();
  void DrawCaption(TCanvas* Canvas);
  void DrawGridFocusMark(TCanvas* Canvas);
  void PassEscapeToGrid(uint16_t& Key, TShiftState Shift);
  std::string DisplayValueOf(TCheckBoxState Value) const;

  std::unique_ptr<TwwEditFrame> FFrame;
  std::unique_ptr<TwwWinButtonIndents> FIndents;
  bool FAlwaysTransparent = false;
  std::string FValueChecked = "True";
  std::string FValueUnchecked = "False";
  std::string FDisplayValueChecked;
  std::string FDisplayValueUnchecked;
  bool FShowFocusRect = true;
  bool FDynamicCaption = false;
  TCustomImageList* FImages = nullptr;
  TCheckBoxState FNullAndBlankState = cbUnchecked;
  bool FShowText = true;
  bool FCenterTextVertically = true;
};

// The box bound to a field of a data source: it shows the field of the current record (or,
// painted as a copy, of the record the container made current) and writes its state back.
class TwwDBCustomCheckBox : public TwwCustomCheckBox {
  FW_CLASS(TwwDBCustomCheckBox, TwwCustomCheckBox)
 public:
  explicit TwwDBCustomCheckBox(TComponent* AOwner);
  ~TwwDBCustomCheckBox() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TFieldDataLink* DataLink() const;
  // A data source and a field name are given.
  bool IsDataBound() const;
  // The data-aware rule: a field aligned on purpose keeps the box left to right.
  bool UseRightToLeftAlignment() const override;

  // Null: NullAndBlankState; Boolean: its value; any other field: its text looked up in
  // ValueChecked, then ValueUnchecked, else NullAndBlankState.
  TCheckBoxState GetDisplayState() override;
  // A bound box toggles only once its record is in edit, and marks itself modified; an
  // unbound one unless ReadOnly.
  void Toggle() override;

  // Text is one of the ";"-separated items of List, each trimmed, ignoring case.
  static bool MatchesValueList(const std::string& Text, const std::string& List);

  // An action the box does not take itself goes to its data link: dataset actions work on
  // the dataset of its field.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

 protected:
  void DataChange() override;
  // Writes the state into the field: grayed clears it.
  void UpdateData();
  // Puts the record into edit when the field can be modified; answers whether it is.
  bool EnterEdit();
  TField* GetField() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  // A record update that fails keeps the focus here and passes the error on.
  void CMExit(TMessage& Message) override;
  void KeyPress(char& Key) override;

 private:
  std::unique_ptr<TwwBoundFieldLink> FDataLink;
};

class TwwCheckBox : public TwwDBCustomCheckBox {
  FW_CLASS(TwwCheckBox, TwwDBCustomCheckBox)
 public:
  using TwwDBCustomCheckBox::TwwDBCustomCheckBox;
};
