// The rich text editor window: what a read-only source offers, closing and writing back,
// placement, the format bar, keys, saving to a file, layout, hints and repainting.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "dataaccess/wwRulerPanel.h"
#include "framework/Bevel.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/ClassRegistry.h"
#include "framework/FontFamilies.h"
#include "framework/MainMenuBar.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataRoutines.h"
#include "tests/dataaccess/wwRichEditFormFixture.h"

namespace {

// Reads in binary mode, so the bytes come back without newline translation. A file that cannot be
// opened gives an empty string, not an error.
std::string FileText(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The starting point for the layout and hint tests, which exclude the options they want off.
const TwwRichEditOptions AllBarsAndHints = SetFromBits<TwwRichEditOption>(0xFFFF);

}  // namespace

TEST_F(wwRichEditFormTest, AReadOnlySourceOffersNoEditingAndEscapeClosesWithoutAsking) {
  Source->SetReadOnly(true);
  Work = [](TwwRichEditForm* W) {
    for (TMenuItem* item :
         {W->Load1, W->SaveAs1, W->SaveExit1, W->Insert1, W->Format1, W->View1, W->Tools1})
      EXPECT_FALSE(item->Visible()) << item->Caption();
    for (TControl* control :
         {static_cast<TControl*>(W->Toolbar), static_cast<TControl*>(W->FormatBar),
          static_cast<TControl*>(W->StatusBar), static_cast<TControl*>(W->FRulerPanel),
          static_cast<TControl*>(W->JustifyButton), static_cast<TControl*>(W->NewButton)})
      EXPECT_FALSE(control->Visible()) << control->ClassName();
    // The flag is raised by hand so that there is something to ask about; the missing question
    // then comes from the source being read-only, not from an unchanged text.
    W->RichEdit1->SetModified(true);
    TestInput::KeyPress(W->RichEdit1, VK_ESCAPE);
  };
  EXPECT_FALSE(Source->Execute());
  // The answerer sets Window, so this shows that the window did open. Execute returning false
  // would not tell that apart from a window never shown.
  ASSERT_NE(Window, nullptr);
  EXPECT_TRUE(Questions.empty());
}

// One way of closing the window: the fields up to Answer set the scene, and the last two say what
// must follow.
struct TCloseCase {
  // Becomes the end of the test's name, so it may hold only letters and digits and must differ
  // from the other rows.
  const char* Name;
  bool Modified;
  bool NoConfirmation;
  int Answer;
  bool Asked;
  // What Execute returns. It can be true without an edit, as in the NoConfirmationUnmodified row.
  bool Saved;
};

class wwRichEditFormCloseTest : public wwRichEditFormTest,
                                public testing::WithParamInterface<TCloseCase> {};

TEST_P(wwRichEditFormCloseTest, ClosingAsksOnlyAboutChangesAndOkWritesTheTextBack) {
  const TCloseCase& c = GetParam();
  if (c.NoConfirmation) {
    TwwRichEditOptions options = Source->EditorOptions();
    options.Include(reoNoConfirmation);
    Source->SetEditorOptions(options);
  }
  MessageAnswer = c.Answer;
  Work = [&c](TwwRichEditForm* W) {
    if (c.Modified) {
      W->RichEdit1->SetText("Edited text");
      // Set explicitly, so the case does not depend on whether SetText counts as a change made by
      // the user.
      W->RichEdit1->SetModified(true);
    }
    W->Exit1->Click();
  };
  EXPECT_EQ(Source->Execute(), c.Saved);
  EXPECT_EQ(!Questions.empty(), c.Asked);
  if (c.Asked) {
    EXPECT_EQ(Questions[0], "Changes have been made!  Do you wish to save your changes?");
  }
  // The new text reaches Source only when it was edited and accepted. NoConfirmationUnmodified
  // returns true from Execute, yet the text stays "Some text" and Source stays unmodified.
  EXPECT_EQ(Source->Text(), c.Saved && c.Modified ? "Edited text" : "Some text");
  EXPECT_EQ(Source->Modified(), c.Saved && c.Modified);
}

// Both NoConfirmation rows carry IDNO and still expect a save: with that option no question comes
// up, so the answer is not used. The last two rows differ only in the answer, which then decides
// between keeping and dropping the edit.
INSTANTIATE_TEST_SUITE_P(
    Cases, wwRichEditFormCloseTest,
    testing::Values(TCloseCase{"Unmodified", false, false, IDYES, false, false},
                    TCloseCase{"NoConfirmationUnmodified", false, true, IDNO, false, true},
                    TCloseCase{"NoConfirmationModified", true, true, IDNO, false, true},
                    TCloseCase{"ModifiedYes", true, false, IDYES, true, true},
                    TCloseCase{"ModifiedNo", true, false, IDNO, true, false}),
    [](const testing::TestParamInfo<TCloseCase>& Info) { return Info.param.Name; });

TEST_F(wwRichEditFormTest, CancellingTheExitQuestionKeepsTheWindowOpen) {
  MessageAnswer = IDCANCEL;
  // Starts as true, so the check below fails if the steps never get as far as the close query.
  bool canClose = true;
  Work = [&canClose](TwwRichEditForm* W) {
    W->RichEdit1->SetModified(true);
    W->Exit1->Click();
    // Exit and this direct close query lead to one question between them, as the count below
    // requires.
    canClose = W->CloseQuery();
    EXPECT_EQ(W->ModalResult(), mrNone);
    // Ends the visit with a result of its own. Without one the answerer would skip the closing
    // steps and hand back mrNone.
    W->SaveExit1->Click();
  };
  EXPECT_TRUE(Source->Execute());
  EXPECT_FALSE(canClose);
  EXPECT_EQ(Questions.size(), 1u);
}

TEST_F(wwRichEditFormTest, OpeningTenTimesLeavesNothingBehind) {
  // Both counts are taken before the first opening, so a window left behind by any of the ten
  // rounds shows as a higher number.
  const int owned = Source->ComponentCount();
  const int forms = Screen->FormCount();
  Work = [](TwwRichEditForm* W) { W->Exit1->Click(); };
  for (int i = 0; i < 10; ++i) Source->Execute();
  EXPECT_EQ(Source->ComponentCount(), owned);
  EXPECT_EQ(Screen->FormCount(), forms);
  // The source must also forget the closed window and its editor, or these would point at objects
  // that are gone.
  EXPECT_EQ(Source->EditorWindow(), nullptr);
  EXPECT_EQ(Source->EditorControl(), nullptr);
}

TEST_F(wwRichEditFormTest, TheWindowOpensCentredAtItsDesignSizeOrWhereTheSourceSays) {
  TRect bounds;
  Work = [&bounds](TwwRichEditForm* W) {
    bounds = Bounds(W->Left(), W->Top(), W->Width(), W->Height());
    W->Exit1->Click();
  };
  Source->Execute();
  const TRect area = Screen->WorkAreaRect();
  // On a work area of 1920 by 1080 at the origin, left is (1920 - 610) / 2 = 655 and top is (1080
  // - 455) / 2 = 312, with the half pixel cut off by integer division.
  EXPECT_EQ(bounds, Bounds(area.Left + (area.Width() - 610) / 2,
                           area.Top + (area.Height() - 455) / 2, 610, 455));
  TwwFormPosition* position = Source->EditorPosition();
  position->Left = 30;
  position->Top = 40;
  position->Width = 500;
  position->Height = 400;
  // Work is still the same function, so this opening overwrites bounds with the place asked for.
  Source->Execute();
  EXPECT_EQ(bounds, Bounds(30, 40, 500, 400));
}

TEST_F(wwRichEditFormTest, AFontTheNameListLacksShowsRedUntilTheListOpens) {
  Work = [](TwwRichEditForm* W) {
    W->RichEdit1->SelectAll();
    W->RichEdit1->SelAttributes()->SetName("No Such Face Here");
    // The face was changed in code, so the bars are refreshed before the name box is read.
    W->RefreshControlStates();
    EXPECT_EQ(W->FontNameCombo->Text(), "No Such Face Here");
    // 255 is pure red, since a TColor keeps red in its lowest byte.
    EXPECT_EQ(W->FontNameCombo->Font()->Color(), static_cast<TColor>(255));
    W->FontNameCombo->DropDown();
    EXPECT_EQ(W->FontNameCombo->Font()->Color(), clBlack);
    // The list is closed again before the window is left.
    W->FontNameCombo->CloseUp(false);
    W->Exit1->Click();
  };
  Source->Execute();
}

// The library's default face is not installed here: the name box shows the face it is drawn
// with, in the window-text colour.
TEST_F(wwRichEditFormTest, TheDefaultFaceShowsAsItsInstalledStandInNotRed) {
  Work = [](TwwRichEditForm* W) {
    EXPECT_EQ(W->RichEdit1->SelAttributes()->Name(), "MS Sans Serif");
    EXPECT_EQ(W->FontNameCombo->Text(), StandInFontFamily("MS Sans Serif"));
    EXPECT_EQ(W->FontNameCombo->Font()->Color(), clWindowText);
    W->Exit1->Click();
  };
  Source->Execute();
}

namespace {

// Per row of a button's picture: the first and last column drawn on (-1 for a bare row).
std::vector<std::pair<int, int>> InkedColumns(TSpeedButton* Button) {
  TBitmap* glyph = Button->Glyph();
  // The bottom left pixel is taken as the background, so a picture must leave that corner bare.
  const TColor ground = glyph->Canvas()->Pixels(0, glyph->Height() - 1);
  std::vector<std::pair<int, int>> rows;
  for (int y = 0; y < glyph->Height(); ++y) {
    // The first drawn column is kept and the last one moves along. Ink in columns 3, 4 and 9 gives
    // {3, 9}, so gaps inside a row go unseen.
    std::pair<int, int> ink{-1, -1};
    for (int x = 0; x < glyph->Width(); ++x)
      if (glyph->Canvas()->Pixels(x, y) != ground) ink = {ink.first < 0 ? x : ink.first, x};
    if (ink.first >= 0) rows.push_back(ink);
  }
  return rows;
}

}  // namespace

// Each button shows a picture of its own, and the alignment buttons show lines laid out as
// they lay out the paragraph.
TEST_F(wwRichEditFormTest, EveryButtonShowsAPictureOfWhatItDoes) {
  Source->SetEditorOptions(AllBarsAndHints);
  Work = [](TwwRichEditForm* W) {
    std::vector<TSpeedButton*> buttons;
    for (TPanel* bar : {W->Toolbar, W->FormatBar})
      for (int i = 0; i < bar->ControlCount(); ++i)
        if (auto* button = dynamic_cast<TSpeedButton*>(bar->Controls(i))) buttons.push_back(button);
    // Guards the comparison below, which would pass with nothing to compare if no buttons were
    // found.
    ASSERT_GE(buttons.size(), 21u);
    // Starting b after a compares each pair once and no button with itself.
    for (size_t a = 0; a < buttons.size(); ++a)
      for (size_t b = a + 1; b < buttons.size(); ++b)
        EXPECT_NE(InkedColumns(buttons[a]), InkedColumns(buttons[b]))
            << buttons[a]->Left() << " and " << buttons[b]->Left();

    // Calls Relation for each drawn row with the top row, the row itself and the number of
    // different line widths, so each alignment needs to state only its own rule.
    auto lines = [](TSpeedButton* Button, auto Relation) {
      const auto rows = InkedColumns(Button);
      std::set<int> widths;
      for (const auto& [first, last] : rows) widths.insert(last - first);
      EXPECT_GE(rows.size(), 4u) << Button->Left();
      for (const auto& row : rows) Relation(rows.front(), row, widths.size());
    };
    // Left aligned: all lines start in the same column, and at least two widths occur, so the
    // right edge is uneven.
    lines(W->LeftButton, [](auto Top, auto Row, size_t Widths) {
      EXPECT_EQ(Row.first, Top.first);
      EXPECT_GT(Widths, 1u) << "ragged on the right";
    });
    lines(W->RightButton, [](auto Top, auto Row, size_t Widths) {
      EXPECT_EQ(Row.second, Top.second);
      EXPECT_GT(Widths, 1u) << "ragged on the left";
    });
    lines(W->CenterButton, [](auto Top, auto Row, size_t Widths) {
      // First plus last column is twice the middle of a line. Lines over columns 2 to 13 and 4 to
      // 11 both give 15, so no halves come into it.
      EXPECT_EQ(Row.first + Row.second, Top.first + Top.second);
      EXPECT_GT(Widths, 1u);
    });
    // Justified lines all match the top one at both ends, so the number of widths is not needed.
    lines(W->JustifyButton, [](auto Top, auto Row, size_t) { EXPECT_EQ(Row, Top); });
    W->Exit1->Click();
  };
  Source->Execute();
}

TEST_F(wwRichEditFormTest, CtrlBUAndIToggleTheirStylesAndCtrlZUndoesOnce) {
  Work = [](TwwRichEditForm* W) {
    TwwCustomRichEdit* editor = W->RichEdit1;
    // The shortcuts are meant for the editor, so it must have the focus before keys are sent.
    ASSERT_TRUE(TestInput::WaitUntil([editor] { return editor->Focused(); }));
    editor->SelectAll();
    const std::pair<uint16_t, TFontStyle> keys[] = {
        {'B', fsBold}, {'U', fsUnderline}, {'I', fsItalic}};
    for (const auto& [key, style] : keys) {
      // The first press must set the style and the second clear it, with the selection staying as
      // it is in between.
      CtrlKey(editor, key);
      EXPECT_TRUE(editor->SelAttributes()->Style().Contains(style)) << char(key);
      CtrlKey(editor, key);
      EXPECT_FALSE(editor->SelAttributes()->Style().Contains(style)) << char(key);
    }
    EXPECT_EQ(editor->Text(), "Some text");
    editor->SetSelStart(editor->GetTextLen());
    TestInput::TypeText(editor, "1");
    // Moving the caret between the two characters makes them separate steps for undo.
    editor->SetSelStart(0);
    TestInput::TypeText(editor, "2");
    EXPECT_EQ(editor->Text(), "2Some text1");
    // One press must take back only the "2". If both the window and the editor acted on the key,
    // the "1" would go as well and leave "Some text".
    CtrlKey(editor, 'Z');
    EXPECT_EQ(editor->Text(), "Some text1");
    W->SetModalResult(mrCancel);
  };
  // The typing left changes, so the closing question has to be answered No for the window to go.
  MessageAnswer = IDNO;
  Source->Execute();
}

TEST_F(wwRichEditFormTest, AutomaticAppliesTheEditorsFontColourAsItWasWhenShown) {
  Source->Font()->SetColor(static_cast<TColor>(0x0000C0));
  TColor applied = clNone;
  Work = [&applied](TwwRichEditForm* W) {
    // Changes the editor's font after the window is up. Automatic must still apply 0x0000C0, the
    // colour the font had when the window was shown.
    W->RichEdit1->Font()->SetColor(static_cast<TColor>(0xFF0000));
    W->RichEdit1->SelectAll();
    W->Automatic1->Click();
    applied = W->RichEdit1->SelAttributes()->Color();
    W->ColorItems[9]->Click();  // Red
    EXPECT_EQ(W->RichEdit1->SelAttributes()->Color(), static_cast<TColor>(255));
    W->SetModalResult(mrCancel);
  };
  MessageAnswer = IDNO;
  Source->Execute();
  EXPECT_EQ(applied, static_cast<TColor>(0x0000C0));
}

// Gives each save test a folder of its own and a SaveAs helper that opens the window, saves once
// and leaves. The outcome stays in the fields, to be read after the window has closed.
class wwRichEditFormSaveTest : public wwRichEditFormTest {
 protected:
  void SetUp() override {
    wwRichEditFormTest::SetUp();
    // The address of the fixture object goes into the folder's name.
    Folder = std::filesystem::temp_directory_path() /
             ("wwrichform-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    wwRichEditFormTest::TearDown();
  }
  // Name and FilterIndex are what the answerer puts into the file dialog. In these tests filter 1
  // writes rich text and 2 plain text, whatever the extension says.
  void SaveAs(const std::string& Name, int FilterIndex) {
    SaveFile = (Folder / Name).string();
    SaveFilterIndex = FilterIndex;
    Work = [this](TwwRichEditForm* W) {
      try {
        W->SaveAs1->Click();
      } catch (const Exception& E) {
        // The exception is caught here so that Exit is still clicked after a failed save; the
        // message is kept for the test to check.
        Error = E.Message;
      }
      // Read after the save, to show that writing plain text did not leave the editor itself in
      // plain text mode.
      PlainTextAfter = W->RichEdit1->PlainText();
      W->Exit1->Click();
    };
    Source->Execute();
  }
  std::filesystem::path Folder;
  std::string Error;
  // Starts as true, so the check for false cannot pass unless the steps in the window ran.
  bool PlainTextAfter = true;
};

TEST_F(wwRichEditFormSaveTest, TheTextFilterWritesPlainTextAndTheEditorStaysRich) {
  SaveAs("note.txt", 2);
  EXPECT_EQ(FileText(SaveFile), "Some text");
  EXPECT_FALSE(PlainTextAfter);
  SaveAs("note.rtf", 1);
  // rfind with position 0 can match only at the very start, so this tests that the file begins
  // with the RTF header.
  EXPECT_EQ(FileText(SaveFile).rfind("{\\rtf", 0), 0u);
  // Both names are new in the folder, so there is nothing to overwrite and no question is due.
  EXPECT_TRUE(Questions.empty());
}

TEST_F(wwRichEditFormSaveTest, AnExistingFileIsOverwrittenOnlyOnYesAndAFailedSaveKeepsIt) {
  // The unnamed stream closes at the end of the statement, so "old" is on disk before the save
  // begins.
  std::ofstream((Folder / "note.txt").string()) << "old";
  MessageAnswer = IDNO;
  SaveAs("note.txt", 2);
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0], "OK to overwrite " + SaveFile);
  EXPECT_EQ(FileText(SaveFile), "old");
  // A folder of that name cannot be replaced by the file: the save fails, says so, and
  // leaves the folder and no temporary file behind.
  std::filesystem::create_directories(Folder / "taken.rtf" / "inside");
  // Yes to any question, so that the save goes ahead and fails at the folder rather than being
  // refused beforehand.
  MessageAnswer = IDYES;
  SaveAs("taken.rtf", 2);
  EXPECT_NE(Error.find("taken.rtf"), std::string::npos) << Error;
  EXPECT_TRUE(std::filesystem::is_directory(Folder / "taken.rtf" / "inside"));
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    entries.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  // Exactly two entries also means that no temporary file remains.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"note.txt", "taken.rtf"}));
}

