// Printing the Image page's picture on the default printer, at the size the page shows it,
// scaled from the window's dots per inch to the printer's.

#include "album/ImagePagePicture.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Printers.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// A job that fails half way is thrown away, so no half-drawn page comes out of the printer
// and the next job can start.
void PrintPicture(TBitmap& Picture, int ScaleX, int ScaleY) {
  TPrinter* printer = Printer();
  printer->BeginDoc();
  try {
    printer->Canvas()->StretchDraw(TRect(0, 0, Picture.Width() * ScaleX, Picture.Height() * ScaleY),
                                   &Picture);
  } catch (...) {
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

}  // namespace

void TDataModule1::ActionPrintExecute(TObject* /*Sender*/) {
  if (MessageBox("Are you sure you wish to print this image?", "VadOze", MB_OKCANCEL) != IDOK)
    return;
  TFormRozaz* form = FormRozaz;
  if (!ImagePageHasPicture(form)) {
    form->ShowStatusMessage("There is no picture to print");
    return;
  }
  TBitmap picture;
  ShownImagePicture(form, picture);
  // The window is laid out at the screen's dots per inch.
  const int screen = Screen->PixelsPerInch();
  PrintPicture(picture, Printer()->PixelsPerInchX() / screen, Printer()->PixelsPerInchY() / screen);
}
