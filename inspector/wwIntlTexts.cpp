/*
 * Copies one text object into another of the same class, which is how TwwIntl hands its values to
 * the global instance. A source of the right class has its values struct assigned in one step, and
 * a source of another class is passed to TPersistent::Assign. The navigator and rich-text objects
 * then also run Assign on the sub-objects they own, so the copy goes down the whole tree while
 * each side keeps its own objects.
 */
#include "inspector/wwIntlTexts.h"

void TwwUserMessagesIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwUserMessagesIntl*>(Source);
  // A null Source also ends up here, because dynamic_cast turns null into null.
  if (!source) return TPersistent::Assign(Source);
  // The cast limits the assignment to the values struct, so a field added to that struct is copied
  // with no change here, and the TPersistent part is left alone.
  static_cast<TwwUserMessagesIntlValues&>(*this) = *source;
}

void TwwMonthCalendarIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwMonthCalendarIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwMonthCalendarIntlValues&>(*this) = *source;
}

void TwwSearchDialogIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwSearchDialogIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwSearchDialogIntlValues&>(*this) = *source;
}

void TwwLocateDialogIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwLocateDialogIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwLocateDialogIntlValues&>(*this) = *source;
}

void TwwDBNavigatorIntlHints::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwDBNavigatorIntlHints*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwDBNavigatorIntlHintsValues&>(*this) = *source;
}

// The hints object is made with its owner and not replaced afterwards, so Assign can use FHints
// without a null check.
TwwDBNavigatorIntl::TwwDBNavigatorIntl() : FHints(std::make_unique<TwwDBNavigatorIntlHints>()) {}

TwwDBNavigatorIntl::~TwwDBNavigatorIntl() = default;

void TwwDBNavigatorIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwDBNavigatorIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwDBNavigatorIntlValues&>(*this) = *source;
  // The struct assignment above does not reach the hints, which sit behind a pointer. Their
  // contents are copied, not the pointer, so both navigators keep their own object and callers'
  // pointers from Hints() stay valid.
  FHints->Assign(source->Hints());
}

void TwwADOIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwADOIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwADOIntlValues&>(*this) = *source;
}

void TwwFilterDialogIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwFilterDialogIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwFilterDialogIntlValues&>(*this) = *source;
}

void TwwRichEditMenuLabels::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwRichEditMenuLabels*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwRichEditMenuLabelsValues&>(*this) = *source;
}

void TwwRichEditPopupMenuLabels::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwRichEditPopupMenuLabels*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwRichEditPopupMenuLabelsValues&>(*this) = *source;
}

void TwwRichEditParagraphDlg::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwRichEditParagraphDlg*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwRichEditParagraphDlgValues&>(*this) = *source;
}

void TwwRichEditTabDlg::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwRichEditTabDlg*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwRichEditTabDlgValues&>(*this) = *source;
}

// All four sub-objects exist from construction on, which Assign relies on for the target and the
// source alike.
TwwDBRichEditIntl::TwwDBRichEditIntl()
    : FMenuLabels(std::make_unique<TwwRichEditMenuLabels>()),
      FPopupMenuLabels(std::make_unique<TwwRichEditPopupMenuLabels>()),
      FParagraphDialog(std::make_unique<TwwRichEditParagraphDlg>()),
      FTabDialog(std::make_unique<TwwRichEditTabDlg>()) {}

TwwDBRichEditIntl::~TwwDBRichEditIntl() = default;

void TwwDBRichEditIntl::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwDBRichEditIntl*>(Source);
  if (!source) return TPersistent::Assign(Source);
  static_cast<TwwDBRichEditIntlValues&>(*this) = *source;
  // A further sub-object needs its own line here; otherwise its texts would keep their old values
  // in the global instance after a copy.
  FMenuLabels->Assign(source->MenuLabels());
  FPopupMenuLabels->Assign(source->PopupMenuLabels());
  FParagraphDialog->Assign(source->ParagraphDialog());
  FTabDialog->Assign(source->TabDialog());
}
