// The print and page-setup dialogs: the entry point first, then Qt's dialogs over the
// printer's own device.

#include "framework/PrintDialogs.h"

#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "framework/Dialogs.h"
#include "framework/internal/ModalOwner.h"
#include "framework/internal/PrinterDevice.h"
#include "framework/internal/QtApplication.h"

bool TPrintDialog::Execute() {
  TDialogRequest request{dkPrintDialog, "Print", "", MB_OKCANCEL, nullptr, nullptr, nullptr, this};
  int answer = IDCANCEL;
  // An answer given here decides alone; the printer is not touched.
  if (AnswerDialog(request, answer)) return answer == IDOK;
  EnsureQtApplication();
  QPrinter& printer = TPrinterAccess::Device(Printer());
  // Qt's dialog starts from the printer's values, so the fields go there first. They are read back
  // only on acceptance, and a cancel leaves them as they were.
  printer.setCollateCopies(Collate);
  printer.setCopyCount(Copies);
  QPrintDialog dialog(&printer);
  OwnModalDialog(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  Collate = printer.collateCopies();
  Copies = printer.copyCount();
  return true;
}

double TPageSetupDialog::MarginUnitsPerInch() const {
  const bool inches = Units == pmInches || (Units == pmDefault &&
                                            QLocale().measurementSystem() != QLocale::MetricSystem);
  // Half an inch is 500 in thousandths of an inch and 1270 in hundredths of a millimetre.
  return inches ? 1000 : 2540;
}

bool TPageSetupDialog::Execute() {
  TPrinter* printer = Printer();
  // Read before the request is made, so whoever answers sees the printer's current sheet. Values
  // the caller had set in these two fields are overwritten.
  PaperSize = printer->PaperSize();
  Orientation = printer->Orientation();
  TDialogRequest request{dkPageSetupDialog, "Page Setup", "",      MB_OKCANCEL,
                         nullptr,           nullptr,      nullptr, this};
  int answer = IDCANCEL;
  if (!AnswerDialog(request, answer)) {
    EnsureQtApplication();
    // Qt's dialog edits the device's own margins, which here are the printer's unprintable
    // border: it works on the margins asked for and the border is put back afterwards.
    QPrinter& device = TPrinterAccess::Device(printer);
    const QMarginsF border = device.pageLayout().margins(QPageLayout::Inch);
    const double perInch = MarginUnitsPerInch();
    device.setPageMargins(QMarginsF(MarginLeft / perInch, MarginTop / perInch,
                                    MarginRight / perInch, MarginBottom / perInch),
                          QPageLayout::Inch);
    QPageSetupDialog dialog(&device);
    OwnModalDialog(&dialog);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Must be read before the border is put back, which replaces the margins in the layout.
    const QMarginsF chosen = device.pageLayout().margins(QPageLayout::Inch);
    // Comes before the check for confirmation, so a cancelled dialog restores the border too.
    device.setPageMargins(border, QPageLayout::Inch);
    if (!confirmed) return false;
    // Orientation still holds the value read at the start, so this undoes a change made in Qt's
    // dialog.
    if (!OrientationEnabled) printer->SetOrientation(Orientation);
    // Rounded, since the way through inches can end a fraction below the whole number, which a
    // plain cast would cut off.
    MarginLeft = static_cast<int>(std::lround(chosen.left() * perInch));
    MarginTop = static_cast<int>(std::lround(chosen.top() * perInch));
    MarginRight = static_cast<int>(std::lround(chosen.right() * perInch));
    MarginBottom = static_cast<int>(std::lround(chosen.bottom() * perInch));
    PaperSize = printer->PaperSize();
    Orientation = printer->Orientation();
    return true;
  }
  if (answer != IDOK) return false;
  // Qt's dialog was not shown on this path, so the answered settings are handed to the printer
  // here.
  printer->SetPaperSize(PaperSize);
  if (OrientationEnabled) printer->SetOrientation(Orientation);
  return true;
}
