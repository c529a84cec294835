// The data grid's export of 100,000 records x 10 columns (an ID, six texts, a price, a date
// and a count) into a file, as delimited text, fixed-width text, HTML and SYLK. Bytes per
// second are those of the written file. The delimited and HTML exports also run over the
// 10-column table of 100,000 rows in SQLite, each beside an equivalent of the SQLite shell's
// CSV and HTML output modes written here over the same rows, and beside the SQLite shell itself
// (sqlite3 -csv / -html) where it is installed; and the per-record message pass of an export
// is measured alone, beside the full pass it runs only every few milliseconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchWideTable.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExportMessagePass.h"

namespace {

constexpr int ExportRecords = 100000;

// A grid on a form over the dataset that MakeData makes, owned by the form; the export's
// target is removed at the end.
class TExportGridOnForm {
 public:
  TExportGridOnForm(const std::function<TDataSet*(TForm*)>& MakeData, const std::string& TargetName)
      : Target((std::filesystem::temp_directory_path() /
                (TargetName + "-" + std::to_string(::getpid())))
                   .string()),
        FData(MakeData(FForm)) {
    FSource->SetDataSet(FData);
    FForm->SetBounds(0, 0, 1000, 600);
    Grid->SetParent(FForm);
    Grid->SetBounds(0, 0, 980, 580);
    Grid->HandleNeeded();
    FData->Open();
    Grid->SetDataSource(FSource);
  }
  ~TExportGridOnForm() {
    delete FForm;
    std::filesystem::remove(Target);
  }
  TExportGridOnForm(const TExportGridOnForm&) = delete;
  TExportGridOnForm& operator=(const TExportGridOnForm&) = delete;

  const std::string Target;
  TForm* FForm = new TForm(nullptr);
  TDataSet* FData;
  TDataSource* FSource = new TDataSource(FForm);
  TwwDBGrid* Grid = new TwwDBGrid(FForm);
};

// 100,000 records of an ID, six texts, a price, a date and a count, in memory.
TDataSet* MemoryRecords(TForm* Form) {
  auto* data = new TMemoryDataSet(Form);
  TMemoryCursor& store = data->Store();
  store.AddFieldDef("ID", ftInteger);
  for (int f = 0; f < 6; ++f) store.AddFieldDef("Text" + std::to_string(f), ftString, 12);
  store.AddFieldDef("Price", ftFloat);
  store.AddFieldDef("Day", ftDate);
  store.AddFieldDef("Count", ftInteger);
  for (int r = 0; r < ExportRecords; ++r) {
    const std::string text = "r" + std::to_string(r);
    store.AppendRow({r, text, text + "a", text + "b", text + "c", text + "d", text + "e", r * 0.25,
                     40000.0 + r % 3000, r % 97});
  }
  return data;
}

// The 10-column table in SQLite, every column shown.
TDataSet* WideRecords(TForm* Form) {
  WideBenchFile();
  auto* table = new TTable(Form);
  table->SetDatabaseName(WideAlias);
  table->SetTableName(WideTable);
  return table;
}

TExportGridOnForm& ExportGrid() {
  static TExportGridOnForm grid(MemoryRecords, "vadoze-bench-export");
  return grid;
}

void RunExport(benchmark::State& State, TwwGridExportType Type, const std::string& Delimiter) {
  TExportGridOnForm& grid = ExportGrid();
  TwwExportOptions* options = grid.Grid->ExportOptions();
  options->SetFileName(grid.Target);
  options->ExportType = Type;
  options->Delimiter = Delimiter;
  options->Options = {esoShowHeader, esoDblQuoteFields, esoShowRecordNo};
  int64_t bytes = 0;
  for (auto _ : State) {
    options->Save();
    bytes += static_cast<int64_t>(std::filesystem::file_size(grid.Target));
  }
  State.SetBytesProcessed(bytes);
}

void BM_ExportDelimitedText(benchmark::State& State) { RunExport(State, wwgetTxt, ","); }
void BM_ExportFixedWidthText(benchmark::State& State) { RunExport(State, wwgetTxt, ""); }
void BM_ExportHTML(benchmark::State& State) { RunExport(State, wwgetHTML, ","); }
void BM_ExportSYLK(benchmark::State& State) { RunExport(State, wwgetSYLK, ","); }

BENCHMARK(BM_ExportDelimitedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFixedWidthText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSYLK)->Unit(benchmark::kMillisecond);

// Writes the answer of SELECT * as the SQLite shell's CSV mode does (a header line, texts
// quoted where they hold a quote, a comma or a control character) or its HTML mode (a row of
// TH, then a TR of TD cells per row, the five HTML characters escaped), in 64 KiB blocks.
class TShellModeWriter {
 public:
  TShellModeWriter(const std::string& Path, bool Html) : FHtml(Html) {
    FOut = std::fopen(Path.c_str(), "wb");
  }
  ~TShellModeWriter() { std::fclose(FOut); }
  TShellModeWriter(const TShellModeWriter&) = delete;
  TShellModeWriter& operator=(const TShellModeWriter&) = delete;

