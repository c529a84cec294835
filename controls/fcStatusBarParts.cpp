// The bar's parts: their layout from the panels' width rules and their painting, in the
// place of the platform's native status-bar control.

#include <algorithm>

#include "controls/fcStatusBar.h"
#include "framework/Panel.h"
#include "framework/ScopeExit.h"

namespace {

// The parts sit this far below the bar's top edge and this far apart.
constexpr int PartTop = 2;
constexpr int PartGap = 2;

}  // namespace

// --- Layout ---------------------------------------------------------------------------------

void TfcCustomStatusBar::Resize() {
  // Works in two passes: fixed widths are handed out from the left, then the percentages share
  // what is left. In a bar 400 wide, panels of "100", "50%" and "25%" get 100, 150 and 75. The
  // panels keep the result in PixelWidth, from which UpdatePanels derives the edges.
  TCustomControl::Resize();
  if (ComponentState().Contains(csLoading) || Width() == 0 || !FPanels) return;
  int used = 0;
  bool anyShare = false;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TfcStatusPanel* panel = FPanels->Items(i);
    // A fixed width is cut to the room that remains: "300" and "200" in a bar of 400 become 300
    // and 100. A percentage is not a number to StrToIntDef and gives -1, which marks it for the
    // second pass.
    panel->PixelWidth = std::min(Width() - used, StrToIntDef(panel->Width(), -1));
    if (panel->PixelWidth != -1) used += panel->PixelWidth;
    anyShare = anyShare || panel->Width().find('%') != std::string::npos;
  }
  // Shares of what the fixed widths leave; none at all when they leave nothing.
  const int free = Width() - used;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TfcStatusPanel* panel = FPanels->Items(i);
    if (panel->PixelWidth != -1) continue;
    const std::string& w = panel->Width();
    // Drops the percent sign and rounds down: 33% of 250 gives 82.
    panel->PixelWidth = free > 0 ? StrToIntDef(w.substr(0, w.size() - 1), 0) * free / 100 : 0;
  }
  // The first layout or a new height affects every part; otherwise a strip at the right is enough,
  // because the last part alone reaches the bar's edge.
  if (FLastSize == TSize{0, 0} || FLastSize.cy != Height()) {
    UpdatePanels();
  } else {
    // The strip starts 25 pixels before the smaller of the old and new right edges, enough for a
    // grip of at most 23. Growing from 300 to 400 repaints from 275, which also wipes the old
    // grip; shrinking to 200 repaints from 175.
    const int left = Width() > FLastSize.cx ? FLastSize.cx - 25 : Width() - 25;
    const TRect strip = Rect(left, 0, Width(), Height());
    InvalidateRect(&strip, true);
  }
  FLastSize = {Width(), Height()};
  // Percentages follow the bar's width, so the inner edges may have moved even when the height has
  // not.
  if (anyShare) UpdatePanels();
}

