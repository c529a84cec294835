// The indicator column's icons: the record state of the current row (browsing, editing,
// inserting) and the selected rows, drawn from small patterns in IndicatorIconColor.

#include <array>

#include "framework/Canvas.h"
#include "framework/db/DataSet.h"
#include "grid/wwCustomDBGrid.h"

namespace {

constexpr int IconWidth = 6;
constexpr int IconHeight = 11;
using TIcon = std::array<const char*, IconHeight>;

// "#" marks the pixels drawn; the rest shows the cell's background.
constexpr std::array<TIcon, 5> Icons = {{
    // 0: the current record
    {"      ", "#     ", "##    ", "###   ", "####  ", "##### ", "####  ", "###   ", "##    ",
     "#     ", "      "},
    // 1: the current record is being edited
    {"      ", "##### ", "  #   ", "  #   ", "  #   ", "  #   ", "  #   ", "  #   ", "  #   ",
     "##### ", "      "},
    // 2: a new record is being inserted
    {"      ", "      ", "      ", "# # # ", " ###  ", "##### ", " ###  ", "# # # ", "      ",
     "      ", "      "},
    // 3: another selected record
    {"      ", "      ", "      ", "      ", " ##   ", "####  ", "####  ", " ##   ", "      ",
     "      ", "      "},
    // 4: the current record, selected
    {"      ", "  #   ", "  ##  ", "  ### ", "# ####", "######", "# ####", "  ### ", "  ##  ",
     "  #   ", "      "},
}};

}  // namespace

int TwwCustomDBGrid::IndicatorIconIndex(int DataRow) {
  TDataSet* dataSet = FLink->DataSet();
  if (!FLink->Active() || !dataSet) return -1;
  const bool current = DataRow == FLink->ActiveRecord() - FRowShift;
  const bool selected = FOptions.Contains(dgMultiSelect) && IsRowSelected(DataRow);
  if (current && dataSet->State() == dsEdit) return 1;
  if (current && dataSet->State() == dsInsert) return 2;
  if (current) return selected ? 4 : 0;
  return selected ? 3 : -1;
}

void TwwCustomDBGrid::DrawIndicatorIcon(int ARow, const TRect& Rect) {
  const int index = IndicatorIconIndex(DataRow(ARow));
  if (index < 0) return;
  const int x = (Rect.Right - IconWidth) / 2 + 1;
  const int y = (2 * Rect.Top + DefaultRowHeight() - IconHeight) / 2;
  TCanvas* canvas = GetPaintCanvas();
  const TColor color = ColorToRGB(FIndicatorIconColor);
  for (int row = 0; row < IconHeight; ++row)
    for (int col = 0; col < IconWidth; ++col)
      if (Icons[index][row][col] == '#') canvas->SetPixels(x + col, y + row, color);
}
