#pragma once
// The library's radio group: one radio button per line of Items, laid out in columns, with
// the edit frame around the group and a second frame style for its buttons. TwwRadioGroup
// binds it to a field: the selected item stands for a stored value (its line of Values, else
// its text). It can serve as a data grid's cell control, which paints copies of it showing
// each row's value.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/wwRadioButton.h"
#include "grid/wwTransparentGroupBox.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwEditFrame.h"

class TDataSource;
class TFieldDataLink;
class TwwBoundFieldLink;
class TStringList;
class TStrings;
class TwwCustomRadioGroup;

// The buttons' frame: no sides unless set.
class TwwRGEditFrame : public TwwEditFrame {
  FW_CLASS(TwwRGEditFrame, TwwEditFrame)
 public:
  explicit TwwRGEditFrame(TComponent* AOwner);
};

// The group's indents, handed to every button: a change lays the buttons out again.
class TwwRGWinButtonIndents : public TwwWinButtonIndents {
  FW_CLASS(TwwRGWinButtonIndents, TwwWinButtonIndents)
 public:
  explicit TwwRGWinButtonIndents(TwwCustomRadioGroup* AOwner);

 protected:
  void Changed() override;

 private:
  TwwCustomRadioGroup* FGroup;
};

// One button of a radio group; the group owns it and is its parent.
class TGroupButton : public TwwRadioButton {
  FW_CLASS(TGroupButton, TwwRadioButton)
 public:
  explicit TGroupButton(TwwCustomRadioGroup* AGroup);
  ~TGroupButton() override;

  TwwCustomRadioGroup* Group() const { return FGroup; }
  // The button's place in the group (0 when it has left it).
  int Position() const;

 protected:
  bool ShowsCaptionText() override;
  TColor GetTextColorOverride() override;
  TColor GetBackColorOverride() override;
  int GetGlyphImageIndex() override { return Position(); }
  // A copy shows whether the row's field holds this button's value.
  bool IsShownChecked() override;
  void CNCommand(TMessage& Message) override;
  void CNKeyDown(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;

 private:
  // Hands the focus, and the key, to the data grid the group sits in.
  void LeaveToGrid(uint16_t Key);

  TwwCustomRadioGroup* FGroup;
  bool InCommand = false;
};

using TwwCreateRadioButton =
    std::function<void(TwwCustomRadioGroup* Sender, TwwRadioButton* RadioButton)>;

class TwwCustomRadioGroup : public TwwCustomTransparentGroupBox {
  FW_CLASS(TwwCustomRadioGroup, TwwCustomTransparentGroupBox)
 public:
  explicit TwwCustomRadioGroup(TComponent* AOwner);
  ~TwwCustomRadioGroup() override;

