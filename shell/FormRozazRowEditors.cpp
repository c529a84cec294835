// The controls that edit option rows in place, made from the catalogue and attached to
// their rows.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "controls/fcColorCombo.h"
#include "controls/fcColorList.h"
#include "controls/fcCommon.h"
#include "controls/fcFontCombo.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/SystemMetrics.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwInspectorComboBox.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"
#include "shell/OptionColor.h"

namespace {

// A row without limits of its own still holds a whole number the program can read back.
TWinControl* NewSpinEdit(TComponent* Owner, const TOptionRow& Row) {
  auto* spin = new TwwDBSpinEdit(Owner);
  const bool limited = Row.MinValue != 0 || Row.MaxValue != 0;
  spin->MinValue = limited ? Row.MinValue : std::numeric_limits<int32_t>::min();
  spin->MaxValue = limited ? Row.MaxValue : std::numeric_limits<int32_t>::max();
  spin->Increment = Row.Increment;
  spin->SetText(Row.Default);
  return spin;
}

TWinControl* NewComboBox(TComponent* Owner, const TOptionRow& Row) {
  auto* combo = new TwwDBComboBox(Owner);
  if (Row.ListOnly) combo->SetStyle(csDropDownList);
  for (const std::string& entry : Row.List) combo->Items()->Add(entry);
  combo->SetText(Row.Default);
  return combo;
}

TWinControl* NewEdit(TComponent* Owner, const TOptionRow& Row) {
  auto* edit = new TwwDBEdit(Owner);
  if (Row.EditorName.find("Password") != std::string::npos) edit->SetPasswordChar('*');
  edit->SetText(Row.Default);
  return edit;
}

// A schedule time shows and is kept as hours:minutes:seconds, as the catalogue and the
// settings file have it, whatever the locale's own time format.
TWinControl* NewTimePicker(TComponent* Owner, const TOptionRow& Row) {
  auto* picker = new TwwDBDateTimePicker(Owner);
  picker->SetUnboundDataType(wwDTEdtTime);
  picker->SetDisplayFormat("hh:mm:ss");
  picker->SetEpoch(1950);
  picker->AutoFillDateAndTime = true;
  picker->SetTime(TimeTextToValue(Row.Default));
  return picker;
}

// The colour list as wide as its longest name beside the colour boxes: a list of the cell's
// width cut the names. The pop-up adds two scroll bars' widths to the width asked for itself,
// where the list needs one.
void FitColorListToNames(TfcCustomColorCombo* Combo) {
  Combo->OnDropDown = [Combo](TObject*) {
    TfcColorList* list = Combo->ColorList();
    TCanvas* canvas = list->Canvas();
    canvas->Font()->Assign(list->Font());
    int widest = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
      widest = std::max(widest, canvas->TextWidth(fcListName(list->Items(), i)));
    const int margin = list->ColorMargin();
    const int box = list->ColorWidth() != 0 ? list->ColorWidth() : list->ItemHeight() - 2 * margin;
    const int row = 3 * margin + box + widest;
    Combo->SetDropDownWidth(std::max(row - GetSystemMetrics(SM_CXVSCROLL), 1));
  };
}

// The colour is the row's value, a colour's name without its "cl"; the combo holds it as its
// selected colour, and leaving the row gives the name back. A row that starts at none offers
// "None" in its list, so that choosing it stores "None" and not a colour's RGB text.
TWinControl* NewColorCombo(TComponent* Owner, const TOptionRow& Row) {
  auto* combo = new TfcColorCombo(Owner);
  combo->SetBorderStyle(bsNone);
  FitColorListToNames(combo);
  if (Row.Default == "None")
    combo->ColorListOptions()->SetOptions(
        {ccoShowColorNone, ccoShowStandardColors, ccoShowColorNames});
  TColor color = clNone;
  OptionTextToColor(Row.Default, color);
  combo->SetSelectedColor(color);
  return combo;
}

// The families are listed when the editor's window is made, so that the row's font can be
// found among them before the list is first opened.
TWinControl* NewFontCombo(TComponent* Owner) {
  auto* combo = new TfcFontCombo(Owner);
  combo->SetBorderStyle(bsNone);
  combo->SetPreLoad(true);
  return combo;
}

// The list a combo drops down as wide as its longest entry, and never narrower than the
// combo: the time formats differ only at their ends, which a list of the cell's width cut
// off. Measured as the list is filled, since entries come and go (remembered addresses, the
// user's own formats).
void FitListToEntries(TwwDBCustomComboBox* Combo) {
  Combo->OnDropDown = [Combo, before = Combo->OnDropDown](TObject* Sender) {
    if (before) before(Sender);
    TwwPopupListbox* list = Combo->List();
    TCanvas* canvas = list->Canvas();
    canvas->Font()->Assign(list->Font());
    int widest = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
      widest = std::max(widest, canvas->TextWidth(list->Items()->Strings(i)));
    const int scrollBar =
        list->Items()->Count() > Combo->DropDownCount ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    Combo->DropDownWidth = std::max(Combo->Width(), widest + 8 + scrollBar);
  };
}

// A colour or a font picked from the list applies at once, as an entry picked from any
// other row's list does.
void ApplyOnPick(TfcCustomCombo* Combo, TwwDataInspector* Inspector) {
  Combo->OnCloseUp = [Combo, Inspector](TObject*, bool Accept) {
    if (Accept && Inspector->CurrentEditor() == Combo) Inspector->ApplyPickedValue();
  };
}

TWinControl* NewEditor(TComponent* Owner, const TOptionRow& Row) {
  switch (Row.Editor) {
    case TOptionEditor::SpinEdit: return NewSpinEdit(Owner, Row);
    case TOptionEditor::ComboBox: return NewComboBox(Owner, Row);
    case TOptionEditor::ComboDlg: {
      auto* combo = new TwwDBComboDlg(Owner);
      combo->SetText(Row.Default);
      return combo;
    }
    case TOptionEditor::Edit: return NewEdit(Owner, Row);
    case TOptionEditor::TimePicker: return NewTimePicker(Owner, Row);
    case TOptionEditor::ColorCombo: return NewColorCombo(Owner, Row);
    case TOptionEditor::FontCombo: return NewFontCombo(Owner);
    default: return nullptr;
  }
}

}  // namespace

