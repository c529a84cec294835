// The rich-edit control opening a 1 MB formatted document: loading it and painting the first
// screen (640 x 480), as a user waits for them when a long memo opens; and painting that
// screen again once the document is laid out.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/Bitmap.h"
#include "framework/RichEdit.h"
#include "framework/Stream.h"

namespace {

// Headings, bullet lists and body paragraphs with a few character formats, to 1 MB.
std::string MegabyteDocument() {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
      "{\\colortbl ;\\red192\\green0\\blue0;\\red255\\green255\\blue0;}\n";
  for (int i = 0; rtf.size() < (1 << 20); ++i) {
    rtf += "\\pard\\sb120\\plain\\f1\\fs28\\b Section " + std::to_string(i) + "\\par\n";
    for (int j = 0; j < 3; ++j)
      rtf += "\\pard\\li720\\fi-360{\\*\\pn\\pnlvlblt}\\plain\\f0\\fs20 Item " + std::to_string(j) +
             " with {\\cf1 red} and {\\highlight2 marked} words\\par\n";
    rtf +=
        "\\pard\\qj\\plain\\f0\\fs20 A body paragraph long enough to wrap over several lines "
        "of the window, with \\b bold\\b0 , \\i italic\\i0  and \\ul underlined\\ul0  text, "
        "tab stops\\tab and figures like 12.50 and 1,234.75 as a memo holds them.\\par\n";
  }
  return rtf + "}";
}

void Fill(TMemoryStream& Stream, const std::string& Data) {
  Stream.Clear();
  Stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  Stream.SetPosition(0);
}

void BM_RichEditLoadAndPaintFirstScreen(benchmark::State& state) {
  const std::string data = MegabyteDocument();
  TMemoryStream stream;
  TCustomRichEdit edit(nullptr);
  edit.SetBounds(0, 0, 640, 480);
  TBitmap screen;
  screen.SetSize(640, 480);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(stream, data);
    edit.Clear();
    state.ResumeTiming();
    edit.LoadFromStream(&stream);
    edit.PaintTo(screen.Canvas(), 0, 0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_RichEditLoadAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

void BM_RichEditPaintFirstScreenAgain(benchmark::State& state) {
  TMemoryStream stream;
  Fill(stream, MegabyteDocument());
  TCustomRichEdit edit(nullptr);
  edit.SetBounds(0, 0, 640, 480);
  edit.LoadFromStream(&stream);
  TBitmap screen;
  screen.SetSize(640, 480);
  edit.PaintTo(screen.Canvas(), 0, 0);
  for (auto _ : state) edit.PaintTo(screen.Canvas(), 0, 0);
}
BENCHMARK(BM_RichEditPaintFirstScreenAgain)->Unit(benchmark::kMillisecond);

}  // namespace
