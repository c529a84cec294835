#pragma once
// The choices of an option row: a plain list, a mapped list (shown text TAB stored
// value) or the two texts of a check box, and the settings its combo takes over.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/ControlTypes.h"
#include "framework/Strings.h"
#include "inspector/wwComboButtonStyle.h"

class TwwInspectorPickList : public TPersistent {
  FW_CLASS(TwwInspectorPickList, TPersistent)
 public:
  TwwInspectorPickList();
  ~TwwInspectorPickList() override;

  TStringList* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }

  bool MapList = false;
  bool DisplayAsCheckbox = false;
  TComboBoxStyle Style = csDropDown;
  bool ShowMatchText = true;
  bool AllowClearKey = false;
  TwwComboButtonStyle ButtonStyle = cbsDownArrow;
  TBitmap* ButtonGlyph() const { return FButtonGlyph.get(); }
  void SetButtonGlyph(TBitmap* Value) { FButtonGlyph->Assign(Value); }
  int ButtonWidth = 0;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TBitmap> FButtonGlyph;
};
