#pragma once
// TfcCustomColorCombo: the fc combo whose drop-down is a colour list. It shows the selected
// colour as a box beside the colour's name, selects by typing the beginning of a name, by
// the arrow and page keys and by the list, and keeps the colour (SelectedColor) and the
// shown name (Text) in step; a double click (or the ellipsis button) may open the colour
// dialog. The option rows use it as their colour editor: the row's value is the name it shows.
//
// Bound to a field, the combo shows and writes the colour it holds: an integer field keeps the
// colour's value, any other field the colour's name as the combo shows it.

#include <memory>
#include <string>

#include "controls/fcColorList.h"
#include "controls/fcCombo.h"
#include "framework/ColorDialog.h"
#include "framework/Dialogs.h"
#include "framework/Persistent.h"

class TfcCustomColorCombo;
class TFont;
class TStringList;

enum TfcColorDialogOption {
  cdoEnabled,
  cdoPreventFullOpen,
  cdoFullOpen,
  cdoSolidColor,
  cdoAnyColor
};
using TfcColorDialogOptions = TSet<TfcColorDialogOption>;
using TfcColorDialogEvent = std::function<void(TObject* Sender, TColorDialog* Dialog)>;
using TfcCloseColorDialogEvent =
    std::function<void(TObject* Sender, TColorDialog* Dialog, TModalResult MResult, bool& Accept)>;

// Reads "RGB: r, g, b" (each 0 to 255) into a colour; false for any other text.
bool fcRGBTextToColor(const std::string& Text, TColor& Color);

// The settings a colour combo hands to its list at each drop-down.
class TfcColorListOptions : public TPersistent {
  FW_CLASS(TfcColorListOptions, TPersistent)
 public:
  explicit TfcColorListOptions(TfcCustomColorCombo* AOwner);
  ~TfcColorListOptions() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // 0: square boxes. Changing it re-lays out and repaints the combo.
  int ColorWidth() const { return FColorWidth; }
  void SetColorWidth(int Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  int GreyScaleIncrement() const { return FGreyScaleIncrement; }
  void SetGreyScaleIncrement(int Value);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value) { FIntegralHeight = Value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value) { FItemHeight = Value; }
  // Passed on to an existing list at once.
  TfcColorListBoxOptions Options() const { return FOptions; }
  void SetOptions(TfcColorListBoxOptions Value);
  TfcSortByOption SortBy() const { return FSortBy; }
  void SetSortBy(TfcSortByOption Value) { FSortBy = Value; }
  const std::string& NoneString() const { return FNoneString; }
  void SetNoneString(const std::string& Value) { FNoneString = Value; }

 private:
  TfcCustomColorCombo* FOwner;
  TColor FColor = clWindow;
  int FColorWidth = 0;
  std::unique_ptr<TFont> FFont;
  int FGreyScaleIncrement = 10;
  bool FIntegralHeight = true;
  int FItemHeight = 16;
  TfcColorListBoxOptions FOptions{ccoShowStandardColors, ccoShowColorNames};
  TfcSortByOption FSortBy = csoNone;
  std::string FNoneString = "None";
};

class TfcCustomColorCombo : public TfcCustomCombo {
  FW_CLASS(TfcCustomColorCombo, TfcCustomCombo)
 public:
  explicit TfcCustomColorCombo(TComponent* AOwner);
  ~TfcCustomColorCombo() override;

  // --- Value (fcColorCombo.cpp) ---
  // NoColor: nothing selected. A colour not in the list is added under its RGB text.
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  TStringList* CustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(TStrings* Value);
  TAlignment ColorAlignment() const { return FColorAlignment; }
  void SetColorAlignment(TAlignment Value);
  // Bound, the alignment of a string field, else left.
  TAlignment UnboundAlignment() const;
  void SetUnboundAlignment(TAlignment Value) { FUnboundAlignment = Value; }
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
  // Typing completes names in the edit; when off, keys move the list's selection instead.
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
  TfcColorListOptions* ColorListOptions() const { return FColorListOptions.get(); }
  // The list, created on demand.
  TfcColorList* ColorList();
  int ItemIndex() const { return FItemIndex; }

  // The name of the row holding the colour, else its RGB text; empty for NoColor.
  virtual void ColorToText(TColor AColor, std::string& AText);
  // The bound field holds whole numbers.
  virtual bool IsIntegerField() const;
  virtual void SelectByName(const std::string& Name);
  virtual void RebuildList();
  void SetColorIndex(int Index);

