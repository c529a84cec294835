#pragma once

// The data benchmarks' common table: 100,000 rows of 10 columns (integers, reals, texts, dates
// and a memo of 100 to 300 characters) in a SQLite file under the alias "BENCHWIDE", made once
// per program run; and the side-by-side timing that sets each of the program's figures beside
// its reference's, measured back to back in every iteration so that both see the same load.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <ctime>
#include <string>

#include "bench/BenchDatabaseFile.h"
#include "framework/db/Database.h"

constexpr int WideRows = 100000;
inline const char* const WideAlias = "BENCHWIDE";
inline const char* const WideTable = "wide";

// Name is indexed ignoring case and heeding it; Code is a unique text without an index.
inline TBenchDatabaseFile& WideBenchFile() {
  static TBenchDatabaseFile file(
      WideAlias,
      "CREATE TABLE wide (ID INTEGER PRIMARY KEY, Qty INTEGER, Stock INTEGER, Price FLOAT, "
      "Weight REAL, Name VARCHAR(30), Code VARCHAR(12), Born DATE, Updated DATETIME, Notes MEMO);"
      "CREATE INDEX wideByName ON wide (Name COLLATE NOCASE);"
      "CREATE INDEX wideByNameCase ON wide (Name);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
          std::to_string(WideRows) +
          ") INSERT INTO wide SELECT i, i % 500, (i * 37) % 10000, i * 1.25, (i % 997) * 0.1, "
          "'Name ' || ((i * 7919) % " +
          std::to_string(WideRows) +
          "), printf('P%06d', i), date('2000-01-01', '+' || (i % 9000) || ' days'), "
          "datetime('2020-01-01 08:00:00', '+' || i || ' minutes'), 'Note ' || i || ': ' || "
          "substr(replace(hex(zeroblob(160)), '00', 'memo text '), 1, 100 + i % 200) FROM n");
  return file;
}

// The connection the dataset layer holds for the alias: the references run on the same file
// through the same SQLite, with the same page cache.
inline sqlite3* WideHandle() {
  WideBenchFile();
  return Session().OpenDatabase(WideAlias)->Handle();
}

// The thread's CPU time in milliseconds: both sides run on this one thread, and other programs
// on the machine disturb it less than the wall clock.
inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Runs Ours and then Reference once per iteration and reports the mean CPU milliseconds of each
// and "x_ref", ours over the reference (1 = as fast, 2 = twice the time). Then, in the same
// iteration, Beside, untimed: a further reference that times itself.
template <class TOurs, class TReference, class TBeside = void (*)()>
void RunSideBySide(
    benchmark::State& State, TOurs&& Ours, TReference&& Reference, TBeside&& Beside = [] {}) {
  double ours = 0, reference = 0;
  for (auto _ : State) {
    const double start = ThreadCpuMs();
    Ours();
    const double middle = ThreadCpuMs();
    Reference();
    reference += ThreadCpuMs() - middle;
    ours += middle - start;
    State.PauseTiming();
    Beside();
    State.ResumeTiming();
  }
  const double n = static_cast<double>(State.iterations());
  const double oursMs = ours / n;
  const double referenceMs = reference / n;
  State.counters["ours_ms"] = oursMs;
  State.counters["ref_ms"] = referenceMs;
  State.counters["x_ref"] = oursMs / referenceMs;
}
