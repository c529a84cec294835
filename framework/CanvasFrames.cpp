// Three-dimensional borders and the faces of the system's small controls (check box, radio
// button, push button, scroll and combo arrows), drawn in the system colours.

#include <algorithm>

#include "framework/internal/CanvasState.h"

namespace {

// Paints bevelled borders and control faces by filling whole pixels in system colours. DrawEdge
// resolves the outer and inner halves of an edge separately and draws them in that order, each
// border shrinking a working rectangle so that the next one, and then the middle fill, lie inside
// it. DrawFrameControl picks a painter from the kind and state bits; push buttons and scroll faces
// go back through DrawEdge, while check boxes and radio buttons are drawn directly. The painters
// work on rectangles already converted by ToUnreflected, with a TReflecting object alive while
// they draw.
struct TBorderColors {
  TColor TopLeft;
  TColor BottomRight;
};

// Colours of one border line: Bits is the border's raised or sunken bit.
bool BorderColors(uint32_t Bits, uint32_t Flags, TBorderColors& Colors) {
  const bool soft = Flags & BF_SOFT;
  switch (Bits) {
    case BDR_RAISEDOUTER: Colors = {soft ? clBtnHighlight : cl3DLight, cl3DDkShadow}; break;
    case BDR_SUNKENOUTER: Colors = {soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight}; break;
    case BDR_RAISEDINNER: Colors = {soft ? cl3DLight : clBtnHighlight, clBtnShadow}; break;
    case BDR_SUNKENINNER: Colors = {soft ? clBtnShadow : cl3DDkShadow, cl3DLight}; break;
    // Neither or both bits of a pair match no case, so Colors stays untouched and DrawEdge skips
    // that line without shrinking its rectangle.
    default: return false;
  }
  const bool outer = Bits & BDR_OUTER;
  // Mono wins over flat, and both override the soft or normal colours chosen above.
  if (Flags & BF_MONO)
    Colors =
        outer ? TBorderColors{clWindowFrame, clWindowFrame} : TBorderColors{clWindow, clWindow};
  else if (Flags & BF_FLAT)
    Colors = outer ? TBorderColors{clBtnShadow, clBtnShadow} : TBorderColors{clBtnFace, clBtnFace};
  return true;
}

// One border line on the flagged sides of device rectangle R, which then shrinks past it.
// The bottom-right colour owns the top-right and bottom-left corners.
void DrawBorder(TCanvas::TState& s, TRect& R, const TBorderColors& Colors, uint32_t Flags) {
  // The outer line can use up the rectangle: one spanning x 0 to 1 becomes Left 1, Right 0 with
  // BF_RECT, and the inner call stops here.
  if (IsRectEmpty(R)) return;
  const uint32_t tl = RgbOf(Colors.TopLeft), br = RgbOf(Colors.BottomRight);
  if (Flags & BF_TOP) s.Fill({R.Left, R.Top, R.Right, R.Top + 1}, tl);
  if (Flags & BF_LEFT) s.Fill({R.Left, R.Top, R.Left + 1, R.Bottom}, tl);
  if (Flags & BF_BOTTOM) s.Fill({R.Left, R.Bottom - 1, R.Right, R.Bottom}, br);
  if (Flags & BF_RIGHT) s.Fill({R.Right - 1, R.Top, R.Right, R.Bottom}, br);
  // Only flagged sides move inwards, so on an unflagged side the next line or the middle fill
  // reaches the original edge.
  if (Flags & BF_LEFT) ++R.Left;
  if (Flags & BF_TOP) ++R.Top;
  if (Flags & BF_RIGHT) --R.Right;
  if (Flags & BF_BOTTOM) --R.Bottom;
}

TRect CenteredSquare(const TRect& R) {
  // An odd spare pixel goes to the right or bottom: 20 by 13 gives side 13, with 3 pixels left
  // over on the left and 4 on the right.
  const int side = std::min(R.Width(), R.Height());
  return Bounds(R.Left + (R.Width() - side) / 2, R.Top + (R.Height() - side) / 2, side, side);
}

// The check mark: seven columns, each a run of three pixels, falling then rising.
void DrawCheckMark(TCanvas::TState& s, const TRect& Box, TColor Color) {
  // First row of each column's run; the lowest run starts at 4 and ends at row 6, so the mark is 7
  // by 7. A 13-pixel box with two borders has 9 pixels inside, leaving a margin of 1.
  static const int top[] = {2, 3, 4, 3, 2, 1, 0};
  const int x0 = Box.Left + (Box.Width() - 7) / 2, y0 = Box.Top + (Box.Height() - 7) / 2;
  for (int i = 0; i < 7; ++i) s.Fill(Bounds(x0 + i, y0 + top[i], 1, 3), RgbOf(Color));
}

void DrawCheckBox(TCanvas::TState& s, TRect R, uint32_t State) {
  TRect box = CenteredSquare(R);
  const bool threeState = (State & 0x1F) == DFCS_BUTTON3STATE;
  const uint32_t frame = (State & DFCS_MONO) ? BF_MONO : (State & DFCS_FLAT) ? BF_FLAT : 0u;
  TBorderColors colors;
  BorderColors(BDR_SUNKENOUTER, frame, colors);
  DrawBorder(s, box, colors, BF_RECT);
  // The flat and mono looks have a single border line, so their interior is one pixel larger on
  // each side.
  if (!frame) {
    BorderColors(BDR_SUNKENINNER, 0, colors);
    DrawBorder(s, box, colors, BF_RECT);
  }
  const bool dimmed = State & (DFCS_INACTIVE | DFCS_PUSHED);
  if (threeState && (State & DFCS_CHECKED)) {
    // The parity of x + y, not the offset from the box, picks the colour, so the checkerboard does
    // not shift with the box's position.
    for (int y = box.Top; y < box.Bottom; ++y)
      for (int x = box.Left; x < box.Right; ++x)
        s.Plot(x, y, RgbOf(((x + y) & 1) ? clBtnFace : clBtnHighlight));
  } else {
    s.Fill(box, RgbOf(dimmed ? clBtnFace : clWindow));
  }
  // Pressing dims only the background; the mark turns grey when the box is inactive or
  // three-state.
  if (State & DFCS_CHECKED)
    DrawCheckMark(s, box, (threeState || (State & DFCS_INACTIVE)) ? clBtnShadow : clWindowText);
}

void DrawRadioButton(TCanvas::TState& s, TRect R, uint32_t State) {
  const TRect box = CenteredSquare(R);
  const bool flat = State & (DFCS_FLAT | DFCS_MONO);
  // Twice the centre, to stay in integers: a box from 0 to 13 gives 12 (centre 6), one from 0 to
  // 12 gives 11 (centre 5.5).
  const int cx2 = box.Left + box.Right - 1, cy2 = box.Top + box.Bottom - 1;
  std::vector<raster::TSpan> ring, inside, rest, core;
  raster::SplitOutline(raster::EllipseSpans(box), 1, ring, inside);
  raster::SplitOutline(inside, 1, rest, core);
  // Upper-left half of each ring in the shadow colour, lower-right half in the light one.
  auto paintRing = [&](const std::vector<raster::TSpan>& spans, TColor dark, TColor light) {
    // Doubled distances from the centre are added; a negative sum lies up and left of the
    // diagonal. With centre 6, pixel (10, 2) gives 8 - 8 = 0 and takes the light colour.
    for (const auto& span : spans)
      for (int x = span.X0; x < span.X1; ++x)
        s.Plot(x, span.Y, RgbOf((2 * x - cx2) + (2 * span.Y - cy2) < 0 ? dark : light));
  };
  paintRing(ring, clBtnShadow, flat ? clBtnShadow : clBtnHighlight);
  paintRing(rest, flat ? clWindow : cl3DDkShadow, flat ? clWindow : cl3DLight);
  const bool dimmed = State & (DFCS_INACTIVE | DFCS_PUSHED);
  for (const auto& span : core)
    s.FillSpan(span.Y, span.X0, span.X1, RgbOf(dimmed ? clBtnFace : clWindow));
  if (!(State & DFCS_CHECKED)) return;
  // A 13-pixel box gets a dot of 4 pixels, inset by 4; tiny boxes still get 2.
  const int dot = std::max(2, box.Width() / 3);
  const TRect d =
      Bounds(box.Left + (box.Width() - dot) / 2, box.Top + (box.Height() - dot) / 2, dot, dot);
  const uint32_t color = RgbOf((State & DFCS_INACTIVE) ? clBtnShadow : clWindowText);
  for (const auto& span : raster::EllipseSpans(d)) s.FillSpan(span.Y, span.X0, span.X1, color);
}

// A filled triangle pointing in Direction (a DFCS_SCROLL* value) centred in R, Size rows
// deep (a 16-pixel button has an arrow 7 pixels wide and 4 deep).
void DrawArrow(TCanvas::TState& s, const TRect& R, uint32_t Direction, int Size, TColor Color) {
  const int k = Size;
  const bool vertical = Direction == DFCS_SCROLLUP || Direction == DFCS_SCROLLDOWN ||
                        Direction == DFCS_SCROLLCOMBOBOX;
  // The base is 2k - 1 pixels, always odd, so the tip is a single centred pixel.
  const int w = vertical ? 2 * k - 1 : k, h = vertical ? k : 2 * k - 1;
  const int x0 = R.Left + (R.Width() - w) / 2, y0 = R.Top + (R.Height() - h) / 2;
  const uint32_t c = RgbOf(Color);
  for (int i = 0; i < k; ++i) {
    // Step i of the up, left and right arrows is 2i + 1 pixels long, starting at the tip; the
    // default case starts at the base, so for k = 4 its rows are 7, 5, 3 and 1.
    switch (Direction) {
      case DFCS_SCROLLUP: s.Fill({x0 + k - 1 - i, y0 + i, x0 + k + i, y0 + i + 1}, c); break;
      case DFCS_SCROLLLEFT: s.Fill({x0 + i, y0 + k - 1 - i, x0 + i + 1, y0 + k + i}, c); break;
      case DFCS_SCROLLRIGHT:
        s.Fill({x0 + k - 1 - i, y0 + k - 1 - i, x0 + k - i, y0 + k + i}, c);
        break;
      default: s.Fill({x0 + i, y0 + i, x0 + w - i, y0 + i + 1}, c); break;
    }
  }
}

}  // namespace

