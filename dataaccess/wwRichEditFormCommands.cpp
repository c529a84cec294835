// The rich text editor window's commands, keys and closing.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dataaccess/wwPageSetupDialog.h"
#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditForm.h"
#include "dataaccess/wwRulerPanel.h"
#include "dataaccess/wwTrackIcon.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/FileDialogs.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/PrintDialogs.h"
#include "framework/ScopeExit.h"
#include "framework/SpeedButton.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwIntl.h"

namespace {

// Every answer other than Yes counts as a refusal: with Yes, No and Cancel offered and mrYes
// expected, No and Cancel both give false.
bool AskedOk(const std::string& Question, TMsgDlgButtons Buttons, TModalResult Yes) {
  return MessageDlg(Question, mtConfirmation, Buttons) == Yes;
}

// GetKeyState sets the top bit of its signed result while the key is down, so a negative value
// means Ctrl is held.
bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// The event handler of the source control may take a command over (DoDefault false).
bool RunsByDefault(const TwwRTFNotifyEvent& Event, TForm* Form, TwwCustomRichEdit* RichEdit) {
  // Starts true so that a command without a handler runs its built-in action; a handler gets this
  // window and its editor, and clears the flag to replace that action.
  bool doDefault = true;
  if (Event) Event(Form, RichEdit, doDefault);
  return doDefault;
}

// A new file beside FileName, with FileName's permissions when it exists; raises EFCreateError.
std::string MakeSiblingTempFile(const std::string& FileName) {
  // The temporary file must share the target's folder, because rename cannot move a file across
  // file systems. "/a/b.rtf" gives "/a/.wwrich.XXXXXX"; a bare "b.rtf" gives an empty folder,
  // hence the current directory.
  const size_t slash = FileName.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : FileName.substr(0, slash + 1);
  std::string pattern = folder + ".wwrich.XXXXXX";
  // mkstemp replaces the six X characters inside the buffer, so pattern holds the real name
  // afterwards.
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
  struct stat existing {};
  // The mask drops the file type bits and keeps the permission bits. mkstemp creates the file for
  // its owner alone, so without the fchmod below every saved file would end up with that narrow
  // mode.
  const mode_t mode = stat(FileName.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  fchmod(fd, mode);
  close(fd);
  return pattern;
}

}  // namespace

void TwwRichEditForm::NewButtonClick(TObject*) {
  if (!AskedOk(GlobalIntl()->UserMessages()->RichEditClearWarning, {mbOK, mbCancel}, mrOk)) return;
  RichEdit1->Clear();
  // Marks the emptied text as changed, since FormCloseQuery drops unmodified text without asking.
  RichEdit1->SetModified(true);
}

void TwwRichEditForm::Load1Click(TObject*) {
  if (!RunsByDefault(FSourceRichEdit->OnMenuLoadClick, this, RichEdit1)) return;
  if (!OpenDialog1->Execute()) return;
  RichEdit1->Lines()->LoadFromFile(OpenDialog1->FileName());
  if (RichEdit1->CanFocus()) RichEdit1->SetFocus();
}

void TwwRichEditForm::SaveAs1Click(TObject*) {
  if (!RunsByDefault(FSourceRichEdit->OnMenuSaveAsClick, this, RichEdit1)) return;
  if (!SaveDialog1->Execute()) return;
  const std::string fileName = SaveDialog1->FileName();
  if (FileExists(fileName) &&
      !AskedOk("OK to overwrite " + fileName, {mbYes, mbNo, mbCancel}, mrYes))
    return;
  SaveToFileSafely(fileName, SaveDialog1->FilterIndex() == 2);
}

// The temporary file is created first, so a folder that cannot be written to raises before the
// editor's mode is touched.
void TwwRichEditForm::SaveToFileSafely(const std::string& FileName, bool PlainText) {
  // Written beside the file and renamed over it once whole, so a failed save leaves the
  // file as it was.
  const std::string temp = MakeSiblingTempFile(FileName);
  // Clears up when saving or renaming throws. After a successful rename the temporary name no
  // longer exists, so the removal finds nothing.
  TScopeExit removeTemp([&temp] { std::remove(temp.c_str()); });
  RichEdit1->SetPlainText(PlainText);
  {
    // The inner block ends before the rename, so the editor is back in rich mode whether
    // SaveToFile returns or throws.
    TScopeExit richAgain([this] { RichEdit1->SetPlainText(false); });
    RichEdit1->Lines()->SaveToFile(temp);
  }
  // rename replaces an existing target in one step. The message reads errno before unwinding runs
  // removeTemp, which could change it.
  if (std::rename(temp.c_str(), FileName.c_str()) != 0)
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
}

void TwwRichEditForm::SaveExit1Click(TObject*) {
  if (!RunsByDefault(FSourceRichEdit->OnMenuSaveAndExitClick, this, RichEdit1)) return;
  SetModalResult(mrOk);
}

void TwwRichEditForm::Print1Click(TObject*) {
  if (!RunsByDefault(FSourceRichEdit->OnMenuPrintClick, this, RichEdit1)) return;
  PrintDialog1->Collate = true;
  if (PrintDialog1->Execute()) RichEdit1->Print(FSourceRichEdit->PrintJobName());
}

void TwwRichEditForm::PageSetup1Click(TObject*) {
  TwwPageSetupDialog dialog(nullptr);
  dialog.RichEdit = RichEdit1;
  if (!dialog.Execute()) return;
  if (RichEdit1->UsesPrinterWidth()) {
    FRulerPanel->FitToPrinterWidth(RichEdit1);
    FRulerPanel->SyncMarkers();
    FRulerPanel->MarkerEndDrag(FRulerPanel->RightIndentMarker);
  } else {
    RichEdit1->UpdateEditRect();
  }
}

// FormCloseQuery lets only mrOk straight through, so its question about changed text still applies
// to this result.
void TwwRichEditForm::Exit1Click(TObject*) { SetModalResult(mrCancel); }

// --- Formats -------------------------------------------------------------------------------

void TwwRichEditForm::BoldButtonMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  // Takes the button's state at the press, before the click is handled; the click handlers then
  // apply the opposite.
  FToggleState = static_cast<TSpeedButton*>(Sender)->Down();
}

