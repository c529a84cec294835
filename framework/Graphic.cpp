/*
 * Handles what graphics have in common: the change report behind the Transparent and Modified
 * properties, and file access passed on to the stream methods.
 */
#include "framework/Graphic.h"

#include "framework/Stream.h"

void TGraphic::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  if (Value)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const std::string& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::Changed(TObject* Sender) {
  // Set first, so a listener already finds the graphic modified.
  FModified = true;
  if (OnChange) OnChange(this);
}