void TFormRozaz::AttachRowEditors(TwwDataInspector* Inspector,
                                  const std::vector<TOptionRow>& Rows) {
  TwwInspectorTree& tree = Inspector->Tree();
  // One repaint for the whole tree, not one per attached editor.
  tree.BeginUpdate();
  TwwInspectorItem* item = tree.GetFirstItem(false);
  for (const TOptionRow& row : Rows) {
    if (!item) break;
    if (!row.EditorName.empty()) {
      auto* editor = dynamic_cast<TWinControl*>(FindComponent(row.EditorName));
      if (!editor) editor = NewEditor(this, row);
      if (editor) {
        editor->SetName(row.EditorName);
        if (row.MaxLength > 0)
          if (auto* edit = dynamic_cast<TCustomEdit*>(editor)) edit->SetMaxLength(row.MaxLength);
        if (auto* combo = dynamic_cast<TfcCustomCombo*>(editor)) ApplyOnPick(combo, Inspector);
        editor->SetVisible(false);
        editor->SetParent(Inspector->Parent());
        item->SetCustomControl(editor);
      }
    }
    item = tree.GetNextItem(item, false, false);
  }
  tree.EndUpdate(true);
}

void TFormRozaz::FitOptionListsToEntries() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* combo = dynamic_cast<TwwDBCustomComboBox*>(Components(i))) FitListToEntries(combo);
  for (TwwDataInspector* inspector : {InspectorOptions, InspectorImageEffects})
    inspector->OnCreateDefaultCombo = [](TwwDataInspector*, TwwInspectorComboBox* Combo) {
      FitListToEntries(Combo);
    };
}
