// Painting of the edit base. The edit paints itself whenever the framework edit cannot show
// what is wanted: right-aligned or centred text while unfocused, a frame, a list-style combo
// box, and a copy painted into a grid cell (the inspector paints its row editors so).

#include <algorithm>

#include "framework/ControlLayout.h"
#include "framework/Utf8.h"
#include "framework/WindowBorder.h"
#include "framework/db/Field.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwGridProps.h"

namespace {

// Keeps the drawing tools and device-context state of a canvas the edit paints on, which
// may be another control's.
class TPaintStateKeeper {
 public:
  explicit TPaintStateKeeper(TCanvas* Canvas) : FCanvas(Canvas), FSaved(Canvas->SaveDC()) {
    FFont.Assign(Canvas->Font());
    FBrush.Assign(Canvas->Brush());
  }
  ~TPaintStateKeeper() {
    FCanvas->Font()->Assign(&FFont);
    FCanvas->Brush()->Assign(&FBrush);
    FCanvas->RestoreDC(FSaved);
  }
  TPaintStateKeeper(const TPaintStateKeeper&) = delete;
  TPaintStateKeeper& operator=(const TPaintStateKeeper&) = delete;

 private:
  TCanvas* FCanvas;
  int FSaved;
  TFont FFont;
  TBrush FBrush;
};

std::string Masked(const std::string& Text, char PasswordChar) {
  size_t count = 0;
  for (size_t p = 0; p < Text.size(); p = Utf8Next(Text, p)) ++count;
  return std::string(count, PasswordChar);
}

}  // namespace

bool TwwDBCustomEdit::IsInFocusedDBGrid() const {
  return IsClassByName(Parent(), "TwwDBGrid") && Parent()->Focused();
}

// The platform edit reads its text left to right only: read right to left, the unfocused
// text is painted here too.
bool TwwDBCustomEdit::PaintsItself() const {
  return ((EffectiveAlignment() != taLeftJustify || Frame()->IsFrameEffective() ||
           UseRightToLeftReading()) &&
          !FEditFocused) ||
         !IsEditStyle() || IsInFocusedDBGrid() || ControlState.Contains(csPaintCopy);
}

// A copy shows the row's field (through the combo's value map); the edit itself its text.
std::string TwwDBCustomEdit::OwnPaintText() const {
  TField* field = Field();
  if (!field) return Text();
  if (ControlState.Contains(csPaintCopy)) {
    std::string display;
    if (MapValueToDisplay(field->AsString(), display)) return display;
    return IsMemoField() ? field->AsString() : field->DisplayText();
  }
  return IsMemoField() ? field->AsString() : Text();
}

// Over the current cell of a focused data grid the edit shows the grid's highlight, which
// the grid's OnCalcCellColors may change.
void TwwDBCustomEdit::ApplyHighlightColors(TCanvas* DC, TColor& FontColor) {
  DC->Brush()->SetColor(clHighlight);
  FontColor = clHighlightText;
  if (!IsInFocusedDBGrid()) return;
  TCalcCellColorsEvent calc = GetOnCalcCellColorsEvent(Parent());
  if (!calc) return;
  DC->Font()->SetColor(FontColor);
  calc(Parent(), Field(), {}, true, DC->Font(), DC->Brush());
  FontColor = DC->Font()->Color();
}

TRect TwwDBCustomEdit::GetTextRect() const {
  TRect r = ClientRect();
  if (GetButtonWidth() > 0 && ShowButton())
    r.Right -= GetButtonWidth() + (Frame()->Enabled() ? 1 : 0);
  return LayoutInClient(this, r);
}

void TwwDBCustomEdit::PaintText(TCanvas* Canvas, const TRect& Rect, int X, int Y,
                                const std::string& AText) {
  Canvas->TextRect(Rect, X, Y, AText);
}

void TwwDBCustomEdit::DrawFrame(TCanvas* Canvas) {
  DrawEditFrame(this, Frame(), Canvas, FEditFocused);
}

