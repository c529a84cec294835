// The framework's windows with a vertical scroll bar of their own (memo, rich edit, tree view,
// shell list view)
// read right to left in a layout left unmirrored: the bar stands at the left edge, inside the
// border and outside the client area, which keeps its left-to-right picture past it; the bar
// scrolls from there, and left to right again the bar is back at the right.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/CommonTreeView.h"
#include "framework/Form.h"
#include "framework/Memo.h"
#include "framework/RichEdit.h"
#include "framework/ShellCtrls.h"
#include "framework/TestInput.h"
#include "framework/WindowScrollBar.h"

namespace {

// A folder of its own for the shell list view's files.
std::filesystem::path FilesFolder() {
  return std::filesystem::temp_directory_path() / ("vz_leftbar_" + std::to_string(getpid()));
}

std::string ManyLines() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

struct TBarCase {
  const char* Name;
  // Makes the control on Form, holding more than it shows.
  std::function<TWinControl*(TForm* Form)> Make;
  // Whether the view scrolled from where it started.
  std::function<bool(TWinControl*)> Scrolled;
};

const std::vector<TBarCase> BarCases = {
    {"memo",
     [](TForm* Form) {
       auto* memo = new TMemo(Form);
       memo->SetScrollBars(ssVertical);
       memo->SetText(ManyLines());
       return memo;
     },
     std::function<bool(TWinControl*)>()},
    {"rich edit",
     [](TForm* Form) {
       auto* edit = new TCustomRichEdit(Form);
       edit->SetText(ManyLines());
       edit->SetScrollBars(ssVertical);
       return edit;
     },
     [](TWinControl* Control) { return static_cast<TCustomRichEdit*>(Control)->ScrollTop() > 0; }},
    {"tree view",
     [](TForm* Form) {
       auto* tree = new TCommonTreeView(Form);
       for (int i = 0; i < 40; ++i) tree->InsertItem(TVI_ROOT, TVI_LAST, i);
       return tree;
     },
     [](TWinControl* Control) {
       auto* tree = static_cast<TCommonTreeView*>(Control);
       return tree->GetFirstVisible() != tree->GetRoot();
     }},
    {"shell list view",
     [](TForm* Form) {
       std::filesystem::create_directories(FilesFolder());
       for (int i = 0; i < 40; ++i)
         std::ofstream(FilesFolder() / ("file" + std::to_string(i) + ".txt")) << "x";
       auto* list = new TShellListView(Form);
       list->SetViewStyle(vsReport);
       list->SetRoot(FilesFolder().string());
       return list;
     },
     [](TWinControl* Control) {
       auto* list = static_cast<TShellListView*>(Control);
       return list->ItemRect(0).Top < list->HeaderHeight();
     }},
};

class LeftScrollBarTest : public ::testing::TestWithParam<TBarCase> {
 protected:
  void SetUp() override {
    Form->SetBounds(60, 40, 320, 240);
    Control = GetParam().Make(Form);
    Control->SetParent(Form);
    Control->SetBounds(10, 10, 200, 150);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  void TearDown() override {
    delete Form;
    std::filesystem::remove_all(FilesFolder());
  }

  TForm* Form = new TForm(nullptr);
  TWinControl* Control = nullptr;
};

TEST_P(LeftScrollBarTest, UnmirroredTheBarStandsAtTheLeftInsideTheBorder) {
  const auto plain = TestInput::Grab(Control);
  const int width = Control->Width(), bar = TWindowScrollBar::Size;
  const int border = (width - Control->ClientWidth() - bar) / 2;
  ASSERT_GE(border, 0) << "a bar shows";
  Control->SetBiDiMode(bdRightToLeftNoAlign);
  const auto shown = TestInput::Grab(Control);
  EXPECT_EQ(Control->ClientToScreen({0, 0}).X, Form->ClientToScreen({10 + border + bar, 0}).X);
  // Border, bar, client area: the plain picture with the bar taken from right to left.
  auto plainX = [&](int X) {
    if (X < border || X >= width - border) return X;
    if (X < border + bar) return width - border - bar + X - border;
    return X - bar;
  };
  for (int y = 0; y < Control->Height(); ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(shown->Canvas()->Pixels(x, y), plain->Canvas()->Pixels(plainX(x), y))
          << x << "," << y;
  Control->SetBiDiMode(bdLeftToRight);
  const auto back = TestInput::Grab(Control);
  for (int y = 0; y < Control->Height(); ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(back->Canvas()->Pixels(x, y), plain->Canvas()->Pixels(x, y)) << x << "," << y;
  // The down arrow at the bottom left, left of the client area, scrolls.
  Control->SetBiDiMode(bdRightToLeftNoAlign);
  TestInput::MouseClick(Control, -bar / 2, Control->ClientHeight() - 4);
  Application->ProcessMessages();
  if (GetParam().Scrolled) {
    EXPECT_TRUE(GetParam().Scrolled(Control));
    return;
  }
  // The memo tells it by its picture: the lines moved.
  const auto scrolled = TestInput::Grab(Control);
  bool changed = false;
  for (int y = border; y < Control->Height() - border && !changed; ++y)
    for (int x = border + bar; x < width - border && !changed; ++x)
      changed = scrolled->Canvas()->Pixels(x, y) != shown->Canvas()->Pixels(x, y);
  EXPECT_TRUE(changed);
}

INSTANTIATE_TEST_SUITE_P(Windows, LeftScrollBarTest, ::testing::ValuesIn(BarCases),
                         [](const auto& Info) {
                           std::string name = Info.param.Name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
