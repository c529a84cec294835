/*
 * Turns option text into a colour, trying the colour combo's RGB form first.
 */
#include "shell/OptionColor.h"

#include "controls/fcColorCombo.h"
#include "framework/Exceptions.h"

bool OptionTextToColor(const std::string& Text, TColor& Color) {
  if (fcRGBTextToColor(Text, Color)) return true;
  if (Text.empty()) return false;
  try {
    // "Aqua" is looked up as "clAqua"; "$" text goes in unprefixed.
    Color = StringToColor(Text[0] == '$' ? Text : "cl" + Text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}
