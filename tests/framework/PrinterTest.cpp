/*
 * Checks the printer by printing to PDF files in a folder of the test's own and reading them back,
 * as rendered pixels or as a count of page objects. A job runs from BeginDoc through drawing on
 * the printer's canvas to EndDoc or Abort, and calls made outside that order are expected to throw
 * EPrinter. Printer() is one object shared by the tests, so each selects its own file and
 * resolution and TearDown undoes the selection.
 */
#include "framework/Printers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "framework/Bitmap.h"
#include "tests/PrintedPage.h"

namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    Folder = fs::temp_directory_path() / ("printer-test-" + std::to_string(getpid()));
    fs::create_directories(Folder);
  }
  void TearDown() override {
    // An open job has to end first: choosing a printer during a job throws, and the folder would
    // then stay behind.
    if (Printer()->Printing()) Printer()->Abort();
    Printer()->SelectPdfPrinter("", 0);
    fs::remove_all(Folder);
  }

  // Prints a black Width x Height block stretched to Scale times its size.
  void PrintBlock(int Width, int Height, int Scale) {
    TBitmap block;
    block.SetSize(Width, Height);
    block.Canvas()->Brush()->SetColor(clBlack);
    block.Canvas()->FillRect(Rect(0, 0, Width, Height));
    Printer()->BeginDoc();
    Printer()->Canvas()->StretchDraw(Rect(0, 0, Width * Scale, Height * Scale), &block);
    Printer()->EndDoc();
  }

  // The pages of a printed file, as its page objects.
  static int PdfPageCount(const fs::path& Pdf) {
    std::ifstream file(Pdf, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The character after /Page must not be an s, so the /Pages node that groups the pages is not
    // counted as one.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
  }

  fs::path Folder;
};

TEST_F(PrinterTest, APdfPrinterReportsItsResolutionAndAPageOfThatManyDots) {
  for (int dpi : {300, 600}) {
    Printer()->SelectPdfPrinter((Folder / "page.pdf").string(), dpi);
    EXPECT_EQ(Printer()->PixelsPerInchX(), dpi);
    EXPECT_EQ(Printer()->PixelsPerInchY(), dpi);
    // A printable area of a letter or an A4 sheet, seven to nine inches wide.
    EXPECT_GT(Printer()->PageWidth(), 7 * dpi);
    EXPECT_LT(Printer()->PageWidth(), 9 * dpi);
    EXPECT_GT(Printer()->PageHeight(), Printer()->PageWidth());
  }
}

TEST_F(PrinterTest, WhatTheCanvasDrawsIsPrintedDotForDot) {
  const fs::path pdf = Folder / "block.pdf";
  Printer()->SelectPdfPrinter(pdf.string(), 300);
  // 40 x 30 at scale 3 covers 120 x 90 printer dots. The page is rendered at the same 300 dots per
  // inch, so one dot is one pixel, give or take one at the edges.
  PrintBlock(40, 30, 3);
  EXPECT_FALSE(Printer()->Printing());
  const QImage page = RenderPrintedPage(pdf, Folder / "block.png", 300, 800, 800);
  ASSERT_FALSE(page.isNull());
  const QRect box = PrintedBox(page);
  EXPECT_NEAR(box.width(), 120, 1);
  EXPECT_NEAR(box.height(), 90, 1);
}

TEST_F(PrinterTest, AnAbortedJobPrintsNothingThatWasDrawn) {
  const fs::path pdf = Folder / "aborted.pdf";
  Printer()->SelectPdfPrinter(pdf.string(), 150);
  Printer()->BeginDoc();
  Printer()->Canvas()->Brush()->SetColor(clBlack);
  Printer()->Canvas()->FillRect(Rect(0, 0, 100, 100));
  Printer()->Abort();
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_TRUE(Printer()->Aborted());
  EXPECT_FALSE(Printer()->Canvas()->Bound());
  // An aborted job may leave a file or none; if there is one, the square drawn before the abort
  // must not be in it.
  if (fs::exists(pdf)) {
    const QImage page = RenderPrintedPage(pdf, Folder / "aborted.png", 150, 400, 400);
    EXPECT_TRUE(PrintedBox(page).isEmpty());
  }
}

