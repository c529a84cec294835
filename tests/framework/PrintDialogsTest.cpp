/*
 * Checks the page setup and print dialogs without opening a window: a function installed with
 * SetDialogAnswerer receives each request, edits the dialog's fields as a user would and returns
 * the button pressed. Execute turns that answer into its result, and the page setup passes its
 * values to the printer only when confirmed.
 */
#include "framework/PrintDialogs.h"

#include <gtest/gtest.h>

#include "framework/Dialogs.h"

namespace {

class PrintDialogsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDialogAnswerer(Previous);
    Printer()->SelectPdfPrinter("", 0);
  }
  // Installing an empty answerer returns the one set before, which TearDown puts back.
  TDialogAnswerer Previous = SetDialogAnswerer(nullptr);
};

}  // namespace

// Confirmed, the page setup hands its paper and orientation to the printer; cancelled, it
// changes nothing.
TEST_F(PrintDialogsTest, ThePageSetupGivesThePrinterItsPaper) {
  Printer()->SelectPdfPrinter("/tmp/unused.pdf", 100);
  Printer()->SetPaperSize(1);
  int asked = 0;
  int answer = IDOK;
  // Takes answer by reference, so the same function first cancels and then confirms.
  SetDialogAnswerer([&](const TDialogRequest& Request) {
    EXPECT_EQ(Request.Kind, dkPageSetupDialog);
    auto* dialog = static_cast<TPageSetupDialog*>(Request.Dialog);
    // Holds on both runs: the 9 written during the cancelled run must be gone when the dialog
    // opens again.
    EXPECT_EQ(dialog->PaperSize, 1);
    ++asked;
    dialog->PaperSize = 9;
    dialog->Orientation = poLandscape;
    dialog->MarginLeft = 500;
    return answer;
  });
  TPageSetupDialog dialog(nullptr);
  answer = IDCANCEL;
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(Printer()->PaperSize(), 1);
  answer = IDOK;
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Printer()->PaperSize(), 9);
  EXPECT_EQ(Printer()->Orientation(), poLandscape);
  EXPECT_EQ(dialog.MarginLeft, 500);
}

TEST_F(PrintDialogsTest, ThePrintDialogIsAnsweredThroughTheEntryPoint) {
  SetDialogAnswerer([](const TDialogRequest& Request) {
    EXPECT_EQ(Request.Kind, dkPrintDialog);
    EXPECT_TRUE(static_cast<TPrintDialog*>(Request.Dialog)->Collate);
    return IDOK;
  });
  TPrintDialog dialog(nullptr);
  dialog.Collate = true;
  EXPECT_TRUE(dialog.Execute());
}
