// The colour list's table (building, adding, sorting, filling the rows) and its selection.
// Drawing and the mouse are in fcColorListDraw.cpp.

#include "controls/fcColorList.h"

#include "controls/fcColorSort.h"
#include "controls/fcCommon.h"
#include "framework/Dialogs.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"

namespace {

// The colour identifiers in the order the colour names are enumerated, with their values in
// the layout of colour lines (system colours 0x80000000 plus their index).
struct TColorIdent {
  const char* Name;
  uint32_t Value;
};

constexpr uint32_t Sys(int Index) { return 0x80000000u | static_cast<uint32_t>(Index); }

// The sequence is the row order while nothing sorts, and where two names or values clash the
// earlier line wins. RebuildColors cuts off the leading "cl".
constexpr TColorIdent ColorIdents[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", Sys(COLOR_ACTIVEBORDER)},
    {"clActiveCaption", Sys(COLOR_ACTIVECAPTION)},
    {"clAppWorkSpace", Sys(COLOR_APPWORKSPACE)},
    {"clBackground", Sys(COLOR_BACKGROUND)},
    {"clBtnFace", Sys(COLOR_BTNFACE)},
    {"clBtnHighlight", Sys(COLOR_BTNHIGHLIGHT)},
    {"clBtnShadow", Sys(COLOR_BTNSHADOW)},
    {"clBtnText", Sys(COLOR_BTNTEXT)},
    {"clCaptionText", Sys(COLOR_CAPTIONTEXT)},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", Sys(COLOR_GRADIENTACTIVECAPTION)},
    {"clGradientInactiveCaption", Sys(COLOR_GRADIENTINACTIVECAPTION)},
    {"clGrayText", Sys(COLOR_GRAYTEXT)},
    {"clHighlight", Sys(COLOR_HIGHLIGHT)},
    {"clHighlightText", Sys(COLOR_HIGHLIGHTTEXT)},
    {"clHotLight", Sys(COLOR_HOTLIGHT)},
    {"clInactiveBorder", Sys(COLOR_INACTIVEBORDER)},
    {"clInactiveCaption", Sys(COLOR_INACTIVECAPTION)},
    {"clInactiveCaptionText", Sys(COLOR_INACTIVECAPTIONTEXT)},
    {"clInfoBk", Sys(COLOR_INFOBK)},
    {"clInfoText", Sys(COLOR_INFOTEXT)},
    {"clMenu", Sys(COLOR_MENU)},
    {"clMenuBar", Sys(COLOR_MENUBAR)},
    {"clMenuHighlight", Sys(COLOR_MENUHILIGHT)},
    {"clMenuText", Sys(COLOR_MENUTEXT)},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", Sys(COLOR_SCROLLBAR)},
    {"cl3DDkShadow", Sys(COLOR_3DDKSHADOW)},
    {"cl3DLight", Sys(COLOR_3DLIGHT)},
    {"clWindow", Sys(COLOR_WINDOW)},
    {"clWindowFrame", Sys(COLOR_WINDOWFRAME)},
    {"clWindowText", Sys(COLOR_WINDOWTEXT)}};

std::string HexOf(uint32_t Value) { return IntToHex(Value, 6); }

std::string NameOf(const std::string& Line) {
  const size_t equals = Line.find('=');
  return equals == std::string::npos ? Line : Line.substr(0, equals);
}

std::string ValueOf(const std::string& Line) {
  const size_t equals = Line.find('=');
  std::string value = equals == std::string::npos ? std::string() : Line.substr(equals + 1);
  // AddColor looks for duplicates by value text, so the blank in "Mine= 0000FF" has to go before
  // the value can match "0000FF".
  fcTrim(value);
  return value;
}

}  // namespace

std::string fcColorHexText(TColor Color) {
  // For example, 0xFF000005 becomes 0x80000005 and is written "80000005"; NoColor has another top
  // byte and keeps its value.
  auto value = static_cast<uint32_t>(Color);
  // The framework numbers system colours from 0xFF000000; colour lines from 0x80000000.
  if ((value & 0xFF000000u) == 0xFF000000u) value = 0x80000000u | (value & 0xFFu);
  return HexOf(value);
}

