// Reading a data grid's stored column layout: an INI section of 20,000 columns (a key stored
// twice counts once), and a section whose one title is 10 MB long (cut to what a title can
// use before the grid lays it out).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Form.h"
#include "framework/Strings.h"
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

  std::filesystem::path FFile = std::filesystem::temp_directory_path() /
                                ("vadoze-bench-layout-" + std::to_string(::getpid()) + ".ini");
  TForm* FForm = new TForm(nullptr);
  TwwDBGrid* Grid = new TwwDBGrid(FForm);
};

void BM_LoadLayoutOfManyColumns(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  std::string section;
  for (int i = 0; i < keys; ++i)
    section +=
        "Field" + std::to_string(i % (keys - 100)) + "=10;;Title " + std::to_string(i) + ";;F\n";
  TLayoutOnDisk setup(section);
  for (auto _ : state) setup.Grid->LoadFromIniFile();
  state.counters["columns"] = static_cast<double>(setup.Grid->Selected()->Count());
}
BENCHMARK(BM_LoadLayoutOfManyColumns)->Arg(20000)->ArgName("keys")->Unit(benchmark::kMillisecond);

void BM_LoadLayoutWithAHugeTitle(benchmark::State& state) {
  TLayoutOnDisk setup("Name=10;;" + std::string(10'000'000, 't') + ";;F\n");
  for (auto _ : state) setup.Grid->LoadFromIniFile();
  state.counters["title"] = static_cast<double>(setup.Grid->Selected()->Strings(0).size());
}
BENCHMARK(BM_LoadLayoutWithAHugeTitle)->Unit(benchmark::kMillisecond);

}  // namespace
