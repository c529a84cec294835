// The painting of the radio group: the grid's text colour for copies, the highlight over a
// focused grid's cell, the non-focus fill, the frame, and the border line with the caption.

#include "framework/Canvas.h"
#include "framework/ControlLayout.h"
#include "framework/db/DataLink.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwCommon.h"

namespace {

bool ShowsNonFocusColor(const TwwEditFrame* Frame, bool HasFocusWithin) {
  return Frame->Enabled() && Frame->NonFocusColor != clNone && !HasFocusWithin;
}

}  // namespace

// A copy painted into a grid writes its captions in the grid's text colour for the cell.
void TwwCustomRadioGroup::WMPaint(TMessage& Message) {
  PaintCopyTextColor = clNone;
  if (IsPaintCopyInGrid(this) && Message.DC()) PaintCopyTextColor = Message.DC()->TextColor();
  TwwCustomTransparentGroupBox::WMPaint(Message);
}

void TwwCustomRadioGroup::WMEraseBkgnd(TMessage& Message) {
  if (ShowsNonFocusColor(FFrame.get(), HasFocusWithin)) {
    Message.Result = 1;
    return;
  }
  TwwCustomTransparentGroupBox::WMEraseBkgnd(Message);
}

void TwwCustomRadioGroup::Paint() {
  PaintTransparentBackground(Canvas());
  PaintGroup(Canvas());
}

void TwwCustomRadioGroup::PaintGroup(TCanvas* Canvas) {
  if (ShowsNonFocusColor(FFrame.get(), HasFocusWithin) && !FFrame->Transparent()) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(FFrame->NonFocusColor);
    Canvas->FillRect(ClientRect());
  }
  if (!ShowsBorder()) {
    if (FFrame->Enabled()) PaintFrameBorder(FFrame.get(), HasFocusWithin, false, Canvas);
    return;
  }
  if (!Caption().empty()) PaintBorderAndCaption(Canvas);
}

// An etched line round the group, broken at the top for the caption.
void TwwCustomRadioGroup::PaintBorderAndCaption(TCanvas* Canvas) {
  Canvas->SetFont(Font());
  const int h = FShowGroupCaption ? Canvas->TextHeight("0") : 2;
  const int captionWidth = FShowGroupCaption ? Canvas->TextWidth(Caption()) : 0;
  // A right-to-left group has its caption at the top right.
  const bool mirrored = UseRightToLeftAlignment();
  TRect box = Rect(0, h / 2 - 1, Width(), Height());
  const int gapStart = !FShowGroupCaption ? 0 : mirrored ? box.Right - captionWidth - 10 : 8;
  const int gapEnd = gapStart + captionWidth;
  auto line = [&](TColor Color) {
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    const TPoint points[] = {{gapStart, box.Top},        {box.Left, box.Top},
                             {box.Left, box.Bottom - 1}, {box.Right - 1, box.Bottom - 1},
                             {box.Right - 1, box.Top},   {gapEnd, box.Top}};
    Canvas->Polyline(points);
  };
  ++box.Left;
  ++box.Top;
  line(clBtnHighlight);
  OffsetRect(box, -1, -1);
  line(clBtnShadow);
  if (!FShowGroupCaption) return;
  const int textLeft = mirrored ? Width() - captionWidth - 8 : 8;
  TRect text = Rect(textLeft, 0, 0, h);
  Canvas->DrawText(Caption(), text, BiDiTextFlags(this, DT_SINGLELINE | DT_CALCRECT));
  text.Top = 0;
  text.Bottom = h;
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->DrawText(Caption(), text, BiDiTextFlags(this, DT_SINGLELINE));
}

// --- The bound group -------------------------------------------------------------------------

void TwwRadioGroup::Paint() {
  TCanvas* canvas = Canvas();
  PaintTransparentBackground(canvas);
  if (!IsPaintCopy(ControlState)) PaintGridCell(canvas);
  PaintGroup(canvas);
}

// While its grid has the focus the group fills its cell as the grid would, and a data grid's
// highlight frames it; the buttons take the same background.
void TwwRadioGroup::PaintGridCell(TCanvas* Canvas) {
  const TColor before = ButtonBackColor;
  ButtonBackColor = clNone;
  TWinControl* grid = Parent();
  if (grid && IsInGrid(this) && grid->Focused()) {
    const bool highlight = grid->InheritsFrom("TwwDBGrid");
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    if (highlight) {
      Canvas->Brush()->SetColor(clHighlight);
      Canvas->Font()->SetColor(clHighlightText);
      auto* dbGrid = dynamic_cast<TwwCustomDBGrid*>(grid);
      if (dbGrid && DataLink()->Field() && dbGrid->OnCalcCellColors)
        dbGrid->OnCalcCellColors(dbGrid, DataLink()->Field(), {}, true, Canvas->Font(),
                                 Canvas->Brush());
    }
    Canvas->FillRect(ClientRect());
    ButtonBackColor = Canvas->Brush()->Color();
    if (highlight) {
      Canvas->Brush()->SetColor(clHighlight);
      Canvas->FrameRect(ClientRect());
      Canvas->SetTextColor(clHighlightText);
      Canvas->SetBkColor(clHighlight);
      Canvas->DrawFocusRect(ClientRect());
    }
  }
  if (ButtonBackColor != before)
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->Invalidate();
}
