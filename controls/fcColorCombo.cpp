// The colour combo's value: the selected colour and the shown name kept in step, its list,
// the drop-down and close-up.

#include "controls/fcColorCombo.h"

#include <algorithm>

#include "controls/fcCommon.h"
#include "framework/GraphicsObjects.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"

// Reads texts such as "RGB:255, 0, 128". Color is written once all three numbers have passed, so a
// failed call leaves it untouched.
bool fcRGBTextToColor(const std::string& Text, TColor& Color) {
  if (Text.rfind("RGB:", 0) != 0) return false;
  int bytes[3];
  size_t pos = 4;
  for (int& byte : bytes) {
    // Skips whatever stands before the next digit, blanks and signs included. With "RGB:1,2" the
    // third search starts at the end of the text, finds nothing and fails.
    pos = Text.find_first_of("0123456789", pos);
    if (pos == std::string::npos) return false;
    const size_t comma = Text.find(',', pos);
    std::string number =
        Text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    fcTrim(number);
    int value = 0;
    if (!TryStrToInt(number, value) || value < 0 || value > 255) return false;
    byte = value;
    // Text after a third comma is not looked at.
    pos = comma == std::string::npos ? Text.size() : comma + 1;
  }
  Color = RGB(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
              static_cast<uint8_t>(bytes[2]));
  return true;
}

// --- TfcColorListOptions ---------------------------------------------------------------------

TfcColorListOptions::TfcColorListOptions(TfcCustomColorCombo* AOwner)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()) {}

TfcColorListOptions::~TfcColorListOptions() = default;

void TfcColorListOptions::SetColorWidth(int Value) {
  if (Value == FColorWidth) return;
  FColorWidth = Value;
  FOwner->UpdateEditRect();
  FOwner->Invalidate();
}

void TfcColorListOptions::SetFont(TFont* Value) { FFont->Assign(Value); }

void TfcColorListOptions::SetGreyScaleIncrement(int Value) {
  // A value outside 1..255 is ignored without an error and the old increment stays.
  if (Value >= 1 && Value <= 255) FGreyScaleIncrement = Value;
}

void TfcColorListOptions::SetOptions(TfcColorListBoxOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  // Without a list the stored value is enough, as CreateColorList hands it over when it makes one.
  if (FOwner->FList) FOwner->FList->SetOptions(Value);
}

// --- Creation --------------------------------------------------------------------------------

TfcCustomColorCombo::TfcCustomColorCombo(TComponent* AOwner)
    : TfcCustomCombo(AOwner),
      FCustomColors(std::make_unique<TStringList>()),
      FColorListOptions(std::make_unique<TfcColorListOptions>(this)) {
  SetStyle(csDropDownList);
  // Copies each change of the custom colours to the list, making the list if need be, and then
  // selects the current colour again in the changed list.
  FCustomColors->OnChange = [this](TObject*) {
    TfcColorList* list = ColorList();
    list->CustomColors()->Assign(FCustomColors.get());
    list->SetSelectedColor(FSelectedColor);
  };
}

TfcCustomColorCombo::~TfcCustomColorCombo() {
  // The string list outlives this destructor's body, so its handler is removed first; a late
  // change would otherwise call into a combo being destroyed.
  FCustomColors->OnChange = nullptr;
  RemoveComboMouseHook();
}

void TfcCustomColorCombo::CreateWnd() {
  TfcCustomCombo::CreateWnd();
  // The style's edit settings wait for the window.
  if (Style() == csDropDownList) {
    // In this style the value is picked and not typed. The qualified call goes straight to the
    // edit's own setter.
    TCustomEdit::SetReadOnly(true);
    HideEditCaret();
  }
  if (!FList) CreateColorList();
}

TfcColorList* TfcCustomColorCombo::ColorList() {
  if (!FList) CreateColorList();
  return FList;
}

// Does nothing once the list exists, so callers need not check. FList is assigned before the rest
// is set up, because ApplySelectedColor reaches it again through ColorList.
void TfcCustomColorCombo::CreateColorList() {
  if (FList) return;
  FList = new TfcColorList(this);
  FList->OnFilterColor = [this](TObject* Sender, TColor C, const std::string& Name, bool& Accept) {
    DoFilterColor(Sender, C, Name, Accept);
  };
  FList->OnAddNewColor = [this](TObject* Sender, TColor C, std::string& Name, bool& Accept) {
    DoAddNewColor(Sender, C, Name, Accept);
  };
  // IsDroppedDown goes by the list's visibility, so a list that started out visible would count as
  // dropped down.
  FList->SetVisible(false);
  FList->SetParent(this);
  FList->SetItemHeight(16);
  FList->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    ListMouseDown(Button, X, Y);
  };
  FList->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    ListMouseUp(Button, X, Y);
  };
  // The custom colours, the none string and the options go in before RebuildColors so that the
  // rebuild can use them. A colour chosen before the list existed is applied last, once there are
  // rows to find it in.
  FList->CustomColors()->Assign(FCustomColors.get());
  FList->SetNoneString(FColorListOptions->NoneString());
  FList->SetOptions(FColorListOptions->Options());
  FList->RebuildColors();
  ApplySelectedColor();
}

