#pragma once
// TfcCustomFontCombo: the tree combo filled with the installed font families, one root node
// per family, marked as an outline (TrueType) or printer font. Recently chosen fonts are
// repeated at the top of the list above a separator line. While the pointer is over the
// list the application's hints are shown by TfcToolTip in the font under the selection, so
// that a hint is a sample of the font.
//
// The families come from the screen's font list; a family the font configuration calls
// scalable is a TrueType font here, any other a raster font (no mark). Printing draws with
// the same families and no printer keeps fonts of its own, so the list never holds a printer
// font, though the list of marks has the printer mark for one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/fcTreeCombo.h"
#include "framework/ApplicationHint.h"

class TFont;
class TStringList;
class TStrings;
class TfcCustomFontCombo;

enum TfcFontType { fcScreenFonts, fcPrinterFonts, fcRasterFonts };
// How a family is made: 0 a printer (device) font, 1 TrueType, 2 any other, 3 raster.
using TfcComboFontType = int;
constexpr TfcComboFontType fcDeviceFont = 0;
constexpr TfcComboFontType fcTrueTypeFont = 1;
constexpr TfcComboFontType fcOtherFont = 2;
constexpr TfcComboFontType fcRasterFont = 3;

using TfcAddFontEvent =
    std::function<void(TfcCustomFontCombo* FontCombo, const std::string& FontName,
                       TfcComboFontType FontType, bool& Accept)>;
using TfcFontHintEvent = std::function<void(
    TfcCustomFontCombo* FontCombo, const std::string& FontName, std::string& Hint, TFont* Font)>;

// The image a font type is marked with in the list: 0 TrueType, 1 printer, -1 none; a raster
// font answers 2, past the images, so nothing is drawn.
int fcFontTypeImageIndex(TfcComboFontType FontType);
// The type of an installed family, from what the font configuration says of it.
TfcComboFontType fcFamilyFontType(const std::string& Family);
// The list of the two marks, shared by all font combos.
TCustomImageList* fcFontImageList();
// Where every font combo reads the installed families from: the screen's list unless
// replaced, for instance with a fixed list where the machine's fonts must not matter. An
// empty source gives the screen's list back.
using TfcFontFamilySource = std::function<std::vector<std::string>()>;
void fcSetFontFamilySource(TfcFontFamilySource Source);

class TfcFontPopupNode : public TfcTreeComboTreeNode {
  FW_CLASS(TfcFontPopupNode, TfcTreeComboTreeNode)
 public:
  explicit TfcFontPopupNode(TfcTreeNodes* AOwner);
  // A copy of a recent font at the top of the list (published, so that the mark goes with
  // the node's record when the list's window is made again).
  bool IsRecent = false;
};

// Draws the line between the recent fonts and the families.
class TfcFontPopupTreeView : public TfcPopupTreeView {
  FW_CLASS(TfcFontPopupTreeView, TfcPopupTreeView)
 public:
  explicit TfcFontPopupTreeView(TComponent* AOwner);

 protected:
  // The nodes read back into a new window are sorted; the recent copies go back to the top.
  void CreateWnd() override;
  void DrawItem(TfcTreeNode* Node, TRect Rect, TfcItemStates State) override;
};

class TfcCustomFontCombo : public TfcCustomTreeCombo {
  FW_CLASS(TfcCustomFontCombo, TfcCustomTreeCombo)
 public:
  explicit TfcCustomFontCombo(TComponent* AOwner);
  ~TfcCustomFontCombo() override;

  bool ImmediateHints() const { return FImmediateHints; }
  void SetImmediateHints(bool Value) { FImmediateHints = Value; }
  // -1: no recent fonts.
  int MaxMRU() const { return FMaxMRU; }
  void SetMaxMRU(int Value);
  bool PreLoad() const { return FPreLoad; }
  void SetPreLoad(bool Value) { FPreLoad = Value; }
  // Recently chosen fonts, most recent first.
  TStringList* RecentFonts() const { return FRecentFonts.get(); }
  void SetRecentFonts(TStrings* Value);
  bool ShowFontHint() const { return FShowFontHint; }
  void SetShowFontHint(bool Value) { FShowFontHint = Value; }
  TfcFontType FontSelections() const { return FFontSelections; }
  void SetFontSelections(TfcFontType Value) { FFontSelections = Value; }
  // The family chosen in the list; empty while none is selected.
  std::string SelectedFontName() const;

  TfcAddFontEvent OnAddFont;
  TfcFontHintEvent OnGenerateFontHint;

  // --- Families and recent fonts (fcFontComboFonts.cpp) ---
  virtual void LoadFonts(bool RecentOnly);
  virtual void AddFontFamily(const std::string& Name, TfcComboFontType FontType);
  virtual void TrimRecentFonts();
  virtual void AddRecentFont(const std::string& Name);
  virtual void RemoveRecentNodes();
  virtual void InsertRecentNodes();
  TfcTreeNode* GetFirstNode() override;

  void DropDown() override;
  void CloseUp(bool Accept) override;

 protected:
  virtual void DoAddFont(const std::string& FontName, TfcComboFontType FontType, bool& Accept);
  virtual void DoGenerateFontHint(const std::string& FontName, std::string& Hint, TFont* Font);
  virtual void TreeMouseMove(TfcCustomTreeView* Tree, TfcTreeNode* Node, TShiftState Shift, int X,
                             int Y);
  virtual void TreeHint(TfcCustomTreeView* Tree, TfcTreeNode* Node);
  // Makes C the application's hint window class (with ImmediateHints, without a pause).
  void SetHintWindowClass(const THintWindowClass& C);

  void CreateWnd() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;
  bool ReservesImageRoom(const std::string& AText) override;

 private:
  // The families are not loaded yet: the tree holds no more nodes than recent fonts.
  bool FontsMissing() const;

  THintWindowClass FSavedHintWindowClass;
  std::string FSavedSelectionText;
  bool FImmediateHints = false;
  int FMaxMRU = 6;
  int FSavedHintPause = 0;
  bool FPreLoad = false;
  std::unique_ptr<TStringList> FRecentFonts;
  bool FShowFontHint = true;
  TfcFontType FFontSelections = fcScreenFonts;
};

class TfcFontCombo : public TfcCustomFontCombo {
  FW_CLASS(TfcFontCombo, TfcCustomFontCombo)
 public:
  using TfcCustomFontCombo::TfcCustomFontCombo;
};
