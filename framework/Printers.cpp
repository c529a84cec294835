// The printer over Qt's print support: the job's page is a white buffer of printer dots that
// the canvas draws into; ending the job paints the drawn part of it onto the printer.

#include "framework/Printers.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "framework/internal/PrinterDevice.h"
#include "framework/internal/QtApplication.h"

// Painter is declared last and so destroyed first, while the printer it paints on still exists.
struct TPrinterDevice {
  QPrinter Printer{QPrinter::HighResolution};
  QPainter Painter;
};

namespace {

constexpr uint8_t kWhite = 0xFF;

// Three bytes a pixel, rounded up to a multiple of four: a width of 5 needs 15 bytes and gets 16.
int PageStride(int Width) { return (Width * 3 + 3) & ~3; }

// The smallest rectangle holding every pixel that is not white; empty for a blank page.
QRect DrawnArea(const std::vector<uint8_t>& Page, int Width, int Height) {
  const int stride = PageStride(Width);
  QRect area;
  for (int y = 0; y < Height; ++y) {
    const uint8_t* row = Page.data() + static_cast<size_t>(y) * stride;
    // These are byte offsets, not pixels, and leave out the padding at the row's end. Dividing by
    // 3 gives the pixel: byte 7 belongs to pixel 2.
    int first = 0, last = Width * 3 - 1;
    while (first <= last && row[first] == kWhite) ++first;
    // Past this check the row holds a byte that is not white, so the scan from the right needs no
    // bound.
    if (first > last) continue;
    while (row[last] == kWhite) --last;
    area |= QRect(QPoint(first / 3, y), QPoint(last / 3, y));
  }
  return area;
}

std::unique_ptr<TPrinterDevice> NewDevice() {
  // Qt needs its application object before a QPrinter is created.
  EnsureQtApplication();
  return std::make_unique<TPrinterDevice>();
}

QImage PageImage(const std::vector<uint8_t>& Page, int Width, const QRect& Area) {
  const int stride = PageStride(Width);
  // Only the drawn area is copied. It goes row by row, because the image's line length follows the
  // narrower area and not the page.
  QImage image(Area.size(), QImage::Format_BGR888);
  for (int y = 0; y < Area.height(); ++y)
    std::copy_n(Page.data() + static_cast<size_t>(Area.top() + y) * stride + Area.left() * 3,
                Area.width() * 3, image.scanLine(y));
  return image;
}

}  // namespace

TPrinter::TPrinter() : FDevice(NewDevice()), FCanvas(std::make_unique<TCanvas>()) {}

// Abort sets FAborted before FinishJob, so a painter that fails to end does not throw from the
// destructor.
TPrinter::~TPrinter() {
  if (FPrinting) Abort();
}

// Value is the state the caller needs: true for a running job, false for none.
void TPrinter::CheckPrinting(bool Value) const {
  if (FPrinting != Value)
    throw EPrinter(Value ? "Printer is not currently printing" : "Printing in progress");
}

void TPrinter::BeginDoc() {
  CheckPrinting(false);
  QPrinter& printer = FDevice->Printer;
  if (!printer.isValid() || !HasDevice())
    throw EPrinter("There is no default printer currently selected");
  printer.setDocName(QString::fromStdString(FTitle));
  // The job's state is set only after the painter has started, so a failure here leaves the
  // printer idle.
  if (!FDevice->Painter.begin(&printer))
    throw EPrinter(printer.outputFileName().isEmpty()
                       ? "Printer " + DeviceName() + " cannot start a job"
                       : "Cannot write the print file " + DeviceName());
  FAborted = false;
  FPrinting = true;
  FPageNumber = 1;
  StartPage();
}

void TPrinter::StartPage() {
  const int width = PageWidth(), height = PageHeight();
  // The buffer may move when it is resized, so the canvas is bound after this, on each page.
  FPage.assign(static_cast<size_t>(PageStride(width)) * height, kWhite);
  FCanvas->Bind(FPage.data(), width, height, PageStride(width));
}