// Under the menu bar: the tool bar's bevel and bar, then the format bar's, each starting where
// the one above ends, also after the View menu hid and showed them again.
TEST_F(wwRichEditFormTest, TheToolBarStandsAboveTheFormatBarAlsoAfterHidingThem) {
  Source->SetEditorOptions(AllBarsAndHints);
  auto expectStacked = [](TwwRichEditForm* W, const char* When) {
    // Runs down the window: each control must start at top, which then moves to that control's
    // lower edge. A gap or an overlap fails at the control where it begins.
    int top = W->ClientTop();
    for (TControl* control :
         {static_cast<TControl*>(W->ToolBarBevel), static_cast<TControl*>(W->Toolbar),
          static_cast<TControl*>(W->FormatBarBevel), static_cast<TControl*>(W->FormatBar),
          static_cast<TControl*>(W->RulerBevel)}) {
      EXPECT_EQ(control->Top(), top) << When << ": " << control->ClassName();
      top = control->Top() + control->Height();
    }
  };
  Work = [&expectStacked](TwwRichEditForm* W) {
    expectStacked(W, "shown");
    // Each item is clicked twice, first to hide its bar and then to show it. Here the bars come
    // back in the order they went, tool bar first.
    for (TMenuItem* item : {W->Toolbar1, W->FormatBar1, W->Toolbar1, W->FormatBar1}) item->Click();
    expectStacked(W, "hidden and shown in turn");
    // Now the format bar comes back first, so the tool bar has to find its place above a bar that
    // is already showing.
    for (TMenuItem* item : {W->Toolbar1, W->FormatBar1, W->FormatBar1, W->Toolbar1}) item->Click();
    expectStacked(W, "both hidden, then shown");
    W->Exit1->Click();
  };
  Source->Execute();
}

