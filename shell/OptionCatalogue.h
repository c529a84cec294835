#pragma once
// The catalogue of option rows: every row of the two option trees of the main window, in
// tree order, with its design value, its editor and its change handler. The trees are
// built from it (OptionTreeBuilder); nothing adds or removes rows at run time.

#include <string>
#include <vector>

enum class TOptionEditor {
  Group,       // a top-level group row
  Text,        // plain text in the inspector's own editor (also the text headings)
  CheckBox,    // pick list "True", "False" shown as a check box
  PickList,    // the inspector's own combo over the row's pick list
  SpinEdit,    // TwwDBSpinEdit
  ComboBox,    // TwwDBComboBox; List holds its items
  ComboDlg,    // TwwDBComboDlg, its button opens a dialog
  Edit,        // TwwDBEdit (the password edits show "*")
  TimePicker,  // TwwDBDateTimePicker, time only
  ColorCombo,  // TfcColorCombo: colour name without "cl", "None" for none
  FontCombo,   // TfcFontCombo: font name
};

struct TOptionRow {
  int Level = 0;  // 0 for a group row, 1 for its children, and so on
  std::string Caption;
  std::string TagString;
  std::string Default;  // the design EditText
  TOptionEditor Editor = TOptionEditor::Text;
  std::vector<std::string> List;  // pick-list entries, or the items of a combo-box editor
  bool ListOnly = false;          // only the list's entries can be chosen
  bool MapList = false;           // entries are shown text, TAB, stored value
  std::string EditorName;         // the main window's control that edits the row in place
  double MinValue = 0;            // spin-edit limits; no limit when both are 0
  double MaxValue = 0;
  double Increment = 1;
  int MaxLength = 0;  // characters the editor accepts; 0 for no limit
  bool Visible = true;
  bool Expanded = false;
  bool ReadOnly = false;
  bool DisableDefaultEditor = false;
  int Tag = 0;          // -1 marks a group row
  std::string Handler;  // name of the row's OnItemChanged handler; empty for none
};

// InspectorOptions, settings section "Options": 266 rows in 14 groups.
const std::vector<TOptionRow>& OptionsCatalogue();
// InspectorImageEffects, settings section "Image": 38 rows in 2 groups.
const std::vector<TOptionRow>& ImageEffectsCatalogue();

// The design value of the row of Key in Catalogue; empty when it has no such row.
const std::string& DesignValueOf(const std::vector<TOptionRow>& Catalogue, const std::string& Key);
