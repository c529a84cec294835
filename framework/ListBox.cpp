/*
 * Draws and scrolls a column of text rows and keeps their selection. The rows report each change
 * to the list, which then resets the selection marks and re-clamps the top row. Input reaches
 * DefaultHandler, which offers it to the scroll bar first and then turns it into SelectByUser,
 * ToggleByUser or SetTopIndex. A user's choice updates the state before it goes out as CN_COMMAND,
 * which Dispatch brings back to CNCommand to fire the click events. Scrolling, hit testing and
 * painting all measure rows through RowHeight, starting at FTopIndex.
 */
#include "framework/ListBox.h"

#include <algorithm>

#include "framework/FontEngine.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/Utf8.h"
#include "framework/WindowBorder.h"

// The rows of a list box, which tell it of every change.
class TListBoxStrings : public TStringList {
 public:
  explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}

 protected:
  void Changed() override {
    TStringList::Changed();
    FListBox->ItemsChanged();
  }

 private:
  // Not owned: the list box owns this object through FItems, so the pointer stays valid as long as
  // the rows exist.
  TCustomListBox* FListBox;
};

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)) {
  ControlStyle = {csSetCaption, csDoubleClicks, csCaptureMouse, csOpaque};
  SetBounds(Left(), Top(), 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
}

TCustomListBox::~TCustomListBox() = default;

// --- Properties ----------------------------------------------------------------------------

TStrings* TCustomListBox::Items() const { return FItems.get(); }

void TCustomListBox::SetItems(TStrings* Value) { FItems->Assign(Value); }

int TCustomListBox::Count() const { return FItems->Count(); }

void TCustomListBox::ItemsChanged() {
  // An index still in range is kept as a number, so after an insertion above it, it names a
  // different row.
  if (FItemIndex >= Count()) FItemIndex = -1;
  // FSelected must hold one flag for each row, because Selected and ToggleByUser index it after
  // checking only against Count.
  FSelected.assign(static_cast<size_t>(Count()), false);
  KeepRowsFilled();
  Invalidate();
}

void TCustomListBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= Count()) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  // Scrolling happens only for a real row. No notification is sent from here, so a selection set
  // by code does not fire OnClick.
  if (Value >= 0) ScrollIntoView(Value);
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (Value == FMultiSelect) return;
  FMultiSelect = Value;
  FSelected.assign(static_cast<size_t>(Count()), false);
  // The marks start empty in either mode; switching MultiSelect on carries the current row over as
  // the one marked row.
  if (Value && FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
  Invalidate();
}

bool TCustomListBox::Selected(int Index) const {
  if (Index < 0 || Index >= Count()) return false;
  return FMultiSelect ? FSelected[static_cast<size_t>(Index)] : Index == FItemIndex;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= Count() || Selected(Index) == Value) return;
  if (!FMultiSelect) {
    // The check above lets only a real change through, so a false Value here means that Index is
    // the current row and the selection becomes empty.
    SetItemIndex(Value ? Index : -1);
    return;
  }
  FSelected[static_cast<size_t>(Index)] = Value;
  Invalidate();
}