TEST_F(wwRichEditFormTest, EveryButtonAndComboFitsItsBarFlatOrNot) {
  // Both button styles are measured, each in a window opened with its own options.
  for (const bool flat : {true, false}) {
    TwwRichEditOptions options = AllBarsAndHints;
    if (!flat) options.Exclude(reoFlatButtons);
    Source->SetEditorOptions(options);
    Work = [flat](TwwRichEditForm* W) {
      for (TPanel* bar : {W->Toolbar, W->FormatBar})
        for (int i = 0; i < bar->ControlCount(); ++i) {
          TControl* control = bar->Controls(i);
          // Hidden controls are passed over, as their place does not matter.
          if (!control->Visible()) continue;
          EXPECT_GE(control->Top(), 0) << flat << " " << control->ClassName() << " " << i;
          // Top and height together must stay within the bar, or the lower edge of the control
          // would be cut off.
          EXPECT_LE(control->Top() + control->Height(), bar->Height())
              << flat << " " << control->ClassName() << " at " << control->Left();
        }
      W->Exit1->Click();
    };
    Source->Execute();
  }
}

TEST_F(wwRichEditFormTest, TheEditorFillsWhatTheBarsLeave) {
  struct TLayout {
    int Top, Bottom, ClientTop, ClientHeight;
  };
  TLayout all{}, none{};
  // Makes the steps for one opening. They write into Layout by reference, so the variable passed
  // in must live until Execute has returned.
  auto measure = [](TLayout& Layout) {
    return [&Layout](TwwRichEditForm* W) {
      Layout = {W->RichEdit1->Top(), W->RichEdit1->Top() + W->RichEdit1->Height(), W->ClientTop(),
                W->ClientHeight()};
      W->Exit1->Click();
    };
  };
  Source->SetEditorOptions(AllBarsAndHints);
  Work = measure(all);
  Source->Execute();
  // The same options less the four bars, so the two measurements differ only in what those take
  // up.
  TwwRichEditOptions bare = AllBarsAndHints;
  for (TwwRichEditOption option :
       {reoShowToolBar, reoShowFormatBar, reoShowRuler, reoShowStatusBar})
    bare.Exclude(option);
  Source->SetEditorOptions(bare);
  Work = measure(none);
  Source->Execute();
  // With all bars on, the editor must start more than 24 + 26 + 25 = 75 pixels below the top of
  // the client area.
  EXPECT_GT(all.Top, all.ClientTop + 24 + 26 + 25);
  // ClientHeight is compared with a bottom edge directly, without adding ClientTop: both count
  // from the same origin, so the height includes the strip of the menu bar.
  EXPECT_EQ(all.Bottom, all.ClientHeight - 19);
  EXPECT_EQ(none.Top, none.ClientTop);
  EXPECT_EQ(none.Bottom, none.ClientHeight);
  EXPECT_EQ(none.ClientTop, TMainMenuBar::BarHeight);
}

