/*
 * Shows a modeless find or replace window and turns its button presses into events. The dialog
 * object holds the texts and options; UpdateWindow copies them to the Qt controls and ReadWindow
 * copies them back before a click method runs. Execute creates the window the first time one is
 * needed and reuses it later. The Cancel button, the window's own closing and a direct call all
 * end in CloseDialog, where FOpen keeps OnClose from running twice for one closing.
 */
#include "framework/FindDialog.h"

#include <functional>

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/internal/QtApplication.h"

// The window: text boxes, the two match options and a column of buttons.
class TFindDialog::TWindow : public QDialog {
 public:
  // The handlers below keep a plain pointer to Dialog, which owns this window through FWindow.
  TWindow(TFindDialog* Dialog, bool Replacing) {
    setWindowTitle(Dialog->Title());
    auto* grid = new QGridLayout(this);
    FindEdit = AddEdit(grid, 0, "Fi&nd what:");
    if (Replacing) ReplaceEdit = AddEdit(grid, 1, "Re&place with:");
    MatchCase = new QCheckBox("Match &case", this);
    WholeWord = new QCheckBox("Match &whole word only", this);
    grid->addWidget(WholeWord, 2, 0, 1, 2);
    grid->addWidget(MatchCase, 3, 0, 1, 2);
    // Each press hands the window's values to the dialog first.
    auto press = [Dialog](std::function<void()> Click) {
      return [Dialog, Click] {
        GuardedCall(Dialog, [Dialog, &Click] {
          Dialog->ReadWindow();
          Click();
        });
      };
    };
    FindNext = AddButton(grid, 0, "&Find Next", press([Dialog] { Dialog->FindNextClick(); }));
    // Enter presses Find Next from anywhere in the window, because AddButton turns autoDefault off
    // and so no focused button takes its place.
    FindNext->setDefault(true);
    if (Replacing) {
      // The cast holds because Replacing() is true only in TReplaceDialog.
      auto* replace = static_cast<TReplaceDialog*>(Dialog);
      Replace = AddButton(grid, 1, "&Replace", press([replace] { replace->ReplaceClick(); }));
      ReplaceAll =
          AddButton(grid, 2, "Replace &All", press([replace] { replace->ReplaceAllClick(); }));
    }
    // Cancel does not go through press, so text typed since the last press is not copied to the
    // dialog.
    AddButton(grid, 3, "Cancel", [this] { close(); });
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { EnableButtons(); });
    // Closing by Cancel, Escape or the title bar emits finished; hide() does not, so CloseDialog
    // can hide the window without being called back.
    connect(this, &QDialog::finished, this,
            [Dialog] { GuardedCall(Dialog, [Dialog] { Dialog->CloseDialog(); }); });
  }

  void EnableButtons() {
    const bool any = !FindEdit->text().isEmpty();
    for (QPushButton* button : {FindNext, Replace, ReplaceAll})
      if (button) button->setEnabled(any);
  }

  QLineEdit* FindEdit = nullptr;
  // This box and the Replace and ReplaceAll buttons stay null in a plain find window, so code
  // shared by both kinds tests them first.
  QLineEdit* ReplaceEdit = nullptr;
  QCheckBox* MatchCase = nullptr;
  QCheckBox* WholeWord = nullptr;
  QPushButton* FindNext = nullptr;
  QPushButton* Replace = nullptr;
  QPushButton* ReplaceAll = nullptr;

 private:
  QLineEdit* AddEdit(QGridLayout* Grid, int Row, const char* Caption) {
    auto* edit = new QLineEdit(this);
    auto* label = new QLabel(Caption, this);
    label->setBuddy(edit);
    Grid->addWidget(label, Row, 0);
    Grid->addWidget(edit, Row, 1);
    return edit;
  }
  template <class F>
  QPushButton* AddButton(QGridLayout* Grid, int Row, const char* Caption, F Pressed) {
    auto* button = new QPushButton(Caption, this);
    button->setAutoDefault(false);
    Grid->addWidget(button, Row, 2);
    connect(button, &QPushButton::clicked, this, Pressed);
    return button;
  }
};

TFindDialog::TFindDialog(TComponent* AOwner) : TComponent(AOwner) {}

TFindDialog::~TFindDialog() = default;

