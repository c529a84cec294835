// The cell hint: with dgShowCellHint, a data cell under the mouse whose text does not fit
// shows its whole text in a hint window over the cell. A 250 ms watcher takes the hint down
// when the pointer leaves the cell or the client area, or after the hint-hide pause.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/Timer.h"
#include "framework/db/DBTypes.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwGridHintWindow.h"

namespace {

constexpr unsigned CellHintInterval = 250;
// The fewest ticks a hint stays, whatever the hint-hide pause.
constexpr int MinCellHintTicks = 16;
// The hint window's border and text inset above and below the text.
constexpr int HintTextFrame = 4;

// BLOB fields give a hint only for their text kinds: memo and the two large-object types.
bool GivesHintText(TField* Field) {
  if (!dynamic_cast<TBlobField*>(Field)) return true;
  const int type = Field->DataType();
  return type == ftMemo || type == 30 || type == 31;
}

}  // namespace

void TwwCustomDBGrid::HideCellHint() {
  FCellHintTicks = 0;
  FCellHint.reset();
  if (FCellHintTimer) FCellHintTimer->SetEnabled(false);
}

TwwGridHintWindow* TwwCustomDBGrid::CreateCellHintWindow(TField* Field) {
  auto* hint = new TwwGridHintWindow(nullptr);
  hint->SetColor(clInfoBk);
  hint->Font()->Assign(Font());
  hint->Font()->SetColor(clInfoText);
  hint->Canvas()->Pen()->SetColor(clBlack);
  hint->Field = Field;
  return hint;
}

void TwwCustomDBGrid::DoCreateHintWindow(TwwGridHintWindow* HintWindow, TField* AField,
                                         const TRect& R, bool& WordWrap, int& MaxWidth,
                                         int& MaxHeight, bool& DoDefault) {
  if (OnCreateHintWindow)
    OnCreateHintWindow(this, HintWindow, AField, R, WordWrap, MaxWidth, MaxHeight, DoDefault);
}

void TwwCustomDBGrid::ConsiderCellHint(int X, int Y) {
  if (!FOptions.Contains(dgShowCellHint) || !FLink->Active()) return;
  const TGridCoord cell = CellAtPoint(X, Y);
  if (cell.X == FHintMouseX && cell.Y == FHintMouseY) return;
  FHintMouseX = cell.X;
  FHintMouseY = cell.Y;
  HideCellHint();
  FCellHintTimer.reset();
  TField* field = nullptr;
  std::string text;
  if (!CellHintText(cell, field, text)) return;
  TFont font;
  font.Assign(Font());
  TBrush brush;
  CalcCellColors(field, {}, false, &font, &brush);
  TCanvas canvas;
  canvas.Font()->Assign(&font);
  uint32_t flags = DT_CALCRECT | DT_NOPREFIX;
  if (FOptions.Contains(dgWordWrap)) flags |= DT_WORDBREAK | DT_EDITCONTROL;
  if (text.find('\t') != std::string::npos) flags |= DT_EXPANDTABS;
  const TRect r = GetCellRect(cell.X, cell.Y);
  TRect measured = Rect(0, 0, r.Width() - 4, 0);
  canvas.DrawText(text, measured, flags);
  if (measured.Height() <= r.Height() && measured.Width() < r.Width() - 1) return;
  ShowCellHint(cell, field, text, &font);
}

