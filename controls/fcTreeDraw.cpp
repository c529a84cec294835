// How the fc tree view draws its items: the tree control lays them out and the view draws
// each one itself (colours, dotted lines, expand buttons, images, boxes, text, focus).

#include "controls/fcTreeDraw.h"

#include <algorithm>
#include <cstdlib>

#include "controls/fcTreeView.h"
#include "framework/Bitmap.h"
#include "framework/ImageList.h"

// --- The canvas ----------------------------------------------------------------------------

void TfcCanvas::TakeDC(TCanvas* DC) {
  // Painting goes straight into DC's buffer. The origin and clip are taken over too, so the view's
  // coordinates mean the same on both canvases. CustomDraw pairs this with ReleaseDC at the end of
  // the paint.
  Bind(DC->Buffer());
  SetWindowOrg(DC->WindowOrg());
  IntersectClipRect(DC->ClipRect());
}

// Sets every second pixel, beginning at From. From y = 0 to y = 10, n is 10 and steps is 5, so the
// dots fall on 0, 2, 4, 6, 8 and 10. The step is a whole-number division, exact enough for the
// vertical and horizontal lines drawn here.
void TfcCanvas::DottedLine(TPoint From, TPoint To) {
  int dx = To.X - From.X, dy = To.Y - From.Y;
  int n = std::max(std::abs(dx), std::abs(dy));
  int steps = std::max(1, n / 2);
  TPoint p = From;
  for (int i = 0; i <= n; i += 2) {
    SetPixels(p.X, p.Y, Pen()->Color());
    p.X += dx / steps;
    p.Y += dy / steps;
  }
}

void TfcCanvas::TextOutRect(const std::string& Text, const TRect& Rect, TRect& ResultRect,
                            uint32_t Format) {
  SetBkColor(ColorToRGB(Brush()->Color()));
  SetTextColor(ColorToRGB(Font()->Color()));
  // fcDT_EMBOSSED is the view's own flag and must not reach DrawText.
  uint32_t format = Format & ~fcDT_EMBOSSED;
  // Embossed text is a light copy one pixel down and right with the dark text over it. The second
  // pass has to be transparent, or its background would wipe out the first. Measuring needs no
  // shadow.
  if ((Format & fcDT_EMBOSSED) && !(Format & DT_CALCRECT)) {
    TRect shadow = Rect;
    OffsetRect(shadow, 1, 1);
    SetTextColor(ColorToRGB(clBtnHighlight));
    DrawText(Text, shadow, format);
    SetBkMode(TRANSPARENT);
    SetTextColor(ColorToRGB(clBtnShadow));
  }
  // With DT_CALCRECT in Format, ResultRect comes back as the measured rectangle.
  ResultRect = Rect;
  DrawText(Text, ResultRect, format);
}

// --- Custom draw ---------------------------------------------------------------------------

