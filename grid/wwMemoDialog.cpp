// The memo dialog: the component, the routine that fills, shows and reads back its form, and
// the form's own layout, keys and close query.

#include "grid/wwMemoDialog.h"

#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Dialogs.h"
#include "framework/GraphicsObjects.h"
#include "framework/Keyboard.h"
#include "framework/Memo.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/SystemMetrics.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "inspector/wwIntl.h"

// ----- TwwMemoDialog -----

TwwMemoDialog::TwwMemoDialog(TComponent* AOwner)
    : TComponent(AOwner),
      FFont(std::make_unique<TFont>()),
      FFieldLink(std::make_unique<TFieldDataLink>()),
      FLines(std::make_unique<TStringList>()) {}

TwwMemoDialog::~TwwMemoDialog() = default;

TDataSource* TwwMemoDialog::DataSource() const { return FFieldLink->DataSource(); }

// The free notification brings a call to Notification when the source is destroyed, even under
// another owner; without it the link would keep a dangling pointer.
void TwwMemoDialog::SetDataSource(TDataSource* Value) {
  FFieldLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

const std::string& TwwMemoDialog::DataField() const { return FFieldLink->FieldName(); }

void TwwMemoDialog::SetDataField(const std::string& Value) { FFieldLink->SetFieldName(Value); }

void TwwMemoDialog::SetFont(TFont* Value) { FFont->Assign(Value); }

void TwwMemoDialog::SetLines(TStrings* Value) {
  // The dialog's own list handed back is left alone, so Assign does not read from the list it is
  // filling.
  if (Value != FLines.get()) FLines->Assign(Value);
}

void TwwMemoDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == DataSource()) SetDataSource(nullptr);
}

// FDialogForm is set by FormShow just before this call.
void TwwMemoDialog::DoInitDialog() {
  if (OnInitDialog) OnInitDialog(FDialogForm);
}

// Called after the modal loop has ended, while ShowMemoDialog still holds the form, so a handler
// can read its controls.
void TwwMemoDialog::DoCloseDialog() {
  if (OnCloseDialog) OnCloseDialog(FDialogForm);
}

// Editing is asked for unless mViewOnly is set; ShowMemoDialog may still refuse it because of the
// field or dataset.
bool TwwMemoDialog::Execute() {
  return ShowMemoDialog(Screen->ActiveForm(), this, !MemoAttributes.Contains(mViewOnly));
}

// ----- ShowMemoDialog -----

namespace {

// The bound field, or nil in free mode; a field name the dataset lacks raises its error.
TField* BoundField(TwwMemoDialog* Dialog) {
  TDataSource* source = Dialog->DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  if (!dataSet || Dialog->DataField().empty()) return nullptr;
  return dataSet->FieldByName(Dialog->DataField());
}

// The first line end of a text: CR LF, LF or CR; empty when it has none.
std::string LineEndOf(const std::string& Text) {
  const size_t at = Text.find_first_of("\r\n");
  if (at == std::string::npos) return {};
  if (Text[at] == '\n') return "\n";
  // A CR as the very last character compares one character against two, so it is not taken for CR
  // LF.
  return Text.compare(at, 2, "\r\n") == 0 ? "\r\n" : "\r";
}

// The memo's text with every line end written as LineEnd.
std::string WithLineEnds(const std::string& Text, const std::string& LineEnd) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') {
      out += Text[i];
      continue;
    }
    // CR LF counts as one line end: "a\r\nb" with LF becomes "a\nb"; without the skip it would get
    // two.
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    out += LineEnd;
  }
  return out;
}

