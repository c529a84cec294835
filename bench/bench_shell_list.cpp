// The album's file list filling from a folder of 10 000 files through an entry filter, up to
// the first paint of its report view. Goal: under 200 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"

namespace {

// Pictures, movies and files the filter leaves out, as a save cycle's folder holds them.
class TBigFolder {
 public:
  TBigFolder() {
    char name[] = "/tmp/bench-shell-list-XXXXXX";
    FPath = mkdtemp(name);
    for (int i = 0; i < 10000; ++i) {
      const char* ext = i % 10 == 0 ? ".avi" : i % 10 == 1 ? ".txt" : ".jpg";
      std::ofstream(FPath + "/picture" + std::to_string(i) + ext) << "x";
    }
  }
  ~TBigFolder() { std::filesystem::remove_all(FPath); }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

void BM_ListFolderOf10000FilesToFirstPaint(benchmark::State& state) {
  TBigFolder folder;
  TShellListView list(nullptr);
  list.SetBounds(0, 0, 500, 400);
  list.SetViewStyle(vsReport);
  list.OnAddFolder = [](TObject*, TShellFolder* Entry, bool& CanAdd) {
    const std::string ext = UpperCase(ExtractFileExt(Entry->PathName));
    CanAdd = ext == ".JPG" || ext == ".BMP" || ext == ".AVI" || Entry->IsFolder;
  };
  for (auto _ : state) {
    list.SetRoot("/");
    list.SetRoot(folder.Path());
    list.Invalidate();
    list.Update();
  }
  state.counters["rows"] = list.Count();
}
BENCHMARK(BM_ListFolderOf10000FilesToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