TEST_F(wwRichEditFormTest, WithoutHintsNoToolTipsShowAndTheHintHandlerComesBack) {
  bool ownHandlerRan = false;
  // Stands for a handler the program had set before the editor opened.
  Application->OnHint = [&ownHandlerRan](TObject*) { ownHandlerRan = true; };
  TwwRichEditOptions options = AllBarsAndHints;
  options.Exclude(reoShowHints);
  Source->SetEditorOptions(options);
  Work = [](TwwRichEditForm* W) {
    // While a window without hints is open, the program's own handler must be out of the way.
    EXPECT_FALSE(Application->OnHint);
    EXPECT_FALSE(W->BoldButton->ShowHint());
    EXPECT_TRUE(W->BoldButton->Hint().empty());
    W->Exit1->Click();
  };
  Source->Execute();
  ASSERT_TRUE(Application->OnHint);
  // Handlers cannot be compared with each other, so the restored one is called, and its flag shows
  // that it is the same.
  Application->OnHint(nullptr);
  EXPECT_TRUE(ownHandlerRan);
  Source->SetEditorOptions(AllBarsAndHints);
  Work = [](TwwRichEditForm* W) {
    EXPECT_TRUE(W->BoldButton->ShowHint());
    EXPECT_EQ(W->BoldButton->Hint(), "Bold | Makes the selection bold (toggle)");
    EXPECT_EQ(W->SaveExit1->Hint(), "Save And Exit | Saves changes and exits editor");
    W->Exit1->Click();
  };
  Source->Execute();
  // The handler refers to a local variable and Application outlives the test, so it is taken off
  // before the test ends.
  Application->OnHint = nullptr;
}

