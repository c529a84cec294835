/*
 * Holds a row's choices and combo settings, and copies them to another pick list when that one is
 * assigned from it.
 */
#include "inspector/wwInspectorPickList.h"

TwwInspectorPickList::TwwInspectorPickList()
    : FItems(std::make_unique<TStringList>()), FButtonGlyph(std::make_unique<TBitmap>()) {}

TwwInspectorPickList::~TwwInspectorPickList() = default;

void TwwInspectorPickList::AssignTo(TPersistent* Dest) {
  auto* dest = dynamic_cast<TwwInspectorPickList*>(Dest);
  if (!dest) {
    TPersistent::AssignTo(Dest);
    return;
  }
  // Contents are copied into the destination's own list and bitmap, so pointers obtained from its
  // Items() and ButtonGlyph() stay valid.
  dest->FItems->Assign(FItems.get());
  dest->MapList = MapList;
  dest->DisplayAsCheckbox = DisplayAsCheckbox;
  dest->Style = Style;
  dest->ShowMatchText = ShowMatchText;
  dest->AllowClearKey = AllowClearKey;
  dest->ButtonStyle = ButtonStyle;
  dest->FButtonGlyph->Assign(FButtonGlyph.get());
  dest->ButtonWidth = ButtonWidth;
}
