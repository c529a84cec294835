// The editors of option rows as a user meets them in the main window: what a row shows, what
// typing and leaving the row keeps, and that the text fits the row.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"
#include "shell/OptionTreeBuilder.h"
#include "shell/SettingsFile.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

class OptionRowEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("vadoze-row-editors-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    CreateMainWindow();
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    FormRozaz->SetClientWidth(732);
    FormRozaz->SetClientHeight(514);
    FormRozaz->Show();
    Inspector = FormRozaz->InspectorOptions;
    Settle();
  }
  void TearDown() override {
    FreeMainWindow();
    fs::remove_all(Folder);
  }
  static void Settle() { TestInput::WaitUntil([] { return false; }, 50); }
  TwwInspectorItem* Item(const std::string& Key) {
    TwwInspectorItem* item = Inspector->FindItemByTagString(Key);
    EXPECT_NE(item, nullptr) << Key;
    return item;
  }
  // Makes the row current with the keyboard's focus in its editor.
  void Enter(const std::string& Key) {
    Inspector->SetFocus();
    Inspector->SetActiveItem(Item(Key));
    Settle();
  }
  // Leaves the current row for the one below it.
  void Leave() {
    TestInput::KeyPress(FormRozaz, VK_DOWN);
    Settle();
  }
  void Type(const std::string& Text) {
    TestInput::TypeText(FormRozaz, Text);
    Settle();
  }
  TRect ValueCell(const std::string& Key) {
    const int row = Inspector->GetRowOfItem(Item(Key));
    return row < 0 ? TRect{} : Inspector->CellRect(1, row);
  }
  // The box of the pixels of one colour in an area of a picture.
  static TRect InkBox(TBitmap* Shot, const TRect& Area, TColor Ink) {
    TRect box = Rect(Area.Right, Area.Bottom, Area.Left, Area.Top);
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x)
        if (ColorToRGB(Shot->Canvas()->Pixels(x, y)) == ColorToRGB(Ink)) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
  // The text painted in a row's value cell, above the row's bottom line.
  TRect CellText(const std::string& Key) {
    const TRect cell = ValueCell(Key);
    return InkBox(TestInput::Grab(Inspector).get(), Rect(cell.Left + 2, cell.Top, cell.Right - 4, cell.Bottom - 1),
                  clBlack);
  }
  // The selected text of a row's focused editor.
  TRect SelectedText(const std::string& Key) {
    const TRect cell = ValueCell(Key);
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
    const TRect selection = InkBox(shot.get(), cell, clHighlight);
    return InkBox(shot.get(), selection, clHighlightText);
  }
  // The height of a text drawn whole in the inspector's font.
  int GlyphHeight(const std::string& Text) {
    TBitmap sample;
    sample.SetWidth(200);
    sample.SetHeight(60);
    sample.Canvas()->Brush()->SetColor(clWhite);
    sample.Canvas()->FillRect(Rect(0, 0, 200, 60));
    sample.Canvas()->Font()->Assign(Inspector->Font());
    sample.Canvas()->Font()->SetColor(clBlack);
    sample.Canvas()->TextOut(10, 10, Text);
    return InkBox(&sample, Rect(0, 0, 200, 60), clBlack).Height();
  }
  std::string Settings() {
    std::ifstream in(Folder / "vz.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path Folder;
  TwwDataInspector* Inspector = nullptr;
};

TEST_F(OptionRowEditorsTest, ScheduleRowsShowTheirTimesAsHoursMinutesSeconds) {
  for (const auto& [key, shown] : {std::pair{"FTP Schedule From", "09:00:00"}, {"FTP Schedule To", "17:00:00"},
                                   {"Picture Schedule From", "09:00:00"}, {"Picture Schedule To", "17:00:00"}}) {
    auto* picker = dynamic_cast<TwwDBDateTimePicker*>(Item(key)->CustomControl());
    ASSERT_NE(picker, nullptr) << key;
    EXPECT_EQ(picker->DisplayFormat(), "hh:mm:ss") << key;
    Enter(key);
    EXPECT_EQ(picker->Text(), shown) << key;
  }
  // Painted in the row while another row is current: the text is there and fits the row.
  Enter("FTP Schedule To");
  EXPECT_EQ(CellText("FTP Schedule From").Height(), GlyphHeight("09:00:00")) << "shown whole";
}

TEST_F(OptionRowEditorsTest, ATypedTimeIsKeptAsHoursMinutesSecondsAndRoundTripsTheSettingsFile) {
  Enter("FTP Schedule From");
  Type("1030");
  Leave();
  EXPECT_EQ(Item("FTP Schedule From")->EditText(), "10:30:00");
  // The editor's text fits its row while it has the focus.
  Enter("FTP Schedule From");
  EXPECT_EQ(SelectedText("FTP Schedule From").Height(), GlyphHeight("10:30:00")) << "shown whole";
  TSettingsFile(Folder.string() + "/", FormRozaz->InspectorImageEffects->Tree(), Inspector->Tree())
      .SaveOptions("vz.ini");
  const std::string settings = Settings();
  const size_t line = settings.find("\nFTP Schedule From=");
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(settings.substr(line + 1, settings.find_first_of("\r\n", line + 1) - line - 1),
            "FTP Schedule From=10:30:00");
  TwwInspectorTree imageEffects(nullptr), options(nullptr);
  BuildOptionTree(imageEffects, ImageEffectsCatalogue());
  BuildOptionTree(options, OptionsCatalogue());
  TSettingsFile(Folder.string() + "/", imageEffects, options).LoadOptions("vz.ini");
  EXPECT_EQ(options.FindItemByTagString("FTP Schedule From")->EditText(), "10:30:00");
}

}  // namespace