TfcCustomColorList::TfcCustomColorList(TComponent* AOwner)
    : TCustomListBox(AOwner),
      FCustomColors(std::make_unique<TStringList>()),
      FAllColors(std::make_unique<TStringList>()),
      FAddedColors(std::make_unique<TStringList>()) {
  SetStyle(lbOwnerDrawFixed);
  TCanvas measure;
  const int screenHeight = measure.TextHeight("Ag");
  measure.Font()->Assign(Font());
  FColorWidth = std::min(screenHeight, measure.TextHeight("Ag")) - 1;
  FCustomColors->OnChange = [this](TObject* Sender) { CustomColorsChanged(Sender); };
}

// The handler captures this, and FAllColors is destroyed before FCustomColors, so a change notice
// during teardown would rebuild into a table that is gone.
TfcCustomColorList::~TfcCustomColorList() { FCustomColors->OnChange = nullptr; }

void TfcCustomColorList::Loaded() {
  TCustomListBox::Loaded();
  // The setters skip the rebuild while the component loads, so this pass applies the loaded
  // options, names and increment together.
  RebuildColors();
}

// --- Properties ------------------------------------------------------------------------------

void TfcCustomColorList::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TfcCustomColorList::SetColorAlignment(TAlignment Value) {
  if (Value == FColorAlignment) return;
  FColorAlignment = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TfcCustomColorList::SetColorMargin(int Value) {
  if (Value == FColorMargin || Value < 0) return;
  FColorMargin = Value;
  Invalidate();
}

void TfcCustomColorList::SetColorWidth(int Value) {
  if (Value == FColorWidth) return;
  FColorWidth = Value;
  Invalidate();
}

void TfcCustomColorList::SetCustomColors(TStrings* Value) {
  FCustomColors->Assign(Value);
  if (!Loading()) RebuildColors();
  std::string name;
  if (HasDuplicateName(name))
    MessageDlg("Duplicate Color Name Not Allowed: " + name, mtWarning, {mbOK});
}

void TfcCustomColorList::SetGreyScaleIncrement(int Value) {
  // An increment of 0 would keep the loop in OfferGreys from ever ending.
  if (Value == FGreyScaleIncrement || Value < 1 || Value > 255) return;
  FGreyScaleIncrement = Value;
  if (!Loading()) RebuildColors();
}

void TfcCustomColorList::SetNoneString(const std::string& Value) {
  if (Value == FNoneString) return;
  FNoneString = Value;
  if (!Loading()) RebuildColors();
}

void TfcCustomColorList::SetOptions(TfcColorListBoxOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  if (!Loading()) RebuildColors();
}

void TfcCustomColorList::SetSortBy(TfcSortByOption Value) {
  if (Value == FSortBy) return;
  FSortBy = Value;
  // The list box sorts the rows itself only for ungrouped names. Other orders are made in the
  // table, and the box's own sorting must be off before SortColors refills the rows, or it would
  // undo them.
  SetSorted(Value == csoByName && !FOptions.Contains(ccoGroupSystemColors));
  SortColors();
}

// --- The table -------------------------------------------------------------------------------

void TfcCustomColorList::RebuildColors() {
  // Collects the built-in lines, empties the table and then offers each source to AddColor in
  // turn: built-in, custom, run-time, greys. AddColor refuses a name or value already there, so
  // this order is a priority: with Red in the table, a custom "Mine=0000FF" is dropped.
  // FAddedColors is not cleared, which is how run-time colours survive a rebuild.
  TStringList lines;
  if (FOptions.Contains(ccoShowColorNone)) lines.Add(FNoneString + "=1FFFFFFF");
  const bool standard = FOptions.Contains(ccoShowStandardColors);
  const bool system = FOptions.Contains(ccoShowSystemColors);
  for (const TColorIdent& ident : ColorIdents) {
    const std::string name = std::string(ident.Name).substr(2);
    if (ident.Value == 0x1FFFFFFF) continue;
    // System colours are told by their low 24 bits: 0x8000001E gives 30, the highest index in the
    // table. Black would pass too and is singled out below; clDefault, 0x20000000, passes with 0
    // and is listed with the system colours.
    const bool low = (ident.Value & 0xFFFFFF) <= 30;
    const bool wanted = ident.Value == 0 ? standard : (low ? system : standard);
    if (wanted) lines.Add(name + "=" + HexOf(ident.Value));
  }
  FAllColors->Clear();
  for (int i = 0; i < lines.Count(); ++i)
    AddColor(NameOf(lines.Strings(i)), ValueOf(lines.Strings(i)));
  if (FOptions.Contains(ccoShowCustomColors))
    for (int i = 0; i < FCustomColors->Count(); ++i)
      AddColor(NameOf(FCustomColors->Strings(i)), ValueOf(FCustomColors->Strings(i)));
  for (int i = 0; i < FAddedColors->Count(); ++i)
    AddColor(NameOf(FAddedColors->Strings(i)), ValueOf(FAddedColors->Strings(i)));
  if (FOptions.Contains(ccoShowGreyScale)) OfferGreys();
  SortColors();
}

void TfcCustomColorList::OfferGreys() {
  int number = 1;
  // The counter is an int because a uint8_t could never reach 256.
  for (int shade = 0; shade < 256; shade += FGreyScaleIncrement) {
    const auto s = static_cast<uint8_t>(shade);
    // The number advances only on success. With Black in the table and a step of 10, shade 0 is
    // refused and shade 10 becomes Grey1.
    if (AddColor("Grey" + std::to_string(number), fcBytesToHex(s, s, s))) ++number;
  }
}

bool TfcCustomColorList::AddColor(std::string Name, const std::string& Value) {
  bool accept = true;
  const bool runTime = Name.rfind("RGB:", 0) == 0;
  // The handler may refuse the colour or change Name, so it runs before the duplicate tests. The
  // new name is what FAddedColors keeps; if it no longer begins "RGB:", a later rebuild adds it
  // without asking again.
  if (runTime && OnAddNewColor) OnAddNewColor(this, StringToColor("$" + Value), Name, accept);
  if (!accept) return false;
  if (fcListIndexOfName(Name, FAllColors.get()) >= 0) return false;
  if (fcListIndexOfValue(Value, FAllColors.get()) >= 0) return false;
  const std::string line = Name + "=" + Value;
  FAllColors->Add(line);
  // A run-time colour is sorted in and shown at once. After adding any other entry the caller has
  // to run SortColors, as RebuildColors does, or the rows lag behind the table. The IndexOf test
  // stops a rebuild from storing the same line twice.
  if (runTime) {
    if (FAddedColors->IndexOf(line) < 0) FAddedColors->Add(line);
    SortColors();
  }
  return true;
}

bool TfcCustomColorList::HasDuplicateName(std::string& Name) {
  for (int i = 1; i < FAllColors->Count(); ++i)
    for (int j = 0; j < i; ++j)
      if (fcListName(FAllColors.get(), i) == fcListName(FAllColors.get(), j)) {
        Name = fcListName(FAllColors.get(), i);
        return true;
      }
  return false;
}

// Sorts the table, refills the rows and finds the selection again by colour, since a row number
// may now mean another colour. Names without grouping are left to the list box's own sorting.
void TfcCustomColorList::SortColors() {
  const TColor noted = SelectedColor();
  const bool grouped = FOptions.Contains(ccoGroupSystemColors);
  if (FAllColors->Count() > 0) {
    const int last = FAllColors->Count() - 1;
    switch (FSortBy) {
      case csoByRGB:
      case csoByIntensity: {
        const TfcColorCompareMode mode = FSortBy == csoByRGB ? ccmRGB : ccmIntensity;
        fcListQuickSort(FAllColors.get(), 0, last, fcListValue,
                        [mode, grouped](const std::string& A, const std::string& B) {
                          return fcCompareColorValues(A, B, mode, grouped);
                        });
        break;
      }
      case csoByName:
        if (grouped) fcListQuickSort(FAllColors.get(), 0, last, fcListGet, fcCompareColorNames);
        break;
      case csoNone: break;
    }
  }
  FillItems();
  if (noted != NoColor) SelectRowOfValue(fcColorHexText(noted));
}

void TfcCustomColorList::SelectRowOfValue(const std::string& Value) {
  const int line = fcListIndexOfValue(Value, FAllColors.get());
  if (line < 0) return;
  // Filtering and the box's own sorting make row numbers differ from table positions, so the value
  // leads to a name and the name to the row.
  const int row = fcListIndexOfName(fcListName(FAllColors.get(), line), Items());
  if (row >= 0) SelectIndex(row);
}

void TfcCustomColorList::FillItems() {
  Items()->BeginUpdate();
  try {
    Items()->Clear();
    for (int i = 0; i < FAllColors->Count(); ++i) {
      bool accept = true;
      // A line filtered out here stays in FAllColors, so AddColor still refuses its name and
      // value.
      if (OnFilterColor)
        OnFilterColor(this, fcListColor(FAllColors.get(), i), fcListName(FAllColors.get(), i),
                      accept);
      if (accept) Items()->Add(FAllColors->Strings(i));
    }
  } catch (...) {
    // The filter handler may throw; without this call the update begun above would never be ended.
    Items()->EndUpdate();
    throw;
  }
  Items()->EndUpdate();
}

// --- Selection -------------------------------------------------------------------------------

TColor TfcCustomColorList::GetItemColor(int Index) { return fcListColor(Items(), Index); }

TColor TfcCustomColorList::SelectedColor() const {
  // The field can hold a colour while no row is current, as after a refused write in
  // SetSelectedColor.
  return ItemIndex() < 0 ? NoColor : FSelectedColor;
}

void TfcCustomColorList::SelectIndex(int Index) {
  SetItemIndex(Index);
  FSelectedColor = Index < 0 || Index >= Count() ? NoColor : GetItemColor(Index);
}

void TfcCustomColorList::SetSelectedColor(TColor Value) {
  if (Value == SelectedColor()) return;
  FSelectedColor = Value;
  if (FAllColors->Count() == 0) return;
  const std::string hex = fcColorHexText(Value);
  const int line = fcListIndexOfValue(hex, FAllColors.get());
  // A colour hidden by the filter has a line but no row. It goes on to AddColor, which refuses its
  // value as a duplicate.
  const int row = line < 0 ? -1 : fcListIndexOfName(fcListName(FAllColors.get(), line), Items());
  if (row >= 0) {
    SelectIndex(row);
  } else if (Value == NoColor) {
    SelectIndex(-1);
  } else if (AddColor(fcColorToRGBText(Value), hex)) {
    // The sort within AddColor reselects only if a row was current before; from an empty selection
    // the new row is chosen here.
    SelectRowOfValue(hex);
  } else {
    // Refused: nothing is selected, but the written colour is kept.
    SetItemIndex(-1);
    // SelectIndex(-1) would have set the field to NoColor, hence the separate write.
    FSelectedColor = Value;
  }
}

void TfcCustomColorList::Click() {
  // This has to precede the next line, or PreviousColor would answer the colour just clicked.
  FPrevColor = SelectedColor();
  if (ItemIndex() >= 0) FSelectedColor = GetItemColor(ItemIndex());
  TCustomListBox::Click();
}

TColor TfcCustomColorList::HighlightColor() {
  return Focused() || OwnerCombo() ? clHighlight : clBtnFace;
}

TColor TfcCustomColorList::HighlightTextColor() {
  return fcColorBrightness(HighlightColor()) <= 128 ? clHighlightText : clWindowText;
}