// The field gets the text as the user left it, in the line ends the field already used (the
// memo types CR LF), with nothing added at the end.
void WriteBack(TwwMemoDialog* Dialog, TField* Field, TMemo* Memo) {
  if (!Field) {
    Dialog->Lines()->Assign(Memo->Lines());
    return;
  }
  // Read before the new text replaces the field's value, which is the only record of its line
  // ends.
  const std::string lineEnd = LineEndOf(Field->AsString());
  // A dataset must be in an edit state before a field takes a value. Nothing is posted here: the
  // record stays in edit for the caller or the user.
  Field->DataSet()->Edit();
  Field->SetAsString(lineEnd.empty() ? Memo->Text() : WithLineEnds(Memo->Text(), lineEnd));
}

}  // namespace

// Copies the field's text, or the dialog's Lines in free mode, into a new form, runs it modally
// and writes back only after OK in an editable dialog. What is put into the form's own members
// here is applied later by FormShow. Application is the owner, but the unique_ptr destroys the
// form on every way out.
bool ShowMemoDialog(TCustomForm* CallingForm, TwwMemoDialog* Dialog, bool Editable) {
  std::unique_ptr<TwwMemoDlg> form(new TwwMemoDlg(Application));
  // A normal form would open behind a caller that stays on top.
  if (CallingForm && CallingForm->FormStyle() == fsStayOnTop) form->SetFormStyle(fsStayOnTop);
  form->FCallingDialog = Dialog;
  TField* field = BoundField(Dialog);
  TMemo* memo = form->Memo;
  if (field) {
    memo->SetText(field->AsString());
    // A read-only field, of any type, or a dataset that cannot be changed is only shown: an
    // edit could not be stored.
    if (field->ReadOnly() || !field->DataSet()->CanModify()) Editable = false;
  } else {
    memo->Lines()->Assign(Dialog->Lines());
  }
  memo->SetWordWrap(Dialog->MemoAttributes.Contains(mWordWrap));
  form->SetBorderStyle(Dialog->MemoAttributes.Contains(mSizeable) ? bsSizeable : bsDialog);
  form->FMemoFont = Dialog->Font();
  form->FTitle = Dialog->Caption;
  if (!Editable) {
    // OK is then the only way out among the dialog's own buttons, and ResizeControls reads the
    // memo's ReadOnly to place it.
    form->FCancelButton->SetVisible(false);
    memo->SetReadOnly(true);
  }
  form->FPlacement = Rect(Dialog->DlgLeft, Dialog->DlgTop, Dialog->DlgLeft + Dialog->DlgWidth,
                          Dialog->DlgTop + Dialog->DlgHeight);
  // An explicit place must not be overridden by the centring that BuildControls sets.
  if (Dialog->DlgLeft > 0 || Dialog->DlgTop > 0) form->SetPosition(poDefault);
  form->UserButton1->SetCaption(Dialog->UserButton1Caption);
  form->UserButton2->SetCaption(Dialog->UserButton2Caption);
  // MemoChange enables the button at the first change.
  if (Editable) form->FOKButton->SetEnabled(false);
  const bool ok = form->ShowModal() == mrOk;
  // Runs after OK and Cancel alike, and before the write-back, so a handler still finds the
  // field's old value and can adjust the memo's text.
  Dialog->DoCloseDialog();
  if (Editable && ok) WriteBack(Dialog, field, memo);
  return ok;
}

// ----- TwwMemoDlg -----

TwwMemoDlg::TwwMemoDlg(TComponent* AOwner) : TForm(AOwner) {
  BuildControls();
  FOKButton = CreateDialogButton(this, 1);
  FOKButton->SetTabOrder(1);
  FOKButton->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
  FCancelButton = CreateDialogButton(this, 2);
  FCancelButton->SetTabOrder(2);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnResize = [this](TObject* Sender) { ResizeControls(Sender); };
}

