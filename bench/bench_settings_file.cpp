// A full save and load of the settings file with both option trees at their design state.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "shell/OptionTreeBuilder.h"
#include "shell/SettingsFile.h"

namespace {

// Fills both option trees and makes a temporary folder before the timed loop starts, so the loops
// measure only SaveOptions or LoadOptions; the destructor removes the folder with its contents.
struct TSettingsFixture {
  TSettingsFixture() {
    BuildOptionTree(ImageEffects, ImageEffectsCatalogue());
    BuildOptionTree(Options, OptionsCatalogue());
    std::filesystem::create_directories(Folder);
  }
  ~TSettingsFixture() { std::filesystem::remove_all(Folder); }

  // Members initialise in declaration order, so Folder and both trees must stay above File, whose
  // initialiser uses them. The process id keeps simultaneous runs in separate folders.
  std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                 ("vadoze-bench-settings-" + std::to_string(::getpid()));
  TwwInspectorTree ImageEffects{nullptr};
  TwwInspectorTree Options{nullptr};
  TSettingsFile File{Folder.string() + "/", ImageEffects, Options};
};

void BM_SaveOptions(benchmark::State& state) {
  TSettingsFixture fixture;
  for (auto _ : state) fixture.File.SaveOptions("vz.ini");
}
BENCHMARK(BM_SaveOptions)->Unit(benchmark::kMillisecond);

void BM_LoadOptions(benchmark::State& state) {
  TSettingsFixture fixture;
  // Saved once, untimed, because the fixture's folder starts without a file to load.
  fixture.File.SaveOptions("vz.ini");
  for (auto _ : state) fixture.File.LoadOptions("vz.ini");
}
BENCHMARK(BM_LoadOptions)->Unit(benchmark::kMillisecond);

}  // namespace
