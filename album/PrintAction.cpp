// Printing the Image page's picture on the default printer, at the size the page shows it,
// scaled from the window's dots per inch to the printer's. Where no printer is configured,
// the page goes to a PDF file the user names.

#include <optional>
#include <string>

#include "album/ImagePagePicture.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/Form.h"
#include "framework/Printers.h"
#include "framework/SysUtils.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// A job that fails half way is thrown away, so no half-drawn page comes out of the printer
// and the next job can start.
void PrintPicture(TBitmap& Picture, int ScaleX, int ScaleY) {
  TPrinter* printer = Printer();
  printer->BeginDoc();
  try {
    printer->Canvas()->StretchDraw(Rect(0, 0, Picture.Width() * ScaleX, Picture.Height() * ScaleY),
                                   &Picture);
  } catch (...) {
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

constexpr int kPdfDotsPerInch = 300;

// Asks for the PDF file that stands in for a missing printer; false when cancelled.
bool ChoosePdfFile(const std::string& AlbumFile, std::string& FileName) {
  TSaveDialog dialog(nullptr);
  dialog.SetTitle("Print to PDF file");
  dialog.SetFilter("PDF files (*.pdf)|*.pdf");
  dialog.SetDefaultExt("pdf");
  dialog.SetInitialDir(ExtractFilePath(AlbumFile));
  dialog.SetFileName(ChangeFileExt(ExtractFileName(AlbumFile), ".pdf"));
  if (!dialog.Execute()) return false;
  FileName = dialog.FileName();
  return true;
}

// The default printer is asked again at the next print, whichever way this one ends.
class TPdfPrinterForOneJob {
 public:
  explicit TPdfPrinterForOneJob(const std::string& FileName) {
    Printer()->SelectPdfPrinter(FileName, kPdfDotsPerInch);
  }
  ~TPdfPrinterForOneJob() {
    if (!Printer()->Printing()) Printer()->SelectPdfPrinter("", 0);
  }
  TPdfPrinterForOneJob(const TPdfPrinterForOneJob&) = delete;
  TPdfPrinterForOneJob& operator=(const TPdfPrinterForOneJob&) = delete;
};

}  // namespace

void TDataModule1::ActionPrintExecute(TObject* /*Sender*/) {
  if (MessageBox("Are you sure you wish to print this image?", "VadOze", MB_OKCANCEL) != IDOK)
    return;
  TFormRozaz* form = FormRozaz;
  if (!ImagePageHasPicture(form)) {
    form->ShowStatusMessage("There is no picture to print");
    return;
  }
  std::string pdf;
  if (!Printer()->HasDevice() && !ChoosePdfFile(form->FAlbumFile, pdf)) return;
  std::optional<TPdfPrinterForOneJob> toFile;
  if (!pdf.empty()) toFile.emplace(pdf);
  TBitmap picture;
  ShownImagePicture(form, picture);
  // The window is laid out at the screen's dots per inch.
  const int screen = Screen->PixelsPerInch();
  PrintPicture(picture, Printer()->PixelsPerInchX() / screen, Printer()->PixelsPerInchY() / screen);
}