// The form as it was designed: 561 x 395, a memo over most of it and a hidden panel for the
// program's own buttons below.
void TwwMemoDlg::BuildControls() {
  SetName("wwMemoDlg");
  SetBounds(477, 137, 561, 395);
  SetCaption("Dialog");
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  Font()->SetColor(clBlack);
  Font()->SetStyle({fsBold});
  SetPosition(poScreenCenter);
  Memo = new TMemo(this);
  Memo->SetParent(this);
  Memo->SetBounds(0, 0, 545, 321);
  Memo->SetText("Memo");
  Memo->SetScrollBars(ssVertical);
  Memo->SetTabOrder(0);
  Memo->WantTabs = true;
  Memo->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    MemoKeyDown(Sender, Key, Shift);
  };
  UserButtonPanel = new TPanel(this);
  UserButtonPanel->SetVisible(false);
  UserButtonPanel->SetParent(this);
  UserButtonPanel->SetBounds(0, 322, 237, 41);
  UserButtonPanel->SetAlignment(taLeftJustify);
  UserButtonPanel->SetBevelInner(bvRaised);
  UserButtonPanel->SetBevelOuter(bvLowered);
  UserButtonPanel->SetTabOrder(1);
  UserButtonPanel->SetTabStop(true);
  UserButton1 = new TButton(this);
  UserButton2 = new TButton(this);
  int order = 0;
  for (TButton* button : {UserButton1, UserButton2}) {
    button->SetVisible(false);
    button->SetParent(UserButtonPanel);
    button->SetBounds(order == 0 ? 16 : 128, 8, 89, 26);
    button->SetCaption(order == 0 ? "UserButton1" : "UserButton2");
    button->SetTabOrder(order++);
  }
  // The event is looked up at the click, so a handler assigned as late as OnInitDialog is still
  // called.
  UserButton1->OnClick = [this](TObject*) { UserButtonClick(FCallingDialog->OnUserButton1Click); };
  UserButton2->OnClick = [this](TObject*) { UserButtonClick(FCallingDialog->OnUserButton2Click); };
  PopupMenu1 = new TPopupMenu(this);
}

void TwwMemoDlg::FormShow(TObject*) {
  // A second show must not reset the placement, the font or the modified mark.
  if (FShown) return;
  FShown = true;
  // The form's KeyPress sees characters before the memo does only with this set.
  KeyPreview = true;
  Memo->Font()->Assign(FMemoFont);
  SetCaption(FTitle);
  // The order matters: the memo is sized from the form, and the user buttons' panel is placed from
  // the memo.
  PlaceForm();
  ResizeControls(this);
  PlaceUserButtons();
  Font()->SetStyle(GlobalIntl()->DialogFontStyle);
  FCallingDialog->FDialogForm = this;
  FCallingDialog->DoInitDialog();
  // Changes made by an OnInitDialog handler do not count as the user's, and as OnChange is hooked
  // up only afterwards they do not enable OK.
  Memo->SetModified(false);
  Memo->OnChange = [this](TObject* Sender) { MemoChange(Sender); };
}

// Left and top both 0: only the size, the form stays centred; either above 0: the whole
// placement; a negative one: the form's own size and centred place.
void TwwMemoDlg::PlaceForm() {
  const TRect& p = FPlacement;
  // Left 0 with top 50 takes the second branch; left -1 with top 0 takes neither.
  if (p.Left == 0 && p.Top == 0)
    SetBounds(Left(), Top(), p.Width(), p.Height());
  else if (p.Left > 0 || p.Top > 0)
    SetBounds(p.Left, p.Top, p.Width(), p.Height());
}

void TwwMemoDlg::PlaceUserButtons() {
  const std::string& first = FCallingDialog->UserButton1Caption;
  const std::string& second = FCallingDialog->UserButton2Caption;
  // The panel, created hidden, stays so when neither button has a caption.
  if (first.empty() && second.empty()) return;
  UserButtonPanel->SetTop(Memo->Top() + Memo->Height() + 2);
  UserButtonPanel->SetLeft(Memo->Left() - 1);
  UserButtonPanel->SetVisible(true);
  int right = 0;
  if (!first.empty()) {
    UserButton1->SetLeft(10);
    UserButton1->SetVisible(true);
    right = UserButton1->Left() + UserButton1->Width();
  }
  if (!second.empty()) {
    // With buttons 89 wide the first spans 10 to 99, the second 114 to 203, and the panel becomes
    // 213 wide. The second alone starts at 15 and gives a panel of 114.
    UserButton2->SetLeft(right ? right + 15 : 15);
    UserButton2->SetVisible(true);
    right = UserButton2->Left() + UserButton2->Width();
  }
  UserButtonPanel->SetWidth(right + 10);
}