// A control that counts how often it paints.
class TCountingRichEdit : public TwwCustomRichEdit {
  FW_CLASS(TCountingRichEdit, TwwCustomRichEdit)
 public:
  using TwwCustomRichEdit::TwwCustomRichEdit;
  // Static because the editor in the window is a separate object that the test does not create.
  // The count is shared by all instances, the source included.
  static inline int Paints = 0;

 protected:
  void PaintWindow(TCanvas* DC) override {
    ++Paints;
    TwwCustomRichEdit::PaintWindow(DC);
  }
};

TEST_F(wwRichEditFormTest, AResizeRepaintsTheEditorOnce) {
  // Registered before the window opens; sameClass then checks that the window's editor has the
  // class of its source.
  RegisterClass<TCountingRichEdit>();
  auto* source = new TCountingRichEdit(Form);
  source->SetParent(Form);
  source->SetEditorOptions(AllBarsAndHints);
  int paints = -1;
  bool sameClass = false;
  Work = [&paints, &sameClass](TwwRichEditForm* W) {
    sameClass = dynamic_cast<TCountingRichEdit*>(W->RichEdit1) != nullptr;
    // The first paint belongs to showing the window, so the count is set to zero only once the
    // window is up.
    EXPECT_TRUE(TestInput::WaitUntilShown(W));
    TCountingRichEdit::Paints = 0;
    W->SetBounds(W->Left(), W->Top(), 700, 500);
    // Waits for outstanding work to finish, so a second, late repaint would be counted too.
    EXPECT_TRUE(TestInput::WaitUntilIdle(10000));
    paints = TCountingRichEdit::Paints;
    W->Exit1->Click();
  };
  // This is the local source, not the fixture's Source. Work still runs, because the answerer
  // accepts any editor window.
  source->Execute();
  EXPECT_TRUE(sameClass);
  EXPECT_EQ(paints, 1);
}

