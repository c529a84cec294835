#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "dataaccess/wwRichEdit.h"
#include "framework/Printers.h"
#include "tests/PrintedPage.h"
#include "tests/dataaccess/wwRichEditFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int Dpi = 300;

// Prints into a PDF file whose printer leaves a quarter of an inch unprinted at each edge.
class wwRichEditPrintTest : public wwRichEditTest {
 protected:
  void SetUp() override {
    wwRichEditTest::SetUp();
    Folder = fs::temp_directory_path() / ("rich-print-" + std::to_string(getpid()));
    fs::create_directories(Folder);
    Pdf = Folder / "printed.pdf";
    Printer()->SelectPdfPrinter(Pdf.string(), Dpi, 0.25);
  }
  void TearDown() override {
    Printer()->SelectPdfPrinter("", 0);
    fs::remove_all(Folder);
    wwRichEditTest::TearDown();
  }

  // The pages of the printed file.
  int PrintedPages() const {
    std::ifstream file(Pdf, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
  }

  fs::path Folder;
  fs::path Pdf;
};

// Paragraphs of one line each, Exactly half an inch apart.
std::string Lines(int Count) {
  std::string text;
  for (int i = 1; i <= Count; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

}  // namespace

TEST_F(wwRichEditPrintTest, TheMarginsCountFromThePrintableCorner) {
  TRect r;
  Edit->GetPrintRect(r);
  EXPECT_EQ(r.Left, 1080);
  EXPECT_EQ(r.Top, 1080);
  // The sheet's width less a margin and the border on the right.
  const int sheet = Printer()->PhysicalPageWidth() * 1440 / Dpi;
  EXPECT_EQ(r.Right, sheet - 1440 - 360);
  // Margins wider than the sheet leave no width but stay on it.
  Edit->PrintMargins()->Left = 20;
  Edit->GetPrintRect(r);
  EXPECT_EQ(r.Left, sheet - 720);
  EXPECT_EQ(r.Right, r.Left);
  // In centimetres the margins are read as centimetres.
  Edit->PrintMargins()->Left = 2.537;
  Edit->SetMeasurementUnits(muCentimeters);
  Edit->GetPrintRect(r);
  EXPECT_EQ(r.Left, 1080);
}

TEST_F(wwRichEditPrintTest, AnEmptyControlPrintsOnePage) {
  Edit->Print("Empty");
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_EQ(PrintedPages(), 1);
}

TEST_F(wwRichEditPrintTest, ALongTextPrintsAPageForEachRectangleFull) {
  Edit->SetText(Lines(10));
  Edit->SelectAll();
  Edit->Paragraph()->SetLineSpacing(4, 720);
  // Two inches of height hold four lines.
  Edit->PageRect = Rect(Dpi, Dpi, 4 * Dpi, 3 * Dpi);
  Edit->Print("Ten lines");
  EXPECT_EQ(PrintedPages(), 3);
}

// The page rectangle, when set, places the text in place of the margins.
TEST_F(wwRichEditPrintTest, APageRectReplacesTheMargins) {
  Edit->SetText("Printed");
  Edit->DefAttributes()->SetSize(24);
  const int border = Dpi / 4;
  auto printedLeft = [&] {
    Edit->Print("Placed");
    const QImage page = RenderPrintedPage(Pdf, Folder / "page.png", Dpi, 3 * Dpi, 3 * Dpi);
    return PrintedBox(page).left();
  };
  // The first letter stands a little right of where its line begins.
  const int withinMargins = printedLeft();
  EXPECT_GE(withinMargins, Dpi);
  EXPECT_LT(withinMargins, Dpi + Dpi / 20);
  Edit->PageRect = Rect(Dpi / 2, Dpi / 2, 3 * Dpi, 2 * Dpi);
  EXPECT_NEAR(printedLeft(), withinMargins - Dpi + border + Dpi / 2, 1);
}

TEST_F(wwRichEditPrintTest, ThePaperCodeChoosesTheSheet) {
  Edit->SetPrintPageSize(9);
  Edit->ApplyPaperSize();
  EXPECT_EQ(Printer()->PaperSize(), 9);
  EXPECT_NEAR(Printer()->PhysicalPageWidth(), 8.27 * Dpi, 2);
  // A code no printer knows leaves the sheet.
  Edit->SetPrintPageSize(4242);
  Edit->ApplyPaperSize();
  EXPECT_EQ(Printer()->PaperSize(), 9);
}

// Printer width follows the printed line only while a printer exists.
TEST_F(wwRichEditPrintTest, PrinterWidthNeedsAPrinter) {
  Edit->SetEditWidth(rewPrinterSize);
  EXPECT_TRUE(Edit->UsesPrinterWidth());
  Printer()->SelectPdfPrinter("", 0);
  EXPECT_EQ(Edit->UsesPrinterWidth(), Printer()->HasDevice());
}

// Formatted text stays within the one-inch margins of its page. With VADOZE_SHOTS naming a
// folder, the page is kept there as a picture to look at.
TEST_F(wwRichEditPrintTest, APrintedPageKeepsItsTextWithinTheMargins) {
  Edit->SetText(
      "Rich edit printing\r\n"
      "The ruler's markers set the indents of this paragraph: its first line starts half an "
      "inch further in, and every line keeps clear of the margins on both sides of the sheet "
      "however long the paragraph grows.\r\n"
      "A right-aligned line\r\n");
  Edit->SelectAll();
  Edit->SetSelCharFormat("DejaVu Sans", 12, clBlack, {});
  Edit->SetSelStart(0);
  Edit->SetSelLength(18);
  Edit->SetSelCharFormat("DejaVu Serif", 24, clNavy, {fsBold});
  Edit->SetParaFormat(0x1, "Center", false, 0, 0, 0, 0, nullptr, 0, 0, 0, 0);
  Edit->SetSelStart(20);
  Edit->SetParaFormat(0x14 | 0x40, "", false, -720, 0, 720, 0, nullptr, 240, 0, 0, 0);
  Edit->SetSelStart(Edit->GetTextLen() - 3);
  Edit->SetParaFormat(0x1, "Right", false, 0, 0, 0, 0, nullptr, 0, 0, 0, 0);
  Edit->Print("Formatted");
  const int width = Printer()->PhysicalPageWidth();
  const QImage page = RenderPrintedPage(Pdf, Folder / "formatted.png", Dpi, width, 4 * Dpi);
  const QRect box = PrintedBox(page);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GE(box.left(), Dpi);
  EXPECT_LE(box.right(), width - Dpi);
  EXPECT_GE(box.top(), Dpi);
  // The right-aligned line ends near the right margin.
  EXPECT_GT(box.right(), width - Dpi - Dpi / 10);
  if (const char* folder = std::getenv("VADOZE_SHOTS"))
    fs::copy_file(Folder / "formatted.png", fs::path(folder) / "printed-page.png",
                  fs::copy_options::overwrite_existing);
}
