/*
 * Runs the print action against a printer that writes a PDF file, then turns the page back into an
 * image and measures what was printed on it. The fixture supplies the picture on show and keeps
 * each message box, while Answer decides how the boxes are closed. A test names the PDF printer
 * before it prints, except the one about having no printer at all. Size and middle colour of the
 * printed area show which picture was used and how it was scaled.
 */
#include <filesystem>
#include <fstream>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "tests/PrintedPage.h"
#include "tests/album/PrintWallpaperFixture.h"
#include "tests/platform/MovieFixture.h"

namespace fs = std::filesystem;

namespace {

class PrintActionTest : public PrintWallpaperTest {
 protected:
  // Runs the action as a key or a tool bar button does: a failure goes to the error report.
  void Print() {
    GuardedCall(Module, [this] { Module->ActionPrint->OnExecute(Module->ActionPrint); });
  }
  // All tests print to this one name, so a test that prints more than once removes the file in
  // between where an old page could pass for a new one.
  fs::path Pdf() const { return LogFolder / "page.pdf"; }
};

TEST_F(PrintActionTest, TheActionAsksFirstAndCancelPrintsNothing) {
  EXPECT_EQ(Module->ActionPrint->Caption(), "Print");
  EXPECT_EQ(Module->ActionPrint->Hint(), "Print|Print image or movie frame. Alt+P");
  // With a printer ready, the missing file at the end can only come from the answer Cancel.
  Printer()->SelectPdfPrinter(Pdf().string(), 300);
  Answer = IDCANCEL;
  Print();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Are you sure you wish to print this image?");
  EXPECT_EQ(Boxes[0].Caption, "VadOze");
  EXPECT_EQ(Boxes[0].Flags & MB_OKCANCEL, MB_OKCANCEL);
  EXPECT_FALSE(fs::exists(Pdf()));
}

// The printer's dots per inch over the window's 96, in whole numbers, scale the picture as it
// is shown: 320 x 240 zoomed by 10 % is 352 x 264.
TEST_F(PrintActionTest, AZoomedPictureIsPrintedAtItsShownSizeTimesTheDpiFactor) {
  ShowZoomed(352, 264);
  // The factor is a whole-number division by 96: 600 / 96 is 6 and 300 / 96 is 3. The width of 352
  // becomes 2112 dots at 600 dpi and 1056 at 300.
  for (const auto& [dpi, factor] : {std::pair{600, 6}, std::pair{300, 3}}) {
    SCOPED_TRACE(dpi);
    // Otherwise the second round could measure the page left by the first.
    fs::remove(Pdf());
    Printer()->SelectPdfPrinter(Pdf().string(), dpi);
    Print();
    ASSERT_FALSE(Printer()->Printing());
    const QImage page = RenderPrintedPage(Pdf(), LogFolder / "page.png", dpi);
    ASSERT_FALSE(page.isNull());
    const QRect box = PrintedBox(page);
    EXPECT_NEAR(box.width(), 352 * factor, 2);
    EXPECT_NEAR(box.height(), 264 * factor, 2);
    const QColor middle = page.pixelColor(box.center());
    // The picture's colour is stored as blue, green, red, hence index 0 for blue and 2 for red.
    EXPECT_NEAR(middle.blue(), kPictureColour[0], 8);
    EXPECT_NEAR(middle.green(), kPictureColour[1], 8);
    EXPECT_NEAR(middle.red(), kPictureColour[2], 8);
  }
}

// A movie is printed from the frame where the Image page's player stands, which stops there,
// at the size the page shows the movie (here twice its own, as a zoom leaves it).
TEST_F(PrintActionTest, AMovieFrameIsPrintedAtTheStillImagersSize) {
  const std::string movie = (LogFolder / "clip.avi").string();
  WriteTestMovie(movie, 64, 48, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Form->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  Form->FAlbumFile = movie;
  ASSERT_TRUE(Form->PreviewAlbumAvi(movie, 1));
  TMediaPlayer* player = Form->MediaPlayerImage;
  // Waits until the movie has left its first frame, so that a print of frame 0 would not pass for
  // the current one.
  TestInput::WaitUntil([&] { return player->Position() > 0; });
  // Twice the movie's 64 x 48. At 300 dpi the factor is 3, so 384 x 288 dots are expected.
  Form->fcImagerImageStop->SetBounds(0, 0, 128, 96);
  Printer()->SelectPdfPrinter(Pdf().string(), 300);
  Print();
  EXPECT_NE(player->Mode(), mpPlaying);
  EXPECT_FALSE(Module->TimerAlbum->Enabled());
  const QImage page = RenderPrintedPage(Pdf(), LogFolder / "page.png", 300);
  ASSERT_FALSE(page.isNull());
  const QRect box = PrintedBox(page);
  EXPECT_NEAR(box.width(), 128 * 3, 2);
  EXPECT_NEAR(box.height(), 96 * 3, 2);
  uint8_t frame[3];
  // The position is read after the print, when the player has stopped, so it names the printed
  // frame. Pixel (32, 24) is the middle of that frame, like the middle of the printed box.
  MovieFramePixel(player->Position(), 32, 24, frame);
  const QColor middle = page.pixelColor(box.center());
  EXPECT_NEAR(middle.blue(), frame[0], 10);
  EXPECT_NEAR(middle.green(), frame[1], 10);
}

TEST_F(PrintActionTest, APrinterThatFailsIsReportedAndLeavesNoJobOpen) {
  // The folder is never created, so the print file cannot be opened.
  Printer()->SelectPdfPrinter((LogFolder / "missing" / "page.pdf").string(), 300);
  Print();
  // The first box is the question whether to print, the second the report of the failure.
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_NE(Boxes[1].Text.find("Cannot write the print file"), std::string::npos);
  EXPECT_FALSE(Printer()->Printing());

  // A job left open by the failure would get in the way of this second print, so its file shows
  // that the printer is usable again.
  Printer()->SelectPdfPrinter(Pdf().string(), 100);
  Print();
  EXPECT_TRUE(fs::exists(Pdf()));
}

TEST_F(PrintActionTest, WithoutAPrinterThePageGoesToAPdfFileTheUserNames) {
  // A real printer would be used at once and the file dialog never shown.
  if (Printer()->HasDevice()) GTEST_SKIP() << "this machine has a printer configured";
  Form->FAlbumFile = (LogFolder / "shot.jpg").string();
  SetDialogAnswerer([this](const TDialogRequest& Request) {
    Boxes.push_back(Request);
    // Only the file dialog gets a path. The question before it is just answered, with the same
    // Answer, which is IDOK here.
    if (Request.Kind == dkFileDialog) *Request.Value = Pdf().string();
    return Answer;
  });
  Print();
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[1].Kind, dkFileDialog);
  EXPECT_EQ(Boxes[1].Caption, "Print to PDF file");
  EXPECT_EQ(Boxes[1].Text, "PDF files (*.pdf)|*.pdf");
  const QImage page = RenderPrintedPage(Pdf(), LogFolder / "page.png", 300);
  ASSERT_FALSE(page.isNull());
  const QRect box = PrintedBox(page);
  // 960 x 720 dots match a factor of 3, so the file picked in the dialog is printed at 300 dpi.
  EXPECT_NEAR(box.width(), 320 * 3, 2);
  EXPECT_NEAR(box.height(), 240 * 3, 2);
  EXPECT_NEAR(page.pixelColor(box.center()).red(), kPictureColour[2], 8);
  EXPECT_FALSE(Printer()->HasDevice());  // the next print looks for a printer again

  fs::remove(Pdf());
  Answer = IDOK;
  // Now the question is agreed to but the file dialog cancelled. No file may appear and no job may
  // stay open.
  SetDialogAnswerer([this](const TDialogRequest& Request) {
    return Request.Kind == dkFileDialog ? IDCANCEL : Answer;
  });
  Print();
  EXPECT_FALSE(fs::exists(Pdf()));
  EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrintActionTest, AltPOnTheImagePagePrints) {
  Printer()->SelectPdfPrinter(Pdf().string(), 100);
  const fs::path entry = LogFolder / "entry.jpg";
  // The entry only has to exist as a file. Its content is no picture, and the one to print is
  // already in the imager from the fixture.
  std::ofstream(entry) << "x";
  Form->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  Form->FAlbumFile = entry.string();
  uint16_t key = 'P';
  Form->FormKeyDown(Form, key, TShiftState{ssAlt});
  // A handler sets the key to 0 to say that it has used it, so that no one else acts on it.
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(fs::exists(Pdf()));
}

}  // namespace