// Pictures of the window for the user's eye: with VADOZE_SHOTS naming a folder, the window
// with every bar, and then with its Edit menu dropped down on the screen until a person (or
// a script) presses Escape, and then with its colour menu.
TEST_F(wwRichEditFormTest, PicturesOfTheWindowWhenAsked) {
  const char* folder = std::getenv("VADOZE_SHOTS");
  if (!folder) GTEST_SKIP() << "VADOZE_SHOTS names no folder";
  Source->SetEditorOptions(AllBarsAndHints);
  Source->SetText("A note with bold words, in the editor window.");
  Work = [folder](TwwRichEditForm* W) {
    // Counting from zero, position 12 is the "b" of "bold", and ten characters cover "bold words".
    W->RichEdit1->SetSelStart(12);
    W->RichEdit1->SetSelLength(10);
    W->RichEdit1->SelAttributes()->SetStyle({fsBold});
    W->RefreshControlStates();
    TestInput::WaitUntilShown(W);
    TestInput::Grab(W)->SaveToFile(std::string(folder) + "/window.bmp");
    // With the answerer in place a popup menu is answered at once with 0 and never seen. It is
    // taken off so that the menus really open and wait for a key.
    const TDialogAnswerer answerer = SetDialogAnswerer(nullptr);
    // A point just under the menu bar, turned into screen coordinates for the drop down.
    const TPoint below = W->ClientToScreen(Point(40, TMainMenuBar::BarHeight));
    W->MainMenu1->DropDown(W->Edit1, below.X, below.Y);
    W->ColorButton->Click();
    // Put back before Exit, so the question about the bold change is answered by the test and not
    // left on the screen.
    SetDialogAnswerer(answerer);
    W->Exit1->Click();
  };
  MessageAnswer = IDNO;
  Source->Execute();
}
