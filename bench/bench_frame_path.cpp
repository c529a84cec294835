// The live frame path as the program runs it: one composition of a test-pattern frame from a
// connected driver (a 128 x 64 watermark with alpha, both captions with shadows) shown through
// ImageMain with the typical live effects or with none, reported as frames per second; the
// live apply-all with every effect on; and motion detection on two frames next to a memcmp of
// the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "controls/fcColorCombo.h"
#include "controls/fcPanel.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Picture.h"
#include "framework/Timer.h"
#include "imaging/fcChangeLink.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/CurrentFrame.h"
#include "platform/TestPatternDriver.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/pipeline/TestPatternBitmap.h"

namespace {

void SetOption(const char* Key, const std::string& Text) {
  FormRozaz->InspectorOptions->FindItemByTagString(Key)->SetEditText(Text);
}

// The main window as it runs with a driver connected, composing W x H frames.
void MakeWindow(int W, int H) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();
  DataModule1 = new TDataModule1(nullptr);
  FormRozaz = new TFormRozaz(nullptr);
  TFormRozaz* form = FormRozaz;
  // Start-up on an empty program folder of the benchmark's own; the benchmark composes itself.
  const auto folder = std::filesystem::temp_directory_path() / "vadoze-bench-frame-path";
  std::filesystem::create_directories(folder);
  form->FSettingsFolder = folder.string() + "/";
  SetOption("Error history", "False");
  form->DoCreate();
  DataModule1->Timer1->SetEnabled(false);
  DataModule1->TimerPreview->SetEnabled(false);
  form->FDriverConnected = true;
  form->fcPanel1->SetAlign(alNone);
  form->fcPanel1->SetBounds(0, 0, W, H);
  form->ImageMain->SetBounds(0, 0, W, H);
  // A watermark with its own alpha, both captions with shadows.
  form->FWatermark->SetSize(128, 64);
  auto pixels = std::make_shared<std::vector<uint8_t>>(128 * 64 * 3);
  auto alpha = std::make_shared<std::vector<uint8_t>>(128 * 64);
  for (size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = static_cast<uint8_t>(i);
  for (size_t i = 0; i < alpha->size(); ++i) (*alpha)[i] = static_cast<uint8_t>(i / 3);
  form->FWatermarkPixels = pixels;
  form->FWatermarkAlpha = alpha;
  form->FWatermarkHasAlpha = true;
  SetOption("Enable picture stamp", "True");
  SetOption("Enable text/time stamp", "True");
  SetOption("Enable time/text stamp", "True");
  SetOption("Shadow Color Text Stamp", "Black");
  SetOption("Shadow Color Time Stamp", "Black");
  // Rows written here commit nothing: the frame settings are read again as a commit would.
  form->ReadFrameSettings();
}

void FreeWindow() {
  delete FormRozaz;
  FormRozaz = nullptr;
  delete DataModule1;
  DataModule1 = nullptr;
}

// Lightness 60, Contrast 80, Alpha Blend 75 with a 160 x 120 bitmap, Rotation 10 degrees,
// Gaussian Blur 2.
void SetTypicalEffects(TfcBitmapOptions* Options) {
  TBitmap blend;
  FillTestPattern(blend, 160, 120, 7);
  Options->AlphaBlend()->SetBitmap(&blend);
  Options->AlphaBlend()->SetAmount(75);
  Options->SetLightness(60);
  Options->SetContrast(80);
  Options->Rotation()->SetAngle(10);
  Options->SetGaussianBlur(2);
}

void BM_FramePath(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool effects = state.range(2) != 0;
  MakeWindow(w, h);
  if (effects) SetTypicalEffects(FormRozaz->ImageMain->BitmapOptions());
  TBitmap frames[2];
  FillTestPattern(frames[0], w, h, 1);
  FillTestPattern(frames[1], w, h, 2);
  int next = 0;
  for (auto _ : state) {
    FormRozaz->FCaptureBitmap->Assign(&frames[next]);
    FormRozaz->RefreshImageMain(true);
    next ^= 1;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(effects ? "typical effects" : "effects off");
  FreeWindow();
}
BENCHMARK(BM_FramePath)
    ->ArgNames({"w", "h", "effects"})
    ->Args({640, 480, 1})
    ->Args({1280, 720, 1})
    ->Args({640, 480, 0})
    ->Args({1280, 720, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The live apply-all with every effect row on (default values, a 160 x 120 blend bitmap, red
// and blue colours) over a W x H picture in ImageMain; chain_runs counts the imager's runs
// of one apply-all.
void BM_LiveApplyAll(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  MakeWindow(w, h);
  TBitmap blend;
  FillTestPattern(blend, 160, 120, 7);
  const std::string blendFile = FormRozaz->FSettingsFolder + "blend.bmp";
  blend.SaveToFile(blendFile);
  SetOption("Alpha Blend Bitmap", blendFile);
  for (const char* row :
       {"Enable Image Effects", "Image Effects Embossed", "Image Effects Horizontally Flipped",
        "Image Effects Vertically Flipped", "Image Effects Rotation", "Image Effects Alpha Blend",
        "Image Effects Contrast", "Image Effects Gray Scale", "Image Effects Inverted",
        "Image Effects Lightness", "Image Effects Saturation", "Image Effects Sharpen",
        "Image Effects Sponge", "Image Effects Gaussian Blur", "Image Effects Wave"})
    SetOption(row, "True");
  dynamic_cast<TfcColorCombo*>(FormRozaz->FindComponent("fcColorComboImageEffects"))
      ->SetSelectedColor(clRed);
  dynamic_cast<TfcColorCombo*>(FormRozaz->FindComponent("fcColorComboImageEffectsTint"))
      ->SetSelectedColor(clBlue);
  // The frame the apply-all composes stays out of the imager: the picture is the benchmark's.
  FormRozaz->FLastShotCopying = true;
  TBitmap picture;
  FillTestPattern(picture, w, h, 1);
  FormRozaz->ImageMain->SetPicture(&picture);
  int runs = 0;
  TfcChangeLink link;
  link.OnChange = [&runs](TObject*) { ++runs; };
  FormRozaz->ImageMain->RegisterChanges(&link);
  for (auto _ : state) FormRozaz->InspectorOptionsItems10Items16ItemChanged(nullptr, nullptr, "0");
  FormRozaz->ImageMain->UnRegisterChanges(&link);
  state.counters["chain_runs"] =
      static_cast<double>(runs) / static_cast<double>(state.iterations());
  FreeWindow();
}
BENCHMARK(BM_LiveApplyAll)
    ->ArgNames({"w", "h"})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// DetectMotion and memcmp over the same two equal frames (memcmp reads them to the end only
// when they are equal); the counters give both times and their ratio.
void BM_DetectMotion(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  MakeWindow(320, 240);
  TBitmap frame;
  FillTestPattern(frame, w, h, 3);
  const size_t size = static_cast<size_t>(frame.RowStride()) * h;
  std::vector<uint8_t> current(frame.ScanLine(0), frame.ScanLine(0) + size), previous = current;
  FormRozaz->FMotionFrameSize = static_cast<int>(size);
  using clock = std::chrono::steady_clock;
  clock::duration detect{}, compare{};
  for (auto _ : state) {
    const auto start = clock::now();
    benchmark::DoNotOptimize(FormRozaz->DetectMotion(current.data(), previous.data()));
    const auto middle = clock::now();
    benchmark::DoNotOptimize(std::memcmp(current.data(), previous.data(), size));
    benchmark::ClobberMemory();
    compare += clock::now() - middle;
    detect += middle - start;
  }
  const double n = static_cast<double>(state.iterations());
  const double detectUs = std::chrono::duration<double, std::micro>(detect).count() / n;
  const double compareUs = std::chrono::duration<double, std::micro>(compare).count() / n;
  state.counters["detect_us"] = detectUs;
  state.counters["memcmp_us"] = compareUs;
  state.counters["ratio"] = detectUs / compareUs;
  FreeWindow();
}
BENCHMARK(BM_DetectMotion)
    ->ArgNames({"w", "h"})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
