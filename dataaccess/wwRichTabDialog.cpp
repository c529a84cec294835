/*
 * Edits a paragraph's tab stops as a list of texts in the control's measurement unit.
 * ExecuteTabDialog sets the control, loads the texts and the stops, and after OK turns the list
 * back into twips for a single SetParaFormat call; until then the buttons change just the list.
 * The list's texts are the only store of the stops, so what is shown is what is applied. The Enter
 * key has two meanings, so the focus handlers of the position field switch the OK button's default
 * state.
 */
#include "dataaccess/wwRichTabDialog.h"

#include <memory>
#include <vector>

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichParagraphDialog.h"
#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Edit.h"
#include "framework/GroupBox.h"
#include "framework/Keyboard.h"
#include "framework/ListBox.h"
#include "framework/SysUtils.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"

namespace {}  // namespace

TwwRichTabDialog::TwwRichTabDialog(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetCaption("Tabs");
  SetClientWidth(257);
  SetClientHeight(192);
  SetPosition(poScreenCenter);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  GroupBox1 = new TCustomGroupBox(this);
  GroupBox1->SetParent(this);
  GroupBox1->SetBounds(8, 8, 160, 177);
  GroupBox1->SetCaption("&Tab Stop Position");
  GroupBox1->SetTabOrder(0);
  Edit1 = new TCustomEdit(this);
  Edit1->SetParent(GroupBox1);
  Edit1->SetBounds(8, 20, 142, Edit1->Height());
  Edit1->SetTabOrder(0);
  Edit1->OnEnter = [this](TObject* Sender) { Edit1Enter(Sender); };
  Edit1->OnExit = [this](TObject* Sender) { Edit1Exit(Sender); };
  Edit1->OnKeyPress = [this](TObject* Sender, char& Key) { Edit1KeyPress(Sender, Key); };
  ListBox1 = new TCustomListBox(this);
  ListBox1->SetParent(GroupBox1);
  ListBox1->SetBounds(8, 43, 142, 97);
  ListBox1->SetMultiSelect(true);
  ListBox1->SetItemHeight(13);
  ListBox1->SetTabOrder(1);
  Button1 = AddButton(GroupBox1, "&Set", 8, 146, 67, 2);
  Button1->OnClick = [this](TObject* Sender) { SetButtonClick(Sender); };
  Button2 = AddButton(GroupBox1, "Cl&ear", 82, 146, 67, 3);
  Button2->OnClick = [this](TObject* Sender) { Button2Click(Sender); };
  OKButton = AddButton(this, "&OK", 175, 12, 75, 1);
  OKButton->SetDefault(true);
  OKButton->SetModalResult(mrOk);
  OKButton->OnClick = [this](TObject* Sender) { OKButtonClick(Sender); };
  Button3 = AddButton(this, "Cancel", 176, 44, 75, 2);
  Button3->SetCancel(true);
  Button3->SetModalResult(mrCancel);
  Button4 = AddButton(this, "Clear A&ll", 176, 152, 75, 3);
  Button4->OnClick = [this](TObject* Sender) { Button4Click(Sender); };
}

TButton* TwwRichTabDialog::AddButton(TWinControl* Parent, const std::string& Caption, int Left,
                                     int Top, int Width, int TabOrder) {
  auto* button = new TButton(this);
  button->SetParent(Parent);
  button->SetBounds(Left, Top, Width, 25);
  button->SetCaption(Caption);
  button->SetTabOrder(TabOrder);
  return button;
}

void TwwRichTabDialog::ApplyIntlTexts() {
  const TwwIntl* intl = GlobalIntl();
  const TwwRichEditTabDlg* texts = intl->RichEdit()->TabDialog();
  OKButton->SetCaption(intl->BtnOKCaption);
  Button3->SetCaption(intl->BtnCancelCaption);
  SetCaption(texts->TabDlgCaption);
  GroupBox1->SetCaption(texts->TabGroupBoxCaption);
  Button1->SetCaption(texts->SetTabButtonCaption);
  Button2->SetCaption(texts->ClearTabButtonCaption);
  Button4->SetCaption(texts->ClearAllButtonCaption);
  if (!RichEdit->EditorOptions().Contains(reoShowHints)) return;
  const std::pair<TControl*, std::string> hints[] = {{Edit1, texts->TabPositionEditHint},
                                                     {ListBox1, texts->ListBoxHint},
                                                     {Button1, texts->SetButtonHint},
                                                     {Button2, texts->ClearButtonHint},
                                                     {Button4, texts->ClearAllButtonHint}};
  for (const auto& [control, hint] : hints) {
    control->SetHint(hint);
    control->SetShowHint(true);
  }
}

