// The editor window's commands that reach beyond the text: the source control's menu events
// (which may take a command over), its three dialog events, printing and page setup, the
// Highlight button, the user's speed buttons lent to the tool bar, the colour menu's swatches.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwPrintMargins.h"
#include "dataaccess/wwRulerPanel.h"
#include "framework/Bevel.h"
#include "framework/Bitmap.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/PrintDialogs.h"
#include "framework/Printers.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "tests/dataaccess/wwRichEditFormFixture.h"

namespace {

namespace fs = std::filesystem;

// Adds to the window fixture a scratch folder and a printer that writes its PDF there, so a print
// command can be judged by the file it leaves. A test hands its steps to InWindow; the inherited
// answerer runs them while Execute has the window open, then closes it. What the steps note in
// captured variables is mostly checked after that.
class wwRichEditFormCommandsTest : public wwRichEditFormTest {
 protected:
  void SetUp() override {
    wwRichEditFormTest::SetUp();
    // The process id keeps test programs running at the same time apart. Tests in one process
    // share the name, which works because TearDown removes the folder each time.
    Folder = fs::temp_directory_path() / ("rich-commands-" + std::to_string(getpid()));
    fs::create_directories(Folder);
    Printer()->SelectPdfPrinter((Folder / "printed.pdf").string(), 150, 0.25);
  }
  void TearDown() override {
    // Printer() outlives the test, so it is pointed away from the PDF before the folder holding it
    // is removed.
    Printer()->SelectPdfPrinter("", 0);
    fs::remove_all(Folder);
    wwRichEditFormTest::TearDown();
  }
  // Runs Command in the window, then leaves it.
  void InWindow(const std::function<void(TwwRichEditForm*)>& Command) {
    // Command is held by reference and is good only until InWindow returns, so Work has to be set
    // anew before a later Execute.
    Work = [&Command](TwwRichEditForm* W) {
      Command(W);
      // A result the command set itself stands, such as mrOk from Save and Exit. Otherwise
      // mrCancel is set, because the answerer closes the window only once there is a result.
      if (W->ModalResult() == mrNone) W->SetModalResult(mrCancel);
    };
    // Answers No to the question about saving changes, so a cancelled window closes and drops its
    // edits. It is set on every call and replaces an answer chosen earlier.
    MessageAnswer = IDNO;
    Source->Execute();
  }

  fs::path Folder;
};

// Load, Save As, Print and Save and Exit hand the window and its editor to their event first;
// a handler clearing DoDefault keeps the command from going on.
TEST_F(wwRichEditFormCommandsTest, EachMenuEventMayTakeItsCommandOver) {
  // The answerer gives this one name to every file dialog, so the file must exist before Load
  // runs.
  SaveFile = (Folder / "loaded.txt").string();
  std::ofstream(SaveFile) << "From a file";
  struct Case {
    const char* Name;
    // Pointers to members let one loop body set the event and click the item for all rows.
    TwwRTFNotifyEvent TWindowRichEdit::*Event;
    TMenuItem* TwwRichEditForm::*Item;
    // What running by default does: the dialog it asks, or none (Save and Exit closes).
    std::vector<TDialogKind> Asked;
  };
  const Case cases[] = {
      {"Load", &TWindowRichEdit::OnMenuLoadClick, &TwwRichEditForm::Load1, {dkFileDialog}},
      {"Save As", &TWindowRichEdit::OnMenuSaveAsClick, &TwwRichEditForm::SaveAs1, {dkFileDialog}},
      {"Print", &TWindowRichEdit::OnMenuPrintClick, &TwwRichEditForm::Print1, {dkPrintDialog}},
      {"Save and Exit", &TWindowRichEdit::OnMenuSaveAndExitClick, &TwwRichEditForm::SaveExit1, {}},
  };
  MessageAnswer = IDYES;
  for (const Case& c : cases) {
    for (bool doDefault : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (doDefault ? " by default" : " taken over"));
      // Both start as null in every round, so an event that does not fire fails the comparisons
      // below instead of passing on the last round's values.
      TForm* handedForm = nullptr;
      TwwCustomRichEdit* handedEditor = nullptr;
      // Two names differ only in case here: DoDefault is the event's own flag, passed by
      // reference, and doDefault is the value this round wants in it.
      Source->*c.Event = [&](TForm* F, TwwCustomRichEdit* R, bool& DoDefault) {
        handedForm = F;
        handedEditor = R;
        DoDefault = doDefault;
      };
      Asked.clear();
      TModalResult result = mrNone;
      InWindow([&](TwwRichEditForm* W) {
        (W->*c.Item)->Click();
        // Read before InWindow puts in mrCancel, so mrNone here means the command left the window
        // open.
        result = W->ModalResult();
        EXPECT_EQ(handedForm, W);
        EXPECT_EQ(handedEditor, W->RichEdit1);
      });
      // With no AnswerPrinting set, the print dialog is noted in Asked and then cancelled, so the
      // Print row tests only that the dialog was reached.
      EXPECT_EQ(Asked, doDefault ? c.Asked : std::vector<TDialogKind>{});
      const bool closes = c.Item == &TwwRichEditForm::SaveExit1 && doDefault;
      EXPECT_EQ(result, closes ? mrOk : mrNone);
      // The handler refers to variables of this round, so it must be gone before they are.
      Source->*c.Event = nullptr;
    }
  }
}