int TCustomListBox::SelCount() const {
  if (!FMultiSelect) return FItemIndex >= 0 ? 1 : 0;
  return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

// Rows above the list stay hidden only while the rows below fill it to its end.
void TCustomListBox::SetTopIndex(int Value) {
  Value = std::clamp(Value, 0, LastTopIndex());
  if (Value == FTopIndex) return;
  FTopIndex = Value;
  Invalidate();
}

int TCustomListBox::ItemHeight() const {
  // The minimum of 1 keeps each standard row at a positive height, which the loops that add up
  // heights rely on to advance.
  if (FStyle == lbStandard && !FItemHeightSet) return std::max(FontMetrics(*Font()).Height, 1);
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
  // Setting the height that is already stored still counts the first time: in lbStandard it
  // replaces the font's height with the set one.
  if (Value <= 0 || (Value == FItemHeight && FItemHeightSet)) return;
  FItemHeight = Value;
  FItemHeightSet = true;
  KeepRowsFilled();
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  KeepRowsFilled();
  Invalidate();
}

// The cast holds because the constructor creates FItems as a TListBoxStrings, and SetItems assigns
// to that object instead of replacing it.
bool TCustomListBox::Sorted() const { return static_cast<TStringList*>(FItems.get())->Sorted(); }

void TCustomListBox::SetSorted(bool Value) {
  static_cast<TStringList*>(FItems.get())->SetSorted(Value);
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The edge is a window style that CreateParams adds, so an existing window has to be created
  // again to get it.
  RecreateWnd();
  Invalidate();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// An existing window answers with its actual styles. Before there is one, CreateParams is run on a
// scratch record to learn the styles it would get, so border and client sizes can be computed
// early.
TCreateParams TCustomListBox::CurrentParams() const {
  TCreateParams params;
  if (HandleAllocated()) {
    params.Style = WindowStyle();
    params.ExStyle = WindowExStyle();
  } else {
    const_cast<TCustomListBox*>(this)->CreateParams(params);
  }
  return params;
}

int TCustomListBox::BorderWidth() const {
  TCreateParams params = CurrentParams();
  return BorderWidthOf(params.Style, params.ExStyle);
}

TRect TCustomListBox::GetClientRect() const {
  int b = BorderWidth();
  // VertBarShown measures against Height and the border, not the client rectangle; asking for
  // ClientHeight there would lead straight back here.
  const int bar = VertBarShown() ? TWindowScrollBar::Size : 0;
  return Rect(0, 0, std::max(Width() - 2 * b - bar, 0), std::max(Height() - 2 * b, 0));
}

TPoint TCustomListBox::ClientOrigin() const {
  TPoint origin = TCustomControl::ClientOrigin();
  return {origin.X + BorderWidth(), origin.Y + BorderWidth()};
}

// --- Geometry ------------------------------------------------------------------------------

int TCustomListBox::RowHeight(int Index) const {
  int height = ItemHeight();
  if (FStyle == lbOwnerDrawVariable && Index >= 0 && Index < Count())
    const_cast<TCustomListBox*>(this)->MeasureItem(Index, height);
  return height;
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// Positions are relative to the top row, so rows above it get negative coordinates. With FTopIndex
// 3 and rows 16 high, row 1 starts at -32 and row 4 at 16. Only one of the two loops runs.
TRect TCustomListBox::ItemRect(int Index) const {
  int top = 0;
  for (int i = FTopIndex; i < Index; ++i) top += RowHeight(i);
  for (int i = Index; i < FTopIndex; ++i) top -= RowHeight(i);
  return Rect(0, top, ClientWidth(), top + RowHeight(Index));
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  if (Pos.X < 0 || Pos.X >= ClientWidth() || Pos.Y < 0) return -1;
  int top = 0;
  for (int i = FTopIndex; i < Count(); ++i) {
    top += RowHeight(i);
    if (Pos.Y < top) return i;
  }
  return Existing ? -1 : Count();
}

// The row at a height while the mouse drags: above the list the row before the first shown,
// below it the row after the last.
int TCustomListBox::RowAtY(int Y) const {
  if (Y < 0) return std::max(FTopIndex - 1, 0);
  int row = ItemAtPos({0, Y}, false);
  // Below the last row ItemAtPos answers Count, which becomes the last row here. In an empty list
  // the result may be 0 or -1; SelectByUser ignores both.
  return std::min(row, Count() - 1);
}

// The rows that fit whole into the client area (at least one).
int TCustomListBox::VisibleRows() const {
  int rows = 0;
  for (int i = FTopIndex, top = 0; i < Count(); ++i) {
    top += RowHeight(i);
    // A row that fits only in part is not counted, yet the answer is at least 1, so paging and
    // scrolling still move when a single row is higher than the list.
    if (top > ClientHeight()) break;
    ++rows;
  }
  return std::max(rows, 1);
}

// Measured against the inside of the border, which the bar does not change: the rows keep
// their heights whatever width they get.
bool TCustomListBox::VertBarShown() const {
  const int inside = Height() - 2 * BorderWidth();
  int rows = 0;
  for (int i = 0; i < Count(); ++i) {
    rows += RowHeight(i);
    if (rows > inside) return true;
  }
  return false;
}

TRect TCustomListBox::VertBarRect() const {
  const TRect client = ClientRect();
  return Rect(client.Right, client.Top, client.Right + TWindowScrollBar::Size, client.Bottom);
}

void TCustomListBox::KeepRowsFilled() { SetTopIndex(FTopIndex); }

// Adds up heights from the last row upwards until one no longer fits. With 10 rows of 16 and a
// client height of 93, rows 9 to 5 use 80 and row 4 would make 96, so the answer is 5. A last row
// that is too high alone still gives Count - 1, and an empty list gives 0.
int TCustomListBox::LastTopIndex() const {
  const int inside = ClientHeight();
  int top = Count();
  for (int used = 0; top > 0; --top) {
    used += RowHeight(top - 1);
    if (used > inside) break;
  }
  return std::min(top, std::max(Count() - 1, 0));
}

void TCustomListBox::VertScroll(int Code, int Pos) {
  if (const auto top = ScrolledTo(Code, Pos, FTopIndex, VisibleRows(), Count())) SetTopIndex(*top);
}

// A press on the bar scrolls and selects nothing; the bar keeps the mouse until the release.
bool TCustomListBox::HandleBarMouse(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
    FVertBar.SetInfo(0, Count() - 1, VisibleRows(), FTopIndex);
  return FVertBar.TakeMouse(Message.Msg, {Message.XPos(), Message.YPos()}, VertBarRect());
}

void TCustomListBox::ScrollIntoView(int Index) {
  if (Index < FTopIndex) {
    SetTopIndex(Index);
    return;
  }
  // Moves one row at a time because VisibleRows can change with each new top when heights vary.
  // With five rows of equal height fitting and the top at 0, row 7 stops the loop at top 3,
  // showing rows 3 to 7. The bound ends it where SetTopIndex would clamp.
  while (Index >= FTopIndex + VisibleRows() && FTopIndex < std::min(Index, LastTopIndex()))
    SetTopIndex(FTopIndex + 1);
}

// --- Painting ------------------------------------------------------------------------------

void TCustomListBox::PaintWindow(TCanvas* DC) {
  TRect all = Rect(0, 0, Width(), Height());
  TCreateParams params = CurrentParams();
  PaintBorder(DC, all, params.Style, params.ExStyle);
  PaintInsideBorder(DC, BorderWidth(), ClientRect(), [&] { TCustomControl::PaintWindow(DC); });
  if (!VertBarShown()) return;
  FVertBar.SetInfo(0, Count() - 1, VisibleRows(), FTopIndex);
  TRect bar = VertBarRect();
  // VertBarRect is in client coordinates while this canvas covers the whole window, so the
  // rectangle moves in by the border. HandleBarMouse uses it unshifted for the same reason.
  OffsetRect(bar, BorderWidth(), BorderWidth());
  FVertBar.Paint(DC, bar);
}

void TCustomListBox::Paint() {
  TCanvas* canvas = Canvas();
  int bottom = 0;
  for (int i = FTopIndex; i < Count() && bottom < ClientHeight(); ++i) {
    TRect r = ItemRect(i);
    // A row cut by the bottom edge is left out; the bar reaches it.
    if (r.Bottom > ClientHeight() && i > FTopIndex) break;
    bottom = r.Bottom;
    TOwnerDrawState state;
    if (Selected(i)) state.Include(odSelected);
    if (!Enabled()) state.Include(odDisabled);
    bool focusRect = i == FItemIndex && FShowsFocus && !ControlState.Contains(csPaintCopy);
    if (focusRect) state.Include(odFocused);
    // Font and brush are set afresh for each row, so colours that one row or its OnDrawItem left
    // behind do not carry over to the next.
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(state.Contains(odSelected) ? clHighlight : Color());
    if (state.Contains(odSelected)) canvas->Font()->SetColor(clHighlightText);
    DrawItem(i, r, state);
    if (focusRect) canvas->DrawFocusRect(r);
  }
  // The last row drawn may have left the highlight colour in the brush. The fill covers the space
  // under the rows, including that of a row left out for being cut.
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(Rect(0, bottom, ClientWidth(), ClientHeight()));
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (FStyle != lbStandard && OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  TCanvas* canvas = Canvas();
  // Comes after Paint's choice of colour, so a disabled list shows grey text even on a selected
  // row.
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->FillRect(Rect);
  canvas->SetBkMode(TRANSPARENT);
  canvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

// --- Input ---------------------------------------------------------------------------------

void TCustomListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND)
    CNCommand(Message);
  else
    TCustomControl::Dispatch(Message);
}

void TCustomListBox::CNCommand(TMessage& Message) {
  // The notification code travels in the high word of WParam, where SelectByUser and ToggleByUser
  // put it with a shift by 16.
  unsigned code = static_cast<unsigned>((Message.WParam >> 16) & 0xFFFF);
  if (code == LBN_SELCHANGE) Click();
  if (code == LBN_DBLCLK) DblClick();
}

void TCustomListBox::SelectByUser(int Index) {
  if (Index < 0 || Index >= Count()) return;
  ScrollIntoView(Index);
  // With MultiSelect, choosing the current row is still a change while other rows are marked. If
  // rows 1 and 3 are selected and ItemIndex is 3, a plain click on row 3 clears row 1 and
  // notifies.
  const bool alone = !FMultiSelect || (SelCount() == 1 && Selected(Index));
  if (Index == FItemIndex && alone) return;
  if (FMultiSelect) {
    FSelected.assign(FSelected.size(), false);
    FSelected[static_cast<size_t>(Index)] = true;
    Invalidate();
  }
  SetItemIndex(Index);
  // Sent last, so that an OnClick handler reads the new ItemIndex and marks.
  Perform(CN_COMMAND, static_cast<intptr_t>(LBN_SELCHANGE) << 16, 0);
}

void TCustomListBox::ToggleByUser(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FSelected[static_cast<size_t>(Index)] = !FSelected[static_cast<size_t>(Index)];
  // The row becomes ItemIndex even when the toggle removed its mark, so ItemIndex alone does not
  // tell whether a row is selected in this mode. Callers must have checked FMultiSelect.
  FItemIndex = Index;
  ScrollIntoView(Index);
  Invalidate();
  Perform(CN_COMMAND, static_cast<intptr_t>(LBN_SELCHANGE) << 16, 0);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
  // The bar comes first, so a press or drag on it neither selects a row nor starts tracking.
  if (VertBarShown() && HandleBarMouse(Message)) return;
  switch (Message.Msg) {
    case WM_VSCROLL: VertScroll(ScrollCode(Message.WParam), ScrollPos(Message.WParam)); return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_KEYDOWN: NativeKeyDown(static_cast<uint16_t>(Message.WParam)); return;
    case WM_CHAR: NativeChar(static_cast<unsigned>(Message.WParam)); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      FShowsFocus = Message.Msg == WM_SETFOCUS;
      Invalidate();
      return;
    case WM_LBUTTONDOWN:
      if (!Focused() && CanFocus()) SetFocus();
      if (FMultiSelect && (Message.Keys() & MK_CONTROL)) {
        ToggleByUser(ItemAtPos({Message.XPos(), Message.YPos()}, true));
        return;
      }
      // Only a plain press on the list starts a drag selection; after a Ctrl+click, or a press
      // that began elsewhere, moving the mouse selects nothing.
      FTracking = true;
      SelectByUser(ItemAtPos({Message.XPos(), Message.YPos()}, true));
      return;
    case WM_MOUSEMOVE:
      if (FTracking && (Message.Keys() & MK_LBUTTON)) SelectByUser(RowAtY(Message.YPos()));
      return;
    case WM_LBUTTONUP: FTracking = false; return;
    case WM_LBUTTONDBLCLK:
      if (ItemAtPos({Message.XPos(), Message.YPos()}, true) >= 0)
        Perform(CN_COMMAND, static_cast<intptr_t>(LBN_DBLCLK) << 16, 0);
      return;
    default:
      if (!HandleListMessage(Message)) TCustomControl::DefaultHandler(Message);
  }
}

bool TCustomListBox::HandleListMessage(TMessage& Message) {
  switch (Message.Msg) {
    case LB_SETCURSEL:
      SetItemIndex(static_cast<int>(Message.WParam));
      // Answers the index actually in force, which is -1 when the requested row was out of range.
      Message.Result = FItemIndex;
      return true;
    case LB_GETCURSEL: Message.Result = FItemIndex; return true;
    case LB_GETCOUNT: Message.Result = Count(); return true;
    case LB_GETTOPINDEX: Message.Result = FTopIndex; return true;
    case LB_SETTOPINDEX: SetTopIndex(static_cast<int>(Message.WParam)); return true;
    case LB_GETITEMRECT:
      *ParamPointer<TRect>(Message.LParam) = ItemRect(static_cast<int>(Message.WParam));
      return true;
    case LB_FINDSTRING:
    case LB_SELECTSTRING: {
      const char* prefix = ParamPointer<const char>(Message.LParam);
      int found = FindString(static_cast<int>(Message.WParam), prefix ? prefix : "");
      if (found >= 0 && Message.Msg == LB_SELECTSTRING) SetItemIndex(found);
      Message.Result = found;
      return true;
    }
    default: return false;
  }
}

// Starts after the given row and visits each row once, that row last: with 5 rows and After 3 the
// order is 4, 0, 1, 2, 3. An empty prefix matches the first row visited, and an empty list gives
// LB_ERR.
int TCustomListBox::FindString(int After, const std::string& Prefix) const {
  int count = Count();
  std::string wanted = AnsiUpperCase(Prefix);
  for (int step = 1; step <= count; ++step) {
    int i = ((After < 0 ? -1 : After) + step) % count;
    if (AnsiUpperCase(FItems->Strings(i)).compare(0, wanted.size(), wanted) == 0) return i;
  }
  return LB_ERR;
}

// Up, Down, Page Up, Page Down, Home and End move the selection.
void TCustomListBox::NativeKeyDown(uint16_t Key) {
  if (Count() == 0) return;
  // One row less than a full page, so that a row of the old view stays in sight; with five visible
  // rows, Page Down from row 2 goes to row 6. With no selection, current is -1 and Up and Down
  // both choose row 0.
  int page = std::max(VisibleRows() - 1, 1);
  int current = FItemIndex;
  switch (Key) {
    case VK_UP:
    case VK_LEFT: SelectByUser(std::max(current - 1, 0)); break;
    case VK_DOWN:
    case VK_RIGHT: SelectByUser(std::min(current + 1, Count() - 1)); break;
    case VK_PRIOR: SelectByUser(std::max(current - page, 0)); break;
    case VK_NEXT: SelectByUser(std::min(std::max(current, 0) + page, Count() - 1)); break;
    case VK_HOME: SelectByUser(0); break;
    case VK_END: SelectByUser(Count() - 1); break;
    default: break;
  }
}

// A typed character selects the next row that starts with it.
void TCustomListBox::NativeChar(unsigned Code) {
  if (Code < 0x20 || Count() == 0) return;
  // The search begins after the current row, so typing the same character again steps through all
  // rows that start with it.
  int found = FindString(FItemIndex, Utf8Encode(static_cast<char32_t>(Code)));
  if (found >= 0) SelectByUser(found);
}

bool TCustomListBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // The list scrolls three rows unless the inherited handling took the wheel; SetTopIndex clamps
  // at either end. The wheel counts as handled in both cases.
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos)) SetTopIndex(FTopIndex + 3);
  return true;
}

bool TCustomListBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos)) SetTopIndex(FTopIndex - 3);
  return true;
}

void TCustomListBox::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  // In lbStandard without a set height the font decides how high rows are, so another font can
  // change how many fit.
  KeepRowsFilled();
  Invalidate();
}

void TCustomListBox::WMSize(TMessage& Message) {
  TCustomControl::WMSize(Message);
  // The top is clamped to the new size first; then the selected row is brought back into view if
  // the list became too small to show it.
  KeepRowsFilled();
  if (FItemIndex >= 0) ScrollIntoView(FItemIndex);
}
