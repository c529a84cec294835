#pragma once
// The list box: a column of text rows, one of which may be selected (or, with MultiSelect,
// any number: Ctrl+click adds or removes a row), scrolled by TopIndex.
// Rows are painted by the list itself or, in the owner-draw styles, by DrawItem (OnDrawItem)
// on Canvas. Keys, clicks and the wheel move the selection and scroll; a selection the user
// makes is reported as the LBN_SELCHANGE notification (CN_COMMAND), whose handling fires
// OnClick. Rows that do not all fit get a vertical scroll bar beside them, and only whole
// rows are shown while others follow.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Set.h"
#include "framework/WinControl.h"
#include "framework/WindowScrollBar.h"

class TStrings;

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

enum TOwnerDrawStateItem {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

// List box messages and notifications.
constexpr unsigned LB_SETCURSEL = 0x0186;  // WParam: the row (-1: none)
constexpr unsigned LB_GETCURSEL = 0x0188;
constexpr unsigned LB_GETCOUNT = 0x018B;
// Selects the first row, after row WParam (-1: from the top) and wrapping around, whose text
// starts with the UTF-8 text at LParam, ignoring case; answers the row or LB_ERR.
constexpr unsigned LB_SELECTSTRING = 0x018C;
constexpr unsigned LB_GETTOPINDEX = 0x018E;
// As LB_SELECTSTRING without selecting.
constexpr unsigned LB_FINDSTRING = 0x018F;
constexpr unsigned LB_SETTOPINDEX = 0x0197;
constexpr unsigned LB_GETITEMRECT = 0x0198;  // WParam the row, LParam TRect*
constexpr int LB_ERR = -1;
constexpr unsigned LBN_SELCHANGE = 1;
constexpr unsigned LBN_DBLCLK = 2;

class TCustomListBox : public TCustomControl {
  FW_CLASS(TCustomListBox, TCustomControl)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  // The rows; the list repaints when they change.
  TStrings* Items() const;
  void SetItems(TStrings* Value);
  int Count() const;
  // The selected row, -1 for none. Setting it scrolls the row into view.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // Rows are selected one by one: a click selects its row alone, Ctrl+click adds or removes
  // it. ItemIndex is then the row the user last chose. A change of the rows drops the
  // selection.
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  // Whether the row is selected (without MultiSelect: it is ItemIndex).
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  int SelCount() const;
  // The first row shown; rows above it stay hidden only while the rows below fill the list.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);
  // The height of a row: the set one in lbOwnerDrawFixed (and the default for MeasureItem in
  // lbOwnerDrawVariable); in lbStandard the font's until a height is set.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  bool Sorted() const;
  void SetSorted(bool Value);
  // bsSingle gives the window a sunken client edge (WS_EX_CLIENTEDGE).
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  // The row at a client position; -1 below the last row with Existing, else the row after it.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  // The client rectangle of a row (also of rows out of view).
  TRect ItemRect(int Index) const;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  TPoint ClientOrigin() const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  TRect GetClientRect() const override;
  // Paints one row: OnDrawItem when assigned in an owner-draw style, else the row's text.
  // The canvas's brush and font are set for the state (highlight colours when selected).
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  void Paint() override;
  void PaintWindow(TCanvas* DC) override;
  // CN_COMMAND: LBN_SELCHANGE fires OnClick, LBN_DBLCLK OnDblClick.
  virtual void CNCommand(TMessage& Message);
  void DefaultHandler(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void CMFontChanged(TMessage& Message) override;
  void WMSize(TMessage& Message) override;

 private:
  friend class TListBoxStrings;
  void ItemsChanged();
  int RowHeight(int Index) const;
  int VisibleRows() const;
  int RowAtY(int Y) const;
  TCreateParams CurrentParams() const;
  void ScrollIntoView(int Index);
  // Selects a row as the user does, with the LBN_SELCHANGE notification when it changed.
  void SelectByUser(int Index);
  void ToggleByUser(int Index);
  void NativeKeyDown(uint16_t Key);
  void NativeChar(unsigned Code);
  int FindString(int After, const std::string& Prefix) const;
  bool HandleListMessage(TMessage& Message);
  int BorderWidth() const;
  // The bar shows while the rows are higher than the inside of the list.
  bool VertBarShown() const;
  TRect VertBarRect() const;
  // The first row that still fills the list to its end.
  int LastTopIndex() const;
  // Brings the rows below the top down to the list's end, after the rows or the room changed.
  void KeepRowsFilled();
  void VertScroll(int Code, int Pos);
  bool HandleBarMouse(TMessage& Message);

  std::unique_ptr<TStrings> FItems;
  int FItemIndex = -1;
  int FTopIndex = 0;
  bool FMultiSelect = false;
  std::vector<bool> FSelected;
  int FItemHeight = 16;
  bool FItemHeightSet = false;
  TListBoxStyle FStyle = lbStandard;
  TBorderStyle FBorderStyle = bsSingle;
  bool FTracking = false;
  // The list was told it has the focus (WM_SETFOCUS reached its own handling) and shows the
  // focus rectangle on the selected row.
  bool FShowsFocus = false;
  TWindowScrollBar FVertBar{this, SB_VERT};
};
