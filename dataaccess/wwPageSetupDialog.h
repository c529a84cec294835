#pragma once
// TwwPageSetupDialog: the page-setup dialog of the rich text editor. It edits the control's
// print margins (in thousandths of an inch or hundredths of a millimetre, that is margin x
// 1000 in the control's unit) and its paper; a confirmed dialog sets the printer's paper and
// orientation too.

#include "framework/Component.h"

class TwwCustomRichEdit;

class TwwPageSetupDialog : public TComponent {
  FW_CLASS(TwwPageSetupDialog, TComponent)
 public:
  using TComponent::TComponent;

  // The control whose margins and page size the dialog edits (not owned).
  TwwCustomRichEdit* RichEdit = nullptr;

  // True when the user confirmed the dialog.
  virtual bool Execute();
};
