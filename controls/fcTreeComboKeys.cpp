// The tree combo's keys: walking the tree with the arrow and page keys, clearing the value,
// and finding nodes by typing the beginning of their texts.

#include "controls/fcTreeCombo.h"

#include <algorithm>

#include "controls/fcCommon.h"
#include "framework/ControlLayout.h"
#include "framework/Keyboard.h"
#include "framework/SysUtils.h"

namespace {

bool IsWalkKey(uint16_t Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP ||
         Key == VK_DOWN;
}

TfcTreeNode* LastVisible(TfcTreeNode* Node) {
  while (Node && Node->GetNextVisible()) Node = Node->GetNextVisible();
  return Node;
}

TfcTreeNode* LastInTree(TfcTreeNode* Node) {
  while (Node && Node->GetNext()) Node = Node->GetNext();
  return Node;
}

// Selects from Anchor to Caret; the caret is where the edit shows it.
void SelectRange(TCustomEdit* Edit, size_t Anchor, size_t Caret) {
  Edit->Perform(EM_SETSEL, static_cast<intptr_t>(Anchor), static_cast<intptr_t>(Caret));
}

bool StartsWithIgnoringCase(const std::string& Text, const std::string& Prefix) {
  return Text.size() >= Prefix.size() && SameText(Text.substr(0, Prefix.size()), Prefix);
}

}  // namespace

// --- The walk --------------------------------------------------------------------------------

TfcTreeNode* TfcCustomTreeCombo::PageNode(TfcTreeNode* Node, bool Forward) {
  const int itemHeight = static_cast<int8_t>(TreeView()->ItemHeight());
  const int steps = (itemHeight != 0 ? TreeView()->Height() / itemHeight : 0) + 1;
  for (int i = 0; i < steps; ++i) {
    TfcTreeNode* next = Forward ? Node->GetNextVisible() : Node->GetPrevVisible();
    if (!next) break;
    Node = next;
  }
  return Node;
}

bool TfcCustomTreeCombo::MoveSelection(TfcTreeNode* Start, TfcTreeNode* Current, uint16_t Key) {
  TfcPopupTreeView* tree = TreeView();
  if (!Start) {
    Start = Items()->GetFirstNode();
    if (Key != VK_NEXT && Key != VK_END) Key = 0;
  }
  // A walk that came back around keeps its start.
  if (Current && Current == tree->Selected()) {
    tree->SelectNode(Start);
    return false;
  }
  if (!Current) Current = Start;
  if (!Current) return false;
  const bool open = IsDroppedDown();
  TfcTreeNode* node = Current;
  switch (Key) {
    case VK_PRIOR: node = PageNode(Current, false); break;
    case VK_NEXT: node = PageNode(Current, true); break;
    case VK_END:
      node = open ? LastVisible(Items()->GetFirstNode()) : LastInTree(Items()->GetFirstNode());
      break;
    case VK_HOME: node = Items()->GetFirstNode(); break;
    case VK_UP: node = open ? Current->GetPrevVisible() : Current->GetPrev(); break;
    case VK_DOWN: node = open ? Current->GetNextVisible() : Current->GetNext(); break;
    default: break;
  }
  if (!node) return false;
  if (IsNodeSelectable(node))
    tree->SelectNode(node);
  else
    MoveSelection(Start, node, Key == VK_PRIOR || Key == VK_END || Key == VK_UP ? VK_UP : VK_DOWN);
  return true;
}

// --- Key down --------------------------------------------------------------------------------

void TfcCustomTreeCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  TfcCustomCombo::KeyDown(Key, Shift);
  if (IsReadOnly()) return;
  if ((Key == VK_BACK || Key == VK_DELETE) && Style() == csDropDownList)
    ClearByKey(Key);
  else if (IsWalkKey(Key))
    WalkByKey(Key, Shift);
}

