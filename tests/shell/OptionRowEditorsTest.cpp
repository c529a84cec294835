// The editors of option rows as a user meets them in the main window: what a row shows, what
// typing and leaving the row keeps, and that the text fits the row.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/fcColorCombo.h"
#include "controls/fcColorList.h"
#include "controls/fcCombo.h"
#include "controls/fcCommon.h"
#include "controls/fcPopupTreeView.h"
#include "framework/ActnList.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwInspectorComboBox.h"
#include "inspector/wwInspectorEdit.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionTreeBuilder.h"
#include "shell/SettingsFile.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

class OptionRowEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-row-editors-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    CreateMainWindow();
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    ShowMainWindow();
    Inspector = FormRozaz->InspectorOptions;
  }
  void TearDown() override {
    FreeMainWindow();
    fs::remove_all(Folder);
  }
  static void Settle() { TestInput::WaitUntilIdle(); }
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
  // Leaves the current row with a click on the caption of the row below it.
  void ClickRowBelow() {
    const TRect cell = Inspector->GetCaptionCellRect(Inspector->GetItemByRow(Inspector->Row() + 1));
    // Not a double click with the click of the case before.
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(Inspector, cell.Left + 30, (cell.Top + cell.Bottom) / 2);
    Settle();
  }
  void Type(const std::string& Text) {
    TestInput::TypeText(FormRozaz, Text);
    Settle();
  }
  TRect ValueCell(const std::string& Key) {
    const int row = Inspector->GetRowOfItem(Item(Key));
    return row < 0 ? TRect{} : Inspector->LayoutRect(Inspector->CellRect(1, row));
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
  // The text painted in a row's value cell, above the row's bottom line; a colour row's text
  // begins right of its colour box.
  TRect CellText(const std::string& Key) {
    const TRect cell = ValueCell(Key);
    int left = cell.Left + 2;
    if (auto* colour = dynamic_cast<TfcCustomColorCombo*>(Item(Key)->CustomControl()))
      left = cell.Left + colour->GetBoxIndent(cell);
    return InkBox(TestInput::Grab(Inspector).get(),
                  Rect(left, cell.Top, cell.Right - 4, cell.Bottom - 1), clBlack);
  }
  // The selected text of a row's focused editor.
  TRect SelectedText(const std::string& Key) {
    const TRect cell = ValueCell(Key);
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
    const TRect selection = InkBox(shot.get(), cell, clHighlight);
    return InkBox(shot.get(), selection, clHighlightText);
  }
  // Which columns of the selected text in a row's focused editor hold ink ('#', else '.'),
  // from the first that does to the last.
  std::string SelectedColumns(const std::string& Key) {
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
    const TRect selection = InkBox(shot.get(), ValueCell(Key), clHighlight);
    std::string columns;
    for (int x = selection.Left; x < selection.Right; ++x) {
      bool ink = false;
      for (int y = selection.Top; y < selection.Bottom && !ink; ++y)
        ink = ColorToRGB(shot->Canvas()->Pixels(x, y)) == ColorToRGB(clHighlightText);
      columns += ink ? '#' : '.';
    }
    return Trimmed(columns);
  }
  // The same for a text drawn alone in the inspector's font, read left to right or right to
  // left.
  std::string GlyphColumns(const std::string& Text, bool ReadRightToLeft = false) {
    TBitmap sample;
    sample.SetSize(600, 60);
    sample.Canvas()->Brush()->SetColor(clWhite);
    sample.Canvas()->FillRect(Rect(0, 0, 600, 60));
    if (ReadRightToLeft) sample.Canvas()->SetTextFlags(ETO_RTLREADING);
    sample.Canvas()->Font()->Assign(Inspector->Font());
    sample.Canvas()->Font()->SetColor(clBlack);
    sample.Canvas()->TextOut(10, 10, Text);
    std::string columns;
    for (int x = 0; x < 600; ++x) {
      bool ink = false;
      for (int y = 0; y < 60 && !ink; ++y)
        ink = sample.Canvas()->Pixels(x, y) == ColorToRGB(clBlack);
      columns += ink ? '#' : '.';
    }
    return Trimmed(columns);
  }
  static std::string Trimmed(const std::string& Columns) {
    const size_t first = Columns.find('#');
    if (first == std::string::npos) return "";
    return Columns.substr(first, Columns.rfind('#') - first + 1);
  }
  // The ink of a text drawn whole in the inspector's font.
  TRect Glyph(const std::string& Text) {
    TBitmap sample;
    sample.SetWidth(200);
    sample.SetHeight(60);
    sample.Canvas()->Brush()->SetColor(clWhite);
    sample.Canvas()->FillRect(Rect(0, 0, 200, 60));
    sample.Canvas()->Font()->Assign(Inspector->Font());
    sample.Canvas()->Font()->SetColor(clBlack);
    sample.Canvas()->TextOut(10, 10, Text);
    return InkBox(&sample, Rect(0, 0, 200, 60), clBlack);
  }
  // The middle of the nth entry shown in an open list, and the entry's text.
  static TPoint EntryPoint(TWinControl* List, int Entry, std::string& Text) {
    if (auto* colors = dynamic_cast<TfcColorList*>(List)) {
      const int row = colors->TopIndex() + Entry;
      Text = fcListName(colors->Items(), row);
      const TRect r = colors->ItemRect(row);
      return {r.Left + 20, (r.Top + r.Bottom) / 2};
    }
    auto* tree = static_cast<TfcPopupTreeView*>(List);
    TfcTreeNode* node = tree->TopItem();
    for (int i = 0; i < Entry && node->GetNextVisible(); ++i) node = node->GetNextVisible();
    Text = node->Text();
    const TRect r = node->DisplayRect(true);
    return {r.Left + 3, (r.Top + r.Bottom) / 2};
  }
  // Makes a row current with a click on its caption, as a user does.
  void ClickCaption(const std::string& Key) {
    const TRect cell = Inspector->GetCaptionCellRect(Item(Key));
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(Inspector, cell.Right - 8, (cell.Top + cell.Bottom) / 2);
    Settle();
  }
  // Opens the list of a row's combo box with a click on the row and one on its button.
  TwwDBCustomComboBox* OpenList(const std::string& Key) {
    ClickCaption(Key);
    auto* combo = dynamic_cast<TwwDBCustomComboBox*>(Inspector->CurrentEditor());
    EXPECT_NE(combo, nullptr) << Key;
    if (!combo) return nullptr;
    TControl* button = combo->Button();
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    Settle();
    EXPECT_TRUE(combo->IsDroppedDown()) << Key;
    return combo;
  }
  static void CloseList(TwwDBCustomComboBox* Combo) {
    TestInput::KeyPress(Combo, VK_ESCAPE);
    Settle();
  }
  // Whether a row of an open list lies whole inside the list and shows Text: inside the row's
  // edges the pixels that differ from its background are those of Text drawn alone in the
  // list's font, where the list draws a row's text.
  static bool RowShows(TCustomListBox* List, int Index, const std::string& Text) {
    const TRect row = List->ItemRect(Index);
    if (row.Top < 0 || row.Bottom > List->ClientHeight()) return false;
    const int border = (List->Height() - List->ClientHeight()) / 2;
    std::unique_ptr<TBitmap> shot = TestInput::Grab(List);
    TBitmap alone;
    alone.SetSize(row.Width(), row.Height());
    alone.Canvas()->Brush()->SetColor(clWhite);
    alone.Canvas()->FillRect(Rect(0, 0, row.Width(), row.Height()));
    alone.Canvas()->Font()->Assign(List->Font());
    alone.Canvas()->Font()->SetColor(clBlack);
    alone.Canvas()->TextOut(2, 0, Text);
    const TColor background = shot->Canvas()->Pixels(border + row.Right - 2, border + row.Top + 1);
    for (int y = 1; y < row.Height() - 1; ++y)
      for (int x = 1; x < row.Width() - 1; ++x) {
        const bool ink = shot->Canvas()->Pixels(border + x, border + row.Top + y) != background;
        if (ink != (alone.Canvas()->Pixels(x, y) != ColorToRGB(clWhite))) return false;
      }
    return true;
  }
  static std::vector<std::string> Entries(TCustomListBox* List) {
    std::vector<std::string> entries;
    for (int i = 0; i < List->Count(); ++i) entries.push_back(List->Items()->Strings(i));
    return entries;
  }
  std::string Settings() {
    std::ifstream in(Folder / "vz.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Every row kind that shows text (a colour, a font, a list, a number, a file, a password, a
  // text, a pick list, a time), given a value too long for it in the window as designed (the
  // options' scroll bar showing), shows the value's start cut at its end with "...", as the
  // row reads: the ink between the row's colour box and its button is that of a start of
  // the value with "..." after it, drawn alone. A time is never that long: its value column is
  // narrowed to ValueWidth.
  void ExpectLongValuesCutAtTheirEnds(bool RightToLeft) {
    struct Case {
      const char* Key;
      const char* Value;
      const char* Current;  // a row near it made current, so that it is painted as a copy
      int ValueWidth = 0;
    };
    for (const char* group :
         {"Text Caption", "Image Effects", "Watermark", "Video Source", "FTP Upload"})
      Item(group)->SetExpanded(true);
    Item("Non-default connection")->SetExpanded(true);
    Item("FTP Schedule")->SetExpanded(true);
    const int captionWidth = Inspector->CaptionWidth();
    for (const Case c :
         {Case{"Image Effects Color", "Yellow", "Image Effects TintColor"},
          Case{"Font Text Stamp", "Bitstream Vera Sans Mono Oblique", "Text Font Size"},
          Case{"Text Format", "MM/dd HH:mm:ss am/pm", "GMTText"},
          Case{"Desktop X", "-2147483000", "Desktop Y"},
          Case{"Picture file", "/home/someone/pictures/watermark.bmp", "Enable picture stamp"},
          Case{"Non-default connection Password", "a password that is long",
               "Non-default connection Domain"},
          Case{"Text/Text", "Quellor Software at the lake", "Text Font Size"},
          Case{"Video Source", "Vadoze or frame grabber", "Video Device"},
          Case{"FTP Schedule From", "09:00:00", "FTP Schedule To", 36}}) {
      SCOPED_TRACE(c.Key);
      Inspector->SetCaptionWidth(c.ValueWidth ? Inspector->ClientWidth() - c.ValueWidth
                                              : captionWidth);
      TwwInspectorItem* item = Item(c.Key);
      auto* editor = dynamic_cast<TCustomEdit*>(item->CustomControl());
      if (editor) {
        Enter(c.Key);
        editor->SetText(c.Value);
      } else {
        item->SetEditText(c.Value);
      }
      Enter(c.Current);
      ASSERT_LT(Inspector->ClientWidth(), Inspector->Width() - 4)
          << "the options' scroll bar shows";
      std::string value = c.Value;
      if (editor && editor->PasswordChar())
        value = std::string(value.size(), editor->PasswordChar());
      const std::string shown = ValueColumns(item);
      bool cut = false;
      for (size_t end = 1; end < value.size() && !cut; ++end)
        for (bool readRightToLeft : {false, RightToLeft})
          cut = cut || shown == GlyphColumns(value.substr(0, end) + "...", readRightToLeft);
      EXPECT_TRUE(cut) << "shows " << shown;
    }
  }
  // Which columns of a row's value hold ink, between its colour box and its button.
  std::string ValueColumns(TwwInspectorItem* Item) {
    const int row = Inspector->GetRowOfItem(Item);
    const TRect cell = Inspector->LayoutRect(Inspector->CellRect(1, row));
    TWinControl* editor = Item->CustomControl();
    const TRect place = editor ? Inspector->GetCustomControlRect(1, row) : cell;
    // Columns of the value's place, as it is shown.
    int start = 0, end = place.Width();
    if (auto* colour = dynamic_cast<TfcCustomColorCombo*>(editor)) {
      const int indent = colour->GetBoxIndent(cell);
      if (Inspector->UseRightToLeftAlignment())
        end -= indent;
      else
        start = indent;
    }
    if (auto* combo = dynamic_cast<TwwDBCustomCombo*>(editor)) {
      const TControl* button = combo->ButtonHost();
      if (button->Left() > place.Width() / 2)
        end = button->Left();
      else
        start = button->Left() + button->Width();
    }
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
    std::string columns;
    for (int x = place.Left + start; x < place.Left + end; ++x) {
      bool ink = false;
      for (int y = cell.Top; y < cell.Bottom - 1 && !ink; ++y)
        ink = ColorToRGB(shot->Canvas()->Pixels(x, y)) == ColorToRGB(clBlack);
      columns += ink ? '#' : '.';
    }
    return Trimmed(columns);
  }

  fs::path Folder;
  TwwDataInspector* Inspector = nullptr;
};

TEST_F(OptionRowEditorsTest, ScheduleRowsShowTheirTimesAsHoursMinutesSeconds) {
  for (const auto& [key, shown] : {std::pair{"FTP Schedule From", "09:00:00"},
                                   {"FTP Schedule To", "17:00:00"},
                                   {"Picture Schedule From", "09:00:00"},
                                   {"Picture Schedule To", "17:00:00"}}) {
    auto* picker = dynamic_cast<TwwDBDateTimePicker*>(Item(key)->CustomControl());
    ASSERT_NE(picker, nullptr) << key;
    EXPECT_EQ(picker->DisplayFormat(), "hh:mm:ss") << key;
    Enter(key);
    EXPECT_EQ(picker->Text(), shown) << key;
  }
}

TEST_F(OptionRowEditorsTest, EditorsPaintedInTheirRowsShowTheirTextWhole) {
  struct Case {
    const char* Key;
    const char* Text;
    const char* Current;  // a row near it made current, so that it is painted as a copy
  };
  for (const Case c : {Case{"FTP Schedule From", "09:00:00", "FTP Schedule To"},
                       Case{"Font Text Stamp", "Verdana", "Text Font Size"},
                       Case{"Shadow Color Text Stamp", "None", "Text Font Size"}}) {
    Enter(c.Current);
    const TRect text = CellText(c.Key);
    ASSERT_GT(text.Height(), 0) << c.Key << " shows nothing";
    EXPECT_EQ(text.Height(), Glyph(c.Text).Height()) << c.Key;
  }
}

// An editor reached with Enter from the row above selects its value and shows the value's
// start, as a click into it does, when the value is longer than the editor: a text, a list, a
// font, a colour, a file and a time row.
TEST_F(OptionRowEditorsTest, AnEditorReachedByEnterShowsTheStartOfALongValue) {
  struct Case {
    const char* Key;
    const char* Above;
  };
  for (const char* group : {"Time Caption", "Watermark", "FTP Upload"})
    Item(group)->SetExpanded(true);
  Item("FTP Schedule")->SetExpanded(true);
  Item("Picture file")->SetEditText("/home/someone/pictures/watermark.bmp");
  Item("Text/Time")->SetEditText("Quellor Software at the lake");
  Item("Color Time Stamp")->SetEditText("MoneyGreen");
  Inspector->SetCaptionWidth(Inspector->ClientWidth() - 42);
  for (const Case c :
       {Case{"Text/Time", "Enable time/text stamp"}, Case{"Time Format", "Text/Time"},
        Case{"Font Time Stamp", "Time horisontal placement"},
        Case{"Color Time Stamp", "Time Font Size"}, Case{"Picture file", "Enable picture stamp"},
        Case{"FTP Schedule From", "FTP Schedule"}}) {
    SCOPED_TRACE(c.Key);
    Enter(c.Above);
    TestInput::KeyPress(FormRozaz, VK_RETURN);
    Settle();
    ASSERT_EQ(Inspector->ActiveItem(), Item(c.Key));
    TCustomEdit* editor = Inspector->CurrentEditor()
                              ? dynamic_cast<TCustomEdit*>(Inspector->CurrentEditor())
                              : Inspector->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Focused());
    HideCaret(editor);
    const std::string shown = SelectedColumns(c.Key);
    const std::string whole = GlyphColumns(editor->Text());
    ASSERT_FALSE(shown.empty()) << editor->Text();
    ASSERT_LT(shown.size(), whole.size()) << "longer than its editor: " << editor->Text();
    EXPECT_EQ(shown, whole.substr(0, shown.size())) << editor->Text();
  }
}

TEST_F(OptionRowEditorsTest, ATypedTimeIsKeptAsHoursMinutesSecondsAndRoundTripsTheSettingsFile) {
  Enter("FTP Schedule From");
  Type("1030");
  Leave();
  EXPECT_EQ(Item("FTP Schedule From")->EditText(), "10:30:00");
  // The editor's text fits its row while it has the focus.
  Enter("FTP Schedule From");
  EXPECT_EQ(SelectedText("FTP Schedule From").Height(), Glyph("10:30:00").Height())
      << "shown whole";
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

TEST_F(OptionRowEditorsTest, ATimeTypedAfterAClickOnItsHoursFillsTheFollowingFieldsToo) {
  Enter("FTP Schedule From");
  auto* picker = dynamic_cast<TwwDBDateTimePicker*>(Item("FTP Schedule From")->CustomControl());
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->Visible());
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(picker, 4, picker->Height() / 2);  // on the hours
  Settle();
  Type("1030");
  Leave();
  EXPECT_EQ(Item("FTP Schedule From")->EditText(), "10:30:00");
}

// A click on a field of a time row that is not the current one makes the row current and
// begins the typing in the field clicked; the digits fill it and the fields after it, and
// digits past the last field are refused rather than typed over the ones just given.
TEST_F(OptionRowEditorsTest, ATimeTypedAfterAClickIntoAnotherRowFillsFromTheClickedField) {
  struct TCase {
    const char* Before;  // the text left of the field clicked
    const char* Kept;
  };
  for (const TCase& c :
       {TCase{"", "10:30:00"}, TCase{"09:", "09:10:30"}, TCase{"09:00:", "09:00:10"}}) {
    SCOPED_TRACE(c.Before);
    Item("FTP Schedule From")->SetEditText("09:00:00");
    dynamic_cast<TwwDBDateTimePicker*>(Item("FTP Schedule From")->CustomControl())
        ->SetTime(TimeTextToValue("09:00:00"));
    Enter("FTP Schedule To");
    TBitmap measure;
    measure.SetSize(8, 8);
    TCanvas* canvas = measure.Canvas();
    canvas->Font()->Assign(Inspector->Font());
    const TRect cell = ValueCell("FTP Schedule From");
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(Inspector, cell.Left + 3 + canvas->TextWidth(c.Before) + 3,
                          (cell.Top + cell.Bottom) / 2);
    Settle();
    Type("1030");
    Leave();
    EXPECT_EQ(Item("FTP Schedule From")->EditText(), c.Kept);
  }
}

TEST_F(OptionRowEditorsTest, LeavingASpinRowHoldsTheTypedNumberToTheEditorsLimits) {
  const std::string thirtyNines(30, '9');
  struct Case {
    const char* Key;
    std::string Typed;
    const char* Kept;
  };
  const Case cases[] = {
      {"Preview Rate", "20", "20"},
      {"Preview Rate", "45", "30"},
      {"Preview Rate", "0", "1"},
      {"Preview Rate", "-7", "1"},
      {"Preview Rate", thirtyNines, "30"},
      {"Preview Rate", "-" + thirtyNines, "1"},
      {"Preview Rate", "-", "1"},
      {"Preview Rate", "", "1"},
      // Without limits of its own a row holds a whole number the program can read.
      {"Text vertical placement", "-12", "-12"},
      {"Text vertical placement", thirtyNines, "2147483647"},
      {"Text vertical placement", "-" + thirtyNines, "-2147483648"},
      {"Text vertical placement", "-", "0"},
  };
  for (const Case& c : cases) {
    for (bool byClick : {false, true}) {
      // A value of its own before each edit, so that a row not taking the edit shows.
      Item(c.Key)->SetEditText("7");
      Enter(c.Key);
      auto* spin = dynamic_cast<TwwDBSpinEdit*>(Item(c.Key)->CustomControl());
      ASSERT_NE(spin, nullptr) << c.Key;
      ASSERT_TRUE(spin->Focused()) << c.Key;
      spin->SelectAll();
      TestInput::KeyPress(FormRozaz, VK_DELETE);
      Type(c.Typed);
      if (byClick)
        ClickRowBelow();
      else
        Enter("Video Device");
      EXPECT_EQ(Item(c.Key)->EditText(), c.Kept)
          << c.Key << " typed " << c.Typed << (byClick ? " left by a click" : "");
      EXPECT_EQ(spin->Text(), c.Kept)
          << c.Key << " typed " << c.Typed << (byClick ? " left by a click" : "");
    }
  }
}

// A click on the nth entry of an option row's open list, or beside the list.
struct ListClick {
  const char* Key;
  int Entry;  // -1: a click beside the list
};

TEST_F(OptionRowEditorsTest, AClickOnAnEntryOfARowsListAppliesItAtOnce) {
  for (const ListClick c : {ListClick{"Color Text Stamp", 3}, ListClick{"Color Text Stamp", -1},
                            ListClick{"Font Time Stamp", 2}, ListClick{"Font Time Stamp", -1}}) {
    TwwInspectorItem* item = Item(c.Key);
    int changes = 0;
    item->OnItemChanged = [&](TwwDataInspector*, TwwInspectorItem*, const std::string&) {
      ++changes;
    };
    Enter(c.Key);
    auto* combo = dynamic_cast<TfcCustomCombo*>(item->CustomControl());
    ASSERT_NE(combo, nullptr) << c.Key;
    ASSERT_TRUE(combo->Visible()) << c.Key;
    const std::string before = combo->Text();
    TControl* button = combo->Button();
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    Settle();
    ASSERT_TRUE(combo->IsDroppedDown()) << c.Key;
    TWinControl* list = combo->GetDropDownControl();
    std::string wanted = before;
    if (c.Entry >= 0) {
      const TPoint at = EntryPoint(list, c.Entry, wanted);
      TestInput::MouseMove(list, at.X, at.Y);
      TestInput::MouseClick(list, at.X, at.Y);
    } else {
      TestInput::MouseClick(FormRozaz, 600, 300);
    }
    Settle();
    EXPECT_FALSE(combo->IsDroppedDown()) << c.Key;
    EXPECT_EQ(combo->Text(), wanted) << c.Key << " entry " << c.Entry;
    // Picked, it applies at once, as an entry of a pick row does; leaving adds nothing.
    EXPECT_EQ(item->EditText(), wanted) << c.Key << " entry " << c.Entry;
    EXPECT_EQ(changes, c.Entry >= 0 && wanted != before ? 1 : 0) << c.Key << " entry " << c.Entry;
    Enter("Video Device");
    EXPECT_EQ(item->EditText(), wanted) << c.Key << " entry " << c.Entry;
    EXPECT_EQ(changes, c.Entry >= 0 && wanted != before ? 1 : 0) << c.Key << " entry " << c.Entry;
  }
}

// The formats differ at their ends: each list is as wide as its longest entry, an editor's
// of its own and the inspector's of a pick row alike.
TEST_F(OptionRowEditorsTest, ARowsListIsAsWideAsItsLongestEntry) {
  for (const char* key : {"Time Format", "Video Source"}) {
    Enter(key);
    auto* combo = dynamic_cast<TwwDBCustomComboBox*>(Item(key)->CustomControl());
    if (!combo) combo = Inspector->DefaultCombo();
    ASSERT_NE(combo, nullptr) << key;
    combo->DropDown();
    Settle();
    ASSERT_TRUE(combo->IsDroppedDown()) << key;
    TwwPopupListbox* list = combo->List();
    TCanvas* canvas = list->Canvas();
    canvas->Font()->Assign(list->Font());
    int widest = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
      widest = std::max(widest, canvas->TextWidth(list->Items()->Strings(i)));
    EXPECT_GT(widest, combo->Width()) << key << ": a list that the cell would cut";
    EXPECT_GE(list->ClientWidth(), widest) << key;
    combo->CloseUp(false);
    Settle();
  }
}

// Right of the colour boxes the list has room for its longest name ("MoneyGreen").
TEST_F(OptionRowEditorsTest, AColourRowsListShowsItsNamesWhole) {
  for (const char* key : {"Color Text Stamp", "Shadow Color Text Stamp"}) {
    Enter(key);
    auto* combo = dynamic_cast<TfcCustomColorCombo*>(Item(key)->CustomControl());
    ASSERT_NE(combo, nullptr) << key;
    combo->DropDown();
    Settle();
    ASSERT_TRUE(combo->IsDroppedDown()) << key;
    TfcColorList* list = combo->ColorList();
    TCanvas* canvas = list->Canvas();
    canvas->Font()->Assign(list->Font());
    int widest = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
      widest = std::max(widest, canvas->TextWidth(fcListName(list->Items(), i)));
    const int margin = list->ColorMargin();
    const int box = list->ColorWidth() != 0 ? list->ColorWidth() : list->ItemHeight() - 2 * margin;
    EXPECT_GE(list->ClientWidth() - 3 * margin - box, widest) << key;
    combo->CloseUp(false);
    Settle();
  }
}

TEST_F(OptionRowEditorsTest, AFontRowsListNamesEachInstalledFamilyOnce) {
  for (const char* key : {"Font Text Stamp", "Font Time Stamp"}) {
    Enter(key);
    auto* combo = dynamic_cast<TfcCustomCombo*>(Item(key)->CustomControl());
    ASSERT_NE(combo, nullptr) << key;
    TControl* button = combo->Button();
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    Settle();
    ASSERT_TRUE(combo->IsDroppedDown()) << key;
    auto* tree = static_cast<TfcPopupTreeView*>(combo->GetDropDownControl());
    std::vector<std::string> listed;
    for (TfcTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
      listed.push_back(node->Text());
    EXPECT_EQ(static_cast<int>(listed.size()), Screen->Fonts()->Count()) << key;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << key;
    TestInput::KeyPress(combo, VK_ESCAPE);
    Settle();
  }
}

// A colour row that starts at none offers "None" first, so that choosing it stores "None";
// a colour the row's list lacks is added under its RGB text, which is stored as it shows.
TEST_F(OptionRowEditorsTest, ColourRowsThatStartAtNoneOfferNoneAndStoreAnAddedColoursText) {
  for (auto [inspector, key] : {std::pair{FormRozaz->InspectorOptions, "Shadow Color Text Stamp"},
                                {FormRozaz->InspectorOptions, "Shadow Color Time Stamp"},
                                {FormRozaz->InspectorOptions, "Image Effects Color"},
                                {FormRozaz->InspectorOptions, "Image Effects TintColor"},
                                {FormRozaz->InspectorImageEffects, "Image Effects Color"},
                                {FormRozaz->InspectorImageEffects, "Image Effects TintColor"}}) {
    auto* combo =
        dynamic_cast<TfcCustomColorCombo*>(inspector->FindItemByTagString(key)->CustomControl());
    ASSERT_NE(combo, nullptr) << key;
    EXPECT_EQ(fcListName(combo->ColorList()->Items(), 0), "None") << key;
  }
  for (const char* key : {"Shadow Color Text Stamp", "Shadow Color Time Stamp"}) {
    TwwInspectorItem* item = Item(key);
    auto* combo = dynamic_cast<TfcCustomColorCombo*>(item->CustomControl());
    combo->SetSelectedColor(static_cast<TColor>(0x123456));
    Enter(key);
    TControl* button = combo->Button();
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    Settle();
    ASSERT_TRUE(combo->IsDroppedDown()) << key;
    TWinControl* list = combo->GetDropDownControl();
    static_cast<TfcColorList*>(list)->SetTopIndex(0);
    std::string first;
    const TPoint at = EntryPoint(list, 0, first);
    TestInput::MouseMove(list, at.X, at.Y);
    TestInput::MouseClick(list, at.X, at.Y);
    Settle();
    Enter("Video Device");
    EXPECT_EQ(item->EditText(), "None") << key;
    Enter(key);
    Type("RG");
    Enter("Video Device");
    EXPECT_EQ(item->EditText(), "RGB: 86, 52, 18") << key;
  }
}

}  // namespace

// A size picked from the tool bar's menu while the size row's editor is open is the size: the
// editor shows it and leaving the row does not write the old one back.
TEST_F(OptionRowEditorsTest, ASizePickedFromTheMenuWinsOverTheOpenSizeRow) {
  for (TAction* pick : {DataModule1->Action640x480, DataModule1->Action160x120}) {
    SCOPED_TRACE(pick->Caption());
    Item("Video Device")->SetExpanded(true);
    Enter("Video Window Size");
    pick->Execute();
    Settle();
    EXPECT_EQ(Item("Video Window Size")->EditText(), pick->Caption());
    if (Inspector->ActiveItem() == Item("Video Window Size")) Leave();
    EXPECT_EQ(Item("Video Window Size")->EditText(), pick->Caption());
    EXPECT_EQ(
        std::to_string(FormRozaz->FVideoWidth) + " x " + std::to_string(FormRozaz->FVideoHeight),
        pick->Caption());
  }
}

// The one list the rows' pick lists share was sized for the four sources when the size row
// filled it again: opened for "640 x 480", it showed its rows from the second on, with an
// empty row under them and no scroll bar.
TEST_F(OptionRowEditorsTest, TheVideoWindowSizeListOpensWholeAfterTheVideoSourceList) {
  const std::vector<std::string> sizes = {"160 x 120", "176 x 144", "320 x 240", "352 x 288",
                                          "640 x 480"};
  for (const std::string& size : {sizes[4], sizes[3], sizes[0]}) {
    SCOPED_TRACE(size);
    Item("Video Window Size")->SetEditText(size);
    CloseList(OpenList("Video Source"));
    TwwDBCustomComboBox* combo = OpenList("Video Window Size");
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->IsDroppedDown());
    TwwPopupListbox* list = combo->List();
    ASSERT_EQ(Entries(list), sizes);
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_TRUE(RowShows(list, i, sizes[static_cast<size_t>(i)])) << "row " << i;
    EXPECT_LT(list->ClientHeight(), (list->Count() + 1) * list->ItemHeight()) << "no empty row";
    EXPECT_EQ(list->ClientWidth(), list->Width() - (list->Height() - list->ClientHeight()))
        << "every row fits: no scroll bar";
    // Nothing to scroll: the wheel leaves the list, and the options under it, as they are.
    const int optionsTop = Inspector->TopRow();
    TestInput::MouseWheel(list, 10, 10, -WHEEL_DELTA);
    Settle();
    EXPECT_TRUE(combo->IsDroppedDown());
    EXPECT_TRUE(RowShows(list, 0, sizes[0]));
    EXPECT_EQ(Inspector->TopRow(), optionsTop) << "the options stay under the open list";
    CloseList(combo);
  }
}

