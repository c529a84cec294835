#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "inspector/wwInspectorTree.h"

namespace {

// One writer (the GUI thread) changes values, keys and the tree's shape while several
// threads read options; every read must see a whole value that was written.
TEST(wwInspectorThreadTest, ReadersSeeWholeValuesWhileTheGuiThreadWrites) {
  constexpr int Groups = 4, PerGroup = 8, Writes = 20000, Readers = 3, MinReads = 20000;
  TwwInspectorTree tree(nullptr);
  std::vector<TwwInspectorItem*> items;
  for (int g = 0; g < Groups; ++g) {
    TwwInspectorItem* group = tree.Items()->Add();
    group->SetTagString("Group" + std::to_string(g));
    for (int i = 0; i < PerGroup; ++i) {
      TwwInspectorItem* item = group->Items()->Add();
      const int n = static_cast<int>(items.size());
      item->SetTagString("Key" + std::to_string(n));
      item->SetEditText("A" + std::to_string(n));
      items.push_back(item);
    }
  }

  std::atomic<bool> done{false};
  std::atomic<int> badReads{0};
  std::atomic<long> reads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < Readers; ++r) {
    readers.emplace_back([&, r] {
      for (unsigned n = r; !done.load(); n = n * 7 + 3) {
        const int k = static_cast<int>(n % items.size());
        const std::string value = tree.ReadOption("key" + std::to_string(k), "missing");
        if (value != "A" + std::to_string(k) && value != "B" + std::to_string(k)) ++badReads;
        if (tree.ReadOption("No such key", "default") != "default") ++badReads;
        ++reads;
      }
    });
  }

  // Writing goes on until the readers have had their share, however the threads are
  // scheduled.
  for (int w = 0; w < Writes || reads.load() < MinReads; ++w) {
    const int k = w % static_cast<int>(items.size());
    items[k]->SetEditText((w / items.size() % 2 ? "B" : "A") + std::to_string(k));
    if (w % 50 == 0) delete tree.Items()->Items(w % Groups)->Items()->Add();  // reshapes the tree
    if (w % 100 == 0) tree.Items()->Items(0)->SetTagString(w % 200 ? "Group0" : "Renamed");
  }
  done = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(badReads.load(), 0);
}

}  // namespace
