// The font combo's list: the installed families, loaded at window creation or at the first
// drop-down or key press, and the copies of the recent fonts above them.

#include "controls/fcFontCombo.h"

#include <utility>

#include "controls/fcTreeDraw.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"

namespace {

TfcFontFamilySource& FamilySource() {
  static TfcFontFamilySource source;
  return source;
}

std::vector<std::string> InstalledFamilies() {
  if (FamilySource()) return FamilySource()();
  TStrings* families = Screen->Fonts();
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(families->Count()));
  for (int i = 0; i < families->Count(); ++i) names.push_back(families->Strings(i));
  return names;
}

}  // namespace

void fcSetFontFamilySource(TfcFontFamilySource Source) { FamilySource() = std::move(Source); }

void TfcCustomFontCombo::LoadFonts(bool RecentOnly) {
  if (RecentOnly) {
    RemoveRecentNodes();
    InsertRecentNodes();
    return;
  }
  const TCursor savedCursor = Screen->Cursor();
  if (Focused()) Screen->SetCursor(crHourGlass);
  try {
    // When the combo's window was made again, the list's window went with it and its nodes
    // wait to come back with the next one; clearing without that window would keep them and
    // list every family twice.
    TreeView()->HandleNeeded();
    Items()->Clear();
    // The printer draws with the screen's families, and no setting filters raster fonts,
    // so every selection lists the same families.
    for (const std::string& family : InstalledFamilies())
      AddFontFamily(family, fcFamilyFontType(family));
    if (Sorted()) TreeView()->AlphaSort();
  } catch (...) {
    Screen->SetCursor(savedCursor);
    throw;
  }
  Screen->SetCursor(savedCursor);
  InsertRecentNodes();
  UpdateEditRect();
}

void TfcCustomFontCombo::AddFontFamily(const std::string& Name, TfcComboFontType FontType) {
  bool accept = true;
  DoAddFont(Name, FontType, accept);
  if (!accept || Name.empty()) return;
  TfcTreeNode* node = Items()->AddChild(nullptr, Name);
  node->SetImageIndex(fcFontTypeImageIndex(FontType));
}

void TfcCustomFontCombo::DoAddFont(const std::string& FontName, TfcComboFontType FontType,
                                   bool& Accept) {
  if (OnAddFont) OnAddFont(this, FontName, FontType, Accept);
}

// --- Recent fonts ----------------------------------------------------------------------------

void TfcCustomFontCombo::TrimRecentFonts() {
  if (FMaxMRU == -1) return;
  while (FRecentFonts->Count() > FMaxMRU) FRecentFonts->Delete(FRecentFonts->Count() - 1);
}

void TfcCustomFontCombo::AddRecentFont(const std::string& Name) {
  for (int i = 0; i < FRecentFonts->Count(); ++i) {
    if (FRecentFonts->Strings(i) == Name) {
      FRecentFonts->Move(i, 0);
      return;
    }
  }
  FRecentFonts->Insert(0, Name);
  TrimRecentFonts();
}

void TfcCustomFontCombo::RemoveRecentNodes() {
  if (TfcTreeNode* selected = TreeView()->Selected()) FSavedSelectionText = selected->Text();
  // The copies head the list, unless sorting on a new window moved them in among the families.
  TfcTreeNode* node = Items()->GetFirstNode();
  while (node) {
    TfcTreeNode* next = node->GetNextSibling();
    auto* fontNode = dynamic_cast<TfcFontPopupNode*>(node);
    if (fontNode && fontNode->IsRecent) fontNode->Delete();
    node = next;
  }
}

void TfcCustomFontCombo::InsertRecentNodes() {
  for (int i = FRecentFonts->Count() - 1; i >= 0; --i) {
    const std::string name = FRecentFonts->Strings(i);
    const int imageIndex = ImageIndexOfText(name);
    TfcTreeNode* node = Items()->AddFirst(nullptr, name);
    if (auto* fontNode = dynamic_cast<TfcFontPopupNode*>(node)) fontNode->IsRecent = true;
    if (imageIndex != -1) node->SetImageIndex(imageIndex);
  }
  if (FSavedSelectionText.empty()) return;
  TfcTreeNode* selected = TreeView()->Selected();
  if (selected && selected->Text() == FSavedSelectionText) return;
  TreeView()->SelectNode(TreeView()->FindNodeByText(Items(), FSavedSelectionText, false));
  FSavedSelectionText.clear();
}

TfcTreeNode* TfcCustomFontCombo::GetFirstNode() {
  const int recent = FRecentFonts->Count();
  if (recent >= Items()->Count()) return nullptr;
  return Items()->Items(recent);
}