void TwwDBCustomEdit::WMPaint(TMessage& Message) {
  FPaintExtra = Message.WParam ? static_cast<int>(Message.LParam) : 0;
  try {
    TwwCustomMaskEdit::WMPaint(Message);
  } catch (...) {
    FPaintExtra = 0;
    throw;
  }
  FPaintExtra = 0;
}

// Erases like any window, except under a copy in an inspector (the cell is painted) and
// under a transparent unfocused edit (the parent shows through).
void TwwDBCustomEdit::WMEraseBkgnd(TMessage& Message) {
  Message.Result = 1;
  if (IsPaintCopyInInspector(this) || (IsFrameTransparent() && !FEditFocused)) return;
  auto* dc = Message.DC();
  TPaintStateKeeper keeper(dc);
  dc->Brush()->SetStyle(bsSolid);
  dc->Brush()->SetColor(Color());
  dc->FillRect(Rect(0, 0, Width(), Height()));
}

void TwwDBCustomEdit::PaintWindow(TCanvas* DC) {
  if (PaintsItself()) return PaintOwn(DC);
  TwwCustomMaskEdit::PaintWindow(DC);
  if (Frame()->IsFrameEffective()) DrawFrame(DC);
}

TColor TwwDBCustomEdit::OwnTextColor(TCanvas* DC) const {
  if (!Enabled() && Color() != clGrayText) return clGrayText;
  if (IsPaintCopyInGrid(this)) return DC->TextColor();
  if (IsInGrid(this)) return Parent()->Font()->Color();
  return Font()->Color();
}

// The text's origin inside the client area, before the copy adjustments.
TPoint TwwDBCustomEdit::OwnTextOrigin(const TRect& TextRect, int TextWidth) const {
  // A data grid's row line takes the top pixel of the cell.
  int y = IsInGrid(this) && !IsInInspector(this) && CalcGridRowLines(Parent()) ? 2 : 1;
  int x = y + 1;
  if (IsInGrid(this))
    x = 2;
  else if (Frame()->IsFrameEffective())
    Frame()->GetTextOffsets(FEditFocused, x, y);
  switch (EffectiveAlignment()) {
    case taRightJustify: {
      int right = TextRect.Right;
      if (IsPaintCopyInGrid(this))
        right = ClientRect().Right;
      else if (UseRightToLeftAlignment())
        // Counted from the text rectangle's start, which a button at the left moves.
        right = TextRect.Right - TextRect.Left + 1;
      else if (ShowButton())
        right = GetTextAreaRight() - (Frame()->Transparent() ? 1 : 0);
      x = right - TextWidth - y - 1;
      if (Frame()->IsFrameEffective()) x -= Frame()->NonFocusTextOffsetX;
      break;
    }
    case taCenter: x = (TextRect.Left + TextRect.Right - TextWidth) / 2; break;
    case taLeftJustify: break;
  }
  if (ControlState.Contains(csPaintCopy) && !(IsInGrid(this) && !IsInInspector(this))) --x;
  return {x, y};
}