void TFindDialog::SetFindText(const std::string& Value) {
  FFindText = Value;
  if (FWindow) UpdateWindow();
}

void TFindDialog::SetOptions(TFindOptions Value) {
  FOptions = Value;
  if (FWindow) UpdateWindow();
}

bool TFindDialog::Execute() {
  FOpen = true;
  TDialogRequest request{dkFindDialog, Title(), FFindText, MB_OK, nullptr, nullptr, nullptr, this};
  int answer = 0;
  if (AnswerDialog(request, answer)) return true;
  EnsureQtApplication();
  if (!FWindow) CreateWindow();
  // Run at every Execute, so a window opened again shows the dialog's values and drops text left
  // from a cancelled visit.
  UpdateWindow();
  FWindow->show();
  FWindow->raise();
  FWindow->activateWindow();
  return true;
}

void TFindDialog::CloseDialog() {
  if (!FOpen) return;
  // Cleared before the window is hidden and OnClose runs, so a second call arriving meanwhile
  // returns at once.
  FOpen = false;
  if (FWindow && FWindow->isVisible()) FWindow->hide();
  if (OnClose) OnClose(this);
}

void TFindDialog::FindNextClick() {
  if (FFindText.empty()) return;
  // Of the three action flags only the one for this press stays set, so the handler can tell what
  // was asked.
  FOptions.Exclude(frReplace);
  FOptions.Exclude(frReplaceAll);
  FOptions.Include(frFindNext);
  if (OnFind) OnFind(this);
}

void TFindDialog::Refresh() {
  if (FWindow) UpdateWindow();
}

// Waits for Execute because Replacing() is virtual: called from the base constructor it would
// answer false for a replace dialog too.
void TFindDialog::CreateWindow() { FWindow = std::make_unique<TWindow>(this, Replacing()); }

void TFindDialog::UpdateWindow() {
  FWindow->FindEdit->setText(QString::fromStdString(FFindText));
  if (FWindow->ReplaceEdit) FWindow->ReplaceEdit->setText(QString::fromStdString(FReplaceText));
  FWindow->MatchCase->setChecked(FOptions.Contains(frMatchCase));
  FWindow->WholeWord->setChecked(FOptions.Contains(frWholeWord));
  // A hidden or disabled box still holds its check mark, so ReadWindow hands the option back
  // unchanged.
  FWindow->MatchCase->setVisible(!FOptions.Contains(frHideMatchCase));
  FWindow->WholeWord->setVisible(!FOptions.Contains(frHideWholeWord));
  FWindow->MatchCase->setEnabled(!FOptions.Contains(frDisableMatchCase));
  FWindow->WholeWord->setEnabled(!FOptions.Contains(frDisableWholeWord));
  // Needed even though textChanged calls it: setting an empty text in a new, empty box emits no
  // signal and would leave the buttons enabled.
  FWindow->EnableButtons();
}

// Needs an existing window. Only the two match options are taken over; the other flags stay as
// they were.
void TFindDialog::ReadWindow() {
  FFindText = FWindow->FindEdit->text().toStdString();
  if (FWindow->ReplaceEdit) FReplaceText = FWindow->ReplaceEdit->text().toStdString();
  auto set = [this](TFindOption Option, bool On) {
    if (On)
      FOptions.Include(Option);
    else
      FOptions.Exclude(Option);
  };
  set(frMatchCase, FWindow->MatchCase->isChecked());
  set(frWholeWord, FWindow->WholeWord->isChecked());
}

TReplaceDialog::TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

void TReplaceDialog::SetReplaceText(const std::string& Value) {
  FReplaceText = Value;
  Refresh();
}

void TReplaceDialog::ReplaceClick() { Replace(frReplace); }
void TReplaceDialog::ReplaceAllClick() { Replace(frReplaceAll); }

// With frReplaceAll, the options {frDown, frFindNext} become {frDown, frReplaceAll}. They are
// stored before OnReplace runs so that its handler sees the kind.
void TReplaceDialog::Replace(TFindOption Kind) {
  if (FindText().empty()) return;
  TFindOptions options = Options();
  options.Exclude(frFindNext);
  options.Exclude(frReplace);
  options.Exclude(frReplaceAll);
  options.Include(Kind);
  SetOptions(options);
  if (OnReplace) OnReplace(this);
}
