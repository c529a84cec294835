// Cell hints: a cell whose text does not fit shows the whole text in a hint window laid
// over it while the mouse rests on the cell.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"
#include "framework/Timer.h"
#include "framework/db/Fields.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwDataInspectorHintWindow.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwInspectorEdit.h"

namespace {

constexpr unsigned HintTimerInterval = 250;
// The hint window's border and text inset above and below a line of text.
constexpr int HintTextFrame = 5;

uint32_t HintTextFlags(const std::string& Text, bool WordWrap) {
  uint32_t flags = DT_NOPREFIX;
  if (WordWrap) flags |= DT_WORDBREAK | DT_EDITCONTROL;
  if (Text.find('\t') != std::string::npos) flags |= DT_EXPANDTABS;
  return flags;
}

}  // namespace

void TwwDataInspector::UpdateCellHint(int X, int Y) {
  if (FOptions.Contains(ovShowCellHints) && ComponentState().Contains(csDesigning)) return;
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < 0 || cell == FHintCell) return;
  if (cell.X == 0 ? !FOptions.Contains(ovShowCaptionHints) : !FOptions.Contains(ovShowCellHints))
    return;
  FHintCell = cell;
  HideCellHint();
  if (cell.X == Col() && cell.Y == Row() &&
      ((InplaceEditor() && InplaceEditor()->Visible()) ||
       (FCurrentEditor && FCurrentEditor->Visible())))
    return;
  TwwInspectorItem* item = GetItemByRow(cell.Y);
  if (!item || (item->CustomControl() && item->CustomControlAlwaysPaints)) return;
  const bool caption = cell.X == 0;
  const std::string text = caption ? item->Caption() : CellHintValue(item, cell.X);
  if (text.empty()) return;

  const TRect cellRect = CellRect(cell.X, cell.Y);
  TCanvas* canvas = GetInspectorPaintCanvas();
  if (CellTextFits(*canvas, item, caption, text, cellRect)) return;
  CreateHintWindow();
  FHintWindow->Font()->Assign(canvas->Font());
  FHintWindow->Font()->SetColor(clInfoText);
  // Made for the first hint, then kept for the next ones; the inspector owns and frees it.
  if (!FHintTimer) {
    FHintTimer = new TTimer(this);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(HintTimerInterval);
    FHintTimer->OnTimer = [this](TObject* Sender) { HintTimerTick(Sender); };
  }
  FHintTimer->SetEnabled(true);
  ShowCellHint(item, caption, text, cellRect);
}

// Leaves Canvas with the cell's font.
bool TwwDataInspector::CellTextFits(TCanvas& Canvas, TwwInspectorItem* Item, bool Caption,
                                    const std::string& Text, const TRect& CellRect) {
  Canvas.Font()->Assign(Caption ? FCaptionFont.get() : Font());
  TRect room = Caption ? CaptionTextRect(Item, CellRect) : Rect(0, 0, CellRect.Width() - 4, 0);
  TRect needed = room;
  Canvas.DrawText(Text, needed, HintTextFlags(Text, !Caption && Item->WordWrap) | DT_CALCRECT);
  return CellRect.Height() >= needed.Height() && needed.Width() < room.Width() - 1;
}