TEST_F(PrinterTest, AnOutputFileThatCannotBeWrittenStartsNoJob) {
  // The folder "missing" is never created, so the output file cannot be opened and BeginDoc has to
  // fail without leaving a job open.
  Printer()->SelectPdfPrinter((Folder / "missing" / "page.pdf").string(), 300);
  EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_THROW(Printer()->EndDoc(), EPrinter);

  // The failure must not stick: the next job on a writable path prints as usual.
  const fs::path pdf = Folder / "next.pdf";
  Printer()->SelectPdfPrinter(pdf.string(), 300);
  PrintBlock(10, 10, 1);
  EXPECT_TRUE(fs::exists(pdf));
}

TEST_F(PrinterTest, AJobCannotStartTwiceNorThePrinterChangeDuringIt) {
  Printer()->SelectPdfPrinter((Folder / "twice.pdf").string(), 100);
  Printer()->BeginDoc();
  EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
  EXPECT_THROW(Printer()->SelectPdfPrinter("", 0), EPrinter);
  Printer()->EndDoc();
}

TEST_F(PrinterTest, NewPageSendsThePageAndStartsABlankOne) {
  const fs::path pdf = Folder / "pages.pdf";
  Printer()->SelectPdfPrinter(pdf.string(), 100);
  Printer()->BeginDoc();
  EXPECT_EQ(Printer()->PageNumber(), 1);
  // The pointer is kept across NewPage: the same canvas serves the following page.
  TCanvas* canvas = Printer()->Canvas();
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(0, 0, 50, 50));
  Printer()->NewPage();
  EXPECT_EQ(Printer()->PageNumber(), 2);
  // This point was inside the black square of page 1, so white shows that the second page starts
  // blank.
  EXPECT_EQ(canvas->Pixels(10, 10), clWhite);
  Printer()->EndDoc();
  // Page numbers count from 1 within a job; 0 means that none is running.
  EXPECT_EQ(Printer()->PageNumber(), 0);
  EXPECT_THROW(Printer()->NewPage(), EPrinter);
  EXPECT_EQ(PdfPageCount(pdf), 2);
}

// The printable area starts the printer's border in; the sheet is chosen by paper code.
TEST_F(PrinterTest, TheSheetIsChosenByPaperCodeAndThePrintableAreaLiesWithinIt) {
  // A border of 0.5 inch at 200 dots per inch puts the printable area 100 dots in from the left
  // and the top.
  Printer()->SelectPdfPrinter((Folder / "sheet.pdf").string(), 200, 0.5);
  EXPECT_EQ(Printer()->PageOffsetX(), 100);
  EXPECT_EQ(Printer()->PageOffsetY(), 100);
  struct TCase {
    int Code;
    double Width, Height;
  };
  // Paper codes with their upright sizes in inches. Code 9, for instance, is 8.27 x 200 = 1654
  // dots wide; the tolerance of 2 leaves room for rounding.
  const TCase cases[] = {{1, 8.5, 11}, {5, 8.5, 14}, {9, 8.27, 11.69}, {11, 5.83, 8.27}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    ASSERT_TRUE(Printer()->SetPaperSize(c.Code));
    EXPECT_EQ(Printer()->PaperSize(), c.Code);
    EXPECT_NEAR(Printer()->PhysicalPageWidth(), c.Width * 200, 2);
    EXPECT_NEAR(Printer()->PhysicalPageHeight(), c.Height * 200, 2);
    // The 100 dots of border are taken off on both sides, hence 200.
    EXPECT_EQ(Printer()->PageWidth(), Printer()->PhysicalPageWidth() - 200);
  }
  // An unknown code is refused and the sheet stays the last one set in the loop, 11.
  EXPECT_FALSE(Printer()->SetPaperSize(4242));
  EXPECT_EQ(Printer()->PaperSize(), 11);
  Printer()->SetOrientation(poLandscape);
  EXPECT_EQ(Printer()->Orientation(), poLandscape);
  EXPECT_GT(Printer()->PhysicalPageWidth(), Printer()->PhysicalPageHeight());
}

}  // namespace
