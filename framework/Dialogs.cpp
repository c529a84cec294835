/*
 * Asks the user, or whatever stands in for the user, through message and input boxes. MessageDlg
 * and ShowMessage reduce to MessageBox, which, like InputBox, offers a request to AnswerDialog and
 * opens a Qt dialog only when that returns false. The MB_ flags drive both paths: the low four
 * bits choose the buttons, the next four the icon, and higher bits the default button. The
 * installed answerer is shared by the whole process and stays until SetDialogAnswerer swaps it.
 */
#include "framework/Dialogs.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/ApplicationHint.h"
#include "framework/internal/ModalOwner.h"
#include "framework/internal/QtApplication.h"

namespace {

// The static is built on the first call, so an answerer can be installed even during static
// initialisation.
TDialogAnswerer& CurrentAnswerer() {
  static TDialogAnswerer answerer;
  return answerer;
}

// The buttons of a message box, left to right, as answer IDs.
std::vector<int> ButtonsOf(int Flags) {
  switch (Flags & 0x0F) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int DefaultButtonOf(int Flags) {
  std::vector<int> buttons = ButtonsOf(Flags);
  // MB_DEFBUTTON3 wins if both bits are set. An index past the last button falls back to the
  // first: MB_YESNO with MB_DEFBUTTON2 gives index 1, IDNO, but with MB_DEFBUTTON3 index 2 does
  // not exist and IDYES results.
  size_t index = (Flags & MB_DEFBUTTON3) ? 2 : (Flags & MB_DEFBUTTON2) ? 1 : 0;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

bool NoScreenToAsk() {
  // Qt settles the platform name when the application object is built, so that must exist before
  // the name is read.
  EnsureQtApplication();
  const QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}

const char* ButtonText(int Id) {
  switch (Id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    default: return "&No";
  }
}

QMessageBox::Icon IconOf(int Flags) {
  // The icon is a number, not a set of bits: MB_ICONWARNING (0x30) equals MB_ICONERROR |
  // MB_ICONQUESTION, so the whole field is compared.
  switch (Flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int ShowQtMessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  QMessageBox box(IconOf(Flags), QString::fromStdString(Caption), QString::fromStdString(Text));
  std::vector<std::pair<QPushButton*, int>> buttons;
  const int defaultId = DefaultButtonOf(Flags);
  for (int id : ButtonsOf(Flags)) {
    QPushButton* button = box.addButton(ButtonText(id), QMessageBox::AcceptRole);
    buttons.emplace_back(button, id);
    if (id == defaultId) box.setDefaultButton(button);
    // Escape needs a button that means refusal, or the lone OK; Yes/No and Abort/Retry/Ignore have
    // neither, so none is named for them.
    if (id == IDCANCEL || (Flags & 0x0F) == MB_OK) box.setEscapeButton(button);
  }
  OwnModalDialog(&box);
  box.exec();
  // The buttons share one role, so the answer is found by comparing pointers, not from the value
  // exec returns.
  for (auto& [button, id] : buttons)
    if (box.clickedButton() == button) return id;
  return (Flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

// Maps a free set of buttons onto the fixed MB_ combinations; the first match wins and buttons
// outside it are dropped. mbCancel alone becomes OK and Cancel with Cancel as default (0x0101),
// and an empty set becomes MB_OK.
int MessageDlgFlags(TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  int flags = MB_OK;
  if (Buttons.Contains(mbYes) && Buttons.Contains(mbNo))
    flags = Buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (Buttons.Contains(mbAbort))
    flags = MB_ABORTRETRYIGNORE;
  else if (Buttons.Contains(mbRetry))
    flags = MB_RETRYCANCEL;
  else if (Buttons.Contains(mbOK) && Buttons.Contains(mbCancel))
    flags = MB_OKCANCEL;
  else if (Buttons.Contains(mbCancel) && !Buttons.Contains(mbOK))
    flags = MB_OKCANCEL | MB_DEFBUTTON2;
  switch (DlgType) {
    case mtWarning: return flags | MB_ICONWARNING;
    case mtError: return flags | MB_ICONERROR;
    case mtInformation: return flags | MB_ICONINFORMATION;
    case mtConfirmation: return flags | MB_ICONQUESTION;
    default: return flags;
  }
}

const char* DlgCaption(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return "";
  }
}

}  // namespace

TDialogAnswerer SetDialogAnswerer(TDialogAnswerer Answerer) {
  return std::exchange(CurrentAnswerer(), std::move(Answerer));
}

bool AnswerDialog(const TDialogRequest& Request, int& Answer) {
  // A hint of the window the dialog opens over would stay up over the dialog.
  CancelApplicationHint();
  // An installed answerer takes precedence even when there is a screen. Answer is written only
  // when the result is true.
  if (CurrentAnswerer()) {
    Answer = CurrentAnswerer()(Request);
    return true;
  }
  if (!NoScreenToAsk()) return false;
  switch (Request.Kind) {
    case dkMessageBox: Answer = DefaultButtonOf(Request.Flags); break;
    case dkPopupMenu: Answer = 0; break;
    // mrCancel has the same value as IDCANCEL, so it refuses modal forms and the other dialogs
    // alike.
    default: Answer = mrCancel; break;
  }
  std::fprintf(stderr, "[unanswered dialog] %s: %s\n", Request.Caption.c_str(),
               Request.Text.c_str());
  return true;
}

int MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  int answer = 0;
  if (AnswerDialog({dkMessageBox, Caption, Text, Flags, nullptr}, answer)) return answer;
  return ShowQtMessageBox(Text, Caption, Flags);
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx) {
  return MessageBox(Msg, DlgCaption(DlgType), MessageDlgFlags(DlgType, Buttons));
}

void ShowMessage(const std::string& Msg) { MessageBox(Msg, Application->Title(), MB_OK); }

std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                     const std::string& ADefault) {
  std::string value = ADefault;
  TDialogRequest request{dkInputBox, ACaption, APrompt, MB_OKCANCEL, nullptr, nullptr, &value};
  int answer = IDCANCEL;
  // The answerer edits the local copy through the request's pointer, so its changes are discarded
  // unless it answers IDOK.
  if (AnswerDialog(request, answer)) return answer == IDOK ? value : ADefault;
  QInputDialog box;
  box.setWindowTitle(QString::fromStdString(ACaption));
  box.setLabelText(QString::fromStdString(APrompt));
  box.setTextValue(QString::fromStdString(ADefault));
  OwnModalDialog(&box);
  return box.exec() == QDialog::Accepted ? box.textValue().toStdString() : ADefault;
}