void TCanvas::DrawEdge(TRect& R, uint32_t Edge, uint32_t Flags) {
  TState& s = *FState;
  TRect r = s.ToUnreflected(R);
  TReflecting reflecting(s);
  TBorderColors colors;
  if (BorderColors(Edge & BDR_OUTER, Flags, colors)) DrawBorder(s, r, colors, Flags);
  if (BorderColors(Edge & BDR_INNER, Flags, colors)) DrawBorder(s, r, colors, Flags);
  if ((Flags & BF_MIDDLE) && !IsRectEmpty(r))
    s.Fill(r, RgbOf((Flags & BF_MONO) ? clWindow : clBtnFace));
  if (Flags & BF_ADJUST) {
    // Device pixels are logical minus Org, so Org is added back before the caller gets the
    // interior: with Org.X 10, device 22 returns as 32.
    OffsetRect(r, s.Org.X, s.Org.Y);
    R = r;
  }
  Changed();
}

void TCanvas::DrawFrameControl(TRect& R, uint32_t Kind, uint32_t State) {
  TState& s = *FState;
  const uint32_t look = (State & DFCS_MONO) ? BF_MONO : (State & DFCS_FLAT) ? BF_FLAT : 0u;
  if (Kind == DFC_BUTTON) {
    switch (State & 0x1F) {
      case DFCS_BUTTONPUSH: {
        const uint32_t adjust = (State & DFCS_ADJUSTRECT) ? BF_ADJUST : 0u;
        // DrawEdge calls Changed itself, hence the return instead of a break to the call below. R
        // shrinks to the interior only when DFCS_ADJUSTRECT is set.
        DrawEdge(R, (State & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
                 BF_RECT | BF_MIDDLE | BF_SOFT | look | adjust);
        return;
      }
      case DFCS_BUTTONRADIO: {
        TReflecting reflecting(s);
        DrawRadioButton(s, s.ToUnreflected(R), State);
        break;
      }
      default: {
        TReflecting reflecting(s);
        DrawCheckBox(s, s.ToUnreflected(R), State);
        break;
      }
    }
    Changed();
    return;
  }
  if (Kind != DFC_SCROLL) return;
  // BF_ADJUST shrinks this copy to the interior where the arrow is centred; the caller's R is left
  // alone.
  TRect face = R;
  const bool pushed = State & DFCS_PUSHED;
  DrawEdge(face, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | (pushed ? BF_FLAT : look));
  TRect arrow = s.ToUnreflected(face);
  TReflecting reflecting(s);
  if (pushed) OffsetRect(arrow, 1, 1);
  const uint32_t direction = State & 0xF;
  // Measured on the whole button, not the face: 16 pixels give 17 / 4 = 4, and very small buttons
  // still get 1.
  const int size = std::max(1, (std::min(R.Width(), R.Height()) + 1) / 4);
  if (State & DFCS_INACTIVE) {
    TRect shadow = arrow;
    // The highlight copy must be drawn first: the two arrows overlap, and the grey one has to end
    // up on top for the engraved look.
    OffsetRect(shadow, 1, 1);
    DrawArrow(s, shadow, direction, size, clBtnHighlight);
    DrawArrow(s, arrow, direction, size, clBtnShadow);
  } else {
    DrawArrow(s, arrow, direction, size, clBtnText);
  }
  Changed();
}