TEST_F(wwRichEditFormCommandsTest, TheDialogEventsFireAroundTheWindowsLife) {
  std::vector<std::string> fired;
  TForm* window = nullptr;
  Source->OnCreateDialog = [&](TForm* F) {
    window = F;
    // A window already visible at creation would be noted as "create shown" and fail the
    // comparison of the whole list below.
    fired.push_back(F->Visible() ? "create shown" : "create");
  };
  Source->OnInitDialog = [&](TForm* F) {
    EXPECT_EQ(F, window);
    fired.push_back("init");
  };
  Source->OnCloseDialog = [&](TForm* F) {
    EXPECT_EQ(F, window);
    fired.push_back("close");
  };
  // The answerer runs this after waiting for the window to become active, which places "shown"
  // between the init and close events.
  InWindow([&](TwwRichEditForm*) { fired.push_back("shown"); });
  EXPECT_EQ(fired, (std::vector<std::string>{"create", "init", "shown", "close"}));
}

TEST_F(wwRichEditFormCommandsTest, PrintAsksWithCollationAndPrintsUnderTheJobName) {
  Source->SetPrintJobName("Client note");
  bool collate = false;
  AnswerPrinting = [&](const TDialogRequest& Request) {
    // AnswerPrinting gets page setup requests too. The cast holds because this test opens only the
    // print dialog.
    collate = static_cast<TPrintDialog*>(Request.Dialog)->Collate;
    return IDOK;
  };
  std::string title;
  InWindow([&](TwwRichEditForm* W) {
    W->PrintButton->Click();
    title = Printer()->Title();
  });
  EXPECT_TRUE(collate);
  EXPECT_EQ(title, "Client note");
  // file_size throws for a missing file, so this line checks both that the PDF was written and
  // that it has content.
  EXPECT_GT(fs::file_size(Folder / "printed.pdf"), 0u);

  // A cancelled print dialog prints nothing.
  fs::remove(Folder / "printed.pdf");
  // Without a handler the answerer returns IDCANCEL. The first PDF was removed just above, so a
  // file found afterwards could only come from this second run.
  AnswerPrinting = nullptr;
  InWindow([](TwwRichEditForm* W) { W->Print1->Click(); });
  EXPECT_FALSE(fs::exists(Folder / "printed.pdf"));
}

