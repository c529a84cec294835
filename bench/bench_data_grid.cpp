// The data grid moving down a large table one record at a time, as the Down key does: with
// fast record scrolling the painted rows move and one row is painted per step; without it
// the whole data area is painted. Reports the time per Down and the pixels painted per step.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

constexpr int Records = 100000;
constexpr int DownsPerRun = 1000;

// Each cell writes its record's text, as a plain data cell does; the paints are measured.
class TMeasuredGrid : public TwwDBGrid {
 public:
  using TwwDBGrid::TwwDBGrid;
  double PaintedPixels = 0;

 protected:
  void Paint() override {
    const TRect r = Canvas()->ClipRect();
    PaintedPixels += static_cast<double>(r.Width()) * r.Height();
    TwwDBGrid::Paint();
  }
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    if (ARow < TitleRows() || ACol < IndicatorCols() || !DataLink()->Active()) return;
    const int saved = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(ARow - TitleRows());
    TField* field = GetMappedField(ACol - IndicatorCols());
    const std::string text = field ? field->DisplayText() : std::string();
    DataLink()->SetActiveRecord(saved);
    Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, text);
  }
};

void BM_DataGridDown(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 520, 420);
  auto* data = new TMemoryDataSet(&form);
  data->Store().AddFieldDef("ID", ftInteger);
  data->Store().AddFieldDef("Name", ftString, 20);
  data->Store().AddFieldDef("Price", ftFloat);
  for (int i = 1; i <= Records; ++i)
    data->Store().AppendRow({i, "Name " + std::to_string(i), i * 0.25});
  auto* source = new TDataSource(&form);
  source->SetDataSet(data);
  auto* grid = new TMeasuredGrid(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 500, 400);
  grid->PaintOptions()->FastRecordScrolling = state.range(0) != 0;
  data->Open();
  grid->SetDataSource(source);
  // Keys move the grid only while it may take the focus, as on a shown form.
  form.Show();
  grid->SetFocus();
  grid->Repaint();
  double painted = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    data->First();
    grid->Repaint();
    grid->PaintedPixels = 0;
    state.ResumeTiming();
    for (int i = 0; i < DownsPerRun; ++i) {
      uint16_t key = VK_DOWN;
      grid->HandKeyDown(key, {});
      grid->Update();
    }
    painted += grid->PaintedPixels;
    steps += DownsPerRun;
  }
  state.SetItemsProcessed(steps);
  state.counters["painted_px_per_step"] = painted / static_cast<double>(steps);
  state.counters["data_area_px"] = static_cast<double>(grid->ClientWidth()) * grid->ClientHeight();
}
BENCHMARK(BM_DataGridDown)->Arg(1)->Arg(0)->ArgName("fast")->Unit(benchmark::kMillisecond);

}  // namespace