void TwwDataInspector::ShowCellHint(TwwInspectorItem* Item, bool Caption, const std::string& Text,
                                    const TRect& CellRect) {
  bool doDefault = true;
  const int defaultMaxHeight = CellRect.Height() - 2;
  int maxHeight = defaultMaxHeight;
  int maxWidth = Screen->Width();
  bool wordWrap = Item->WordWrap;
  TRect r = CellRect;
  FHintWindow->SetCaption(Text);
  FHintWindow->CenterVertically = false;
  DoCreateHintWindow(FHintWindow, Item->GetField(), r, wordWrap, maxWidth, maxHeight, doDefault);
  if (!doDefault) return;
  FHintWindow->WordWrap = wordWrap;

  r.Bottom -= 2;
  TCanvas* hintCanvas = FHintWindow->Canvas();
  hintCanvas->Font()->Assign(FHintWindow->Font());
  TRect measured;
  if (Caption) {
    measured = CaptionTextRect(Item, CellRect);
    FHintWindow->WordWrap = false;
    FHintWindow->CenterVertically = FOptions.Contains(ovCenterCaptionVert);
    hintCanvas->DrawText(Text, measured, HintTextFlags(Text, false) | DT_CALCRECT);
  } else {
    measured = Rect(0, 0, maxWidth, maxHeight);
    hintCanvas->DrawText(Text, measured, HintTextFlags(Text, FHintWindow->WordWrap) | DT_CALCRECT);
  }
  const int unlimitedRight = measured.Right;
  measured.Right = std::min(measured.Right, maxWidth);
  measured.Bottom = std::min(measured.Bottom, maxHeight);
  if (maxHeight != defaultMaxHeight) r.Bottom = std::max(r.Top + measured.Height(), r.Bottom);
  // Never lower than a line of its text in the window's border and inset: a row lower than
  // the font's line would cut the descenders, and a line drawn in too little room loses its
  // end.
  r.Bottom = std::max(r.Bottom, r.Top + hintCanvas->TextHeight(Text) + HintTextFrame);
  const int width = r.Left + measured.Right + 8;
  if (width <= maxWidth) {
    r.Right = width;
  } else if (maxWidth != 0) {
    if (width > Screen->Width())
      r.Left = r.Right - measured.Right - 8;
    else
      r.Right = r.Left + unlimitedRight + 8;
  }
  if (Caption) {
    r.Left = measured.Left - 2;
    r.Top = measured.Top - 1;
  }
  // Right to left, the hint covers the cell where it is shown.
  r = LayoutRect(r);
  const TPoint origin = ClientOrigin();
  OffsetRect(r, origin.X - 1, origin.Y - 2);
  FHintWindow->ActivateHint(r, Text);
}

// A bound row's value is the text its cell shows in the cell's record (a rich note's text,
// not its rich-text source), read where it stands: the item's stored text follows only the
// current row. Of the other BLOB fields nothing is shown.
std::string TwwDataInspector::CellHintValue(TwwInspectorItem* Item, int ACol) {
  TField* field = Item->GetField();
  if (!field || !IsDataActive()) return Item->EditText();
  int saved = -1;
  if (!SelectColumnRecord(ACol, saved)) return "";
  TScopeExit back([&] {
    if (saved >= 0) FDataLink->SetActiveRecord(saved);
  });
  const bool shown =
      !dynamic_cast<TBlobField*>(field) || IsMemoField(field) || IsRichTextField(field, true);
  return shown ? FieldPaintText(field) : "";
}

void TwwDataInspector::HideCellHint() {
  FHintTicks = 0;
  delete FHintWindow;
  FHintWindow = nullptr;
  if (FHintTimer) FHintTimer->SetEnabled(false);
}

void TwwDataInspector::CreateHintWindow() {
  FHintWindow = new TwwInspectorHintWindow(this);
  FHintWindow->SetColor(clInfoBk);
  FHintWindow->Font()->Assign(Font());
  FHintWindow->Font()->SetColor(clInfoText);
  TCanvas* canvas = FHintWindow->Canvas();
  canvas->Brush()->SetColor(clInfoBk);
  canvas->Pen()->SetColor(clBlack);
}

void TwwDataInspector::DoCreateHintWindow(TwwInspectorHintWindow* HintWindow, TField* AField,
                                          TRect& R, bool& WordWrap, int& MaxWidth, int& MaxHeight,
                                          bool& DoDefault) {
  if (OnCreateHintWindow)
    OnCreateHintWindow(this, HintWindow, AField, R, WordWrap, MaxWidth, MaxHeight, DoDefault);
}

void TwwDataInspector::HintTimerTick(TObject* Sender) {
  if (!FHintWindow) return;
  const TPoint p = ScreenToClient(GetCursorPos());
  TRect cell = LayoutRect(CellRect(FHintCell.X, FHintCell.Y));
  InflateRect(cell, 1, 1);
  if (!PtInRect(cell, p) || !PtInRect(ClientRect(), p)) {
    HideCellHint();
    FHintCell = {};
    return;
  }
  const int limit = std::max(Application->HintHidePause / static_cast<int>(HintTimerInterval), 16);
  if (++FHintTicks > limit) HideCellHint();
}
