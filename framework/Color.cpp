/*
 * Resolves colours through one table of 31 RGB values and turns texts into colours. A system
 * colour stays a tagged index until ColorToRGB looks it up, so SetSysColor also affects system
 * colours that were stored or parsed earlier. StringToColor tries the names first and then reads
 * the text as a number.
 */
#include "framework/Color.h"

#include <array>
#include <utility>

#include "framework/SysUtils.h"

namespace {

// The classic desktop scheme; the program's look is designed against it.
std::array<TColor, COLOR_ENDCOLORS + 1>& Palette() {
  // In the order of the COLOR_ indexes. Slot 25 has no COLOR_ name but must keep its place here,
  // or slots 26 to 30 would shift by one.
  static std::array<TColor, COLOR_ENDCOLORS + 1> palette{
      RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
      RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
      RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
      RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
      RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
      RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240),
      RGB(192, 192, 192), RGB(49, 106, 197),  RGB(236, 233, 216)};
  return palette;
}

// COLOR_ENDCOLORS is itself the last index, 30, hence the inclusive test.
bool ValidIndex(int Index) { return Index >= 0 && Index <= COLOR_ENDCOLORS; }

}  // namespace

TColor GetSysColor(int Index) { return ValidIndex(Index) ? Palette()[Index] : clBlack; }

void SetSysColor(int Index, TColor Color) {
  // The mask clears the top byte, so a slot never holds a negative value that would pass for a
  // system colour. Color has to be a plain colour.
  if (ValidIndex(Index)) Palette()[Index] = Color & 0xFFFFFF;
}

TColor ColorToRGB(TColor Color) {
  // The 0xFF top byte of a system colour sets the sign bit. clBtnFace, 0xFF00000F, yields slot 15,
  // RGB(212, 208, 200) by default; clNone and clDefault are positive and pass through.
  if (Color < 0) return GetSysColor(Color & 0xFF);
  return Color;
}

namespace {

constexpr std::pair<const char*, TColor> ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clLtGray", clLtGray},
    {"clDkGray", clDkGray},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar}};

}  // namespace

TColor StringToColor(std::string_view S) {
  for (const auto& [name, color] : ColorNames)
    if (SameText(S, name)) return color;
  // StrToInt raises for a text that is no number either; "$0000FF" gives 255, which is clRed.
  return static_cast<TColor>(StrToInt(S));
}
