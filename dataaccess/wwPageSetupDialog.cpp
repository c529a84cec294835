/*
 * Shows the page-setup dialog for a rich edit control, filled with the control's margins, and
 * writes the choices back only after the user confirms.
 */
#include "dataaccess/wwPageSetupDialog.h"

#include <cmath>

#include "dataaccess/wwRichEdit.h"
#include "framework/PrintDialogs.h"
#include "framework/Printers.h"

bool TwwPageSetupDialog::Execute() {
  TPageSetupDialog dialog(nullptr);
  TwwPrintMargins* margins = RichEdit->PrintMargins();
  dialog.Units = RichEdit->MeasurementUnits() == muInches ? pmInches : pmMillimeters;
  dialog.OrientationEnabled = RichEdit->UsesPrinterWidth();
  // Margins are whole thousandths of the control's unit in the dialog: 1.25 inches goes in as 1250
  // and comes back as 1.25. Rounding keeps a value just below a whole number from losing one.
  dialog.MarginLeft = static_cast<int>(std::lround(margins->Left * 1000));
  dialog.MarginTop = static_cast<int>(std::lround(margins->Top * 1000));
  dialog.MarginRight = static_cast<int>(std::lround(margins->Right * 1000));
  dialog.MarginBottom = static_cast<int>(std::lround(margins->Bottom * 1000));
  // In printer-width mode the dialog starts from the control's sheet.
  if (RichEdit->UsesPrinterWidth()) RichEdit->ApplyPaperSize();
  // Cancelling leaves margins, orientation and page size as they were.
  if (!dialog.Execute()) return false;
  margins->Left = dialog.MarginLeft / 1000.0;
  margins->Top = dialog.MarginTop / 1000.0;
  margins->Right = dialog.MarginRight / 1000.0;
  margins->Bottom = dialog.MarginBottom / 1000.0;
  Printer()->SetOrientation(dialog.Orientation);
  RichEdit->SetPrintPageSize(dialog.PaperSize);
  RichEdit->ApplyPaperSize();
  return true;
}
