// A post to a SQLite file while another program posts to it back to back in short
// transactions: the time each of ours waits for the moments the other leaves the file free.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bench/BenchDatabaseFile.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"
#include "tests/db/BackToBackPoster.h"

namespace {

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