void TPrinter::SendPage() {
  const QRect area = DrawnArea(FPage, PageWidth(), PageHeight());
  // A blank page draws nothing, but it still counts as a page of the job.
  if (area.isEmpty()) return;
  // Asks Qt's PDF output to keep the image exact instead of compressing it with loss.
  FDevice->Painter.setRenderHint(QPainter::LosslessImageRendering);
  FDevice->Painter.drawImage(area.topLeft(), PageImage(FPage, PageWidth(), area));
}

void TPrinter::EndDoc() {
  CheckPrinting(true);
  SendPage();
  FinishJob();
}

void TPrinter::NewPage() {
  CheckPrinting(true);
  SendPage();
  // When the printer refuses the page, the job stays open with the canvas unbound and the page
  // number unchanged; the caller still has to end it.
  FCanvas->Unbind();
  if (!FDevice->Printer.newPage()) throw EPrinter("Printer " + DeviceName() + " refused a page");
  ++FPageNumber;
  StartPage();
}

void TPrinter::Abort() {
  CheckPrinting(true);
  // Comes before the painter ends in FinishJob, which would otherwise complete the job.
  FDevice->Printer.abort();
  FAborted = true;
  FinishJob();
}

// The canvas lets go of the page before the buffer is emptied. All state is reset before the
// painter ends, so even when that throws, the next BeginDoc finds no job running.
void TPrinter::FinishJob() {
  FCanvas->Unbind();
  FPage = {};
  FPrinting = false;
  FPageNumber = 0;
  if (!FDevice->Painter.end() && !FAborted)
    throw EPrinter("Printing on " + DeviceName() + " failed");
}

std::string TPrinter::DeviceName() const {
  const QPrinter& printer = FDevice->Printer;
  return (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName())
      .toStdString();
}

int TPrinter::PageWidth() const { return FDevice->Printer.width(); }
int TPrinter::PageHeight() const { return FDevice->Printer.height(); }
int TPrinter::PixelsPerInchX() const { return FDevice->Printer.logicalDpiX(); }
int TPrinter::PixelsPerInchY() const { return FDevice->Printer.logicalDpiY(); }

namespace {

QRect FullPage(const QPrinter& Printer) {
  // Taken at the same resolution as the printable rectangle, so sizes and offsets are in the same
  // dots.
  return Printer.pageLayout().fullRectPixels(Printer.resolution());
}

QRect PrintablePage(const QPrinter& Printer) {
  return Printer.pageLayout().paintRectPixels(Printer.resolution());
}

}  // namespace

int TPrinter::PhysicalPageWidth() const { return FullPage(FDevice->Printer).width(); }
int TPrinter::PhysicalPageHeight() const { return FullPage(FDevice->Printer).height(); }
int TPrinter::PageOffsetX() const { return PrintablePage(FDevice->Printer).left(); }
int TPrinter::PageOffsetY() const { return PrintablePage(FDevice->Printer).top(); }

int TPrinter::PaperSize() const { return FDevice->Printer.pageLayout().pageSize().windowsId(); }

bool TPrinter::SetPaperSize(int Code) {
  CheckPrinting(false);
  const QPageSize::PageSizeId id = QPageSize::id(Code);
  // Qt answers Custom for a code it does not know.
  if (id == QPageSize::Custom) return false;
  return FDevice->Printer.setPageSize(QPageSize(id));
}

TPrinterOrientation TPrinter::Orientation() const {
  return FDevice->Printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                               : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  CheckPrinting(false);
  FDevice->Printer.setPageOrientation(Value == poLandscape ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
}

void TPrinter::SelectPdfPrinter(const std::string& FileName, int DotsPerInch, double OffsetInches) {
  CheckPrinting(false);
  // A new device starts from defaults, so the paper, orientation and margins set earlier are lost,
  // also when the name is empty. References obtained through TPrinterAccess::Device end with the
  // old device.
  FDevice = NewDevice();
  if (FileName.empty()) return;
  QPrinter& printer = FDevice->Printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(FileName));
  printer.setResolution(DotsPerInch);
  if (OffsetInches >= 0) {
    // A point is 1/72 inch: an offset of 0.25 leaves 18 points at each edge.
    const double points = OffsetInches * 72;
    printer.setPageMargins(QMarginsF(points, points, points, points), QPageLayout::Point);
  }
}

QPrinter& TPrinterAccess::Device(TPrinter* Printer) { return Printer->FDevice->Printer; }

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}
