// The outlook list control: its properties, border, geometry of the visible run of items and
// the off-screen paint.

#include "controls/fcOutlookList.h"

#include "framework/Exceptions.h"
#include "framework/ImageList.h"
#include "framework/Timer.h"
#include "framework/WindowBorder.h"
#include "imaging/fcImager.h"

// Shows a scrolling run of items, starting at the top item, on a panel that belongs to a bar page.
// Setters store a value and invalidate; those that change the border, layout or images also
// refresh the rectangles that depend on them. LastVisibleIndex bounds the run for both
// CalcItemRects and Paint, so measuring and drawing cover the same items. Paint builds the picture
// in FBitmap, in the order background, items, scroll buttons, and copies it to the screen in one
// go. FBitmap therefore has to follow the client size, which WMSize and SetBorderStyle see to.
TfcCustomOutlookList::TfcCustomOutlookList(TComponent* AOwner)
    : TfcOutlookPanel(AOwner),
      FItems(std::make_unique<TfcOutlookListItems>(this)),
      FBitmap(std::make_unique<TBitmap>()),
      FTimer(std::make_unique<TTimer>(nullptr)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
  ControlStyle.Exclude(csCaptureMouse);
  ControlStyle.Include(csAcceptsControls);
  ControlStyle.Include(csReflector);
  SetTransparent(false);
  SetParentColor(false);
  SetColor(clBtnShadow);
  SetParentFont(false);
  Font()->SetColor(TColor(0xFFFFFF));
  // The timer stays off until scrolling needs it; its ticks go to ScrollTimer.
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TObject*) { ScrollTimer(); };
  FBitmap->SetSize(ClientWidth(), ClientHeight());
}

TfcCustomOutlookList::~TfcCustomOutlookList() {
  Destroying();
  // The page keeps a plain pointer to its list, so it must be cleared here. The test leaves alone
  // a page that already points to another list.
  if (Page && Page->OutlookList() == this) Page->SetOutlookList(nullptr);
  // The timer goes first so that no tick can reach a half-destroyed list. Resetting FItems and
  // FBitmap by hand leaves them null, which is what Notification and WMSize test for.
  FTimer.reset();
  FImageChangeLink.reset();
  FItems.reset();
  FBitmap.reset();
}

// ---- border ----

void TfcCustomOutlookList::CreateParams(TCreateParams& Params) {
  TfcOutlookPanel::CreateParams(Params);
  if (FBorderStyle != bsSingle) return;
  // The plain border is removed so that only the sunken edge remains, the one whose width
  // BorderSize reports.
  Params.Style &= ~WS_BORDER;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

int TfcCustomOutlookList::BorderSize() const { return fcEdgeWidth(FBorderStyle); }

// The edge comes off both sides, never below zero: with an edge of 2, a list 100 by 50 has a
// client area of 96 by 46. ClientOrigin moves by the same edge, and the two must stay in step.
TRect TfcCustomOutlookList::GetClientRect() const {
  const int b = BorderSize();
  return Rect(0, 0, std::max(Width() - 2 * b, 0), std::max(Height() - 2 * b, 0));
}

TPoint TfcCustomOutlookList::ClientOrigin() const {
  const TPoint origin = TfcOutlookPanel::ClientOrigin();
  return {origin.X + BorderSize(), origin.Y + BorderSize()};
}

void TfcCustomOutlookList::PaintWindow(TCanvas* DC) {
  if (BorderSize() > 0) PaintBorder(DC, Rect(0, 0, Width(), Height()), 0, WS_EX_CLIENTEDGE);
  PaintInsideBorder(DC, BorderSize(), ClientRect(), [&] { TfcOutlookPanel::PaintWindow(DC); });
}

// ---- properties ----

void TfcCustomOutlookList::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The edge is set in CreateParams, so the window is made again. The bitmap and the scroll
  // buttons are then fitted to the changed client area.
  RecreateWnd();
  FBitmap->SetSize(ClientWidth(), ClientHeight());
  CalcScrollButtonRects();
  Invalidate();
}

void TfcCustomOutlookList::SetHotTrackStyle(TfcOutlookHotTrackStyle Value) {
  if (Value == FHotTrackStyle) return;
  FHotTrackStyle = Value;
  Invalidate();
}

void TfcCustomOutlookList::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  // The old image list is released completely before the new one is stored; otherwise it would go
  // on reporting changes to this list. Null is accepted and simply leaves the items without
  // images.
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = Value;
  if (FImages) {
    FImages->FreeNotification(this);
    FImages->RegisterChanges(FImageChangeLink.get());
  }
  ImagesChanged(FImages);
}

void TfcCustomOutlookList::ImagesChanged(TObject* Sender) {
  // Needed during destruction: Notification can call this before its own test of FItems, and the
  // rectangles cannot be worked out once the items are gone.
  if (ComponentState().Contains(csDestroying)) return;
  CalcItemRects();
  Invalidate();
}

namespace {
template <class T>
void StoreAndRepaint(TfcCustomOutlookList* List, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  List->Invalidate();
}
}  // namespace

