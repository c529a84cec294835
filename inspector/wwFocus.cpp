/*
 * Allows focus only when the control and its visible, enabled form permit it.
 */
#include "inspector/wwFocus.h"

#include "framework/Form.h"
#include "framework/WinControl.h"

bool CanTakeFocus(const TWinControl* Control) {
  const TCustomForm* form = GetParentForm(Control);
  return form && Control->CanFocus() && form->Visible() && form->Enabled();
}