  bool IsDroppedDown() const override;
  void DropDown() override;
  void CloseUp(bool Accept) override;
  void SelectAll() override;
  bool EditCanModify() override;

  // The dialog to use (not owned; nil: one made for each use).
  TColorDialog* ColorDialog() const { return FColorDialog; }
  void SetColorDialog(TColorDialog* Value);
  // cdoEnabled: a double click opens the dialog; the rest become the dialog's options.
  TfcColorDialogOptions ColorDialogOptions() const { return FColorDialogOptions; }
  void SetColorDialogOptions(TfcColorDialogOptions Value) { FColorDialogOptions = Value; }
  // Shows the colour dialog; an accepted colour becomes SelectedColor. True for OK.
  virtual bool ExecuteColorDialog();

  TfcAddNewColorEvent OnAddNewColor;
  TfcOnFilterColorEvent OnFilterColor;
  TfcColorDialogEvent OnInitColorDialog;
  TfcCloseColorDialogEvent OnCloseColorDialog;

  TWinControl* GetDropDownControl() override;
  TWinControl* GetDropDownContainer() override;
  int GetItemCount() override;
  void GetItemSize(TSize& Size) override;

  // --- Painting (fcColorComboPaint.cpp) ---
  void PaintText(TCanvas* Canvas, TRect R, bool Highlight, bool CellPaint,
                 const std::string& AText) override;
  // The box's size for a rectangle of height H.
  int BoxWidth(int H);
  int BoxHeight(int H);
  virtual int GetBoxIndent(const TRect& R);
  virtual void GetTextRect(const TRect& R, TRect& TextRect);
  virtual void DrawColorBox(TCanvas* Canvas, TRect R, bool Highlight, TColor AColor);
  void UpdateEditRect() override;

 protected:
  friend class TfcColorListOptions;
  virtual void DoAddNewColor(TObject* Sender, TColor AColor, std::string& AColorName, bool& Accept);
  virtual void DoFilterColor(TObject* Sender, TColor AColor, const std::string& AColorName,
                             bool& Accept);
  virtual void CreateColorList();

  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DataChange(TObject* Sender) override;
  void UpdateData(TObject* Sender) override;
  void CMTextChanged(TMessage& Message) override;
  void DblClick() override;
  void HideEditCaret() override;
  bool IsEditStyle() override;
  void Change() override;
  void PaintContents(TCanvas* Canvas) override;
  int GetTextRightEdge(const TRect& R) override;
  void PaintForCell(TCanvas* Canvas, const TRect& R, bool Highlight) override;

  // --- Keys (fcColorComboKeys.cpp) ---
  void WndProc(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

 private:
  void ApplySelectedColor();
  // The colour the text names: its row's, the RGB text's, else SelectedColor.
  TColor ColorOfText();
  // The shown name of the bound field's colour.
  std::string FieldColorText();
  // The row of the list's rows named like Name (ignoring case), or -1.
  int RowNamed(const std::string& Name);
  int RowOfColor(TColor AColor);
  int Margin() const;
  // The colour and row from before the drop-down.
  void RestoreSavedColor();
  void ListMouseDown(TMouseButton Button, int X, int Y);
  void ListMouseUp(TMouseButton Button, int X, int Y);
  // The key messages before the base handles them; true when the message was used up.
  bool PreviewKeyMessage(TMessage& Message);
  void TypeCharacter(char& Key);
  void ClearByKey();

  TAlignment FUnboundAlignment = taLeftJustify;
  bool FAutoDropDown = false;
  bool FTypingDrop = false;
  TAlignment FColorAlignment = taLeftJustify;
  bool FShowMatchText = true;
  std::unique_ptr<TStringList> FCustomColors;
  TfcColorList* FList = nullptr;
  TColor FSelectedColor = NoColor;
  int FDropDownWidth = 0;
  std::unique_ptr<TfcColorListOptions> FColorListOptions;
  int FItemIndex = -1;
  bool FInEditCanModify = false;
  bool FPressInList = false;
  int FSavedItemIndex = -1;
  TColor FSavedColor = NoColor;
  int FPressRow = -1;
  bool FSetModifiedOnChange = false;
  TColorDialog* FColorDialog = nullptr;
  TfcColorDialogOptions FColorDialogOptions{cdoPreventFullOpen};
  bool FInDblClick = false;
};

class TfcColorCombo : public TfcCustomColorCombo {
  FW_CLASS(TfcColorCombo, TfcCustomColorCombo)
 public:
  using TfcCustomColorCombo::TfcCustomColorCombo;
};