// The text of the cell, for the record its row shows; false when the cell gives no hint.
bool TwwCustomDBGrid::CellHintText(TGridCoord Cell, TField*& Field, std::string& Text) {
  if (Cell.Y < FTitleRows || Cell.X < FIndicatorCols) return false;
  const bool onCurrent = Cell.X == Col() && Cell.Y == Row();
  if (onCurrent && (EditorMode() || (FActiveCellControl && FActiveCellControl->Visible())))
    return false;
  Field = GetMappedField(DataCol(Cell.X));
  const int dataRow = DataRow(Cell.Y);
  if (!Field || dataRow < 0 || dataRow >= FLink->RecordCount() || !GivesHintText(Field))
    return false;
  const int saved = FLink->ActiveRecord();
  FLink->SetActiveRecord(dataRow);
  try {
    FMappedText = false;
    Text = GetColumnDisplayText(DataCol(Cell.X));
  } catch (...) {
    FLink->SetActiveRecord(saved);
    throw;
  }
  FLink->SetActiveRecord(saved);
  return !Text.empty();
}

void TwwCustomDBGrid::ShowCellHint(TGridCoord Cell, TField* Field, const std::string& Text,
                                   TFont* Font) {
  FCellHint.reset(CreateCellHintWindow(Field));
  FCellHint->Canvas()->Font()->Assign(Font);
  FCellHintTimer = std::make_unique<TTimer>(nullptr);
  FCellHintTimer->SetInterval(CellHintInterval);
  FCellHintTimer->OnTimer = [this](TObject*) { CellHintTick(); };
  FCellHint->Alignment = FMappedText ? taLeftJustify : Field->Alignment();
  bool wordWrap = true;
  bool doDefault = true;
  TRect r = LayoutRect(GetCellRect(Cell.X, Cell.Y));
  int maxHeight = r.Height() - 2;
  const int defaultMaxHeight = maxHeight;
  int maxWidth = Screen->Width();
  FCellHint->SetCaption(Text);
  DoCreateHintWindow(FCellHint.get(), Field, r, wordWrap, maxWidth, maxHeight, doDefault);
  FCellHint->WordWrap = wordWrap;
  maxWidth = std::max(r.Width() - 4, maxWidth);
  if (!doDefault) return;
  r.Bottom -= 2;
  TRect measured = Rect(0, 0, maxWidth, maxHeight);
  FCellHint->Canvas()->DrawText(Text, measured,
                                DT_CALCRECT | DT_NOPREFIX | (wordWrap ? DT_WORDBREAK : 0u));
  const int unclampedWidth = measured.Width();
  const int width = std::min(measured.Width(), maxWidth);
  const int height = std::min(measured.Height(), maxHeight);
  if (maxHeight != defaultMaxHeight) r.Bottom = std::max(r.Top + height, r.Bottom);
  // Never lower than one line of text in the window's border and inset, so no line is cut.
  r.Bottom = std::max(r.Bottom, r.Top + height + HintTextFrame);
  if (FCellHint->Alignment == taLeftJustify) {
    const int right = r.Left + width + 8;
    if (right > maxWidth && maxWidth != 0 && right > Screen->Width())
      r.Left = r.Right - width - 8;
    else
      r.Right = r.Left + (right > maxWidth && maxWidth != 0 ? unclampedWidth : width) + 8;
  } else {
    r.Left = r.Right - width - 8;
  }
  const TPoint origin = ClientToScreen(TPoint{r.Left, r.Top - 1});
  FCellHint->ActivateHint(Bounds(origin.X, origin.Y, r.Width(), r.Height()), Text);
}

void TwwCustomDBGrid::CellHintTick() {
  if (!FCellHint) return;
  const TPoint p = ScreenToClient(GetCursorPos());
  TRect cell = LayoutRect(GetCellRect(FHintMouseX, FHintMouseY));
  cell.Left -= 1;
  cell.Top -= 1;
  cell.Right += 1;
  cell.Bottom += 1;
  if (!PtInRect(cell, p) || !PtInRect(LayoutRect(ClientRect()), p)) {
    HideCellHint();
    FHintMouseX = 0;
    FHintMouseY = 0;
    return;
  }
  ++FCellHintTicks;
  const int limit =
      std::max(static_cast<int>(Application->HintHidePause / CellHintInterval), MinCellHintTicks);
  if (FCellHintTicks > limit) HideCellHint();
}