void TwwRichTabDialog::ReadTabs() {
  const TParaAttributes* paragraph = RichEdit->Paragraph();
  // Adds to the list without clearing it, so it is meant to run once on a new dialog. The stops
  // keep the order the paragraph gives, on which the insertion in SetButtonClick relies.
  for (int i = 0; i < paragraph->TabCount(); ++i)
    ListBox1->Items()->Add(RichEdit->FormatUnits(RichEdit->TwipsToUnits(paragraph->Tab(i))));
}

void TwwRichTabDialog::ApplyTabs() {
  std::vector<int> tabs;
  TStrings* items = ListBox1->Items();
  for (int i = 0; i < items->Count(); ++i) {
    std::string number = items->Strings(i);
    TrimRightSet(number, LengthUnitChars);
    tabs.push_back(RichEdit->UnitsTextToTwips(number));
  }
  // An empty list is applied as well, as a count of 0; the bit 0x20 is the only one set, and the
  // other arguments are zero or empty.
  RichEdit->SetParaFormat(0x20, "", false, 0, 0, 0, static_cast<int>(tabs.size()), tabs.data(), 0,
                          0, 0, 0);
}

// --- Handlers ------------------------------------------------------------------------------

bool TwwRichTabDialog::PositionNumber(const std::string& Text, double& Value) {
  std::string number = Text;
  TrimRightSet(number, LengthUnitChars);
  return !number.empty() && TryStrToFloat(number, Value);
}

// The position goes in before the first larger one; one already listed stays in the edit.
void TwwRichTabDialog::SetButtonClick(TObject*) {
  double value = 0;
  // A refused position changes nothing and stays in the edit. The limit test takes text, so the
  // parsed value is turned back into it without its unit.
  if (!PositionNumber(Edit1->Text(), value) || value < 0 ||
      !IsWithinLimit(RichEdit, FloatToStr(value)))
    return;
  const std::string entry = RichEdit->FormatUnits(value);
  TStrings* items = ListBox1->Items();
  // Compared as formatted text, so that 1.5 and 1.50 count as the same position.
  for (int i = 0; i < items->Count(); ++i)
    if (SameText(items->Strings(i), entry)) return;
  int at = 0;
  double listed = 0;
  // With 0.5, 1 and 2 listed, 1.5 stops at index 2 and goes in before the 2. An entry that cannot
  // be read as a number is passed over, and a position larger than all goes to the end.
  while (at < items->Count() && !(PositionNumber(items->Strings(at), listed) && listed > value))
    ++at;
  items->Insert(at, entry);
  Edit1->SetText("");
}

void TwwRichTabDialog::Button2Click(TObject*) {
  std::vector<int> selected;
  for (int i = 0; i < ListBox1->Count(); ++i)
    if (ListBox1->Selected(i)) selected.push_back(i);
  // Deleted from the highest index down: removing index 1 first would move the entry at 3 to 2,
  // and the wrong one would go.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) ListBox1->Items()->Delete(*it);
}

void TwwRichTabDialog::Button4Click(TObject*) { ListBox1->Items()->Clear(); }

// While a position is being typed, Enter sets it instead of closing the dialog.
void TwwRichTabDialog::Edit1Enter(TObject*) { OKButton->SetDefault(false); }

// OK takes Enter again once the focus leaves the edit.
void TwwRichTabDialog::Edit1Exit(TObject*) { OKButton->SetDefault(true); }

void TwwRichTabDialog::Edit1KeyPress(TObject* Sender, char& Key) {
  if (Key != '\r') return;
  // Zero uses up the key, so the edit does not get it.
  Key = 0;
  // An empty edit has nothing to set, so Enter closes the dialog as OK would; OKButtonClick is not
  // needed, as it returns at once for an empty edit.
  if (!Edit1->Text().empty())
    SetButtonClick(Sender);
  else
    SetModalResult(mrOk);
}

// A position still in the edit is set first; one that is no measure keeps the dialog open.
void TwwRichTabDialog::OKButtonClick(TObject* Sender) {
  if (Edit1->Text().empty()) return;
  std::string number = Edit1->Text();
  TrimRightSet(number, LengthUnitChars);
  if (IsFloatText(number) && (number.empty() || IsWithinLimit(RichEdit, number))) {
    // A position already listed is not added again, and the dialog still closes.
    SetButtonClick(Sender);
    return;
  }
  if (Edit1->CanFocus()) Edit1->SetFocus();
  // Takes back the button's mrOk, which would otherwise close the dialog and lose the typed text.
  SetModalResult(mrNone);
}

bool ExecuteTabDialog(TwwCustomRichEdit* RichEdit) {
  auto dialog = std::make_unique<TwwRichTabDialog>(Application);
  dialog->RichEdit = RichEdit;
  dialog->ApplyIntlTexts();
  dialog->ReadTabs();
  if (dialog->ShowModal() != mrOk) return false;
  dialog->ApplyTabs();
  return true;
}

bool TwwCustomRichEdit::ShowTabsDialog() { return ExecuteTabDialog(this); }
