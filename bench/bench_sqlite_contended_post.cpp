// A post to a SQLite file while another program posts to it back to back in short
// transactions: the time each of ours waits for the moments the other leaves the file free.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bench/BenchDatabaseFile.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"

namespace {

// Posts records to the table "log" of the file at Path one after another until Stop is
// closed, telling Ready after the first.
[[noreturn]] void PostBackToBack(const std::string& Path, int Ready, int Stop) {
  try {
    Session().AddAlias("OTHER", Path);
    TTable table(nullptr);
    table.SetDatabaseName("OTHER");
    table.SetTableName("log");
    table.Open();
    for (int seq = 1;; ++seq) {
      table.Append();
      table.FieldByName("Seq")->SetAsInteger(seq);
      table.FieldByName("Payload")->SetAsString(std::string(200, 'o'));
      table.Post();
      if (seq == 1 && write(Ready, "!", 1) != 1) _exit(1);
      pollfd stop{Stop, POLLIN, 0};
      if (poll(&stop, 1, 0) != 0) break;
    }
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

void BM_PostBesideABackToBackWriter(benchmark::State& state) {
  TBenchDatabaseFile file("CONTENDED", "CREATE TABLE log (Seq INTEGER, Payload TEXT)");
  TTable table(nullptr);
  table.SetDatabaseName("CONTENDED");
  table.SetTableName("log");
  table.Open();
  int ready[2];
  int stop[2];
  if (pipe(ready) != 0 || pipe(stop) != 0) return state.SkipWithError("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(stop[1]);
    PostBackToBack(file.Path().string(), ready[1], stop[0]);
  }
  close(ready[1]);
  close(stop[0]);
  char signal = 0;
  if (read(ready[0], &signal, 1) != 1) state.SkipWithError("the other program posted nothing");
  close(ready[0]);
  int seq = 0;
  for (auto _ : state) {
    table.Append();
    table.FieldByName("Seq")->SetAsInteger(--seq);
    table.Post();
  }
  close(stop[1]);
  waitpid(child, nullptr, 0);
}
BENCHMARK(BM_PostBesideABackToBackWriter)->Unit(benchmark::kMillisecond);

}  // namespace