void TfcCustomStatusBar::WMSize(TMessage& Message) {
  if (!Parent() || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
    return;
  TFlagScope inSize(FInSize);
  TCustomControl::WMSize(Message);
  for (int i = 0; i < FPanels->Count(); ++i) {
    TfcStatusPanel* panel = FPanels->Items(i);
    // Panels that host a control are left out here. A rich-text editor is a control too, but its
    // panel only reports the caret and draws that itself, so it is repainted.
    if (!dynamic_cast<TControl*>(panel->Component()) || IsRichEdit(panel->Component()))
      panel->RefreshPanel();
  }
}

void TfcCustomStatusBar::UpdatePanels() {
  // Called freely from setters and layout: without a window it does nothing, and CreateWnd calls
  // it again.
  if (!HandleAllocated() || !FPanels) return;
  const int count = TakingPart();
  std::vector<int> rights;
  int right = 0;
  for (int i = 0; i + 1 < count; ++i) {
    right += std::max(FPanels->Items(i)->PixelWidth, 0);
    rights.push_back(right);
  }
  // The last part always runs to the bar's right edge, whatever its own width says: widths 100, 50
  // and 80 give edges 100, 150 and -1. With no panels this single entry remains, so FParts[0]
  // exists below.
  rights.push_back(-1);
  SendParts(rights);
  if (count == 0) FParts[0].Text.clear();
  for (int i = 0; i < count; ++i) SetPanelText(i, false);
}

void TfcCustomStatusBar::SendParts(const std::vector<int>& Rights) {
  // New parts start with an edge of -1, so a change in their number has to be tested separately.
  // Unchanged edges cause no repaint.
  bool changed = Rights.size() != FParts.size();
  FParts.resize(Rights.size());
  for (size_t i = 0; i < Rights.size(); ++i) {
    changed = changed || FParts[i].Right != Rights[i];
    FParts[i].Right = Rights[i];
  }
  if (changed) Invalidate();
}

void TfcCustomStatusBar::SetPanelText(int Index, bool Invalidate) {
  // Update passes on the index of whichever panel changed, which may lie beyond the parts in use.
  if (!HandleAllocated() || Index < 0 || Index >= PartCount() || Index >= FPanels->Count()) return;
  TfcStatusPanel* panel = FPanels->Items(Index);
  TPart part = FParts[Index];
  part.Border = panel->Bevel() != pbNone;
  part.PopOut = panel->Bevel() == pbRaised;
  const TAlignment alignment =
      panel->TextOptions() ? panel->TextOptions()->Alignment() : taLeftJustify;
  // Tabs before the text say how the part aligns it.
  part.Text = std::string(alignment == taCenter         ? 1
                          : alignment == taRightJustify ? 2
                                                        : 0,
                          '\t') +
              panel->Text();
  // A part records only bevel, alignment and text. A change of colour, font or image leaves it
  // equal, and for those the caller passes Invalidate to force the repaint.
  const bool changed = part.Border != FParts[Index].Border || part.PopOut != FParts[Index].PopOut ||
                       part.Text != FParts[Index].Text;
  FParts[Index] = part;
  if (changed || Invalidate) {
    const TRect r = PartBounds(Index);
    InvalidateRect(&r, true);
  }
}

TRect TfcCustomStatusBar::PartBounds(int Index) const {
  if (Index < 0 || Index >= PartCount()) return {};
  // Edges 100, 150 and -1 in a bar of 400 give 0 to 100, 102 to 150 and 152 to 400. A panel of
  // width 0 after an edge at 100 would run from 102 back to 100; the maximum makes it empty
  // instead.
  const int left = Index == 0 ? 0 : std::max(FParts[Index - 1].Right, 0) + PartGap;
  const int right = FParts[Index].Right == -1 ? Width() : FParts[Index].Right;
  return Rect(left, PartTop, std::max(left, right), Height());
}

TRect TfcCustomStatusBar::GetPartRect(int Index) const {
  TRect r = PartBounds(Index);
  // An empty part is returned as it is, since shrinking it would turn its edges round.
  if (IsRectEmpty(r)) return r;
  InflateRect(r, -1, -1);
  return r;
}

// --- Painting -------------------------------------------------------------------------------

void TfcCustomStatusBar::Paint() {
  // The background goes first and the grip last, so that the grip lies over the last part.
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (FSimplePanel)
    PaintSimpleText();
  else
    PaintParts();
  if (SizeGrip()) PaintGrip();
}

void TfcCustomStatusBar::PaintParts() {
  TCanvas* canvas = Canvas();
  for (int i = 0; i < PartCount(); ++i) {
    TRect r = PartBounds(i);
    if (FParts[i].Border) DrawBevel(canvas, r, FParts[i].PopOut ? bvRaised : bvLowered, 1);
    // The one part of a bar without panels gets its bevel and nothing more.
    if (i >= FPanels->Count() || !FPanels->Items(i)->TextOptions()) continue;
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    // Whatever a panel or an event handler changes in the device context is undone before the next
    // part, also when drawing throws.
    const int saved = canvas->SaveDC();
    try {
      DrawPanel(FPanels->Items(i), GetPartRect(i));
    } catch (...) {
      canvas->RestoreDC(saved);
      throw;
    }
    canvas->RestoreDC(saved);
  }
}

void TfcCustomStatusBar::PaintSimpleText() {
  TCanvas* canvas = Canvas();
  TRect r = Rect(0, PartTop, Width(), Height());
  DrawBevel(canvas, r, bvLowered, 1);
  r.Left += 2;
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsClear);
  canvas->DrawText(FSimpleText, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

// Three pairs of diagonal strokes in the bottom-right corner.
void TfcCustomStatusBar::PaintGrip() {
  TCanvas* canvas = Canvas();
  const int right = Width() - 1;
  const int bottom = Height() - 1;
  for (int step = 0; step < 3; ++step) {
    // The pairs lie 4 pixels apart, at 3, 7 and 11 from the corner, each with a highlight line
    // just outside two shadow lines.
    const int d = 3 + step * 4;
    canvas->Pen()->SetColor(clBtnHighlight);
    canvas->MoveTo(right - d - 1, bottom);
    canvas->LineTo(right, bottom - d - 1);
    canvas->Pen()->SetColor(clBtnShadow);
    for (int k = 0; k < 2; ++k) {
      canvas->MoveTo(right - d + k, bottom);
      canvas->LineTo(right, bottom - d + k);
    }
  }
}

void TfcCustomStatusBar::DrawPanel(TfcStatusPanel* Panel, const TRect& Rect) {
  Panel->FCanvas = Canvas();
  Panel->FRect = Rect;
  TRect r = Rect;
  // The last panel draws in a narrower rectangle to stay clear of the grip, while FRect keeps the
  // full one. OnDrawPanel comes after PaintPanel and can draw over its result.
  if (Panel->Index() == PartCount() - 1 && SizeGrip()) r.Right -= GripWidth();
  Panel->PaintPanel(Canvas(), r);
  if (OnDrawPanel) OnDrawPanel(this, Panel, r);
}
