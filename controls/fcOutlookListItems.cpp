// The items of an outlook list: their properties, their size and place, and their paint.

#include "controls/fcOutlookList.h"

#include "framework/ImageList.h"

// Holds what an outlook item shows and works out its size, place and painting on the list's
// off-screen surface. Setters store a value and invalidate; the list later calls for a paint,
// where CalcRects places the item by adding up the extents of the items from the top one on. Paint
// records the whole rectangle and the hit rectangle, which invalidation, visibility tests and the
// mouse code then use, so those reflect the last paint and not a pending change. Measuring and
// painting need an item that belongs to a list, while the setters cope without one.
TfcOutlookListItem::TfcOutlookListItem(TCollection* Collection) : TfcCollectionItem(Collection) {}

TfcOutlookListItem::~TfcOutlookListItem() {
  TfcCustomOutlookList* list = OutlookList();
  // TopIndex reads through this pointer, so it must not outlive the item.
  if (list && list->FTopItem == this) list->FTopItem = nullptr;
}

TfcCustomOutlookList* TfcOutlookListItem::OutlookList() const {
  auto* items = dynamic_cast<TfcOutlookListItems*>(Collection());
  return items ? items->OutlookList() : nullptr;
}

std::string TfcOutlookListItem::GetDisplayName() const {
  return FText.empty() ? TfcCollectionItem::GetDisplayName() : FText;
}

// ---- the action ----

TfcOutlookItemActionLink::TfcOutlookItemActionLink(TfcOutlookListItem* AClient)
    : TActionLink(AClient) {}

void TfcOutlookItemActionLink::Change() {
  TActionLink::Change();
  // The caption replaces the item's text even if that was set by hand; SetAction, by contrast,
  // fills in the caption just when the text is empty.
  if (auto* action = dynamic_cast<TCustomAction*>(Action()))
    static_cast<TfcOutlookListItem*>(FClient)->SetText(action->Caption());
}

void TfcOutlookListItem::SetAction(TContainedAction* Value) {
  if (!Value) {
    // Text taken from the action's caption stays on the item after the link is gone.
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TfcOutlookItemActionLink>(this);
  FActionLink->SetAction(Value);
  if (auto* action = dynamic_cast<TCustomAction*>(Value); action && FText.empty())
    SetText(action->Caption());
  // The list asks to be told when the action is destroyed, since the item itself is no component
  // and cannot receive that notice.
  if (TfcCustomOutlookList* list = OutlookList()) Value->FreeNotification(list);
}

// ---- properties ----

bool TfcOutlookListItem::Selected() const {
  TfcCustomOutlookList* list = OutlookList();
  // The stored flag survives a switch to csClick, so the same item shows as selected again when
  // the list returns to csSelect.
  return FSelected && list && list->ClickStyle() == csSelect;
}

void TfcOutlookListItem::SetSelected(bool Value) {
  TfcCustomOutlookList* list = OutlookList();
  if (Value && list)
    for (int i = 0; i < list->Items()->Count(); ++i) {
      TfcOutlookListItem* other = list->Items()->Items(i);
      // Tests the stored flag and not Selected(), so a leftover selection is cleared under csClick
      // too and at most one item keeps the flag.
      if (other != this && other->FSelected) {
        other->FSelected = false;
        other->InvalidateItem(true);
      }
    }
  FSelected = Value;
  InvalidateItem(!Value);
}

void TfcOutlookListItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  InvalidateItem(true);
}

void TfcOutlookListItem::SetSeparation(int Value) {
  if (Value == FSeparation) return;
  FSeparation = Value;
  InvalidateItem(true);
}

void TfcOutlookListItem::Changed() {
  TCollectionItem::Changed(false);
  InvalidateItem(true);
}

void TfcOutlookListItem::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Changed();
}

void TfcOutlookListItem::SetTextAlignment(TAlignment Value) {
  if (Value == FTextAlignment) return;
  FTextAlignment = Value;
  Changed();
}

void TfcOutlookListItem::SetGlyphOffset(int Value) {
  if (Value == FGlyphOffset) return;
  FGlyphOffset = Value;
  Changed();
}

void TfcOutlookListItem::SetPressed(bool Value) {
  if (Value == FPressed) return;
  FPressed = Value;
  // A selected item is already drawn as down, so a press changes nothing on it.
  if (!Selected()) InvalidateItem(false);
}

// Entering an item takes the mouse, so that leaving it is heard too.
void TfcOutlookListItem::SetHot(bool Value) {
  TfcCustomOutlookList* list = OutlookList();
  if (!list || fcIsDesigning(list)) return;
  // An item already hot goes on if the list has lost the capture, so that the capture is taken
  // again below.
  if (Value == FHot && (!Value || list->MouseCapture())) return;
  FHot = Value;
  // Leaving the item cancels its press, so a release elsewhere, or after coming back, is no click.
  if (!Value) FPressed = false;
  InvalidateItem(false);
  if (Value && !list->MouseCapture()) list->SetMouseCapture(true);
}