// FToggleState must be set beforehand, by BoldButtonMouseDown or FormKeyPress. If the selection
// was bold it is true, so bit 0 is set to false and the bold goes.
void TwwRichEditForm::BoldButtonClick(TObject*) {
  RichEdit1->SetSelStyleBit(0, !FToggleState);
  RefreshControlStates();
}

void TwwRichEditForm::ItalicButtonClick(TObject*) {
  RichEdit1->SetSelStyleBit(1, !FToggleState);
  RefreshControlStates();
}

void TwwRichEditForm::UnderlineButtonClick(TObject*) {
  RichEdit1->SetSelStyleBit(2, !FToggleState);
  RefreshControlStates();
}

void TwwRichEditForm::BulletButtonClick(TObject*) {
  RichEdit1->SetBullet(!FToggleState);
  RefreshControlStates();
}

void TwwRichEditForm::BulletStyle1Click(TObject* Sender) {
  // A menu choice has no button press to record the state, so it is read from the paragraph before
  // the shared handler inverts it.
  FToggleState = RichEdit1->Paragraph()->Numbering() == nsBullet;
  BulletButtonClick(Sender);
}

void TwwRichEditForm::HighlightButtonClick(TObject*) {
  // Unlike the style buttons, this one reads Down as it stands in the click and does not use
  // FToggleState.
  RichEdit1->SetSelBackColor(HighlightButton->Down() ? static_cast<int>(RichEdit1->HighlightColor())
                                                     : -1);
  RefreshControlStates();
}

void TwwRichEditForm::JustifyButtonClick(TObject*) {
  RichEdit1->SetParaFormat(0x01, GlobalIntl()->RichEdit()->ParagraphDialog()->AlignJustify, false,
                           0, 0, 0, 0, nullptr, 0, 0, 0, 0);
  RefreshControlStates();
}

void TwwRichEditForm::ColorButtonClick(TObject*) {
  // The button's position is relative to the format bar, so the bar does the conversion. With Left
  // 200, Top 3 and Height 22, the point is (200, 25) in the bar, the button's lower left corner.
  const TPoint at = FormatBar->ClientToScreen(
      Point(ColorButton->Left(), ColorButton->Top() + ColorButton->Height()));
  PopupMenu1->Popup(at.X - 1, at.Y);
}

void TwwRichEditForm::ColorMenuItemClick(TObject* Sender) {
  // Each item carries its colour in Tag, so one handler can serve them all.
  RichEdit1->SelAttributes()->SetColor(static_cast<TColor>(static_cast<TMenuItem*>(Sender)->Tag));
}

void TwwRichEditForm::FontNameComboDropDown(TObject*) { FontNameCombo->Font()->SetColor(clBlack); }

