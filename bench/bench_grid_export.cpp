// The data grid's export of 100,000 records x 10 columns (an ID, six texts, a price, a date
// and a count) into a file, as delimited text, fixed-width text, HTML and SYLK. Bytes per
// second are those of the written file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/Form.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"

namespace {

constexpr int ExportRecords = 100000;

class TExportGridOnForm {
 public:
  TExportGridOnForm() {
    TMemoryCursor& store = FData->Store();
    store.AddFieldDef("ID", ftInteger);
    for (int f = 0; f < 6; ++f) store.AddFieldDef("Text" + std::to_string(f), ftString, 12);
    store.AddFieldDef("Price", ftFloat);
    store.AddFieldDef("Day", ftDate);
    store.AddFieldDef("Count", ftInteger);
    for (int r = 0; r < ExportRecords; ++r) {
      const std::string text = "r" + std::to_string(r);
      store.AppendRow({r, text, text + "a", text + "b", text + "c", text + "d", text + "e",
                       r * 0.25, 40000.0 + r % 3000, r % 97});
    }
    FSource->SetDataSet(FData);
    FForm->SetBounds(0, 0, 1000, 600);
    Grid->SetParent(FForm);
    Grid->SetBounds(0, 0, 980, 580);
    Grid->HandleNeeded();
    FData->Open();
    Grid->SetDataSource(FSource);
  }
  ~TExportGridOnForm() {
    delete FForm;
    std::filesystem::remove(Target);
  }

  const std::string Target = (std::filesystem::temp_directory_path() /
                              ("vadoze-bench-export-" + std::to_string(::getpid())))
                                 .string();
  TForm* FForm = new TForm(nullptr);
  TMemoryDataSet* FData = new TMemoryDataSet(FForm);
  TDataSource* FSource = new TDataSource(FForm);
  TwwDBGrid* Grid = new TwwDBGrid(FForm);
};

TExportGridOnForm& ExportGrid() {
  static TExportGridOnForm grid;
  return grid;
}

void RunExport(benchmark::State& State, TwwGridExportType Type, const std::string& Delimiter) {
  TExportGridOnForm& grid = ExportGrid();
  TwwExportOptions* options = grid.Grid->ExportOptions();
  options->SetFileName(grid.Target);
  options->ExportType = Type;
  options->Delimiter = Delimiter;
  options->Options = {esoShowHeader, esoDblQuoteFields, esoShowRecordNo};
  int64_t bytes = 0;
  for (auto _ : State) {
    options->Save();
    bytes += static_cast<int64_t>(std::filesystem::file_size(grid.Target));
  }
  State.SetBytesProcessed(bytes);
}

void BM_ExportDelimitedText(benchmark::State& State) { RunExport(State, wwgetTxt, ","); }
void BM_ExportFixedWidthText(benchmark::State& State) { RunExport(State, wwgetTxt, ""); }
void BM_ExportHTML(benchmark::State& State) { RunExport(State, wwgetHTML, ","); }
void BM_ExportSYLK(benchmark::State& State) { RunExport(State, wwgetSYLK, ","); }

BENCHMARK(BM_ExportDelimitedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFixedWidthText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSYLK)->Unit(benchmark::kMillisecond);

}  // namespace