namespace {

// Bit i becomes the enumerator of value i, so TfcItemState must keep the order of the control's
// CDIS_ bits. Bits of 0x11 give the states of values 0 and 4.
TfcItemStates ItemStatesOf(unsigned Bits) {
  TfcItemStates states;
  for (int i = 0; i <= fcisIndeterminate; ++i)
    if (Bits & (1u << i)) states.Include(static_cast<TfcItemState>(i));
  return states;
}

// Draws image Index of List at (X, Y) mixed half and half with Color where the image is
// opaque: the look of a selected or cut image.
void DrawBlendedImage(TCustomImageList* List, int Index, TCanvas* Canvas, int X, int Y,
                      TColor Color) {
  // The image is drawn normally first because the loop below reads its pixels back from the
  // canvas.
  ImageList_DrawEx(List, Index, Canvas, X, Y, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  TBitmap mask;
  mask.SetSize(List->Width(), List->Height());
  ImageList_DrawEx(List, Index, mask.Canvas(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  TColor blend = ColorToRGB(Color);
  for (int y = 0; y < List->Height(); ++y)
    for (int x = 0; x < List->Width(); ++x) {
      // In the mask, black marks the opaque pixels; the others keep the background untouched.
      if (mask.Canvas()->Pixels(x, y) != clBlack) continue;
      TColor c = Canvas->Pixels(X + x, Y + y);
      if (c == clNone) continue;
      // Each channel is a plain average rounded down: 200 mixed with 255 gives 227.
      Canvas->SetPixels(
          X + x, Y + y,
          RGB((GetRValue(c) + GetRValue(blend)) / 2, (GetGValue(c) + GetGValue(blend)) / 2,
              (GetBValue(c) + GetBValue(blend)) / 2));
    }
}

}  // namespace

void TfcCustomTreeView::CustomDraw(NMTVCUSTOMDRAW* Draw, intptr_t& Result) {
  TfcCanvas* canvas = FCanvas.get();
  switch (Draw->dwDrawStage) {
    case CDDS_PREPAINT:
      // ButtonCellRect uses this width, so it has to be set before any item is drawn.
      IndentPixels = GetIndent();
      canvas->TakeDC(Draw->hdc);
      canvas->Font()->Assign(Font());
      canvas->Brush()->Assign(Brush());
      BeginPaintItems();
      // Without these two flags the control would send neither the item stage nor the final stage,
      // and the canvas would not be released.
      Result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      break;
    case CDDS_ITEMPREPAINT: {
      // Set before the node is looked up, so the control does not draw an item without a node
      // either.
      Result = CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT;
      TfcTreeNode* node = FItems->GetNode(Draw->dwItemSpec);
      if (!node) break;
      canvas->Font()->Assign(Font());
      canvas->Brush()->Assign(Brush());
      if (Draw->uItemState & CDIS_SELECTED) {
        canvas->Font()->SetColor(clHighlightText);
        canvas->Brush()->SetColor(clHighlight);
      }
      Draw->rc = node->DisplayRect(true);
      DrawItem(node, Draw->rc, ItemStatesOf(Draw->uItemState & 0x1FF));
      break;
    }
    case CDDS_POSTPAINT:
      EndPaintItems();
      canvas->ReleaseDC();
      break;
    default: break;
  }
}

void TfcCustomTreeView::BeginPaintItems() { ApplyImageLists(); }

// --- Geometry ------------------------------------------------------------------------------

bool TfcCustomTreeView::HasImage(const TfcTreeNode* Node) const {
  // An index of -2 gives up the room for an image. With -1 the room stays, though DrawImages
  // paints nothing in it.
  return FImages && Node->ImageIndex() != -2;
}

bool TfcCustomTreeView::HasStateImage(const TfcTreeNode* Node) const {
  int index = Node->StateIndex();
  // The control keeps a state index in four bits, so multiples of 16 come out as 0, which means no
  // state image.
  return MultiSelectBoxesApply(Node) || (Node->CheckboxType() != tvctNone && index >= 1) ||
         (FStateImages && index >= 1 && index < FStateImages->Count() && index % 16 != 0);
}

int TfcCustomTreeView::StateImageWidth() const {
  return FStateImages ? FStateImages->Width() : kBoxWidth;
}

void TfcCustomTreeView::ApplyStateImage(TfcTreeNode* Node) {
  if (!Node->ItemId) return;
  int index = Node->StateIndex();
  unsigned bits = INDEXTOSTATEIMAGEMASK(index == -1 ? 0u : static_cast<unsigned>(index));
  // The state is written only when it differs, so an unchanged item is not disturbed in the middle
  // of a paint. Index 3 becomes 0x3000; -1 counts as 0.
  if (GetItemState(Node->ItemId, TVIS_STATEIMAGEMASK) != (bits & TVIS_STATEIMAGEMASK))
    SetItemState(Node->ItemId, bits, TVIS_STATEIMAGEMASK);
}

// The square left of the node's images where its expand button and line joint sit.
TRect TfcCustomTreeView::ButtonCellRect(TfcTreeNode* Node) {
  // Works leftwards from the text, past the image and the state image. With the text at 100, an
  // indent of 19, a 16-pixel image and no state image, the cell runs from 64 to 83, and the image,
  // drawn at the cell's right edge, ends at 99.
  TRect r = Node->DisplayRect(true);
  r.Right = r.Left;
  r.Left -= IndentPixels;
  if (HasImage(Node)) OffsetRect(r, -(FImages->Width() + 2), 0);
  int state = Node->StateIndex();
  // A state index shifts the cell even where the view has no state image to draw for it.
  if (HasStateImage(Node) || (state > 0 && state % 16 != 0)) OffsetRect(r, -StateImageWidth(), 0);
  if (HasImage(Node)) OffsetRect(r, 1, 0);
  return r;
}

// The centre falls on an even offset from the top, where the dots of the lines lie.
TPoint TfcCustomTreeView::CellCenter(const TRect& R) {
  // A height of 18 has the half 9, which is moved to 10; a height of 16 stays at 8.
  int half = R.Height() / 2;
  return {R.Left + R.Width() / 2, R.Top + half + (half % 2 == 1 ? 1 : 0)};
}

int TfcCustomTreeView::LineX(TfcTreeNode* Node) {
  TRect cell = ButtonCellRect(Node);
  return cell.Left + 1 + std::min((cell.Height() / 2) / 2 + 2, 6);
}

// --- Items ---------------------------------------------------------------------------------

void TfcCustomTreeView::DrawItem(TfcTreeNode* Node, TRect Rect, TfcItemStates State) {
  TfcCanvas* canvas = FCanvas.get();
  ApplyStateImage(Node);
  // Comes before SelectColors, which sets the font and brush afresh for the text.
  DrawLinesAndButton(Node);
  if (MultiSelectBoxesApply(Node)) Node->SetStateIndex(1);
  SelectColors(Node, State);
  bool selected = State.Contains(fcisSelected);
  if (State.Contains(fcisHot) || (FOptions.Contains(tvoAutoURL) && !Node->StringData1.empty())) {
    // On a focused selection blue would be hard to read, so the highlight's text colour stays.
    if (!(selected && Focused())) canvas->Font()->SetColor(clBlue);
    canvas->Font()->SetStyle({fsUnderline});
  }
  // Called after the default colours and style are set, so what it changes on the canvas holds for
  // the measuring, fill and text below.
  DoCalcNodeAttributes(Node, State);
  TFontStyles style = canvas->Font()->Style();
  if (style.Contains(fsBold) || style.Contains(fsItalic)) {
    // Bold or italic text may need more width than the rectangle given. The 4 extra pixels cover
    // the insets below: a text of 50 gets a rectangle of 54, of which 51 remain for the text.
    TRect measured = Rect;
    canvas->DrawText(GetDisplayText(Node), measured, DT_CALCRECT);
    Rect.Right = Rect.Left + measured.Width() + 4;
  }

  canvas->Pen()->SetColor(Color());
  TRect selection = Rect;
  bool multiSelect = FMultiSelectAttributes->Enabled();
  // Row selection reaches from the images to near the right edge of the view.
  if (IsRowSelect()) {
    selection.Right = Width() - 4;
    if (HasImage(Node)) selection.Left -= FImages->Width();
    if (HasStateImage(Node)) selection.Left -= StateImageWidth();
    if (HasImage(Node) || HasStateImage(Node)) selection.Left -= 4;
  }
  if (!multiSelect) selection.Bottom += 1;

  // While the node's text is being edited, neither selection nor text is painted for it.
  bool editing = EditingNode == Node && selected;
  if (!editing && canvas->Brush()->Color() != clNone && (!multiSelect || Node->MultiSelected())) {
    if (State.Contains(fcisFocused)) {
      canvas->Rectangle(selection);
    } else {
      TRect fill = selection;
      // Undoes the extra pixel added above for single selection. With multi-selection nothing was
      // added, so the item's last pixel row stays unfilled.
      fill.Bottom -= 1;
      canvas->FillRect(fill);
    }
  }
  // Follows the fill, because a row selection extends under the images and would cover them.
  DrawImages(Node, State);

  TRect text = Rect;
  InflateRect(text, -1, -1);
  text.Left += 1;
  canvas->SetBkMode(TRANSPARENT);
  if (!editing) {
    bool defaultDrawing = true;
    DoDrawText(Node, text, State, defaultDrawing);
    // DoDrawText can clear defaultDrawing to take the place of the standard text.
    if (defaultDrawing) {
      TRect drawn;
      const uint32_t reading = (WindowStyle() & TVS_RTLREADING) ? DT_RTLREADING : 0;
      canvas->TextOutRect(GetDisplayText(Node), text, drawn,
                          DT_NOPREFIX | DT_END_ELLIPSIS | reading);
    }
    if (State.Contains(fcisFocused) && Focused() && (!IsRowSelect() || multiSelect))
      canvas->DrawFocusRect(selection);
  }
  canvas->SetBkMode(OPAQUE);
}

void TfcCustomTreeView::SelectColors(TfcTreeNode* Node, TfcItemStates State) {
  TfcCanvas* canvas = FCanvas.get();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(Color());
  TfcTreeNode* drop = DropTarget();
  bool multiSelect = FMultiSelectAttributes->Enabled();
  // During a drag the drop target takes over the selected look, and the selected node loses it
  // until the target is gone.
  bool shownSelected = (State.Contains(fcisSelected) && (!drop || drop == Node)) || drop == Node;
  if (!multiSelect && shownSelected) {
    if (Focused()) {
      canvas->Brush()->SetColor(clHighlight);
      canvas->Font()->SetColor(clHighlightText);
    } else if (!FOptions.Contains(tvoHideSelection)) {
      // An inactive colour equal to the background would hide the selection, so clGray stands in.
      canvas->Brush()->SetColor(FInactiveFocusColor == Color() ? clGray : FInactiveFocusColor);
    }
    return;
  }
  // With multi-selection the node's own flag decides, not the control's selected state.
  if (multiSelect && Node->MultiSelected()) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clHighlightText);
  }
}

void TfcCustomTreeView::DrawLinesAndButton(TfcTreeNode* Node) {
  TfcCanvas* canvas = FCanvas.get();
  TRect cell = ButtonCellRect(Node);
  TPoint center = CellCenter(cell);
  if (FOptions.Contains(tvoShowLines)) {
    canvas->Pen()->SetColor(FLineColor);
    TRect row = Node->DisplayRect(false);
    // Draws this row's piece of the vertical line for the node and for its ancestors. An ancestor
    // without a next sibling has nothing further down to connect to, so its column stays empty.
    for (TfcTreeNode* a = Node; a; a = a->Parent()) {
      int top = row.Top, bottom = row.Bottom;
      if (a == Node) {
        if (!a->GetPrevSibling() && !a->Parent()) top = center.Y;
        // The last sibling's line stops at its joint: in a row 16 high it ends 9 pixels down, and
        // its last dot falls on the centre at 8.
        if (!a->GetNextSibling()) bottom -= cell.Height() / 2 - 1;
      } else if (!a->GetNextSibling()) {
        continue;
      }
      int x = LineX(a);
      canvas->DottedLine({x, top}, {x, bottom});
    }
    if (FOptions.Contains(tvoShowRoot) || Node->Parent()) {
      int right = cell.Right;
      if ((HasStateImage(Node) || FMultiSelectAttributes->Enabled()) && ShowsBox(Node)) right -= 2;
      canvas->DottedLine({LineX(Node), center.Y}, {right, center.Y});
    }
  }
  // Drawn after the lines, so that the button covers the joint.
  if (Node->HasChildren())
    DrawExpandButton(Node, {LineX(Node), center.Y}, std::max(cell.Height() / 2, 8));
}

void TfcCustomTreeView::DrawExpandButton(TfcTreeNode* Node, TPoint Center, int Size) {
  if (!FOptions.Contains(tvoShowButtons)) return;
  TfcCanvas* canvas = FCanvas.get();
  TColor brush = canvas->Brush()->Color();
  int h = Size / 2;
  bool pressed = ButtonPressed && PressedButtonNode == Node;
  if (FOptions.Contains(tvoExpandButtons3D) && pressed) {
    Center.X += 1;
    Center.Y += 1;
  }
  // The extra pixel makes the side odd, giving the sign a true centre: a Size of 8 gives a box of
  // 9 by 9.
  TRect box = Rect(Center.X - h, Center.Y - h, Center.X + h + 1, Center.Y + h + 1);
  if (FOptions.Contains(tvoExpandButtons3D)) {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(box);
    TRect face = Rect(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
    canvas->DrawFrameControl(face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    if (ColorToRGB(Color()) == clWhite) {
      canvas->Pen()->SetColor(clBtnFace);
      canvas->MoveTo(box.Left - 1, box.Bottom);
      canvas->LineTo(box.Left - 1, box.Top - 1);
      canvas->LineTo(box.Right + 1, box.Top - 1);
    }
  } else {
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(box);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(box);
  }
  canvas->Brush()->SetColor(Color());
  canvas->Pen()->SetColor(clBlack);
  // LineTo leaves out its end point, so in a box of 9 the stroke covers 5 pixels, two on either
  // side of the centre. A collapsed node gets the upright stroke too, turning the minus into a
  // plus.
  int q = h / 2;
  canvas->MoveTo(box.Left + q, Center.Y);
  canvas->LineTo(box.Right - q, Center.Y);
  if (!Node->Expanded()) {
    canvas->MoveTo(Center.X, box.Top + q);
    canvas->LineTo(Center.X, box.Bottom - q);
  }
  canvas->Brush()->SetColor(brush);
}

void TfcCustomTreeView::DrawImages(TfcTreeNode* Node, TfcItemStates State) {
  TfcCanvas* canvas = FCanvas.get();
  TRect cell = ButtonCellRect(Node);
  bool selected = State.Contains(fcisSelected);
  if (FImages && Node->ImageIndex() >= 0 && Node->ImageIndex() < FImages->Count()) {
    int x = cell.Right + (HasStateImage(Node) ? StateImageWidth() : 0);
    int y = cell.Top + (cell.Height() - FImages->Height()) / 2;
    int index = Node->ImageIndex();
    int selectedIndex = Node->SelectedIndex();
    // An unset or out-of-range selected index falls back to the normal image.
    if (selected && selectedIndex >= 0 && selectedIndex < FImages->Count()) index = selectedIndex;
    TfcTreeNode* drop = DropTarget();
    bool highlighted = (selected && !drop) || drop == Node;
    // The cut look takes precedence over the highlight blend, which row selection leaves out
    // altogether.
    if (Node->Cut())
      DrawBlendedImage(FImages, index, canvas, x, y, clWhite);
    else if (highlighted && FImages->BlendColor != clNone && !IsRowSelect())
      DrawBlendedImage(FImages, index, canvas, x, y, FImages->BlendColor);
    else
      ImageList_DrawEx(FImages, index, canvas, x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  }
  if (!HasStateImage(Node)) return;
  if (!ShowsBox(Node)) {
    int y = cell.Top + (cell.Height() - FStateImages->Height()) / 2;
    ImageList_DrawEx(FStateImages, Node->StateIndex(), canvas, cell.Right, y, 0, 0, CLR_NONE,
                     CLR_NONE, ILD_NORMAL);
    return;
  }
  // The same measure as in LineX, so box and line joint scale together. At its limit of 6 the box
  // is 13 by 13 pixels, centred on the height of the horizontal line.
  int s = std::min((cell.Height() / 2) / 2 + 2, 6);
  TPoint c = CellCenter(cell);
  TRect box = Rect(cell.Right + 1, c.Y - s, cell.Right + 2 + 2 * s, c.Y + s + 1);
  uint32_t state = Node->CheckboxType() == tvctRadioGroup ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (FOptions.Contains(tvoFlatCheckBoxes)) state |= DFCS_FLAT;
  if (Node->Grayed()) state |= DFCS_INACTIVE;
  if (Node->Checked()) state |= DFCS_CHECKED;
  canvas->DrawFrameControl(box, DFC_BUTTON, state);
}