void TfcCustomColorCombo::DoAddNewColor(TObject* Sender, TColor AColor, std::string& AColorName,
                                        bool& Accept) {
  if (OnAddNewColor) OnAddNewColor(Sender, AColor, AColorName, Accept);
}

void TfcCustomColorCombo::DoFilterColor(TObject* Sender, TColor AColor,
                                        const std::string& AColorName, bool& Accept) {
  if (OnFilterColor) OnFilterColor(Sender, AColor, AColorName, Accept);
}

void TfcCustomColorCombo::RebuildList() { ColorList()->RebuildColors(); }

// --- Properties ------------------------------------------------------------------------------

void TfcCustomColorCombo::SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }

void TfcCustomColorCombo::SetColorAlignment(TAlignment Value) {
  if (Value == FColorAlignment) return;
  FColorAlignment = Value;
  if (FList) FList->SetColorAlignment(Value);
  UpdateEditRect();
  Invalidate();
}

// --- Value -----------------------------------------------------------------------------------

void TfcCustomColorCombo::SetSelectedColor(TColor Value) {
  if (Value == FSelectedColor) return;
  FSelectedColor = Value;
  // Before there is a window the colour is just stored; CreateColorList applies it when the list
  // is made.
  if (!HandleAllocated()) return;
  CreateColorList();
  ApplySelectedColor();
}

// Brings the list's selection, the row index and the shown text into line with FSelectedColor. It
// uses FList directly, so the list must exist.
void TfcCustomColorCombo::ApplySelectedColor() {
  if (FSelectedColor == NoColor) {
    FList->SetSelectedColor(NoColor);
    FItemIndex = -1;
    SetText("");
    return;
  }
  const std::string hex = fcColorHexText(FSelectedColor);
  TStringList* table = FList->AllColors();
  // An unknown colour is added under its RGB text. The second lookup tells whether the list took
  // it; if not, the row and the text stay as they were.
  if (fcListIndexOfValue(hex, table) < 0) {
    FList->AddColor(fcColorToRGBText(FSelectedColor), hex);
    if (fcListIndexOfValue(hex, table) < 0) return;
  }
  FList->SetSelectedColor(FSelectedColor);
  const int line = fcListIndexOfValue(hex, table);
  // A line in the table of all colours is not a row among the shown items, so the name links the
  // two. A colour without a shown row gives an empty name, which clears the text.
  const int row = RowNamed(fcListName(table, line));
  SelectByName(row >= 0 ? fcListName(FList->Items(), row) : std::string());
  Invalidate();
}

int TfcCustomColorCombo::RowNamed(const std::string& Name) {
  return Name.empty() ? -1 : fcListIndexOfName(Name, ColorList()->Items());
}

// Goes from colour to hex value, to a line in the full table, to its name, to the shown row; -1 if
// any of these is missing.
int TfcCustomColorCombo::RowOfColor(TColor AColor) {
  TStringList* table = ColorList()->AllColors();
  const int line = fcListIndexOfValue(fcColorHexText(AColor), table);
  return line < 0 ? -1 : RowNamed(fcListName(table, line));
}

void TfcCustomColorCombo::SelectByName(const std::string& Name) {
  const int row = RowNamed(Name);
  // The text is set even when no row has the name, so a name outside the list can still be shown.
  if (row >= 0) SetColorIndex(row);
  SetText(Name);
}

void TfcCustomColorCombo::SetColorIndex(int Index) {
  // Clamps to -1..Count-1: -5 becomes -1, 20 in a list of 16 becomes 15, and any index in an empty
  // list becomes -1.
  Index = std::max(Index, -1);
  TfcColorList* list = ColorList();
  if (Index >= list->Count()) Index = list->Count() - 1;
  if (Index == FItemIndex) return;
  FItemIndex = Index;
  list->SelectIndex(Index);
  // The field is written directly, since SetSelectedColor would come back here through
  // ApplySelectedColor and SelectByName.
  FSelectedColor = Index >= 0 ? list->GetItemColor(Index) : NoColor;
  if (Index >= 0) SetText(fcListName(list->Items(), Index));
  Invalidate();
}

void TfcCustomColorCombo::ColorToText(TColor AColor, std::string& AText) {
  if (AColor == NoColor) {
    AText.clear();
    return;
  }
  const int row = RowOfColor(AColor);
  // RowOfColor has made the list by now, so FList can be used. A colour with no shown row is
  // written as its RGB text.
  AText = row >= 0 ? fcListName(FList->Items(), row) : fcColorToRGBText(AColor);
}