// The dialog works in thousandths of an inch; in printer-width mode the ruler spans the page
// between the new margins.
TEST_F(wwRichEditFormCommandsTest, PageSetupEditsTheMarginsTimesAThousandAndRefitsTheRuler) {
  Source->SetEditWidth(rewPrinterSize);
  Source->ApplyPaperSize();
  Source->PrintMargins()->Left = 1.25;
  std::vector<int> offered;
  AnswerPrinting = [&](const TDialogRequest& Request) {
    auto* dialog = static_cast<TPageSetupDialog*>(Request.Dialog);
    // Noted before the new values go in: the left margin of 1.25 inches must arrive as 1250.
    offered = {dialog->MarginLeft, dialog->MarginTop, dialog->MarginRight, dialog->MarginBottom};
    dialog->MarginLeft = 250;
    dialog->MarginRight = 500;
    return IDOK;
  };
  int before = 0, after = 0, ppi = 0;
  double left = 0;
  InWindow([&](TwwRichEditForm* W) {
    ppi = W->RichEdit1->ScreenPixelsPerInch();
    before = W->FRulerPanel->Width();
    W->PageSetup1->Click();
    after = W->FRulerPanel->Width();
    left = W->RichEdit1->PrintMargins()->Left;
    // Leaves with mrOk, as the new margins reach Source only when the window is accepted; InWindow
    // would otherwise cancel.
    W->SetModalResult(mrOk);
  });
  EXPECT_EQ(offered, (std::vector<int>{1250, 1000, 1000, 1000}));
  EXPECT_DOUBLE_EQ(left, 0.25);
  // Left goes from 1.25 to 0.25 inch and right from 1.0 to 0.5, which frees 1.0 + 0.5 = 1.5
  // inches. At 96 pixels an inch the ruler grows by 144 pixels, give or take one for rounding.
  EXPECT_NEAR(after - before, ppi * 1.5, 1.0) << "an inch and a half more between the margins";
  EXPECT_DOUBLE_EQ(Source->PrintMargins()->Right, 0.5) << "taken back with Save and Exit";
}

TEST_F(wwRichEditFormCommandsTest, HighlightMarksTheSelectionAndASecondClickTakesItOff) {
  Source->SetHighlightColor(clLime);
  std::vector<bool> down;
  std::vector<TColor> back;
  InWindow([&](TwwRichEditForm* W) {
    W->RichEdit1->SetSelStart(0);
    W->RichEdit1->SetSelLength(4);
    for (int click = 0; click < 2; ++click) {
      TestInput::MouseClick(W->HighlightButton, 5, 5);
      back.push_back(ColorToRGB(W->RichEdit1->GetSelBackColor()));
      // Brings the button in line with the selection before its state is read.
      W->RefreshControlStates();
      down.push_back(W->HighlightButton->Down());
    }
  });
  EXPECT_EQ(down, (std::vector<bool>{true, false}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], clLime);
  // Only says that the highlight is gone, and leaves open which background an unmarked text
  // reports.
  EXPECT_NE(back[1], clLime);
}

TEST_F(wwRichEditFormCommandsTest, TheUsersSpeedButtonsAreLentToTheToolBarAndGivenBack) {
  auto* holder = new TPanel(Form);
  holder->SetParent(Form);
  auto* first = new TSpeedButton(Form);
  auto* second = new TSpeedButton(Form);
  for (TSpeedButton* button : {first, second}) {
    button->SetParent(holder);
    // Hidden and on a panel of their own: this is the state that must be back once the window has
    // closed.
    button->SetVisible(false);
  }
  Source->SetUserSpeedButton1(first);
  Source->SetUserSpeedButton2(second);
  Source->SetEditorOptions(Source->EditorOptions() + TwwRichEditOptions{reoFlatButtons});
  InWindow([&](TwwRichEditForm* W) {
    EXPECT_EQ(first->Parent(), W->Toolbar);
    EXPECT_EQ(second->Parent(), W->Toolbar);
    EXPECT_TRUE(first->Visible() && second->Visible());
    EXPECT_TRUE(first->Flat());
    // The first button stands 32 pixels right of the Undo button's right edge, and the second
    // follows it without a gap.
    EXPECT_EQ(first->Left(), W->UndoButton->Left() + W->UndoButton->Width() + 32);
    EXPECT_EQ(first->Top(), W->UndoButton->Top());
    EXPECT_EQ(second->Left(), first->Left() + first->Width());
    EXPECT_TRUE(W->UserButtonBevel->Visible());
  });
  // Form owns the buttons, so they must outlive the editor window whose tool bar held them.
  for (TSpeedButton* button : {first, second}) {
    EXPECT_EQ(button->Parent(), holder);
    EXPECT_FALSE(button->Visible());
  }
}