void TfcOutlookListItem::InvalidateItem(bool Erase) {
  TfcCustomOutlookList* list = OutlookList();
  if (!list) return;
  TRect r = FDrawRect;
  --r.Top;
  list->InvalidateRect(&r, Erase);
}

// ---- size and place ----

TSize TfcOutlookListItem::Extent(bool WithSpacing) const {
  const TfcCustomOutlookList* list = OutlookList();
  TSize size = list->PaintSurface()->TextExtent(FText);
  const bool vertical = list->Layout() == loVertical;
  // For a vertical list with the glyph on top, text 13 high, spacing 20, images 32 high and
  // separation 10 give 13 + 20 + 32 + 10 = 75.
  if (WithSpacing) (vertical ? size.cy : size.cx) += list->ItemSpacing();
  if (TCustomImageList* images = list->Images()) {
    const TButtonLayout layout = list->ItemLayout();
    if (layout == blGlyphLeft || layout == blGlyphRight)
      size.cx += images->Width() + FGlyphOffset + FSeparation + 8;
    else
      size.cy += images->Height() + FSeparation;
  }
  // A fixed width in a horizontal list replaces the whole sum, spacing included.
  if (!vertical && list->ItemsWidth() > 0) size.cx = list->ItemsWidth();
  return size;
}

int TfcOutlookListItem::GetItemExtent() const {
  const TSize size = Extent(true);
  return OutlookList()->Layout() == loVertical ? size.cy : size.cx;
}

bool TfcOutlookListItem::IsItemVisible(bool Fully) const {
  const TfcCustomOutlookList* list = OutlookList();
  const int index = Index();
  if (!list || index < list->TopIndex() || index > list->LastVisibleIndex()) return false;
  // Items are laid out from the top item at offset 0, so just the right and bottom edges can be
  // cut off.
  return !Fully || (FDrawRect.Right <= list->Width() && FDrawRect.Bottom <= list->Height());
}

void TfcOutlookListItem::CalcRects(TRect& Whole, TRect& Caption, TRect& Glyph, int Offset) const {
  Whole = Caption = Glyph = TRect{};
  if (!IsItemVisible(false)) return;
  TfcCustomOutlookList* list = OutlookList();
  const bool vertical = list->Layout() == loVertical;
  if (Offset < 0) {
    // With extents of 75 and item 2 on top, item 4 starts at 150.
    Offset = 0;
    for (int i = list->TopIndex(); i < Index(); ++i)
      Offset += list->Items()->Items(i)->GetItemExtent();
  }
  const TSize extent = Extent(true);
  Whole = vertical ? Rect(0, Offset, list->ClientWidth(), Offset + extent.cy)
                   : Rect(Offset, 0, Offset + extent.cx, list->ClientHeight());
  TCustomImageList* images = list->Images();
  TRect measure = Whole;
  if (images && list->ItemLayout() == blGlyphLeft)
    measure.Left += images->Width() + FGlyphOffset + FSeparation + 4;
  // DT_CALCRECT draws nothing: it sets the rectangle to the size of the wrapped text, which the
  // layout below needs. For a glyph on the left the width was first reduced by the glyph's share.
  list->PaintSurface()->DrawText(FText, measure,
                                 DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS);
  const TSize glyphSize = images ? TSize{images->Width(), images->Height()} : TSize{0, 0};
  const TPoint center{(Whole.Left + Whole.Right) / 2, (Whole.Top + Whole.Bottom) / 2};
  fcCalcGlyphTextLayout(center, &Caption, &Glyph, {measure.Width(), measure.Height()}, glyphSize,
                        list->ItemLayout(), FSeparation);
  InflateRect(Glyph, 2, 2);
}

// ---- paint ----

