// Reading a data grid's stored column layout: an INI section of 40,000 or 100,000 columns (a
// key stored twice counts once) over a dataset of ten of those fields, whose other entries the
// layout drops, and a section whose one title is 10 MB long (cut to what a title can use
// before the grid lays it out).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"

namespace {

class TLayoutOnDisk {
 public:
  explicit TLayoutOnDisk(const std::string& Section) {
    std::ofstream(FFile, std::ios::binary) << "[FG]\n" << Section;
    FForm->SetName("F");
    Grid->SetName("G");
    Grid->SetParent(FForm);
    Grid->SetUseTFields(false);
    Grid->IniAttributes()->SetFileName(FFile.string());
    Grid->HandleNeeded();
  }
  ~TLayoutOnDisk() {
    delete FForm;
    std::filesystem::remove(FFile);
  }

  // An open dataset of the fields Field0 to Field9 under the grid.
  void BindData() {
    for (int f = 0; f < 10; ++f)
      FData->Store().AddFieldDef("Field" + std::to_string(f), ftString, 10);
    FData->Store().AppendRow(TRecordValues(10, Variant(std::string("x"))));
    FData->Open();
    FSource->SetDataSet(FData);
    Grid->SetDataSource(FSource);
  }

  std::filesystem::path FFile = std::filesystem::temp_directory_path() /
                                ("vadoze-bench-layout-" + std::to_string(::getpid()) + ".ini");
  TForm* FForm = new TForm(nullptr);
  TwwDBGrid* Grid = new TwwDBGrid(FForm);
  TMemoryDataSet* FData = new TMemoryDataSet(FForm);
  TDataSource* FSource = new TDataSource(FForm);
};

void BM_LoadLayoutOfManyColumns(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  std::string section;
  for (int i = 0; i < keys; ++i)
    section +=
        "Field" + std::to_string(i % (keys - 100)) + "=10;;Title " + std::to_string(i) + ";;F\n";
  TLayoutOnDisk setup(section);
  setup.BindData();
  for (auto _ : state) setup.Grid->LoadFromIniFile();
  state.counters["columns"] = static_cast<double>(setup.Grid->Selected()->Count());
}
BENCHMARK(BM_LoadLayoutOfManyColumns)
    ->Arg(40000)
    ->Arg(100000)
    ->ArgName("keys")
    ->Unit(benchmark::kMillisecond);

void BM_LoadLayoutWithAHugeTitle(benchmark::State& state) {
  TLayoutOnDisk setup("Name=10;;" + std::string(10'000'000, 't') + ";;F\n");
  for (auto _ : state) setup.Grid->LoadFromIniFile();
  state.counters["title"] = static_cast<double>(setup.Grid->Selected()->Strings(0).size());
}
BENCHMARK(BM_LoadLayoutWithAHugeTitle)->Unit(benchmark::kMillisecond);

}  // namespace