void TfcCustomOutlookList::SetItemLayout(TButtonLayout Value) {
  StoreAndRepaint(this, FItemLayout, Value);
}
void TfcCustomOutlookList::SetItemHighlightColor(TColor Value) {
  StoreAndRepaint(this, FItemHighlightColor, Value);
}
void TfcCustomOutlookList::SetItemHotTrackColor(TColor Value) {
  StoreAndRepaint(this, FItemHotTrackColor, Value);
}
void TfcCustomOutlookList::SetItemShadowColor(TColor Value) {
  StoreAndRepaint(this, FItemShadowColor, Value);
}
void TfcCustomOutlookList::SetItemSelectedDitherColor(TColor Value) {
  StoreAndRepaint(this, FItemSelectedDitherColor, Value);
}
void TfcCustomOutlookList::SetItemsWidth(int Value) { StoreAndRepaint(this, FItemsWidth, Value); }
void TfcCustomOutlookList::SetLayout(TfcLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  // The first scroll button changes corner with the layout, so both rectangles are worked out
  // again before the repaint.
  CalcScrollButtonRects();
  Invalidate();
}
void TfcCustomOutlookList::SetScrollButtonsVisible(bool Value) {
  StoreAndRepaint(this, FScrollButtonsVisible, Value);
}
void TfcCustomOutlookList::SetTopItem(TfcOutlookListItem* Value) {
  StoreAndRepaint(this, FTopItem, Value);
}

void TfcCustomOutlookList::SetItemSpacing(int Value) {
  // Odd spacing is rounded up to the next even number, so 7 is stored as 8. The comparison uses
  // the rounded value, and setting 7 again does not repaint.
  StoreAndRepaint(this, FItemSpacing, Value % 2 != 0 ? Value + 1 : Value);
}

// ---- components and children ----

void TfcCustomOutlookList::Loaded() {
  TfcOutlookPanel::Loaded();
  CalcScrollButtonRects();
}

// A freed action has already let its links go; the items drop them.
void TfcCustomOutlookList::Notification(TComponent* AComponent, TOperation Operation) {
  TfcOutlookPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) {
    FImages = nullptr;
    ImagesChanged(nullptr);
  }
  // The items are already gone when a notice arrives late in the destructor.
  if (!FItems) return;
  for (int i = 0; i < FItems->Count(); ++i) {
    TfcOutlookListItem* item = FItems->Items(i);
    if (item->FActionLink && (!item->Action() || item->Action() == AComponent))
      item->SetAction(nullptr);
  }
}

void TfcCustomOutlookList::Dispatch(TMessage& Message) {
  // A nonzero LParam means that a control is being added. The exception is raised before the
  // inherited handling sees the message; removals pass through.
  if (Message.Msg == CM_CONTROLLISTCHANGE && Message.LParam)
    throw EInvalidOperation(
        "TfcCustomOutlookList does not accept child controls.  Delete TfcCustomOutlookList "
        "and/or set the options property of the TfcControlBar, \"cboAutoCreateOutlookList\", "
        "to False");
  TfcOutlookPanel::Dispatch(Message);
}

void TfcCustomOutlookList::WMSize(TMessage& Message) {
  TfcOutlookPanel::WMSize(Message);
  // The bitmap must match the client area, since Paint copies the same rectangle from it to the
  // screen.
  if (FBitmap) FBitmap->SetSize(ClientWidth(), ClientHeight());
  CalcScrollButtonRects();
}

// ---- geometry ----

int TfcCustomOutlookList::LastVisibleIndex() const {
  const int count = FItems->Count();
  if (count == 0) return -1;
  const int room = FLayout == loVertical ? ClientHeight() : ClientWidth();
  int sum = 0;
  for (int i = TopIndex(); i < count; ++i) {
    sum += FItems->Items(i)->GetItemExtent();
    if (sum > room) return i;
  }
  return count - 1;
}

// Refreshes the hit rectangles of the visible run only; items outside it keep their earlier ones.
// In item mode the whole item reacts to the mouse, otherwise just its glyph.
void TfcCustomOutlookList::CalcItemRects() {
  const int last = LastVisibleIndex();
  for (int i = TopIndex(); i <= last; ++i) {
    TfcOutlookListItem* item = FItems->Items(i);
    TRect whole, caption, glyph;
    item->CalcRects(whole, caption, glyph);
    item->FHitRect = ItemMode() ? whole : glyph;
  }
}

// Both buttons are 15 pixels square and sit 10 pixels from the edges. In a vertical client area of
// 120 by 300, the up button covers (95, 10) to (110, 25) and the down button (95, 275) to (110,
// 290). The second button depends on the client size, so this runs again after each resize.
void TfcCustomOutlookList::CalcScrollButtonRects() {
  const int W = ClientWidth(), H = ClientHeight();
  if (FLayout == loVertical) {
    FUpRect = Rect(W - 25, 10, W - 10, 25);
    FDownRect = Rect(W - 25, H - 25, W - 10, H - 10);
  } else {
    FUpRect = Rect(10, 10, 25, 25);
    FDownRect = Rect(W - 25, 10, W - 10, 25);
  }
}

