// The data-aware rich edit over a SQLite table of rich-text notes: the text a data grid shows
// for a rich-text cell (the first two blocks of the field, read through the grid's hidden
// rich edit) for a 10 KB and a 1 MB note, and a bound control loading a 1 MB note whole,
// taking one typed character and posting the record. The preview's bytes read per cell are
// reported, and stay at two blocks whatever the note's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchDatabaseFile.h"
#include "dataaccess/wwDBRichEdit.h"
#include "framework/Application.h"
#include "framework/Messages.h"
#include "framework/Stream.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwRichTextCell.h"
#include "tests/dataaccess/CountingStream.h"

namespace {

// Formatted paragraphs to Size bytes.
std::string RichNote(size_t Size) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}"
      "{\\colortbl ;\\red192\\green0\\blue0;}\n";
  for (int i = 0; rtf.size() < Size; ++i)
    rtf += "\\pard\\plain\\f0\\fs20 Paragraph " + std::to_string(i) +
           " with {\\b bold}, {\\cf1 red} and {\\i italic} words of a long note\\par\n";
  return rtf + "}";
}

// A SQLite file with the notes of 10 KB (ID 1) and 1 MB (ID 2), made once per program run.
class TNotesFile : public TBenchDatabaseFile {
 public:
  TNotesFile()
      : TBenchDatabaseFile("NOTES", "CREATE TABLE notes (ID INTEGER PRIMARY KEY, Notes MEMO)") {
    TTable table(nullptr);
    table.SetDatabaseName("NOTES");
    table.SetTableName("notes");
    table.Open();
    for (const size_t size : {size_t{10} << 10, size_t{1} << 20}) {
      table.Append();
      table.FieldByName("ID")->SetAsInteger(size < 100000 ? 1 : 2);
      table.FieldByName("Notes")->SetAsString(RichNote(size));
      table.Post();
    }
  }
};

void OpenNotes(TTable& Table) {
  Application->Initialize();
  static TNotesFile file;
  Table.SetDatabaseName("NOTES");
  Table.SetTableName("notes");
  Table.Open();
}

// The grid's hidden rich edit, counting the bytes it reads of a field.
class TCountingRichEdit : public TwwDBRichEdit {
 public:
  using TwwDBRichEdit::TwwDBRichEdit;
  int64_t BytesRead = 0;

 protected:
  std::unique_ptr<TStream> OpenBlobStream(TField* Field) override {
    auto stream = std::make_unique<TMemoryStream>();
    const std::string bytes = Field->AsString();
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(0);
    return std::make_unique<TCountingStream>(std::move(stream), &BytesRead, false);
  }
};

void BM_RichTextCellPreview(benchmark::State& state) {
  TTable table(nullptr);
  OpenNotes(table);
  if (state.range(0) > 1) table.Next();
  TField* notes = table.FieldByName("Notes");
  TCountingRichEdit helper(nullptr);
  helper.SetVisible(false);
  helper.SetBounds(0, 0, 200, 20);
  for (auto _ : state) {
    helper.Perform(RichTextCellMessage(), PointerParam(notes), RichTextCellChunkLimit);
    benchmark::DoNotOptimize(helper.Text());
  }
  state.counters["bytes_read_per_cell"] =
      benchmark::Counter(static_cast<double>(helper.BytesRead) / state.iterations());
  state.counters["note_bytes"] = static_cast<double>(notes->AsString().size());
}
BENCHMARK(BM_RichTextCellPreview)->Arg(1)->Arg(2)->ArgName("note")->Unit(benchmark::kMicrosecond);

void BM_LoadAndPostMegabyteNote(benchmark::State& state) {
  TTable table(nullptr);
  OpenNotes(table);
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  TwwDBRichEdit edit(nullptr);
  edit.SetBounds(0, 0, 640, 480);
  edit.SetDataSource(&source);
  edit.SetDataField("Notes");
  for (auto _ : state) {
    table.First();
    table.Next();                   // loads the 1 MB note whole
    edit.Perform(WM_CHAR, 'x', 0);  // typed: puts the record into edit
    table.Post();                   // writes the rich text back
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_LoadAndPostMegabyteNote)->Unit(benchmark::kMillisecond);

}  // namespace