// Each colour item carries a swatch of its colour (Automatic: the editor's font colour).
TEST_F(wwRichEditFormCommandsTest, TheColourMenuShowsASwatchBesideEachName) {
  Source->Font()->SetColor(static_cast<TColor>(0x0000C0));
  std::vector<TColor> expected, shown;
  InWindow([&](TwwRichEditForm* W) {
    TCustomImageList* swatches = W->PopupMenu1->Images();
    ASSERT_TRUE(swatches);
    TMenuItem* items = W->PopupMenu1->Items();
    for (int i = 0; i < items->Count(); ++i) {
      TMenuItem* item = items->Items(i);
      // The item's Tag holds its colour, so the menu itself supplies what the pictures are
      // compared with.
      expected.push_back(static_cast<TColor>(item->Tag));
      TBitmap picture;
      picture.SetSize(swatches->Width(), swatches->Height());
      ASSERT_TRUE(swatches->DrawImage(picture.Canvas(), item->ImageIndex(), 0, 0, 0, 0, CLR_DEFAULT,
                                      ILD_NORMAL))
          << item->Caption();
      // The middle pixel lies inside the swatch, clear of the outline checked next.
      shown.push_back(picture.Canvas()->Pixels(swatches->Width() / 2, swatches->Height() / 2));
      EXPECT_EQ(picture.Canvas()->Pixels(1, swatches->Height() / 2), clBlack) << "outlined";
    }
  });
  // A failed ASSERT in the lambda leaves only the lambda, so the count is checked here, before
  // back() is used on the list.
  ASSERT_EQ(expected.size(), 17u);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(expected.back(), static_cast<TColor>(0x0000C0));
}

// Without a display server to ask, the lock keys the program saw pressed show in the status
// bar, and follow each key released in the window.
TEST_F(wwRichEditFormCommandsTest, TheCapAndNumPanelsShowTheLockKeys) {
  const char* desktop = std::getenv("DISPLAY");
  // Copied into a string because the pointer from getenv may not survive the unsetenv below.
  const std::string saved = desktop ? desktop : "";
  ::unsetenv("DISPLAY");
  // Caps Lock goes on before the window opens, so its panel must show the state from the start.
  TestInput::KeyPress(Form, VK_CAPITAL);
  std::vector<std::string> shown;
  InWindow([&](TwwRichEditForm* W) {
    for (int panel : {1, 2}) shown.push_back(W->StatusBar->Panels()->Items(panel)->Text());
    // Num Lock goes on and Caps Lock off, which turns the panels from "CAP" and blank to blank and
    // "NUM".
    TestInput::KeyPress(W->RichEdit1, VK_NUMLOCK);
    TestInput::KeyPress(W->RichEdit1, VK_CAPITAL);
    for (int panel : {1, 2}) shown.push_back(W->StatusBar->Panels()->Items(panel)->Text());
    // A second press turns Num Lock off again, so neither lock stays on for the tests that follow.
    TestInput::KeyPress(W->RichEdit1, VK_NUMLOCK);
  });
  if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"CAP", "", "", "NUM"}));
}

}  // namespace