void TwwDBCustomEdit::PaintOwn(TCanvas* DC) {
  TPaintStateKeeper keeper(DC);
  if (UseRightToLeftReading()) DC->SetTextFlags(DC->TextFlags() | ETO_RTLREADING);
  const bool copy = ControlState.Contains(csPaintCopy);
  const bool copyInGrid = IsPaintCopyInGrid(this);
  TColor fontColor = OwnTextColor(DC);
  // The border lies outside the client area, as the window's own frame would.
  TCreateParams params;
  params.Style = WindowStyle();
  params.ExStyle = WindowExStyle();
  if (!HandleAllocated()) CreateParams(params);
  PaintBorder(DC, Rect(0, 0, Width(), Height()), params.Style, params.ExStyle);
  const int border = (Width() - ClientWidth()) / 2;
  TPoint org = DC->WindowOrg();
  DC->SetWindowOrg({org.X - border, org.Y - border});
  DC->IntersectClipRect(ClientRect());

  DC->Font()->Assign(Font());
  TRect r = ClientRect();
  if (BorderStyle() == bsSingle && !Ctl3D()) {
    DC->Brush()->SetColor(clWindowFrame);
    DC->FrameRect(r);
  }
  DC->Brush()->SetStyle(bsSolid);
  DC->Brush()->SetColor(Color());
  InflateRect(r, -1, -1);
  if (!IsFrameTransparent() && !copyInGrid) {
    // The unfocused colour is the background of the text too.
    if (Frame()->Enabled() && !FEditFocused && Frame()->NonFocusColor != clNone) {
      DC->Brush()->SetColor(Frame()->NonFocusColor);
      DC->FillRect(ClientRect());
    } else {
      DC->FillRect(r);
    }
  }

  // A copy in an inspector's row is cut at its end with "...", as the inspector's own rows
  // are: the text starts inside the row and ends at the button, where the blank column after
  // its last letter may lie under the button's edge.
  const bool cut = IsPaintCopyInInspector(this) && !WordWrap();
  TRect textRect = ShowButton() && (!copyInGrid || cut) ? GetTextRect() : ClientRect();
  InflateRect(textRect, -1, -1);
  if (cut && ShowButton()) {
    if (UseRightToLeftAlignment())
      textRect.Left -= 2;
    else
      textRect.Right += 2;
  }
  std::string text = OwnPaintText();
  const bool highlight =
      !copy && ((!IsEditStyle() && Focused() && !IsDroppedDown()) || IsInFocusedDBGrid());
  if (highlight) ApplyHighlightColors(DC, fontColor);
  DC->Font()->SetColor(fontColor);
  const TPoint origin = OwnTextOrigin(textRect, DC->TextWidth(text));
  if (PasswordChar()) text = Masked(text, PasswordChar());
  int flags = 0;
  if (WordWrap()) flags |= dcWordWrap;
  if (copyInGrid || (IsFrameTransparent() && !FEditFocused)) flags |= dcNoFill;
  if (cut) flags |= dcEndEllipsis;
  if (IsInGrid(this))
    textRect.Bottom = copy && FPaintExtra != 0 ? textRect.Top + FPaintExtra : ClientRect().Bottom;
  if (!FEditFocused) {
    if (IsFrameTransparent() && Frame()->NonFocusTransparentFontColor != clNone)
      DC->Font()->SetColor(Frame()->NonFocusTransparentFontColor);
    else if (Frame()->Enabled() && Frame()->NonFocusFontColor != clNone)
      DC->Font()->SetColor(Frame()->NonFocusFontColor);
  }

  const bool framedFocus = Frame()->IsFrameEffective() && FEditFocused;
  if (framedFocus) {
    InflateRect(textRect, -2, -2);
    if (TwwEditFrame::IsFlatFrameStyle(Frame()->FocusStyle)) InflateRect(textRect, 1, 1);
  }
  if (IsListStyle())  // placed on the canvas, past a button at the left
    PaintText(DC, textRect, origin.X - 1 + textRect.Left - 1, origin.Y - 1, text);
  else if (framedFocus)
    DrawCellText(DC, textRect, 1, 0, text, EffectiveAlignment(), flags);
  else
    DrawCellText(DC, textRect, cut ? std::max(origin.X - 1, 0) : origin.X - 1, origin.Y - 1, text,
                 EffectiveAlignment(), flags);
  if (Frame()->IsFrameEffective()) DrawFrame(DC);
  if (highlight) PaintHighlightFrame(DC, textRect);
}

// The focus frame of a highlighted (list-style, focused) text.
void TwwDBCustomEdit::PaintHighlightFrame(TCanvas* DC, TRect R) {
  if (BorderStyle() == bsSingle) {
    R = GetTextRect();
    ++R.Top;
    --R.Bottom;
    ++R.Left;
  }
  if (!(Frame()->IsFrameEffective() && FEditFocused)) {
    if (IsInGrid(this))
      R = GetTextRect();
    else
      --R.Right;
  }
  DC->Brush()->SetStyle(bsSolid);
  DC->Brush()->SetColor(clHighlight);
  DC->FrameRect(R);
  DC->SetTextColor(clHighlightText);
  DC->SetBkColor(clHighlight);
  DC->DrawFocusRect(R);
}
