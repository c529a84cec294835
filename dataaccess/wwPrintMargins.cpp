// The rich edit control's print margins.

#include "dataaccess/wwPrintMargins.h"

void TwwPrintMargins::Assign(TPersistent* Source) {
  auto* margins = dynamic_cast<TwwPrintMargins*>(Source);
  if (!margins) return;
  Top = margins->Top;
  Bottom = margins->Bottom;
  Left = margins->Left;
  Right = margins->Right;
}
