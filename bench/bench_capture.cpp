// The capture path of one 640 x 480 frame: grabbing it from the test pattern into the frame
// callback as a 24-bit bottom-up frame (what every preview tick of a connected driver costs
// besides the device), and storing one frame of a streaming capture into the movie file at
// 640 x 480 and 1280 x 720 (which bounds the frame rate a recording can keep). And the decoding of
// a grabbed frame at 640 x 480 and 1280 x 720: through the frame file into the raw frame bitmap the
// compositor reads (the goal is 1 ms a frame at 1280 x 720).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/AviSequenceWriter.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureWindow.h"
#include "platform/TestPatternDriver.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void BM_GrabFrame(benchmark::State& state) {
  TCaptureWindow window;
  TBitmapInfoHeader format;
  format.biWidth = kWidth;
  format.biHeight = kHeight;
  format.biBitCount = 24;
  if (!window.DriverConnect(CaptureDrivers().Count() - 1) || !window.SetVideoFormat(format)) {
    state.SkipWithError(window.ErrorText().c_str());
    return;
  }
  uint8_t sample = 0;
  window.SetCallbackFrame(
      [&](TCaptureWindow*, TVideoHeader* H) { sample ^= H->lpData[H->dwBytesUsed / 2]; });
  for (auto _ : state) window.GrabFrameNoStop();
  benchmark::DoNotOptimize(sample);
  state.SetItemsProcessed(state.iterations());
}

void BM_WriteMovieFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("vadoze-bench-" + std::to_string(::getpid()) + ".avi");
  std::vector<uint8_t> frame(static_cast<size_t>(w) * 3 * h);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 / 5);
  {
    TAviSequenceWriter writer(file.string(), w, h, 100000);
    int64_t slot = 0;
    for (auto _ : state) writer.WriteFrame(frame.data(), slot++);
    writer.Finish();
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations());
}

// The main window after start-up on an empty program folder, with a test pattern of W x H
// connected and its decoding set up.
void ConnectTestPattern(int W, int H) {
  if (!FormRozaz) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    DataModule1 = new TDataModule1(nullptr);
    FormRozaz = new TFormRozaz(nullptr);
    const auto folder = std::filesystem::temp_directory_path() / "vadoze-bench-capture";
    std::filesystem::create_directories(folder);
    FormRozaz->FSettingsFolder = folder.string() + "/";
    FormRozaz->InspectorOptions->FindItemByTagString("Error history")->SetEditText("False");
    FormRozaz->DoCreate();
    DataModule1->Timer1->SetEnabled(false);
  }
  TFormRozaz* form = FormRozaz;
  form->FCaptureWnd = std::make_shared<TCaptureWindow>();
  form->FCaptureWnd->DriverConnect(std::make_unique<TTestPatternDriver>());
  TBitmapInfoHeader format;
  TFormRozaz::FillBitmapInfoHeader(format, W, H, 24);
  form->FCaptureWnd->SetVideoFormat(format);
  form->FDriverConnected = true;
  form->PrepareFrameDecoder();
}

// One grabbed frame, decoded: the copy into the frame file and the load of the raw frame
// bitmap. The grab itself is measured by BM_GrabFrame.
void BM_DecodeFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  ConnectTestPattern(w, h);
  TFormRozaz* form = FormRozaz;
  std::vector<uint8_t> pixels;
  form->FCaptureWnd->SetCallbackFrame([&](TCaptureWindow*, TVideoHeader* H) {
    pixels.assign(H->lpData, H->lpData + H->dwBytesUsed);
  });
  if (!form->FCaptureWnd->GrabFrameNoStop() || form->FOutFormat.biWidth != w) {
    state.SkipWithError("the test pattern did not deliver a frame of that size");
    return;
  }
  const TVideoHeader frame{pixels.data(), static_cast<uint32_t>(pixels.size()),
                           static_cast<uint32_t>(pixels.size()), 0};
  for (auto _ : state) benchmark::DoNotOptimize(form->DecodeCapturedFrame(frame));
  form->FDriverConnected = false;
  form->FCaptureWnd.reset();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}

}  // namespace

BENCHMARK(BM_GrabFrame);
BENCHMARK(BM_WriteMovieFrame)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFrame)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
