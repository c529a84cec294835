#pragma once
// Message boxes and modal dialogs. Every one of them passes through AnswerDialog first, so a
// test (or any unattended run) can answer it in place of a person.

#include <functional>
#include <string>

#include "framework/Set.h"

class TComponent;
class TCustomForm;
class TPopupMenu;

// Buttons, icons and default button of a message box.
constexpr int MB_OK = 0x0000;
constexpr int MB_OKCANCEL = 0x0001;
constexpr int MB_ABORTRETRYIGNORE = 0x0002;
constexpr int MB_YESNOCANCEL = 0x0003;
constexpr int MB_YESNO = 0x0004;
constexpr int MB_RETRYCANCEL = 0x0005;
constexpr int MB_ICONERROR = 0x0010;
constexpr int MB_ICONSTOP = MB_ICONERROR;
constexpr int MB_ICONQUESTION = 0x0020;
constexpr int MB_ICONWARNING = 0x0030;
constexpr int MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr int MB_ICONINFORMATION = 0x0040;
constexpr int MB_DEFBUTTON2 = 0x0100;
constexpr int MB_DEFBUTTON3 = 0x0200;

// Answers of a message box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Results of modal forms and message dialogs.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = 8;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

enum TDialogKind {
  dkMessageBox,
  dkModalForm,
  dkPopupMenu,
  dkInputBox,
  dkColorDialog,
  dkFileDialog,
  dkFolderDialog,
  dkFindDialog,
  dkFontDialog,
  dkPrintDialog,
  dkPageSetupDialog
};

// What is being asked. A message box carries its text, caption and MB_ flags and is
// answered with an ID; a modal form carries the form and is answered with a modal result;
// a pop-up menu carries the menu and is answered with the Command of the item chosen (0 for
// none); an input box carries its caption, its prompt as Text and the text in its box as
// Value, which the answerer may change, and is answered IDOK or IDCANCEL; a colour dialog
// carries its colour as Value ("$" and six hexadecimal digits, blue first), which the
// answerer may change, and is answered IDOK or IDCANCEL; a file dialog carries its title as
// Caption, its filter as Text, its file name as Value, which the answerer may change, and
// itself as Dialog (for its folder and filter index), and is answered IDOK or IDCANCEL; a
// folder dialog carries its title as Caption and the folder as Value, which the answerer may
// change, and is answered IDOK or IDCANCEL; a find or replace dialog carries its title as
// Caption, its find text as Text and itself as Dialog, and its answer is not read: the
// answerer stands in for its window and may work its buttons through Dialog later; a
// font dialog carries its title as Caption and itself as Dialog, whose font the answerer
// may change, and is answered IDOK or IDCANCEL; a print or page-setup dialog carries its
// title as Caption and itself as Dialog, whose settings the answerer may change, and is
// answered IDOK or IDCANCEL.
struct TDialogRequest {
  TDialogKind Kind = dkMessageBox;
  std::string Caption;
  std::string Text;
  int Flags = MB_OK;
  TCustomForm* Form = nullptr;
  TPopupMenu* Menu = nullptr;
  std::string* Value = nullptr;
  TComponent* Dialog = nullptr;
};

using TDialogAnswerer = std::function<int(const TDialogRequest& Request)>;

// Installs the function that answers every message box and modal form from now on; an
// empty function gives the questions back to the person at the screen. Returns the answerer
// that was installed before.
TDialogAnswerer SetDialogAnswerer(TDialogAnswerer Answerer);

// The single entry point: asks the installed answerer. Without one, a process that has no
// screen to ask on (the off-screen platform) answers with the default button and logs the
// question; otherwise returns false and the caller shows the dialog.
bool AnswerDialog(const TDialogRequest& Request, int& Answer);

// Shows a message box; returns the ID of the button chosen.
int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);
// A message box captioned by its kind ("Warning", "Error", "Information", "Confirm").
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx = 0);
// A message box with an OK button, captioned with the application's title.
void ShowMessage(const std::string& Msg);
// Asks for a line of text in a box showing ACaption, APrompt and ADefault; answers the text
// edited, or ADefault when the box is cancelled.
std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                     const std::string& ADefault);
