// Column widths and row heights in the data grid: widths from the fields' display widths or
// the Selected list and the title texts, proportional sizing that keeps the columns filling
// the client width, tab stops, and row heights from the fonts and RowHeightPercent.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/SystemMetrics.h"
#include "framework/db/DataSet.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "grid/wwIButton.h"
#include "inspector/wwCommon.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

int TextWidthIn(const TFont* Font, const std::string& Text) {
  TCanvas canvas;
  canvas.Font()->Assign(const_cast<TFont*>(Font));
  return canvas.TextWidth(Text);
}

int TextHeightIn(const TFont* Font, const std::string& Text) {
  TCanvas canvas;
  canvas.Font()->Assign(const_cast<TFont*>(Font));
  return canvas.TextHeight(Text);
}

}  // namespace

int TwwCustomDBGrid::CharWidth() { return TextWidthIn(Font(), "0"); }

// ----- Column widths -----

void TwwCustomDBGrid::ApplyColumnLayout() {
  TDataSet* dataSet = FLink->DataSet();
  if (!dataSet) return;
  const int n = FUseTFields ? FLink->MappedCount() : FSelected->Count();
  const bool proportional = UsesProportionalColResize();
  // Base widths are read from Selected only when it holds another layout than the one they
  // stand for: read back from widths fitted to another client width, the layout's proportions
  // would be lost to rounding and to the narrowest width.
  const bool readBase = proportional && !HasBaseColWidthsFor(n);
  if (readBase) FBaseColWidths.assign(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> entry;
    TField* field = nullptr;
    if (FUseTFields) {
      field = FLink->MappedField(i);
    } else {
      entry = SplitEntry(FSelected->Strings(i), '\t');
      field = dataSet->FindField(entry[0]);
    }
    const int room = CellControlRoom(field);
    int w = DataColumnWidth(i, field, entry) + room;
    if (!proportional && FOptions.Contains(dgTitles) && !FOptions.Contains(dgNoLimitColSize))
      w = std::max(w, TitleColumnWidth(field, entry));
    const int col = i + FIndicatorCols;
    if (col >= ColCount()) break;
    if (readBase) FBaseColWidths[col] = static_cast<int16_t>(w - room);
    SetColWidths(col, w);
    if (field) SetColumnTabStop(col, field);
  }
  if (readBase) FBaseLayout = FSelected->Text();
  if (proportional && n > 0) ResizeColumnsProportionally();
  FColInfoCache.clear();
  RebuildColInfoCache();
}

bool TwwCustomDBGrid::HasBaseColWidthsFor(int Columns) const {
  return static_cast<int>(FBaseColWidths.size()) == Columns + 1 && FBaseLayout == FSelected->Text();
}

void TwwCustomDBGrid::TakeShownWidthsAsBase() {
  if (!UsesProportionalColResize() || FBaseColWidths.empty()) return;
  FBaseColWidths.assign(ColCount() - FIndicatorCols + 1, 0);
  for (int c = FIndicatorCols; c < ColCount(); ++c)
    FBaseColWidths[c] = static_cast<int16_t>(ColWidths(c) - ColumnControlRoom(c));
  FBaseLayout = FSelected->Text();
}

int TwwCustomDBGrid::ColumnControlRoom(int ACol) {
  return CellControlRoom(GetMappedField(ACol - FIndicatorCols));
}

int TwwCustomDBGrid::DataColumnWidth(int FieldIndex, TField* Field,
                                     const std::vector<std::string>& Entry) {
  if (FUseTFields) return Field ? CharWidth() * Field->DisplayWidth() + 4 : 64;
  int chars = 0;
  const std::string token = Entry.size() > 1 ? Entry[1] : "";
  // A width that is no number takes the field's display width instead of failing the pass.
  if (!TryStrToInt(token, chars)) {
    if (!Field) return 64;
    chars = Field->DisplayWidth();
  }
  return chars * CharWidth() + 4;
}

int TwwCustomDBGrid::TitleColumnWidth(TField* Field, const std::vector<std::string>& Entry) {
  std::string title;
  if (!FUseTFields && Entry.size() > 2)
    title = Entry[2];
  else if (Field)
    title = Field->DisplayLabel();
  int widest = 0;
  for (const std::string& line : SplitEntry(title, '~'))
    widest = std::max(widest, TextWidthIn(FTitleFont.get(), line));
  return widest + 4;
}

void TwwCustomDBGrid::SetColumnTabStop(int ACol, TField* Field) {
  bool stop = !Field->ReadOnly();
  if (GetSelectedEntryToken(FSelected.get(), Field->FieldName(), 3) == "T") stop = false;
  if (stop && !EditCalculated) stop = !Field->Calculated();
  SetTabStops(ACol, stop);
}

// ----- Proportional sizing -----