bool TfcCustomColorCombo::EditCanModify() {
  TFlagScope inEditCanModify(FInEditCanModify);
  return TfcCustomCombo::EditCanModify();
}

bool TfcCustomColorCombo::IsEditStyle() {
  return Style() != csDropDownList || IsDroppedDown() || FShowMatchText;
}

void TfcCustomColorCombo::Change() {
  // Set by CloseUp around its value change, so the edit already counts as modified when the
  // inherited Change runs.
  if (FSetModifiedOnChange) TCustomEdit::SetModified(true);
  TfcCustomCombo::Change();
}

void TfcCustomColorCombo::HideEditCaret() {
  if (!FShowMatchText) TfcCustomCombo::HideEditCaret();
}

void TfcCustomColorCombo::SelectAll() {
  if (!FShowMatchText && Style() == csDropDownList) return;
  // Selecting everything here would let the next typed character replace the text.
  if (FTypingDrop && FShowMatchText && Style() == csDropDown) return;
  TfcCustomCombo::SelectAll();
}

// --- Drop-down -------------------------------------------------------------------------------

TWinControl* TfcCustomColorCombo::GetDropDownControl() { return ColorList(); }
TWinControl* TfcCustomColorCombo::GetDropDownContainer() { return ColorList(); }
int TfcCustomColorCombo::GetItemCount() { return ColorList()->Count(); }

void TfcCustomColorCombo::GetItemSize(TSize& Size) {
  Size.cx = FDropDownWidth;
  Size.cy = ColorList()->ItemHeight();
}

bool TfcCustomColorCombo::IsDroppedDown() const { return FList && FList->Visible(); }

void TfcCustomColorCombo::DropDown() {
  // DblClick holds this flag while the inherited double click runs, so that the double click does
  // not open the list too.
  if (FInDblClick) return;
  TfcColorList* list = ColorList();
  list->ResetDropDownState();
  // CloseUp compares with the saved colour and goes back to it on a cancel, so it is taken before
  // anything below can change the selection.
  FSavedItemIndex = FItemIndex;
  FSavedColor = FSelectedColor;
  if (BoundWithoutField()) return;
  if (ButtonStyle() == TfcComboButtonStyle::cbsEllipsis) {
    DoDropDown();
    list->FillItems();
    ExecuteColorDialog();
  } else {
    TfcColorListOptions* options = FColorListOptions.get();
    list->SetAlignment(UnboundAlignment());
    list->SetColor(options->Color());
    list->SetColorAlignment(FColorAlignment);
    list->SetItemHeight(options->ItemHeight());
    // A colour width of 0 means a swatch as wide as it is high: an item height of 16 with a margin
    // of 2 gives 12.
    list->SetColorWidth(options->ColorWidth() != 0
                            ? options->ColorWidth()
                            : options->ItemHeight() - 2 * list->ColorMargin());
    list->SetFont(options->Font());
    list->SetOptions(options->Options());
    list->SetSortBy(options->SortBy());
    list->SetGreyScaleIncrement(options->GreyScaleIncrement());
    // Filled after the options above are set, since they include the sort order and the grey
    // increment.
    list->FillItems();
    // Refilling can move the rows, so the current one is found again by the shown name.
    FItemIndex = RowNamed(Text());
    list->SelectIndex(FItemIndex);
    if (FItemIndex < 0 || FSelectedColor == NoColor)
      list->SelectIndex(-1);
    else
      list->SetSelectedColor(FSelectedColor);
    TfcCustomCombo::DropDown();
  }
  SelectAll();
  HideEditCaret();
}

void TfcCustomColorCombo::CloseUp(bool Accept) {
  // Read before the inherited CloseUp, after which the list may no longer be visible. A call with
  // the list already up restores nothing and fires no close-up event.
  const bool wasDown = IsDroppedDown();
  TfcCustomCombo::CloseUp(Accept);
  if (wasDown) {
    TfcColorList* list = FList;
    bool commit = false;
    try {
      // EditCanModify comes last, so permission to edit is asked for only when an accepted choice
      // really differs from the saved colour.
      commit = Accept && list->SelectedColor() != FSavedColor && EditCanModify();
    } catch (...) {
      // A dataset that refuses to edit keeps its colour: so does the combo.
      RestoreSavedColor();
      throw;
    }
    if (commit) {
      if (list->ItemIndex() >= 0) {
        // The picked name is read before SetSelectedColor can move the list's selection.
        const std::string name = fcListName(list->Items(), list->ItemIndex());
        if (!name.empty()) FItemIndex = list->ItemIndex();
        {
          TFlagScope setModifiedOnChange(FSetModifiedOnChange);
          SetSelectedColor(list->SelectedColor());
          // SetSelectedColor finds the name by the colour's value, so when two names share a
          // colour it may show the other one; this puts the picked name back.
          if (!name.empty()) SetText(name);
        }
        SetModified(true);
      }
    } else {
      RestoreSavedColor();
    }
    DoCloseUp(Accept);
  }
  SelectAll();
}

