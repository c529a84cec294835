#pragma once
// TfcCustomColorList: an owner-drawn list box of named colours, each row a colour box and,
// optionally, the colour's name. The rows come from a colour table the list builds itself:
// the standard and system colours of the colour names, a "none" entry, the user's custom
// colours, a grey scale and colours added at run time under their RGB text; an event may
// filter the table and it can be sorted (fcColorSort.h).
//
// Every entry is a colour line: name "=" value, the value in upper-case hexadecimal of at
// least six digits (blue, green, red from the left: red is "0000FF"); system colours are
// written "800000" + their index ("80000005"), the none entry "1FFFFFFF".
//
// A list owned by a colour combo is that combo's pop-up: it has no parent window, follows
// the mouse until the first release and closes the combo's drop-down on a click.

#include <functional>
#include <memory>
#include <string>

#include "framework/ControlTypes.h"
#include "framework/ListBox.h"
#include "framework/Set.h"

class TStringList;
class TfcCustomCombo;

// No colour selected; distinct from clNone, the colour of the selectable none entry.
constexpr TColor NoColor = 0x0FFFFFFF;

enum TfcColorListBoxOption {
  ccoShowSystemColors,
  ccoShowColorNone,
  ccoShowCustomColors,
  ccoShowStandardColors,
  ccoShowColorNames,
  ccoShowGreyScale,
  ccoGroupSystemColors
};
using TfcColorListBoxOptions = TSet<TfcColorListBoxOption>;
enum TfcSortByOption { csoNone, csoByRGB, csoByIntensity, csoByName };

using TfcAddNewColorEvent =
    std::function<void(TObject* Sender, TColor AColor, std::string& AColorName, bool& Accept)>;
using TfcOnFilterColorEvent = std::function<void(TObject* Sender, TColor AColor,
                                                 const std::string& AColorName, bool& Accept)>;

// The value text of a colour in a colour line (system colours in the "800000nn" layout).
std::string fcColorHexText(TColor Color);

class TfcCustomColorList : public TCustomListBox {
  FW_CLASS(TfcCustomColorList, TCustomListBox)
 public:
  explicit TfcCustomColorList(TComponent* AOwner);
  ~TfcCustomColorList() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TAlignment ColorAlignment() const { return FColorAlignment; }
  void SetColorAlignment(TAlignment Value);
  // Pixels around the colour box and between box and text; negative values are ignored.
  int ColorMargin() const { return FColorMargin; }
  void SetColorMargin(int Value);
  // 0: the row height less twice the margin.
  int ColorWidth() const { return FColorWidth; }
  void SetColorWidth(int Value);
  // Changing its lines rebuilds the table.
  TStringList* CustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(TStrings* Value);
  TStringList* AllColors() const { return FAllColors.get(); }
  TStringList* AddedColors() const { return FAddedColors.get(); }
  // 1 to 255; other values are ignored.
  int GreyScaleIncrement() const { return FGreyScaleIncrement; }
  void SetGreyScaleIncrement(int Value);
  const std::string& NoneString() const { return FNoneString; }
  void SetNoneString(const std::string& Value);
  TfcColorListBoxOptions Options() const { return FOptions; }
  void SetOptions(TfcColorListBoxOptions Value);
  // NoColor while no row is current. Writing a colour that is not in the table adds it under
  // its RGB text.
  TColor SelectedColor() const;
  void SetSelectedColor(TColor Value);
  TfcSortByOption SortBy() const { return FSortBy; }
  void SetSortBy(TfcSortByOption Value);

  // Adds a line unless its name (in any case) or its value text is already in the table;
  // a name beginning "RGB:" is a run-time colour, offered to OnAddNewColor and kept in
  // AddedColors. Answers whether it was added.
  virtual bool AddColor(std::string Name, const std::string& Value);
  virtual bool HasDuplicateName(std::string& Name);
  virtual void RebuildColors();
  virtual void SortColors();
  virtual void FillItems();
  virtual TColor GetItemColor(int Index);
  void SelectIndex(int Index);
  // The colour the list had before its last click.
  TColor PreviousColor() const { return FPrevColor; }
  TColor HighlightColor();
  TColor HighlightTextColor();
  // Makes Row current again with Color as the selected colour (a release outside the list).
  void RestoreSelection(int Row, TColor Color) {
    SetItemIndex(Row);
    FSelectedColor = Color;
  }
  // A drop-down starts: hot tracking and the press and release flags begin anew.
  void ResetDropDownState();

  TfcAddNewColorEvent OnAddNewColor;
  TfcOnFilterColorEvent OnFilterColor;

 protected:
  virtual void CustomColorsChanged(TObject* Sender) { RebuildColors(); }
  virtual void DrawColorItem(TCanvas* Canvas, int Index, TColor AColor, const std::string& Name,
                             TOwnerDrawState State, TRect R, int BoxHeight, int BoxWidth);
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Click() override;
  void WndProc(TMessage& Message) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // The colour combo that owns this list as its pop-up, or nil.
  TfcCustomCombo* OwnerCombo() const;

 private:
  bool Loading() const { return ComponentState().Contains(csLoading); }
  void OfferGreys();
  void SelectRowOfValue(const std::string& Value);

  TAlignment FAlignment = taLeftJustify;
  TAlignment FColorAlignment = taLeftJustify;
  int FColorWidth = 0;
  TfcColorListBoxOptions FOptions{ccoShowStandardColors, ccoShowColorNames};
  std::unique_ptr<TStringList> FCustomColors;
  std::unique_ptr<TStringList> FAllColors;
  TColor FSelectedColor = NoColor;
  TColor FPrevColor = NoColor;
  TfcSortByOption FSortBy = csoNone;
  std::unique_ptr<TStringList> FAddedColors;
  int FGreyScaleIncrement = 10;
  std::string FNoneString;
  int FTrackedIndex = -1;
  TPoint FTrackedPoint{-1, -1};
  bool FPressSeen = false;
  bool FReleased = false;
  int FColorMargin = 2;
};

class TfcColorList : public TfcCustomColorList {
  FW_CLASS(TfcColorList, TfcCustomColorList)
 public:
  using TfcCustomColorList::TfcCustomColorList;
};