void TwwCustomDBGrid::ResizeColumnsProportionally() {
  if (FBaseColWidths.empty() || static_cast<int>(FBaseColWidths.size()) < ColCount() - 1 ||
      FUseTFields || FSelected->Count() == 0)
    return;
  const int cw = CharWidth();
  const int m = 2 * cw + 4;
  const int l = FOptions.Contains(dgColLines) ? 1 : 0;
  const int last = std::min(ColCount(), static_cast<int>(FBaseColWidths.size())) - 1;
  auto base = [this](int j) { return static_cast<int>(FBaseColWidths[j]); };
  auto total = [&](int From) {
    int t = -1;
    for (int j = From; j <= last; ++j) t += base(j) + l;
    return t;
  };

  ++FColWidthUpdateDepth;
  struct TLower {
    int& Depth;
    ~TLower() { --Depth; }
  } lower{FColWidthUpdateDepth};

  const int s = FSizingCol;
  int f = FIndicatorCols;
  int available = 0;
  if (s < 0) {
    available = ClientWidth() - 2;
    if (FOptions.Contains(dgIndicator)) available -= CellRect(0, 0).Right;
  } else {
    if (!ColumnByIndex(DataCol(s))->GroupHeaderName().empty()) ResizeSizedGroup(s, m, l);
    f = s + 1;
    available = ClientWidth() - CellRect(s, 0).Right - 2;
  }
  int t = total(f);
  if (t <= 0) return;
  if (FShowVertScrollBar && Width() - ClientWidth() <= 9)
    available -= GetSystemMetrics(SM_CXVSCROLL) + 1;
  // A cell control's button keeps its room: the text widths share what is left.
  for (int j = f; j <= last; ++j) available -= ColumnControlRoom(j);
  for (int j = f; j <= last && t != 0; ++j) {
    int text = 0;
    if (j == ColCount() - 1) {
      text = std::max(available, 0);
    } else {
      const int w = (base(j) + 1) * available / t;
      const int k = (w - 4) / cw;
      text = std::max(m, k * cw + 4);
    }
    SetFittedColWidth(j, text);
    available -= text + l;
    t -= base(j) + l;
  }
  FBaseLayout = FSelected->Text();
}

// The column shows Text pixels of text beside its control's room, and Selected keeps the
// text's width in characters: read back, it makes the same column.
void TwwCustomDBGrid::SetFittedColWidth(int ACol, int Text) {
  SetColWidths(ACol, Text + ColumnControlRoom(ACol));
  SetSelectedEntryToken(FSelected.get(), ACol - FIndicatorCols,
                        IntToStr(std::max(0, (Text - 4) / CharWidth())), 1);
}

void TwwCustomDBGrid::ResizeSizedGroup(int s, int MinWidth, int LineWidth) {
  int first = s;
  int lastInGroup = s;
  TRect band;
  GetGroupHeaderRect(s, 0, first, lastInGroup, false, band);
  if (s != lastInGroup) return;
  auto oldText = [&](int j) {
    return j == s ? FSizingOldWidth - ColumnControlRoom(s) : FBaseColWidths[j];
  };
  int d = ColWidths(s) - FSizingOldWidth;
  int sum = 0;
  for (int j = first; j <= lastInGroup; ++j) sum += oldText(j) + LineWidth;
  for (int j = first; j <= lastInGroup && sum > 0; ++j) {
    const int base = oldText(j);
    const int text = std::max(MinWidth, j == s ? base + d : base * (sum + d) / sum);
    SetFittedColWidth(j, text);
    d += base - text;
    sum -= base;
  }
}

// ----- Row heights -----

void TwwCustomDBGrid::CalcRowHeights() {
  if (TwwExpandButton* button = ActiveExpandButton()) SetExpanded(button, false);
  const int h = TextHeightIn(Font(), "W");
  const int lineWidth = ShowFixedRowLines() ? 1 : 0;
  const int rowHeight = (h + 2 + lineWidth) * FRowHeightPercent / 100;
  if (rowHeight != DefaultRowHeight()) SetDefaultRowHeight(rowHeight);
  if (!FOptions.Contains(dgTitles)) {
    // Row 0 is a data row now: it takes the data rows' height, not the old title's.
    SetRowHeights(0, DefaultRowHeight());
    return;
  }
  int titleHeight = 0;
  if (IsInGrid(this))
    titleHeight = FTitleLines * (h + 3 + lineWidth) - 1;
  else
    titleHeight = TextHeightIn(FTitleFont.get(), "W") * FTitleLines + 4;
  if (!ShowFixedRowLines()) titleHeight += 1;
  // The indicator button stands in the title row's corner: the row is as tall as the button.
  if (FOptions.Contains(dgIndicator) && FIndicatorButton)
    titleHeight =
        std::max(titleHeight, FIndicatorButton->Height()) + (ShowFixedRowLines() ? -1 : 1);
  SetRowHeights(0, titleHeight);
}

// ----- Resizing -----

void TwwCustomDBGrid::WMSize(TMessage& Message) {
  // An open detail grid was placed for the old rows; a busy button (a nested detail growing
  // this grid) is left alone.
  CollapseOpenExpandButton();
  if (UsesProportionalColResize() && ColCount() > FIndicatorCols) {
    // With fixed proportional sizing the fixed columns keep their widths: the fit starts
    // after them, as if the last of them had just been sized.
    const int saved = FSizingCol;
    FSizingCol =
        FOptions.Contains(dgFixedProportionalResize) && FixedCols() >= 2 ? FixedCols() - 1 : -1;
    struct TRestore {
      int& SizingCol;
      int Saved;
      ~TRestore() { SizingCol = Saved; }
    } restore{FSizingCol, saved};
    ResizeColumnsProportionally();
  }
  TCustomGrid::WMSize(Message);
  if (FLayoutLock == 0) {
    HideCellControls();
    HideEditor();
    UpdateRowCount();
    if (IsDataSetActive() && FLink->DataSet()->IsEmpty()) Invalidate();
  }
  FPaintOptions->RebuildPending = true;
  PlaceIndicatorButton();
}