// SetSelectedColor returns at once if the colour never changed, so the row is restored before it
// and a differing text is corrected after it.
void TfcCustomColorCombo::RestoreSavedColor() {
  TfcColorList* list = ColorList();
  FItemIndex = RowOfColor(FSavedColor);
  list->SelectIndex(FItemIndex);
  SetSelectedColor(FSavedColor);
  if (list->ItemIndex() >= 0 && fcListName(list->Items(), list->ItemIndex()) != Text())
    SetText(fcListName(list->Items(), list->ItemIndex()));
}

void TfcCustomColorCombo::ListMouseDown(TMouseButton Button, int X, int Y) {
  // Noted at the press so that ListMouseUp can ignore a release whose press began outside the
  // list's client area.
  FPressInList = PtInRect(FList->ClientRect(), {X, Y});
  FPressRow = FList->ItemIndex();
}

void TfcCustomColorCombo::ListMouseUp(TMouseButton Button, int X, int Y) {
  if (Button != mbLeft || !FPressInList) return;
  // When the mouse was dragged out of the list before the release, the row noted at the press is
  // selected again before closing.
  if (!PtInRect(FList->ClientRect(), {X, Y}))
    FList->RestoreSelection(FPressRow, FList->PreviousColor());
  // Cleared before CloseUp, so another release without a new press does nothing.
  FPressInList = false;
  CloseUp(true);
}

// --- Colour dialog ---------------------------------------------------------------------------

void TfcCustomColorCombo::SetColorDialog(TColorDialog* Value) {
  if (Value == FColorDialog) return;
  // The old dialog no longer has to report to this combo; the new one does, so that Notification
  // can drop the pointer when that dialog is destroyed.
  if (FColorDialog) FColorDialog->RemoveFreeNotification(this);
  FColorDialog = Value;
  if (FColorDialog) FColorDialog->FreeNotification(this);
}

void TfcCustomColorCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TfcCustomCombo::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FColorDialog) FColorDialog = nullptr;
}

bool TfcCustomColorCombo::ExecuteColorDialog() {
  // Owns a dialog made just for this call and frees it on return. An assigned dialog is used with
  // its own options and custom colours.
  std::unique_ptr<TColorDialog> made;
  TColorDialog* dialog = FColorDialog;
  if (!dialog) {
    made = std::make_unique<TColorDialog>(nullptr);
    dialog = made.get();
    TColorDialogOptions options;
    if (FColorDialogOptions.Contains(cdoPreventFullOpen)) options.Include(cdPreventFullOpen);
    if (FColorDialogOptions.Contains(cdoFullOpen)) options.Include(cdFullOpen);
    if (FColorDialogOptions.Contains(cdoSolidColor)) options.Include(cdSolidColor);
    if (FColorDialogOptions.Contains(cdoAnyColor)) options.Include(cdAnyColor);
    dialog->SetOptions(options);
    // The dialog has sixteen custom colour slots, named ColorA to ColorP, so further custom
    // colours are left out.
    for (int i = 0; i < std::min(FCustomColors->Count(), 16); ++i)
      dialog->CustomColors()->Add(std::string("Color") + static_cast<char>('A' + i) + "=" +
                                  fcListValue(FCustomColors.get(), i));
  }
  dialog->SetColor(FSelectedColor);
  // Fired after the colour is set, so a handler can still replace it.
  if (OnInitColorDialog) OnInitColorDialog(this, dialog);
  const bool ok = dialog->Execute();
  const TModalResult result = ok ? mrOk : mrCancel;
  bool accept = ok;
  if (OnCloseColorDialog) OnCloseColorDialog(this, dialog, result, accept);
  // A handler can turn down an OK through accept but cannot turn a cancel into one, as the result
  // must be mrOk too. The return value reports the button pressed, even if the colour was then
  // refused.
  if (accept && result == mrOk && EditCanModify()) {
    SetModified(true);
    SetSelectedColor(dialog->Color());
  }
  Invalidate();
  return result == mrOk;
}

void TfcCustomColorCombo::DblClick() {
  // Makes DropDown return at once while the double click is handled; the colour dialog opens
  // instead if cdoEnabled is set.
  TFlagScope inDblClick(FInDblClick);
  TfcCustomCombo::DblClick();
  if (FColorDialogOptions.Contains(cdoEnabled)) {
    ColorList()->FillItems();
    ExecuteColorDialog();
  }
}
