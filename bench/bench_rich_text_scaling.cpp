// Reading and laying out rich text whose time must grow in proportion to its size: a text of
// bulleted paragraphs, and one paragraph of a single run without a place to break it (as a
// pasted encoded block holds). Each is read into the rich-edit control and laid out whole by
// painting its first screen with the scroll bar, at 128 KB to 1 MB; bytes per second stay level
// as the size grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "framework/Bitmap.h"
#include "framework/RichEdit.h"
#include "framework/Stream.h"

namespace {

std::string BulletedParagraphs(size_t Size) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\n";
  for (int i = 0; rtf.size() < Size; ++i)
    rtf +=
        "{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 Item " +
        std::to_string(i) + " of the list\\par\n";
  return rtf + "}";
}

std::string OneUnbrokenRun(size_t Size) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 ";
  for (size_t i = 0; rtf.size() < Size; ++i) rtf += static_cast<char>('a' + i % 26);
  return rtf + "\\par}";
}

// Reads the text Make gives for the size argument and lays it out.
void BM_ReadAndLayOut(benchmark::State& state, std::string (*Make)(size_t)) {
  const std::string data = Make(static_cast<size_t>(state.range(0)));
  TMemoryStream stream;
  TCustomRichEdit edit(nullptr);
  edit.SetBounds(0, 0, 640, 480);
  // The scroll bar's range asks for the height of the whole text: all of it is laid out.
  edit.SetScrollBars(ssVertical);
  TBitmap screen;
  screen.SetSize(640, 480);
  for (auto _ : state) {
    state.PauseTiming();
    stream.Clear();
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    stream.SetPosition(0);
    edit.Clear();
    state.ResumeTiming();
    edit.LoadFromStream(&stream);
    edit.PaintTo(screen.Canvas(), 0, 0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK_CAPTURE(BM_ReadAndLayOut, BulletedParagraphs, BulletedParagraphs)
    ->RangeMultiplier(2)
    ->Range(128 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAndLayOut, OneUnbrokenRun, OneUnbrokenRun)
    ->RangeMultiplier(2)
    ->Range(128 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
