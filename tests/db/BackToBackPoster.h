#pragma once
// Another program writing to a database file as fast as it can: the records of a log table
// posted one after another, each in a transaction of its own, for tests and benchmarks of
// posting beside it.

#include <poll.h>
#include <unistd.h>

#include <string>

#include "framework/db/DBTables.h"
#include "framework/db/Database.h"
#include "framework/db/Field.h"

// Called in a forked child: posts records to the table "log" (Seq INTEGER, Payload TEXT) of
// the file at Path one after another, telling Ready after the first, until Stop is closed;
// exits 0 when none was refused.
[[noreturn]] inline void PostBackToBack(const std::string& Path, int Ready, int Stop) {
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