void TwwRichEditForm::FontNameComboCloseUp(TObject*, bool Select) {
  if (!Select) return;
  SetSelectionFontName(FontNameCombo->Text());
  if (RichEdit1->CanFocus()) RichEdit1->SetFocus();
  RefreshControlStates();
}

void TwwRichEditForm::SetSelectionFontName(const std::string& Name) {
  TTextAttributes* selection = RichEdit1->SelAttributes();
  // Returns early when the name already matches, leaving the character set alone too.
  if (selection->Name() == Name) return;
  const std::string face = Name.substr(0, 32);
  selection->SetName(face);
  selection->SetCharset(RichEdit1->GetFontCharset(face));
}

void TwwRichEditForm::FontSizeComboCloseUp(TObject*, bool Select) {
  const std::string text = FontSizeCombo->Text();
  if (!Select || text.empty()) return;
  int size = 0;
  // Text that is not a whole number leaves the selection as it was.
  if (!TryStrToInt(text, size)) return;
  RichEdit1->SelAttributes()->SetSize(size);
  if (RichEdit1->CanFocus()) RichEdit1->SetFocus();
  RefreshControlStates();
}

// --- Keys ----------------------------------------------------------------------------------

void TwwRichEditForm::FormKeyPress(TObject*, char& Key) {
  // A read-only editor closes on Escape whatever reoCloseOnEscape says, and skips the style keys.
  if (RichEdit1->ReadOnly()) {
    if (Key == VK_ESCAPE) Close();
    return;
  }
  if (Key == VK_ESCAPE) {
    if (RichEdit1->EditorOptions().Contains(reoCloseOnEscape))
      Close();
    else
      RichEdit1->Undo();
    return;
  }
  // Without Ctrl the codes below are ambiguous: 9 is also the Tab key.
  if (!CtrlHeld()) return;
  const TFontStyles style = RichEdit1->SelAttributes()->Style();
  switch (Key) {
    case 2:
      FToggleState = style.Contains(fsBold);
      BoldButtonClick(BoldButton);
      break;
    case 21:
      FToggleState = style.Contains(fsUnderline);
      UnderlineButtonClick(UnderlineButton);
      break;
    case 9:
      FToggleState = style.Contains(fsItalic);
      ItalicButtonClick(ItalicButton);
      break;
    default: return;
  }
  // Consumes the key so that the editor does not also act on it, for instance by inserting a tab
  // for 9.
  Key = 0;
}

void TwwRichEditForm::FormKeyUp(TObject*, uint16_t& Key, TShiftState) {
  // The Edit menu takes Ctrl+Z as it goes down, so the undo happens here, once.
  if (Key == 'Z' && CtrlHeld()) RichEdit1->Undo();
  UpdateLockIndicators();
}

// --- Closing -------------------------------------------------------------------------------

void TwwRichEditForm::FormCloseQuery(TObject*, bool& CanClose) {
  if (ModalResult() == mrOk) return;
  // Tested before the modified and read-only checks, so with this option even a cancelled window
  // closes with mrOk.
  if (FSourceRichEdit->EditorOptions().Contains(reoNoConfirmation)) {
    SetModalResult(mrOk);
    return;
  }
  if (!RichEdit1->Modified() || RichEdit1->ReadOnly()) {
    SetModalResult(mrCancel);
    return;
  }
  switch (MessageDlg(GlobalIntl()->UserMessages()->RichEditExitWarning, mtConfirmation,
                     {mbYes, mbNo, mbCancel})) {
    case mrYes: SetModalResult(mrOk); break;
    case mrNo: SetModalResult(mrCancel); break;
    default:
      // Kept open: no result stands, so the window is not asked again until closed again.
      CanClose = false;
      SetModalResult(mrNone);
  }
}

void TwwRichEditForm::FormClose(TObject*, TCloseAction&) {
  Application->OnHint = FSavedOnHint;
  // Parent is a reference to the window's field, set to null after the return so that a second
  // close does nothing. A button that was never borrowed has a null parent and is skipped.
  auto giveBack = [](TSpeedButton* Button, TWinControl*& Parent) {
    if (!Button || !Parent) return;
    Button->SetParent(Parent);
    Button->Hide();
    Parent = nullptr;
  };
  giveBack(FSourceRichEdit->UserSpeedButton1(), FUserButton1Parent);
  giveBack(FSourceRichEdit->UserSpeedButton2(), FUserButton2Parent);
}
