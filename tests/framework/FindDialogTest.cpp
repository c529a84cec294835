/*
 * Checks the find, replace and font dialogs through the answerer that stands in for the user. The
 * fixture records each request and returns a preset button. Button clicks are simulated by calling
 * the dialog's own click methods, and event handlers log what the dialog reports.
 */
#include "framework/FindDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/FontDialog.h"
#include "framework/GraphicsObjects.h"

namespace {

class FindDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The previous answerer is kept and put back in TearDown, since there is one for the whole
    // program.
    Saved = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Requests.push_back(Request);
      // Read when the dialog asks, not when the answerer is installed, so a test may change it in
      // between.
      return Answer;
    });
  }
  void TearDown() override { SetDialogAnswerer(Saved); }

  TDialogAnswerer Saved;
  std::vector<TDialogRequest> Requests;
  int Answer = IDOK;
};

TEST_F(FindDialogTest, ExecuteAsksTheEntryPointWithTheDialog) {
  TReplaceDialog dialog(nullptr);
  dialog.SetFindText("needle");
  EXPECT_TRUE(dialog.Execute());
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, dkFindDialog);
  EXPECT_EQ(Requests[0].Caption, "Replace");
  EXPECT_EQ(Requests[0].Text, "needle");
  EXPECT_EQ(Requests[0].Dialog, &dialog);
}

TEST_F(FindDialogTest, EachButtonLeavesOnlyItsOwnActionAmongTheOptions) {
  TReplaceDialog dialog(nullptr);
  dialog.SetOptions({frMatchCase});
  std::vector<std::string> events;
  // Joins the names of the action options that are set. If one were left over from an earlier
  // button, the text would show two, such as "replaceall".
  auto actions = [&dialog] {
    std::string text;
    for (auto [option, name] : {std::pair{frFindNext, "next"}, std::pair{frReplace, "replace"},
                                std::pair{frReplaceAll, "all"}})
      if (dialog.Options().Contains(option)) text += name;
    return text;
  };
  dialog.OnFind = [&](TObject*) { events.push_back("find " + actions()); };
  dialog.OnReplace = [&](TObject*) { events.push_back("replace " + actions()); };
  dialog.ReplaceAllClick();  // no find text yet: nothing happens
  dialog.SetFindText("x");
  dialog.ReplaceAllClick();
  // ReplaceAll and Replace both fire OnReplace, and the option alone tells the handler which one
  // was pressed.
  dialog.ReplaceClick();
  dialog.FindNextClick();
  EXPECT_EQ(events, (std::vector<std::string>{"replace all", "replace replace", "find next"}));
  // Switching between actions must not disturb options the caller has set.
  EXPECT_TRUE(dialog.Options().Contains(frMatchCase));
}

TEST_F(FindDialogTest, ClosingReportsOncePerOpening) {
  TFindDialog dialog(nullptr);
  int closed = 0;
  dialog.OnClose = [&](TObject*) { ++closed; };
  // The dialog was never opened, so closing it reports nothing.
  dialog.CloseDialog();
  EXPECT_EQ(closed, 0);
  dialog.Execute();
  dialog.CloseClick();
  // Already closed by the click before, so this call adds no second report.
  dialog.CloseDialog();
  EXPECT_EQ(closed, 1);
}

TEST_F(FindDialogTest, TheFontDialogTakesTheAnswerersFont) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName("Before");
  // Takes the place of the fixture's answerer for this test. TearDown still restores the one saved
  // at the start.
  SetDialogAnswerer([](const TDialogRequest& Request) {
    EXPECT_EQ(Request.Kind, dkFontDialog);
    EXPECT_EQ(Request.Text, "Before");
    // The answerer changes the dialog's own font in place, as Value is not used for the font.
    TFont* font = static_cast<TFontDialog*>(Request.Dialog)->Font();
    font->SetName("After");
    font->SetColor(clRed);
    return IDOK;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font()->Name(), "After");
  EXPECT_EQ(dialog.Font()->Color(), clRed);
  SetDialogAnswerer([](const TDialogRequest&) { return IDCANCEL; });
  EXPECT_FALSE(dialog.Execute());
}

}  // namespace
