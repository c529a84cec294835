#pragma once
// TwwPrintMargins: the four page margins of a rich edit control's printout, in the control's
// measurement unit (inches or centimetres).

#include "framework/Persistent.h"

class TwwPrintMargins : public TPersistent {
  FW_CLASS(TwwPrintMargins, TPersistent)
 public:
  // Copies the four margins of another TwwPrintMargins; any other source changes nothing.
  void Assign(TPersistent* Source) override;

  double Top = 1.0;
  double Bottom = 1.0;
  double Left = 1.0;
  double Right = 1.0;
};
