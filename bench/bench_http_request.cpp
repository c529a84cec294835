// The picture server's answer to /vz.jpg without sockets: the request handler of the running
// program with the JPEG of the current frame already made (goal: at most 50 us a request),
// and right after a new frame, when one request encodes it (bench_jpeg's figure plus the copy).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/HttpRequestChecks.h"
#include "pipeline/core/HttpServing.h"
#include "platform/IdHTTPServer.h"
#include "platform/TestPatternDriver.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/pipeline/TestPatternBitmap.h"

namespace {

// The main window after start-up with "Enable HTTP Server" reading on; the server itself is
// not started, the handler is called directly.
void MakeWindow() {
  if (FormRozaz) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();
  DataModule1 = new TDataModule1(nullptr);
  FormRozaz = new TFormRozaz(nullptr);
  const auto folder = std::filesystem::temp_directory_path() / "vadoze-bench-http";
  std::filesystem::create_directories(folder);
  FormRozaz->FSettingsFolder = folder.string() + "/";
  FormRozaz->InspectorOptions->FindItemByTagString("Error history")->SetEditText("False");
  FormRozaz->DoCreate();
  DataModule1->Timer1->SetEnabled(false);
  DataModule1->TimerPreview->SetEnabled(false);
  DataModule1->TimerDelayPicture->SetEnabled(false);
  FormRozaz->InspectorOptions->FindItemByTagString("Enable HTTP Server")->SetEditText("True");
  DataModule1->FHttpServing->SetFolder(ServedFolder(FormRozaz->FSettingsFolder));
}

size_t Answer() {
  TIdHTTPRequestInfo request;
  request.Command = "GET";
  request.Document = "/vz.jpg";
  TIdHTTPResponseInfo response;
  DataModule1->HTTPServerCommandGet(nullptr, &request, &response);
  return response.ContentBytes ? response.ContentBytes->size() : 0;
}

void BM_PictureRequestCached(benchmark::State& State) {
  MakeWindow();
  TBitmap frame;
  FillTestPattern(frame, static_cast<int>(State.range(0)), static_cast<int>(State.range(1)), 0);
  FormRozaz->FCurrentFrame->Publish(frame);
  if (Answer() == 0) State.SkipWithError("no picture");
  for (auto _ : State) benchmark::DoNotOptimize(Answer());
  Application->ProcessMessages();  // the toggle's queued colour
}
BENCHMARK(BM_PictureRequestCached)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMicrosecond);

void BM_PictureRequestAfterNewFrame(benchmark::State& State) {
  MakeWindow();
  TBitmap frames[2];
  for (int i = 0; i < 2; ++i)
    FillTestPattern(frames[i], static_cast<int>(State.range(0)), static_cast<int>(State.range(1)),
                    i);
  int next = 0;
  for (auto _ : State) {
    FormRozaz->FCurrentFrame->Publish(frames[next ^= 1]);
    benchmark::DoNotOptimize(Answer());
  }
  Application->ProcessMessages();
}
BENCHMARK(BM_PictureRequestAfterNewFrame)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