// Returns the first visible item whose drawn rectangle holds the point, or null. The visibility
// test comes first because an item scrolled out of view may still hold an old rectangle.
TfcOutlookListItem* TfcCustomOutlookList::ItemAtPos(int X, int Y) const {
  for (int i = 0; i < FItems->Count(); ++i) {
    TfcOutlookListItem* item = FItems->Items(i);
    if (item->IsItemVisible(true) && PtInRect(item->DrawRect(), {X, Y})) return item;
  }
  return nullptr;
}

// ---- painting ----

void TfcCustomOutlookList::DoDrawItem(TfcOutlookListItem* Item, TPoint& GlyphPos, TPoint& TextPos,
                                      bool& DefaultDrawing) {
  // Without a handler the positions and DefaultDrawing stay as the caller set them.
  if (OnDrawItem) OnDrawItem(this, Item, GlyphPos, TextPos, DefaultDrawing);
}

// A transparent list shows its bar: the bar's picture where it has one, else its colour. A
// transparent list that sits on no bar fills with its own colour.
void TfcCustomOutlookList::PaintBackground(TCanvas* Target) {
  const TRect client = ClientRect();
  TfcCustomOutlookBar* bar = Page ? Page->GetOutlookBar() : nullptr;
  Target->Brush()->SetStyle(bsSolid);
  if (!Transparent() || !bar) {
    Target->Brush()->SetColor(Color());
    Target->FillRect(client);
  } else if (!bar->Imager()) {
    Target->Brush()->SetColor(bar->Color());
    Target->FillRect(client);
  } else {
    TBitmap picture;
    // The picture is drawn at the full size of the bar and the part under the list is cut out, so
    // its tiles line up with those around the list. Drawing it straight into the list would
    // restart the pattern at the list's corner.
    picture.SetSize(bar->Width(), bar->Height());
    fcDrawImagerPicture(bar->Imager(), picture.Canvas(), Rect(0, 0, bar->Width(), bar->Height()));
    // Going through screen coordinates allows for the panel and the borders between list and bar.
    // A list whose client area starts at (5, 60) on the bar and measures 100 by 200 copies (5, 60)
    // to (105, 260).
    const TPoint at = bar->ScreenToClient(ClientToScreen({0, 0}));
    Target->CopyRect(client, picture.Canvas(),
                     Rect(at.X, at.Y, at.X + client.Width(), at.Y + client.Height()));
  }
}

void TfcCustomOutlookList::Paint() {
  TfcOutlookPanel::Paint();
  TCanvas* surface = FBitmap->Canvas();
  PaintBackground(surface);
  surface->Font()->Assign(Font());
  const int last = LastVisibleIndex();
  for (int i = TopIndex(); i <= last; ++i) FItems->Items(i)->Paint();
  // The scroll buttons lie over the item area, so they are drawn after the items.
  DrawScrollButton(1);
  DrawScrollButton(2);
  const TRect client = ClientRect();
  Canvas()->CopyRect(client, surface, client);
}

namespace {

// The small arrow of a scroll button, pointing the way it scrolls.
void DrawArrow(TCanvas* Canvas, int X, int Y, int Button, TfcLayout Layout) {
  TPoint p[3];
  if (Layout == loVertical) {
    // The tip and the base are 3 pixels apart and swap places for the second button. At (10, 20)
    // in a vertical list, button 1 has its tip at (13, 20) and its base at height 23; button 2 has
    // its tip at 23 and its base at 20.
    const int tip = Button == 1 ? Y : Y + 3, base = Button == 1 ? Y + 3 : Y;
    p[0] = {X + 3, tip};
    p[1] = {X, base};
    p[2] = {X + 6, base};
  } else {
    const int tip = Button == 1 ? X : X + 3, base = Button == 1 ? X + 3 : X;
    p[0] = {tip, Y + 3};
    p[1] = {base, Y};
    p[2] = {base, Y + 6};
  }
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clBlack);
  Canvas->Polygon(p);
}

}  // namespace

void TfcCustomOutlookList::DrawScrollButton(int Button) {
  // A button appears only while there is something to scroll to in its direction, so it vanishes
  // at that end of the list.
  if (!CanScroll(Button) || !FScrollButtonsVisible) return;
  TCanvas* surface = FBitmap->Canvas();
  TRect r = ScrollButtonRect(Button);
  // The button looks pushed only while the mouse is over it as well, so dragging off a pressed
  // button lets it rise again.
  const bool pushed = FHotButton == Button && FPressedButton == Button;
  surface->DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  const TRect square = ScrollButtonRect(Button);
  const TPoint corner = FLayout == loVertical ? TPoint{square.Left + 2, square.Top + 5}
                                              : TPoint{square.Left + 5, square.Top + 3};
  // The arrow sits where the button's picture goes, one pixel further when pushed.
  DrawArrow(surface, corner.X + 2 + pushed, corner.Y + pushed, Button, FLayout);
}

void TfcCustomOutlookList::InvalidateScrollButton(int Button) {
  // Zero stands for no button, so callers can pass the hot or pressed button without testing it.
  if (Button == 0) return;
  const TRect r = ScrollButtonRect(Button);
  InvalidateRect(&r, false);
}
