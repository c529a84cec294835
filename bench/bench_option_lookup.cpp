// Nanoseconds per option lookup in a tree the size of the program's option trees.

#include <benchmark/benchmark.h>

#include <string>

#include "inspector/wwInspectorTree.h"

namespace {

constexpr int Groups = 20, OptionsPerGroup = 14;  // 300 items with the groups

// Keys like the program's: words with blanks and mixed case.
std::string KeyOf(int Group, int Option) {
  return "Group " + std::to_string(Group) + " Option Name " + std::to_string(Option);
}

// The fixture object and its Tree outlive a single run: the library calls SetUp and TearDown
// around each run, and may run a benchmark several times while it settles the iteration count.
class OptionTree : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    for (int g = 0; g < Groups; ++g) {
      TwwInspectorItem* group = Tree.Items()->Add();
      group->SetTagString("Group " + std::to_string(g));
      for (int o = 0; o < OptionsPerGroup; ++o) {
        TwwInspectorItem* item = group->Items()->Add();
        item->SetTagString(KeyOf(g, o));
        item->SetEditText("True");
      }
    }
    // Done here, outside the timed loops, so that no measured lookup pays for the building.
    Tree.FindItemByTagString("");  // builds the index once
  }
  // Without this the next SetUp would add the same 300 items, with duplicate tags, to those
  // already there.
  void TearDown(const benchmark::State&) override { Tree.Items()->Clear(); }

  TwwInspectorTree Tree{nullptr};
};

BENCHMARK_F(OptionTree, FindFirstKey)(benchmark::State& state) {
  // The stored tag is "Group 0", so this key matches only where case is ignored.
  const std::string key = "group 0";
  for (auto _ : state) benchmark::DoNotOptimize(Tree.FindItemByTagString(key));
}

BENCHMARK_F(OptionTree, FindLastKey)(benchmark::State& state) {
  // KeyOf(19, 13) gives "Group 19 Option Name 13", the last item SetUp adds.
  const std::string key = KeyOf(Groups - 1, OptionsPerGroup - 1);
  for (auto _ : state) benchmark::DoNotOptimize(Tree.FindItemByTagString(key));
}

BENCHMARK_F(OptionTree, FindMissingKey)(benchmark::State& state) {
  // Every tag SetUp stores begins with "Group ", so no item carries this one.
  const std::string key = "No Such Option";
  for (auto _ : state) benchmark::DoNotOptimize(Tree.FindItemByTagString(key));
}

BENCHMARK_F(OptionTree, ReadOptionLastKey)(benchmark::State& state) {
  const std::string key = KeyOf(Groups - 1, OptionsPerGroup - 1);
  for (auto _ : state) benchmark::DoNotOptimize(Tree.ReadOption(key, "False"));
}

}  // namespace
