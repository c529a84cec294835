// Compositions of the folder source: every one lists the folder, sorts it by age and decodes
// the current picture, so the rate falls with the number of files. 640 x 480 JPEG pictures
// of the camera test pattern, 10 and 1000 of them, cycling through the folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "framework/Application.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/JpegCodec.h"
#include "platform/TestPatternDriver.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

namespace fs = std::filesystem;

// Every file in the folder gets the bytes this returns, so decoding costs the same whichever
// picture is current.
std::vector<uint8_t> PatternJpeg(int W, int H) {
  TPixels24 pixels = TPixels24::Blank(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const auto p = TTestPatternDriver::Pixel(x, y, W, 1);
      // A pixel takes three bytes, so pixel x starts at byte 3 * x of its row: x = 639 fills bytes
      // 1917 to 1919.
      std::copy(p.begin(), p.end(), pixels.Row(y) + 3 * x);
    }
  const TJpegStream jpeg = EncodeJpeg(pixels.View(), 90);
  return {jpeg.begin(), jpeg.end()};
}

// FormRozaz must already exist and Key must match a row, since the found item is used unchecked.
void SetOption(const char* Key, const std::string& Text) {
  FormRozaz->InspectorOptions->FindItemByTagString(Key)->SetEditText(Text);
}

void BM_FolderSourceComposition(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  // The process id keeps runs going on at the same time out of each other's folders.
  const fs::path root =
      fs::temp_directory_path() / ("vadoze-bench-folder-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "pictures");
  const std::vector<uint8_t> jpeg = PatternJpeg(640, 480);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < files; ++i) {
    const fs::path file = root / "pictures" / ("vz" + std::to_string(10000 + i) + ".jpg");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    // Each file gets its own age, so sorting by age has no ties: with 10 files, vz10000.jpg is 10
    // seconds old and vz10009.jpg 1 second.
    fs::last_write_time(file, now - std::chrono::seconds(files - i));
  }
  Application->Initialize();
  DataModule1 = new TDataModule1(nullptr);
  FormRozaz = new TFormRozaz(nullptr);
  FormRozaz->FSettingsFolder = root.string() + "/";
  FormRozaz->DoCreate();
  // With both timers off, the loop below decides when a composition runs.
  DataModule1->Timer1->SetEnabled(false);
  DataModule1->TimerPreview->SetEnabled(false);
  SetOption("Video Source", "Hard disk directory");
  SetOption("Hard disk directory Name", (root / "pictures").string());
  for (auto _ : state) FormRozaz->RefreshImageMain(true);
  state.SetItemsProcessed(state.iterations());
  // The function runs once per file count and builds both objects anew, so they are torn down
  // here, the form before the data module created ahead of it.
  delete FormRozaz;
  FormRozaz = nullptr;
  delete DataModule1;
  DataModule1 = nullptr;
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_FolderSourceComposition)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
