// Start-up of the main window on a full settings file: the data module and the window made
// and FormCreate run up to FStarted (the routines of parts not built yet do nothing), and the
// loading of the settings file into the window's two trees on its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "framework/Application.h"
#include "inspector/wwDataInspector.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/SettingsFile.h"

namespace {

const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                     ("vadoze-bench-startup-" + std::to_string(::getpid()));

void CreateWindow() {
  DataModule1 = new TDataModule1(nullptr);
  FormRozaz = new TFormRozaz(nullptr);
  FormRozaz->FSettingsFolder = Folder.string() + "/";
}

void FreeWindow() {
  delete FormRozaz;
  FormRozaz = nullptr;
  delete DataModule1;
  DataModule1 = nullptr;
}

// A settings file with every key the program writes.
void WriteFullSettingsFile() {
  std::filesystem::create_directories(Folder);
  CreateWindow();
  TSettingsFile(FormRozaz->FSettingsFolder, FormRozaz->InspectorImageEffects->Tree(),
                FormRozaz->InspectorOptions->Tree())
      .SaveOptions("vz.ini");
  FreeWindow();
}

void BM_StartUpToStarted(benchmark::State& state) {
  Application->Initialize();
  WriteFullSettingsFile();
  for (auto _ : state) {
    CreateWindow();
    FormRozaz->DoCreate();
    benchmark::DoNotOptimize(FormRozaz->FStarted);
    state.PauseTiming();
    FreeWindow();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(Folder);
}
BENCHMARK(BM_StartUpToStarted)->Unit(benchmark::kMillisecond);

void BM_LoadOptionsIntoTheWindow(benchmark::State& state) {
  Application->Initialize();
  WriteFullSettingsFile();
  CreateWindow();
  TSettingsFile file(FormRozaz->FSettingsFolder, FormRozaz->InspectorImageEffects->Tree(),
                     FormRozaz->InspectorOptions->Tree());
  for (auto _ : state) file.LoadOptions("vz.ini");
  FreeWindow();
  std::filesystem::remove_all(Folder);
}
BENCHMARK(BM_LoadOptionsIntoTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
