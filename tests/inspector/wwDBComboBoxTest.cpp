/*
 * Drives a TwwDBComboBox through code and simulated keys, and checks that its text, stored value,
 * list rows and selected index agree afterwards. An entry is either plain text or a display part
 * and a value part split by a tab, and MapList decides which part the user sees. The fixture makes
 * a new combo for each test and logs its changes in Events. Tests fill the entries first, then set
 * the style and options, and call ShowAndFocus before sending keys, because the keys go to the
 * focused control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboBox.h"
#include "wwEditFixtures.h"

namespace {

class wwDBComboBoxTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    wwEditFormTest::SetUp();
    Combo = Place(new TwwDBComboBox(Form), 10);
    // The text is read when the event fires, so Events holds the text as a handler would see it at
    // that moment.
    Combo->OnChange = [this](TObject*) { Events.push_back("change:" + Combo->Text()); };
  }
  // Entries are appended, so whatever the combo already holds stays in front of them.
  void SetEntries(const std::vector<std::string>& Entries) {
    for (const std::string& entry : Entries) Combo->Items()->Add(entry);
  }

  TwwDBComboBox* Combo = nullptr;
  std::vector<std::string> Events;
};

TEST_F(wwDBComboBoxTest, AMappedListShowsTheDisplayPartAndStoresTheValuePart) {
  // "Red" has no tab, so it has no separate value part.
  SetEntries({"Current\tCurrent", "Best\t352 x 288", "Red"});
  Combo->MapList = true;
  Combo->LoadStoredValue("352 x 288");
  EXPECT_EQ(Combo->Text(), "Best");
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Combo->GetStoredText(), "352 x 288");
  EXPECT_EQ(Combo->List()->Items()->Strings(1), "Best") << "the list shows the display part";
  struct Case {
    const char* Display;
    const char* Value;
  };
  // Display lookup ignores case, so "bEST" still finds "352 x 288". An unknown or empty display
  // gives an empty value rather than an error.
  for (const Case& c : {Case{"Best", "352 x 288"}, Case{"bEST", "352 x 288"},
                        Case{"Current", "Current"}, Case{"Worst", ""}, Case{"", ""}})
    EXPECT_EQ(Combo->ValueOfDisplay(c.Display), c.Value) << c.Display;
  EXPECT_EQ(Combo->DisplayOfValue("352 x 288"), "Best");
  EXPECT_EQ(Combo->DisplayOfValue("352 X 288"), "") << "values compare exactly";
  // No entry has the value "9", so a mapped combo shows nothing and does not keep the unknown
  // value either.
  Combo->LoadStoredValue("9");
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->GetStoredText(), "");
}

TEST_F(wwDBComboBoxTest, WithoutMapListTheListShowsTheValuePartAndTextIsTheValue) {
  SetEntries({"Best\t352 x 288", "Red"});
  // A new combo has no list yet, so the list is filled before its rows are read.
  Combo->RefillDropDownList();
  EXPECT_EQ(Combo->List()->Items()->Strings(0), "352 x 288");
  EXPECT_EQ(Combo->List()->Items()->Strings(1), "Red");
  // Without mapping, a value that matches no entry is kept as it is, unlike the "9" of the mapped
  // case.
  Combo->LoadStoredValue("anything");
  EXPECT_EQ(Combo->Text(), "anything");
  EXPECT_EQ(Combo->GetStoredText(), "anything");
  Combo->SetStyle(csDropDownList);
  Combo->SetText("");
  EXPECT_EQ(Combo->GetStoredText(), "");
}

TEST_F(wwDBComboBoxTest, ItemIndexShowsItsRowEmptiesForMinusOneAndKeepsTheTextOutOfRange) {
  SetEntries({"Red", "Green", "Blue"});
  // Valid rows are 0 to 2, so 5 selects nothing.
  Combo->SetItemIndex(5);
  EXPECT_EQ(Combo->ItemIndex(), -1) << "once the list exists, its selection answers";
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->Text(), "Blue");
  // A single event shows that the earlier call with 5 changed no text and raised no OnChange.
  EXPECT_EQ(Events, std::vector<std::string>{"change:Blue"});
  Combo->SetItemIndex(7);
  EXPECT_EQ(Combo->Text(), "Blue");
  Combo->SetItemIndex(-1);
  EXPECT_EQ(Combo->Text(), "");

  auto* fresh = Place(new TwwDBComboBox(Form), 60);
  EXPECT_EQ(fresh->ItemIndex(), -1);
  EXPECT_EQ(fresh->List(), nullptr);
}

TEST_F(wwDBComboBoxTest, AssigningItemsEmptiesTheTextAddingDoesNot) {
  Combo->SetText("kept");
  Combo->Items()->Add("Red");
  EXPECT_EQ(Combo->Text(), "kept");
  TStringList other;
  other.Add("Green");
  Combo->SetItems(&other);
  EXPECT_EQ(Combo->Text(), "");
  // Row 0 is now "Green", so the assignment replaced the added "Red" instead of following it.
  Combo->SetItemIndex(0);
  EXPECT_EQ(Combo->Text(), "Green") << "the list was refilled";
}

TEST_F(wwDBComboBoxTest, ArrowsStepThroughTheEntriesOfAClosedCombo) {
  SetEntries({"Red", "Green", "Blue"});
  int keyDowns = 0;
  Combo->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keyDowns; };
  ShowAndFocus(Combo);
  // Nothing is selected at the start, so the first Down lands on row 0 rather than row 1.
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Red");
  EXPECT_EQ(keyDowns, 1);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Blue");
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Blue") << "nothing after the last entry";
  Key(VK_UP);
  EXPECT_EQ(Combo->Text(), "Green");
  EXPECT_EQ(Combo->SelLength(), 5) << "the stepped-to text is selected";
  EXPECT_TRUE(Combo->Modified());
  EXPECT_FALSE(Combo->IsDroppedDown());
}

TEST_F(wwDBComboBoxTest, ShowMatchTextCompletesFromTheListAndADropDownListRefusesStrangers) {
  SetEntries({"Dog", "Car", "Cat"});
  Combo->ShowMatchText = true;
  ShowAndFocus(Combo);
  // Both "Car" and "Cat" begin with the typed letter, and the earlier entry wins. Case is ignored.
  Type("c");
  EXPECT_EQ(Combo->Text(), "Car");
  Type("a");
  EXPECT_EQ(Combo->Text(), "Car");
  // Two letters are typed, so the selection covers only the "r". The next key replaces it, which
  // is how "t" turns "Car" into "Cat".
  EXPECT_EQ(Combo->SelStart(), 2);
  EXPECT_EQ(Combo->SelLength(), 1) << "the completed letter stays selected";
  Type("t");
  EXPECT_EQ(Combo->Text(), "Cat");
  Type("s");
  EXPECT_EQ(Combo->Text(), "Cats") << "a free text may go beyond the entries";

  Combo->SetStyle(csDropDownList);
  Combo->SetItemIndex(0);
  // With everything selected, the next letter starts a new match instead of extending "Dog". No
  // entry begins with "x", so the list style refuses it.
  Combo->SelectAll();
  Type("x");
  EXPECT_EQ(Combo->Text(), "Dog");
  Type("c");
  EXPECT_EQ(Combo->Text(), "Car");
  // Backspace takes the typed "c" back into the selection, which then covers all three letters
  // from 0.
  Key(VK_BACK);
  EXPECT_EQ(Combo->Text(), "Car") << "Backspace moves the selection back instead";
  EXPECT_EQ(Combo->SelStart(), 0);
  EXPECT_EQ(Combo->SelLength(), 3);
}

TEST_F(wwDBComboBoxTest, ADropDownListJumpsToTheNextEntryWithTheTypedFirstLetter) {
  SetEntries({"cyan", "Red", "Cobalt", "Green"});
  Combo->SetStyle(csDropDownList);
  ShowAndFocus(Combo);
  // ShowMatchText is off here, so each letter is a fresh search from the current row. The rows go
  // from 0 to 2, past "Red", and then past "Green" back to 0.
  Type("c");
  EXPECT_EQ(Combo->Text(), "cyan");
  Type("C");
  EXPECT_EQ(Combo->Text(), "Cobalt");
  Type("c");
  EXPECT_EQ(Combo->Text(), "cyan") << "the search wraps around";
  Type("z");
  EXPECT_EQ(Combo->Text(), "cyan");
  Key(VK_BACK);
  Key(VK_DELETE);
  EXPECT_EQ(Combo->Text(), "cyan") << "the text cannot be edited";
}

TEST_F(wwDBComboBoxTest, AnOnKeyPressThatSwallowsEveryCharacterLeavesTheTextAlone) {
  SetEntries({"Red", "Green"});
  Combo->SetText("Red");
  // Setting the character to 0 tells the edit to ignore the key.
  Combo->OnKeyPress = [](TObject*, char& K) { K = 0; };
  ShowAndFocus(Combo);
  Key(VK_END);
  Type("xyz");
  Key(VK_BACK);
  EXPECT_EQ(Combo->Text(), "Red");
  Key(VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  // The handler still zeroes the character, yet the open list moves its highlight to "Green".
  Type("g");
  EXPECT_EQ(Combo->Text(), "Red") << "the list only highlights";
  EXPECT_EQ(Combo->List()->ItemIndex(), 1);
  // "Green" is highlighted at this point, so the unchanged text shows that Escape drops the
  // highlight instead of taking it.
  Key(VK_ESCAPE);
  EXPECT_EQ(Combo->Text(), "Red");
}

TEST_F(wwDBComboBoxTest, AllowClearKeyEmptiesAWhollySelectedDropDownList) {
  SetEntries({"Red", "Green"});
  Combo->SetStyle(csDropDownList);
  Combo->ShowMatchText = true;
  Combo->SetItemIndex(1);
  ShowAndFocus(Combo);
  Combo->SelectAll();
  Key(VK_DELETE);
  EXPECT_EQ(Combo->Text(), "Green") << "without AllowClearKey";
  Combo->AllowClearKey = true;
  // The text is wholly selected before both presses, so AllowClearKey is the only difference
  // between them.
  Combo->SelectAll();
  Key(VK_DELETE);
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(wwDBComboBoxTest, BlankValuesNeverEnterTheHistory) {
  std::vector<std::string> offered;
  Combo->OnAddHistoryItem = [&](TObject*, const std::string& Value, bool& Accept) {
    offered.push_back(Value);
    Accept = Value != "refused";
  };
  // The first two values are blank and never reach the handler. "one \t" is offered without its
  // trailing blanks, "refused" is turned down through Accept, and the second "one" is offered
  // again but adds no second entry.
  for (const char* value : {"", " \t", "one \t", "refused", "one"})
    Combo->AddHistoryItem(value, true);
  EXPECT_EQ(offered, (std::vector<std::string>{"one", "refused", "one"}));
  ASSERT_EQ(Combo->HistoryList()->Entries()->Count(), 1);
  EXPECT_EQ(Combo->HistoryList()->Entries()->Strings(0), "one");
}

}  // namespace
