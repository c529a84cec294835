#pragma once
// The print dialog and the page-setup dialog of the program's printer (Printers.h). Execute
// goes through AnswerDialog (Dialogs.h) first, so a test can answer either by changing the
// dialog's settings; otherwise the platform's dialog is shown over the printer.

#include "framework/Component.h"
#include "framework/Printers.h"

// Asks where and how to print. Confirmed, the printer takes the choice.
class TPrintDialog : public TComponent {
  FW_CLASS(TPrintDialog, TComponent)
 public:
  using TComponent::TComponent;

  // Copies come out as whole sets.
  bool Collate = false;
  int Copies = 1;

  // True when the user confirmed printing.
  virtual bool Execute();
};

// pmDefault follows the locale: millimetres unless it measures in inches.
enum TPageMeasureUnits { pmDefault, pmMillimeters, pmInches };

// Asks for the sheet, its orientation and the four margins. Confirmed, the printer takes the
// paper and the orientation; the margins stay with the dialog for its caller.
class TPageSetupDialog : public TComponent {
  FW_CLASS(TPageSetupDialog, TComponent)
 public:
  using TComponent::TComponent;

  // Margins in thousandths of an inch (pmInches) or hundredths of a millimetre.
  int MarginLeft = 0;
  int MarginTop = 0;
  int MarginRight = 0;
  int MarginBottom = 0;
  TPageMeasureUnits Units = pmDefault;
  // The paper code (Printers.h) and orientation; Execute starts them from the printer.
  int PaperSize = 1;
  TPrinterOrientation Orientation = poPortrait;
  // Off, the orientation cannot be changed in the dialog.
  bool OrientationEnabled = true;

  // True when the user confirmed the settings.
  virtual bool Execute();

 private:
  double MarginUnitsPerInch() const;
};
