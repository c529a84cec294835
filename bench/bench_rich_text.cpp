// Loading and saving a rich-text document of 1 MB: many short paragraphs, as a long memo or
// an editor's file holds, with the formats the rich-edit control writes. Each benchmark
// reports the peak growth of resident memory it caused, in MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/RichText.h"
#include "framework/Stream.h"
#include "tests/ResourceUse.h"

namespace {

std::string MegabyteDocument() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset0 Times New Roman;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}\n";
  for (int i = 0; rtf.size() < (1 << 20); ++i) {
    rtf += "\\pard\\li720\\fi-360\\tx1440\\tx2880\\sb60 \\plain\\f0\\fs20 Paragraph " +
           std::to_string(i) + " of the memo, \\b bold words\\b0 , \\i a note\\i0 , " +
           "{\\cf1\\highlight2 marked text} and \\'e9t\\'e9 \\u8364? figures\\tab 12.50\\par\n";
  }
  return rtf + "}";
}

void Fill(TMemoryStream& Stream, const std::string& Data) {
  Stream.Clear();
  Stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  Stream.SetPosition(0);
}

// The first run's peak counts: later runs reuse the memory the first one freed.
void ReportPeak(benchmark::State& State, int64_t PeakBytes) {
  State.counters["peak_MB"] = static_cast<double>(PeakBytes) / (1 << 20);
}

void BM_LoadRichText(benchmark::State& state) {
  const std::string data = MegabyteDocument();
  TMemoryStream stream;
  int64_t peak = 0;
  for (auto _ : state) {
    Fill(stream, data);
    TRichTextDocument document;
    const TResourceUse use = MeasureResourceUse([&] { document.LoadFromStream(&stream); });
    peak = std::max(peak, use.PeakGrowthBytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  ReportPeak(state, peak);
}
BENCHMARK(BM_LoadRichText)->Unit(benchmark::kMillisecond);

void BM_SaveRichText(benchmark::State& state) {
  TMemoryStream stream;
  Fill(stream, MegabyteDocument());
  TRichTextDocument document;
  document.LoadFromStream(&stream);
  int64_t peak = 0;
  for (auto _ : state) {
    TMemoryStream saved;
    const TResourceUse use = MeasureResourceUse([&] { document.SaveToStream(&saved); });
    peak = std::max(peak, use.PeakGrowthBytes);
    state.counters["saved_MB"] = static_cast<double>(saved.Size()) / (1 << 20);
  }
  ReportPeak(state, peak);
}
BENCHMARK(BM_SaveRichText)->Unit(benchmark::kMillisecond);

}  // namespace