  void Write() {
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(WideHandle(), "SELECT * FROM wide", -1, &all, nullptr);
    const int columns = sqlite3_column_count(all);
    Row(
        columns, [&](int c) { return std::string(sqlite3_column_name(all, c)); }, true);
    while (sqlite3_step(all) == SQLITE_ROW)
      Row(
          columns,
          [&](int c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, c));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(all, c)));
          },
          false);
    sqlite3_finalize(all);
    std::fwrite(FBlock.data(), 1, FBlock.size(), FOut);
  }

 private:
  template <class TText>
  void Row(int Columns, TText&& Text, bool Header) {
    if (FHtml) FBlock += "<TR>";
    for (int c = 0; c < Columns; ++c) {
      const std::string text = Text(c);
      if (FHtml) {
        FBlock += Header ? "<TH>" : "<TD>";
        Escaped(text);
        FBlock += Header ? "</TH>\n" : "</TD>\n";
      } else {
        if (c > 0) FBlock += ',';
        Quoted(text);
      }
    }
    FBlock += FHtml ? "</TR>\n" : "\r\n";
    if (FBlock.size() >= (1 << 16)) {
      std::fwrite(FBlock.data(), 1, FBlock.size(), FOut);
      FBlock.clear();
    }
  }
  void Quoted(const std::string& Text) {
    const bool quote = std::any_of(Text.begin(), Text.end(), [](char c) {
      return c == '"' || c == ',' || static_cast<unsigned char>(c) < 32;
    });
    if (!quote) {
      FBlock += Text;
      return;
    }
    FBlock += '"';
    for (char c : Text) {
      if (c == '"') FBlock += '"';
      FBlock += c;
    }
    FBlock += '"';
  }
  void Escaped(const std::string& Text) {
    for (char c : Text) switch (c) {
        case '<': FBlock += "&lt;"; break;
        case '>': FBlock += "&gt;"; break;
        case '&': FBlock += "&amp;"; break;
        case '"': FBlock += "&quot;"; break;
        case '\'': FBlock += "&#39;"; break;
        default: FBlock += c;
      }
  }

  bool FHtml;
  std::FILE* FOut = nullptr;
  std::string FBlock;
};

// The CPU milliseconds (user and system) the SQLite shell takes to write every row of the
// 10-column table into Output with its header, in Mode ("-csv" or "-html"); a negative
// figure when the shell is not installed.
double ShellCpuMs(const char* Mode, const std::string& Output) {
  const std::string database = WideBenchFile().Path().string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, Output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* arguments[] = {"sqlite3", Mode, "-header", database.c_str(), "SELECT * FROM wide",
                             nullptr};
  pid_t shell = 0;
  const int failed = posix_spawnp(&shell, "sqlite3", &actions, nullptr,
                                  const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (failed != 0 || wait4(shell, &status, 0, &usage) != shell || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  auto ms = [](const timeval& Time) {
    return static_cast<double>(Time.tv_sec) * 1e3 + static_cast<double>(Time.tv_usec) * 1e-3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The grid's export of the 10-column table into a file beside the shell mode's equivalent,
// and then the shell itself in the same iteration: "shell_ms" and "x_shell", ours over the
// shell's time (1.25 = 0.8 times the shell's speed).
void RunWideExport(benchmark::State& State, TwwGridExportType Type) {
  static TExportGridOnForm grid(WideRecords, "vadoze-bench-wide-export");
  TwwExportOptions* options = grid.Grid->ExportOptions();
  options->SetFileName(grid.Target);
  options->ExportType = Type;
  options->Delimiter = ",";
  options->Options = {esoShowHeader, esoDblQuoteFields};
  const std::string reference = grid.Target + ".reference";
  double shell = 0;
  RunSideBySide(
      State, [&] { options->Save(); },
      [&] { TShellModeWriter(reference, Type == wwgetHTML).Write(); },
      [&] { shell += ShellCpuMs(Type == wwgetHTML ? "-html" : "-csv", reference + ".shell"); });
  State.counters["bytes"] = static_cast<double>(std::filesystem::file_size(grid.Target));
  State.counters["ref_bytes"] = static_cast<double>(std::filesystem::file_size(reference));
  if (shell > 0) {
    const double shellMs = shell / static_cast<double>(State.iterations());
    State.counters["shell_ms"] = shellMs;
    State.counters["x_shell"] = State.counters["ours_ms"] / shellMs;
  }
  std::filesystem::remove(reference);
  std::filesystem::remove(reference + ".shell");
}

void BM_WideExportDelimitedText(benchmark::State& State) { RunWideExport(State, wwgetTxt); }
void BM_WideExportHTML(benchmark::State& State) { RunWideExport(State, wwgetHTML); }
BENCHMARK(BM_WideExportDelimitedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideExportHTML)->Unit(benchmark::kMillisecond);

// The message pass that an export runs after each record, 100,000 times with nothing waiting
// (what it adds to an export of the 10-column table), beside the full pass that it runs every
// few milliseconds, 100,000 times.
void BM_ExportMessagePass(benchmark::State& State) {
  ExportGrid();
  RunSideBySide(
      State,
      [] {
        TwwExportMessagePass pass;
        for (int r = 0; r < WideRows; ++r) pass.AfterRecord();
      },
      [] {
        for (int r = 0; r < WideRows; ++r) Application->ProcessMessagesExceptInput();
      });
}
BENCHMARK(BM_ExportMessagePass)->Unit(benchmark::kMillisecond);

}  // namespace