void TfcOutlookListItem::Paint() {
  TfcCustomOutlookList* list = OutlookList();
  TCanvas* canvas = list->PaintSurface();
  TRect whole, caption, glyph;
  CalcRects(whole, caption, glyph);
  FDrawRect = whole;
  const bool itemMode = list->ItemMode();
  // Caption and glyph move by one pixel only when the whole item acts as the button; in icon mode
  // the frame alone shows the press.
  const bool shiftDown = itemMode && IsDown();
  canvas->Brush()->SetColor(list->Color());
  canvas->Font()->SetColor((FHot && itemMode) || Selected() ? list->FHotTextColor
                                                            : list->Font()->Color());
  if (shiftDown) OffsetRect(caption, 1, 1);
  TPoint glyphPos{glyph.Left, glyph.Top}, textPos{caption.Left, caption.Top};
  TCustomImageList* images = list->Images();
  const TButtonLayout layout = list->ItemLayout();
  const bool sideGlyph = layout == blGlyphLeft || layout == blGlyphRight;
  if (FGlyphOffset > 0 && images && sideGlyph) {
    if (layout == blGlyphLeft) {
      // With the item at 0, offset 5, images 16 wide and separation 10, the glyph starts at 5 and
      // the text at 0 + 16 + 5 + 10 + 4 = 35, or 36 when down.
      textPos.X = FDrawRect.Left + images->Width() + FGlyphOffset + FSeparation + 4 + shiftDown;
      glyphPos.X = FDrawRect.Left + FGlyphOffset;
    } else {
      textPos.X = FDrawRect.Left + 3 + shiftDown;
      glyphPos.X = FDrawRect.Right - images->Width() - FGlyphOffset - 1;
    }
  }
  bool defaultDrawing = true;
  list->DoDrawItem(this, glyphPos, textPos, defaultDrawing);
  // The draw handler may have moved either position, so both rectangles follow before the hit
  // rectangle is taken from them.
  OffsetRect(glyph, glyphPos.X - glyph.Left, glyphPos.Y - glyph.Top);
  OffsetRect(caption, textPos.X - caption.Left, textPos.Y - caption.Top);
  if (itemMode)
    FHitRect = whole;
  else if (list->Layout() == loVertical)
    UnionRect(FHitRect, glyph, caption);
  if (!defaultDrawing) return;
  // The frame fills its background, so it has to come before the caption.
  DrawItemFrame(glyph);
  canvas->SetBkMode(TRANSPARENT);
  canvas->Brush()->SetStyle(bsClear);
  if (FGlyphOffset > 0 && sideGlyph) {
    // The caption gets all the room beside the glyph, so that its alignment has an effect. In an
    // item from 0 to 120, with a glyph rectangle from 5 to 25 and separation 10, it runs from 35
    // to 116.
    caption.Left = FDrawRect.Left + 3;
    caption.Right = FDrawRect.Right - 4;
    if (layout == blGlyphLeft)
      caption.Left = glyph.Right + FSeparation + shiftDown;
    else
      caption.Right = glyph.Left - FSeparation + shiftDown;
  }
  if (list->Layout() == loHorizontal && !itemMode) UnionRect(FHitRect, glyph, caption);
  const uint32_t align = FTextAlignment == taLeftJustify    ? DT_LEFT
                         : FTextAlignment == taRightJustify ? DT_RIGHT
                                                            : DT_CENTER;
  canvas->DrawText(FText, caption, DT_WORDBREAK | DT_END_ELLIPSIS | align);
  canvas->Brush()->SetStyle(bsSolid);
}

void TfcOutlookListItem::DrawItemFrame(TRect R) {
  TfcCustomOutlookList* list = OutlookList();
  TCanvas* canvas = list->PaintSurface();
  // In item mode the frame covers the hit rectangle, but the image is still centred in the glyph
  // rectangle passed in.
  const TRect given = R;
  const bool itemMode = list->ItemMode();
  if (itemMode) R = FHitRect;
  const TColor penColor = canvas->Pen()->Color(), brushColor = canvas->Brush()->Color();
  canvas->Brush()->SetStyle(bsSolid);
  if (Selected() && list->ItemSelectedDitherColor() != clNone) {
    fcDitherFill(canvas, R, canvas->Brush()->Color(), list->ItemSelectedDitherColor());
  } else if (FHot && list->ItemHotTrackColor() != clNone &&
             list->ItemHotTrackColor() != list->Color()) {
    canvas->Brush()->SetColor(list->ItemHotTrackColor());
    canvas->FillRect(R);
  }
  // Frame3D shrinks the rectangle it is given, hence the copy. Shadow colour first makes the item
  // look sunken, highlight first makes it look raised.
  TRect frame = R;
  if (Selected() || (FPressed && FHot))
    Frame3D(canvas, frame, list->ItemShadowColor(), list->ItemHighlightColor(), 1);
  else if (FHot)
    Frame3D(canvas, frame, list->ItemHighlightColor(), list->ItemShadowColor(), 1);
  if (TCustomImageList* images = list->Images()) {
    const int shift = itemMode && IsDown() ? 1 : 0;
    const int x = given.Left + (given.Width() - images->Width()) / 2 + shift;
    const int y = given.Top + (given.Height() - images->Height()) / 2 + shift;
    fcImageListDraw(images, FImageIndex, canvas, x, y, ILD_TRANSPARENT, true);
  }
  // The scroll buttons share the surface with the end items, so they are drawn again after those
  // items' fill and image. An item that is both first and last draws the two.
  if (Index() == list->TopIndex()) list->DrawScrollButton(1);
  if (Index() == list->LastVisibleIndex()) list->DrawScrollButton(2);
  canvas->Pen()->SetColor(penColor);
  canvas->Brush()->SetColor(brushColor);
}

// ---- the collection ----

TfcOutlookListItems::TfcOutlookListItems(TfcCustomOutlookList* List)
    : TfcCollection(List, TCollection::ItemFactory<TfcOutlookListItem>()), FList(List) {}

void TfcOutlookListItems::Update(TCollectionItem* Item) {
  TfcCollection::Update(Item);
  // A change in one item can alter its size and shift those after it, so the whole list is
  // repainted.
  FList->Invalidate();
}