void TwwMemoDlg::ResizeControls(TObject*) {
  // Nothing can be laid out before the constructor has made the buttons.
  if (!FOKButton) return;
  const int frame = GetSystemMetrics(SM_CYDLGFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // A form 395 high with a frame of 3 and a caption of 20 gives a memo 316 high, ending at 322; OK
  // and Cancel then start at 333, 11 pixels below it.
  Memo->SetBounds(6, 6, Width() - 20, Height() - 2 * frame - caption - 53);
  FOKButton->SetTop(Memo->Height() + 17);
  FCancelButton->SetTop(Memo->Height() + 17);
  // A hidden panel is skipped; PlaceUserButtons sets its top when it first shows it.
  if (UserButtonPanel->Visible()) UserButtonPanel->SetTop(Memo->Top() + Memo->Height() + 2);
  const int okWidth = FOKButton->Width();
  if (!Memo->ReadOnly()) {
    // A memo 541 wide and buttons of 75 put OK at 351 and Cancel at 446, 20 pixels apart.
    FOKButton->SetLeft(Memo->Width() - 2 * okWidth - 40);
    FCancelButton->SetLeft(Memo->Width() - okWidth - 20);
    FCancelButton->SetVisible(true);
  } else if (!FCallingDialog->UserButton1Caption.empty() ||
             !FCallingDialog->UserButton2Caption.empty()) {
    // The lone OK button goes to the right, as the user buttons' panel takes the left.
    FOKButton->SetLeft(Memo->Left() + Memo->Width() - okWidth - 25);
  } else {
    // With no other button in the row, OK is centred under the memo.
    FOKButton->SetLeft(Memo->Left() + Memo->Width() / 2 - FCancelButton->Width() / 2);
  }
  FOKButton->SetVisible(true);
}

void TwwMemoDlg::MemoKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if ((Key == VK_RETURN && Shift.Contains(ssCtrl)) || Key == VK_F2) {
    // Set before the modal result, so that FormCloseQuery does not ask about changed text. Esc
    // leaves it clear, and a changed text is then asked about.
    FOKPressed = true;
    SetModalResult(mrOk);
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
  }
}

void TwwMemoDlg::KeyPress(char& Key) {
  if (Key == 27) {
    // MemoKeyDown has already acted on the Esc key itself; its character is dropped here so that
    // no control handles it again.
    Key = 0;
    return;
  }
  TForm::KeyPress(Key);
}

void TwwMemoDlg::MemoChange(TObject*) { FOKButton->SetEnabled(true); }

void TwwMemoDlg::OKBtnClick(TObject*) { FOKPressed = true; }

// A changed text is only dropped when the user says so.
void TwwMemoDlg::FormCloseQuery(TObject*, bool& CanClose) {
  // Cleared on every return, so an OK whose close did not go through cannot silence the question
  // at the next attempt.
  TScopeExit clearOK([this] { FOKPressed = false; });
  if (!Memo->Modified() || FOKPressed) return;
  const std::string& warning = GlobalIntl()->UserMessages()->MemoChangesWarning;
  // Yes closes with mrCancel, so ShowMemoDialog returns false and writes nothing; any other answer
  // keeps the form open with its text.
  if (MessageDlg(warning, mtConfirmation, {mbYes, mbNo}) == mrYes)
    SetModalResult(mrCancel);
  else
    CanClose = false;
}

void TwwMemoDlg::UserButtonClick(const TwwMemoUserButtonEvent& Event) {
  if (Event) Event(this, Memo);
}