// A list with more entries than it shows has a scroll bar beside whole rows, and the wheel
// over it scrolls it, three rows a notch, down to its last row and no further, while the
// options under it stay.
TEST_F(OptionRowEditorsTest, TheWheelScrollsARowsLongList) {
  Item("Preferences")->SetExpanded(true);
  TwwDBCustomComboBox* combo = OpenList("Charset");
  ASSERT_NE(combo, nullptr);
  TwwPopupListbox* list = combo->List();
  const std::vector<std::string> entries = Entries(list);
  ASSERT_GT(list->Count(), combo->DropDownCount);
  const int shown = combo->DropDownCount;
  EXPECT_EQ(list->ClientHeight() / list->ItemHeight(), shown);
  const int border = (list->Height() - list->ClientHeight()) / 2;
  ASSERT_LT(list->ClientWidth(), list->Width() - 2 * border) << "a scroll bar";
  const int barX = border + list->ClientWidth() + 4;
  EXPECT_NE(TestInput::Grab(list)->Canvas()->Pixels(barX, border + 4), ColorToRGB(list->Color()));
  const int optionsTop = Inspector->TopRow();
  const auto top = [list] { return list->ItemAtPos({5, 1}, true); };
  const auto turn = [list](int Notches) {
    for (int notch = 0; notch < std::abs(Notches); ++notch)
      TestInput::MouseWheel(list, 10, 10, Notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
    Settle();
  };
  turn(+4);
  EXPECT_EQ(top(), 0);
  EXPECT_TRUE(RowShows(list, 0, entries[0])) << "the first entry on top";
  turn(-1);
  EXPECT_EQ(top(), 3) << "three rows a notch";
  EXPECT_TRUE(RowShows(list, 3, entries[3]));
  EXPECT_EQ(Inspector->TopRow(), optionsTop) << "the options stay under the open list";
  turn(-4);
  const int last = list->Count() - 1;
  EXPECT_EQ(top(), last - shown + 1);
  EXPECT_TRUE(RowShows(list, last, entries.back())) << "the last row whole at the bottom";
  EXPECT_LT(list->ClientHeight() - list->ItemRect(last).Bottom, list->ItemHeight());
  EXPECT_TRUE(combo->IsDroppedDown());
  CloseList(combo);
}

namespace {

// The ink of a row's value painted while the row is not being edited, left of the row's
// button: one string per pixel row, "#" for a dark pixel, columns counted from the editor's
// left edge; Last is the rightmost dark column.
struct TValueInk {
  std::vector<std::string> Rows;
  int Last = -1;
  int ButtonLeft = 0;
};

int ButtonLeftIn(TWinControl* Editor) {
  if (auto* combo = dynamic_cast<TwwDBCustomCombo*>(Editor)) return combo->ButtonHost()->Left();
  return static_cast<TfcCustomCombo*>(Editor)->Button()->Parent()->Left();
}

}  // namespace

// Painted in a row that is not being edited, a value that fits beside its row's button shows
// whole. Each case narrows the value column until the value's last column of ink stands just
// left of the button (the colour row is that narrow in the window as designed, with the
// options' scroll bar showing), and compares the value with the same value in a wide column.
TEST_F(OptionRowEditorsTest, AValueThatFitsBesideItsRowsButtonShowsWhole) {
  struct Case {
    const char* Key;
    const char* Current;  // a row near it made current, so that it is painted as a copy
    const char* Value;
  };
  for (const char* group : {"Preferences", "Text Caption", "Image Effects"})
    Item(group)->SetExpanded(true);
  const auto valueInk = [this](const Case& c) {
    Enter(c.Current);
    TWinControl* editor = Item(c.Key)->CustomControl();
    const TRect place = Inspector->GetCustomControlRect(1, Inspector->GetRowOfItem(Item(c.Key)));
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
    TValueInk ink;
    ink.ButtonLeft = ButtonLeftIn(editor);
    for (int y = place.Top; y < place.Bottom; ++y) {
      std::string row;
      for (int x = 0; x < ink.ButtonLeft; ++x) {
        const TColor pixel = ColorToRGB(shot->Canvas()->Pixels(place.Left + x, y));
        const bool dark = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200;
        row += dark ? '#' : '.';
        if (dark) ink.Last = std::max(ink.Last, x);
      }
      ink.Rows.push_back(row);
    }
    return ink;
  };
  for (const Case c : {Case{"Image Effects Color", "Image Effects TintColor", "None"},
                       Case{"Charset", "Hide minimized window", "Western"},
                       Case{"Font Text Stamp", "Text Font Size", "Verdana"}}) {
    SCOPED_TRACE(c.Key);
    ASSERT_EQ(Item(c.Key)->EditText(), c.Value);
    Inspector->SetCaptionWidth(60);
    const TValueInk wide = valueInk(c);
    ASSERT_GT(wide.Last, 0) << "the value shows";
    ASSERT_LT(wide.Last + 1, wide.ButtonLeft) << "whole in a wide column";
    const int editorWidth =
        wide.Last + 1 + (Item(c.Key)->CustomControl()->Width() - wide.ButtonLeft);
    Inspector->SetCaptionWidth(Inspector->ClientWidth() - editorWidth - 2);
    const TValueInk narrow = valueInk(c);
    ASSERT_EQ(narrow.ButtonLeft, wide.Last + 1) << "the value just fits beside the button";
    EXPECT_LT(Inspector->ClientWidth(), Inspector->Width() - 4) << "the options' scroll bar shows";
    for (size_t y = 0; y < narrow.Rows.size(); ++y)
      EXPECT_EQ(narrow.Rows[y], wide.Rows[y].substr(0, narrow.Rows[y].size())) << "pixel row " << y;
  }
}

// Edited, the colour row's name runs up to the button as it does in the cell: "None" fits
// beside it with the options' scroll bar showing.
TEST_F(OptionRowEditorsTest, AColourRowsNameThatFitsShowsWholeWhileTheRowIsEdited) {
  Item("Image Effects")->SetExpanded(true);
  ASSERT_LT(Inspector->ClientWidth(), Inspector->Width() - 4) << "the options' scroll bar shows";
  Enter("Image Effects Color");
  ASSERT_TRUE(Item("Image Effects Color")->CustomControl()->Focused());
  EXPECT_EQ(SelectedText("Image Effects Color").Width(), Glyph("None").Width());
}

// In the window as designed, with the options' scroll bar showing, every entry of a row's list
// that is no wider than the font rows' "Verdana" shows whole beside the row's button: the
// value column holds the values that fit there on the platform the program came from.
TEST_F(OptionRowEditorsTest, EveryShortListValueShowsWholeBesideItsRowsButton) {
  const int widest = Glyph("Verdana").Width();
  int checked = 0;
  for (const TOptionRow& row : OptionsCatalogue()) {
    if (row.Editor != TOptionEditor::ComboBox && row.Editor != TOptionEditor::FontCombo) continue;
    TwwInspectorItem* item = Item(row.TagString);
    for (TwwInspectorItem* parent = item->ParentItem(); parent; parent = parent->ParentItem())
      parent->SetExpanded(true);
    std::vector<std::string> values = row.List;
    if (row.Editor == TOptionEditor::FontCombo) values = {row.Default};
    for (const std::string& value : values) {
      const TRect glyph = Glyph(value);
      if (glyph.Width() > widest) continue;
      SCOPED_TRACE(row.TagString + ": " + value);
      Enter(row.TagString);  // the value is put into the row's editor, then painted as a copy
      static_cast<TCustomEdit*>(item->CustomControl())->SetText(value);
      Enter(Inspector->GetItemByRow(Inspector->GetRowOfItem(item) - 1)->TagString());
      ASSERT_LT(Inspector->ClientWidth(), Inspector->Width() - 4)
          << "the options' scroll bar shows";
      const TRect place = Inspector->GetCustomControlRect(1, Inspector->GetRowOfItem(item));
      const int buttonLeft = ButtonLeftIn(item->CustomControl());
      std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
      const TRect ink =
          InkBox(shot.get(), Rect(place.Left, place.Top, place.Left + buttonLeft, place.Bottom - 1),
                 clBlack);
      EXPECT_EQ(ink.Width(), glyph.Width()) << "the value's ink, whole left of the button";
      ++checked;
    }
  }
  EXPECT_GE(checked, 8);
}

namespace {

// The options laid out right to left, as the program's -reverse argument asks.
class RightToLeftOptionRowsTest : public OptionRowEditorsTest {
 protected:
  void SetUp() override {
    Application->SetBiDiMode(bdRightToLeft);
    OptionRowEditorsTest::SetUp();
  }
  void TearDown() override {
    OptionRowEditorsTest::TearDown();
    Application->SetBiDiMode(bdLeftToRight);
  }
};

}  // namespace

// Right to left with the options' scroll bar showing, the font row shows its value whole, both
// painted in its cell while another row is edited and in its editor reached with Enter.
TEST_F(RightToLeftOptionRowsTest, TheFontRowBesideTheScrollBarShowsItsValueWhole) {
  Item("Text Caption")->SetExpanded(true);
  ASSERT_LT(Inspector->ClientWidth(), Inspector->Width() - 4) << "the options' scroll bar shows";
  Enter("Text Font Size");
  const TRect cell = ValueCell("Font Text Stamp");
  const TRect ink = InkBox(TestInput::Grab(Inspector).get(),
                           Rect(cell.Left, cell.Top, cell.Right, cell.Bottom - 1), clBlack);
  EXPECT_EQ(ink.Width(), Glyph("Verdana").Width());

  Enter("Text horisontal placement");
  TestInput::KeyPress(FormRozaz, VK_RETURN);
  Settle();
  ASSERT_EQ(Inspector->ActiveItem(), Item("Font Text Stamp"));
  HideCaret(Inspector->CurrentEditor());
  EXPECT_EQ(SelectedColumns("Font Text Stamp"), GlyphColumns("Verdana"));
}

TEST_F(OptionRowEditorsTest, AValueTooLongForItsRowShowsItsStartCutAtItsEnd) {
  ExpectLongValuesCutAtTheirEnds(false);
}

TEST_F(RightToLeftOptionRowsTest, AValueTooLongForItsRowShowsItsStartCutAtItsEnd) {
  ExpectLongValuesCutAtTheirEnds(true);
}