void TfcCustomTreeCombo::ClearByKey(uint16_t& Key) {
  const bool allSelected = SelLength() == static_cast<int>(Text().size());
  if (AllowClearKey() &&
      (allSelected ||
       (!IsDroppedDown() && (Key == VK_DELETE || (Key == VK_BACK && !FShowMatchText))))) {
    // A bound value is cleared only once its dataset is editing.
    if (!EditCanModify()) {
      Key = 0;
      return;
    }
    BeginSelectionChange();
    SetText("");
    TreeView()->SelectNode(nullptr);
    TreeView()->UserSelection = false;
    SetModified(true);
    Key = 0;
  } else if (SelStart() > 0 && FShowMatchText) {
    // The matched prefix shrinks by one character.
    SelectRange(this, Text().size(), static_cast<size_t>(SelStart() - 1));
    Key = 0;
  }
  // The value of a list-style combo is a node's text or nothing, never an edited text.
  Key = 0;
}

void TfcCustomTreeCombo::WalkByKey(uint16_t& Key, TShiftState Shift) {
  const bool open = IsDroppedDown();
  if ((Key == VK_END || Key == VK_HOME) && open && !Shift.Contains(ssCtrl)) return;
  if (Items()->Count() == 0) return;
  const bool upDown = Key == VK_UP || Key == VK_DOWN;
  if (Style() == csDropDownList || (upDown && !open)) {
    // Walking while closed changes the value at once: a bound value only once its dataset
    // is editing.
    if (!open && !EditCanModify()) {
      Key = 0;
      return;
    }
    BeginSelectionChange();
    if (!MoveSelection(TreeView()->Selected(), nullptr, Key)) {
      TRect r;
      GetEditRect(r);
      r = LayoutInClient(this, r);
      InvalidateRect(&r, true);
    }
    DoSelectionChange();
    SetModified(true);
    Key = 0;
  } else if (open) {
    BeginSelectionChange();
    MoveSelection(TreeView()->Selected(), nullptr, Key);
    DoSelectionChange();
    Key = 0;
  }
  SelectAll();
}

// --- Typing ----------------------------------------------------------------------------------

TfcTreeNode* TfcCustomTreeCombo::FindPrefix(const std::string& S) {
  TfcTreeNode* first = GetFirstNode();
  if (!first) return nullptr;
  TfcTreeNode* start = TreeView()->Selected();
  if (!start || start->Level() < first->Level()) start = first;
  auto matches = [&](TfcTreeNode* Node) {
    return IsNodeSelectable(Node) && StartsWithIgnoringCase(Node->Text(), S);
  };
  // From the start to the end, then wrapping round from the first node up to the start. The
  // start may stand before the first node (a font combo's recent copies do); the first part
  // of the walk then passes the first node and has already looked at every node after it.
  bool passedFirst = false;
  for (TfcTreeNode* node = start; node; node = node->GetNext()) {
    if (node == first) passedFirst = true;
    if (matches(node)) return node;
  }
  if (passedFirst) return nullptr;
  for (TfcTreeNode* node = first; node && node != start; node = node->GetNext())
    if (matches(node)) return node;
  return nullptr;
}

void TfcCustomTreeCombo::KeyPress(char& Key) {
  TfcCustomCombo::KeyPress(Key);
  TreeView()->HandleNeeded();
  if (Key == '\b' && Style() == csDropDownList && FShowMatchText) Key = 0;
  if (Items()->Count() > 0 && Key != 0 && Key != '\b' && (IsDroppedDown() || FShowMatchText))
    SearchByKey(Key);
  if (Key != 0 && Style() == csDropDown) SetModified(true);
  if (Key == '\r') Key = 0;
}

void TfcCustomTreeCombo::SearchByKey(char& Key) {
  const std::string text = Text();
  std::string s;
  if (Key != '\r') {
    const size_t start = static_cast<size_t>(SelStart());
    s = text.substr(0, start) + Key + text.substr(start + static_cast<size_t>(SelLength()));
  }
  TfcTreeNode* match = FindPrefix(s);
  if (!match) {
    if (Style() == csDropDownList) {
      Key = 0;
    } else {
      TreeView()->SelectNode(nullptr);
      SetPendingNode(nullptr);
    }
    return;
  }
  TreeView()->SelectNode(match);
  SetPendingNode(match);
  if (FShowMatchText) {
    SetText(match->Text());
    SelectRange(this, std::min(s.size(), match->Text().size()), match->Text().size());
  } else {
    SetText(s);
    SelectRange(this, s.size(), s.size());
  }
  if (Text() != text) {
    DoSelectionChange();
    SetModified(true);
  }
  Key = 0;
}