  TStrings* Items() const;
  virtual void SetItems(TStrings* Value);
  // -1 for none; written values are clamped to the buttons there are.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // 1 to 16.
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  TwwEditFrame* Frame() const { return FFrame.get(); }
  TwwRGEditFrame* ButtonFrame() const { return FButtonFrame.get(); }
  TwwRGWinButtonIndents* Indents() const { return FIndents.get(); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* GlyphImages() const { return FGlyphImages; }
  void SetGlyphImages(TCustomImageList* Value);
  // The layout settings; each change lays the buttons out again.
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool Value) { SetLayoutFlag(FShowBorder, Value); }
  bool ShowGroupCaption() const { return FShowGroupCaption; }
  void SetShowGroupCaption(bool Value) { SetLayoutFlag(FShowGroupCaption, Value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value) { SetLayoutFlag(FShowFocusRect, Value); }
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value) { SetLayoutFlag(FShowText, Value); }
  bool NoSpacing() const { return FNoSpacing; }
  void SetNoSpacing(bool Value) { SetLayoutFlag(FNoSpacing, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { SetLayoutFlag(FWordWrap, Value); }
  bool TransparentActiveItem() const { return FTransparentActiveItem; }
  void SetTransparentActiveItem(bool Value) { SetLayoutFlag(FTransparentActiveItem, Value); }
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value);

  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TGroupButton* Buttons(int Index) const { return FButtons[Index]; }
  // The buttons follow: they are framed transparently while the group is transparent.
  void SetTransparent(bool Value) override;
  // Transparent as a box, or (framed transparently) while the focus is elsewhere.
  bool IsTransparent() override;
  // Whether the user may change the selection (a bound group puts its record into edit).
  virtual bool CanModify() { return true; }
  // The border and caption are drawn: ShowBorder, and not inside a grid.
  virtual bool ShowsBorder();
  // Places and sizes every button in its column and row.
  void ArrangeButtons();
  // Nothing: the layout already runs the columns from the side the mode reads from.
  void FlipChildren(bool AllLevels) override {}
  void SetParent(TWinControl* AParent) override;

  // The grid's text colour while the group is painted as a copy into it, else clNone.
  TColor PaintCopyTextColor = clNone;
  // The background the group filled while its grid had the focus, else clNone.
  TColor ButtonBackColor = clNone;
  // The focus is on the group or one of its buttons.
  bool HasFocusWithin = false;
  TwwCreateRadioButton OnCreateRadioButton;

 protected:
  virtual void DoCreateRadioButton(TwwRadioButton* Button);
  void Loaded() override;
  void Paint() override;
  // The group's own drawing: non-focus fill, frame or border line and caption.
  void PaintGroup(TCanvas* Canvas);
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMPaint(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;

  // A button reports its click: it becomes the selection.
  void ButtonClick(TGroupButton* Button);
  // Reading from a stream: ItemIndex is kept as read, nothing is laid out.
  bool Reading = false;

 private:
  friend class TGroupButton;
  friend class TwwRGWinButtonIndents;

  void ItemsChange();
  void UpdateButtons();
  void SetButtonCount(int Count);
  void SetLayoutFlag(bool& Field, bool Value);
  void ArrangeButton(int Index, int Rows, int ColumnWidth, int RowHeight, int Width, int Height,
                     int Top);
  void PaintBorderAndCaption(TCanvas* Canvas);
  // The focus goes to a button; TabFocusing keeps it on the group for one SetFocus.
  bool TabFocusing = false;
  bool Updating = false;

  std::unique_ptr<TwwEditFrame> FFrame;
  std::unique_ptr<TwwRGEditFrame> FButtonFrame;
  std::unique_ptr<TwwRGWinButtonIndents> FIndents;
  std::unique_ptr<TStringList> FItems;
  std::vector<TGroupButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FShowBorder = true;
  bool FShowGroupCaption = true;
  bool FShowFocusRect = true;
  bool FShowText = true;
  bool FNoSpacing = false;
  bool FWordWrap = false;
  bool FTransparentActiveItem = false;
  TLeftRight FAlignment = taRightJustify;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FGlyphImages = nullptr;
};

// The radio group bound to a field: the field's text selects the first item whose value
// it equals, and a click writes the selected item's value.
class TwwRadioGroup : public TwwCustomRadioGroup {
  FW_CLASS(TwwRadioGroup, TwwCustomRadioGroup)
 public:
  explicit TwwRadioGroup(TComponent* AOwner);
  ~TwwRadioGroup() override;

  // The values stored for the items, line by line; an empty or missing line stores the
  // item's text.
  TStrings* Values() const;
  void SetValues(TStrings* Value);
  void SetItems(TStrings* Value) override;
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TFieldDataLink* DataLink() const;

  // The current value text; one that matches no item selects nothing and is kept.
  const std::string& Value() const { return FValue; }
  void SetValue(const std::string& Value);
  // Values[Index] when present and not empty, else Items[Index], else empty.
  std::string GetItemValue(int Index) const;
  // The caption of the first item whose value is Value exactly; empty when none.
  std::string GetDisplayText(const std::string& Value) const;
  bool CanModify() override;
  void Click() override;
  // An action the group does not take itself goes to its data link: dataset actions work on
  // the dataset of its field.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

  TNotifyEvent OnChange;

 protected:
  virtual void DoChange();
  void DataChange();
  void UpdateData();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Over the current cell of its focused grid the group takes the grid's highlight.
  void Paint() override;
  void KeyPress(char& Key) override;
  void CMExit(TMessage& Message) override;

 private:
  // The cell background of the focused grid, handed to the buttons as ButtonBackColor.
  void PaintGridCell(TCanvas* Canvas);

  std::unique_ptr<TwwBoundFieldLink> FDataLink;
  std::unique_ptr<TStringList> FValues;
  std::string FValue;
  bool InSetValue = false;
};
