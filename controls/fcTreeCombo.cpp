// The tree combo's parts, its value and the drop-down and close-up. The keys are in
// fcTreeComboKeys.cpp, the painting of the closed combo in fcTreeComboPaint.cpp.

#include "controls/fcTreeCombo.h"

#include <algorithm>

#include "controls/fcCommon.h"
#include "framework/Canvas.h"
#include "framework/ControlLayout.h"
#include "framework/FontEngine.h"
#include "framework/ImageList.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"

namespace {

// A line of the image index list: the node's text, "=", its image index.
std::string ImageLine(const std::string& Text, int ImageIndex) {
  return Text + "=" + std::to_string(ImageIndex);
}

}  // namespace

TfcCustomTreeCombo::TfcCustomTreeCombo(TComponent* AOwner)
    : TfcCustomTreeCombo(AOwner, [](TComponent* Owner) { return new TfcPopupTreeView(Owner); }) {}

// The factory lets a descendant supply its own tree class. The tree sits in a hidden panel that
// serves as the pop-up, and the node notifications are connected last, so the combo hears of nodes
// added from then on.
TfcCustomTreeCombo::TfcCustomTreeCombo(TComponent* AOwner, const TTreeFactory& CreatePopupTreeView)
    : TfcCustomCombo(AOwner), FImageIndexList(std::make_unique<TStringList>()) {
  SetButtonStyle(TfcComboButtonStyle::cbsDownArrow);
  FPanel = new TfcPopupPanel(this);
  FPanel->SetVisible(false);
  FTreeView = CreatePopupTreeView(this);
  FTreeView->Combo = this;
  FTreeView->SetBorderStyle(bsNone);
  FTreeView->SetParent(FPanel);
  FTreeView->SetVisible(true);
  FTreeView->SetAlign(alClient);
  FTreeView->OnNodeNotify = [this](TfcCustomTreeView*, TfcTreeNode* Node,
                                   const TfcNodeNotifyValue& Value,
                                   int Kind) { NodeListChanged(Node, Value, Kind); };
}

TfcCustomTreeCombo::~TfcCustomTreeCombo() {
  // FImageIndexList is destroyed before the base class frees the owned tree, whose nodes may still
  // report their removal. The flag and the cleared handler keep NodeListChanged from using the
  // dead list.
  FDestroying = true;
  FTreeView->OnNodeNotify = nullptr;
  RemoveComboMouseHook();
}

void TfcCustomTreeCombo::CreateWnd() {
  TfcCustomCombo::CreateWnd();
  FPanel->SetParent(this);
  if (Style() == csDropDownList) {
    TCustomEdit::SetReadOnly(true);
    HideEditCaret();
  }
}

void TfcCustomTreeCombo::Loaded() {
  TfcCustomCombo::Loaded();
  if (Sorted()) FTreeView->AlphaSort();
}

// --- Properties ------------------------------------------------------------------------------

bool TfcCustomTreeCombo::Sorted() const { return FTreeView->SortType() == fcstText; }

void TfcCustomTreeCombo::SetSorted(bool Value) {
  FTreeView->SetSortType(Value ? fcstText : fcstNone);
}

TfcTreeViewOptions TfcCustomTreeCombo::TreeOptions() const { return FTreeView->Options(); }

void TfcCustomTreeCombo::SetTreeOptions(TfcTreeViewOptions Value) { FTreeView->SetOptions(Value); }

TCustomImageList* TfcCustomTreeCombo::Images() const { return FTreeView->Images(); }

void TfcCustomTreeCombo::SetImages(TCustomImageList* Value) {
  FTreeView->SetImages(Value);
  if (Value) Value->FreeNotification(this);
  UpdateEditRect();
}

TfcTreeNodes* TfcCustomTreeCombo::Items() const { return FTreeView->Items(); }

// --- The image index list ----------------------------------------------------------------------

int TfcCustomTreeCombo::FindImageLine(TfcTreeNode* Node) const {
  // The line last added or renamed is tried first, which spares a scan when a node is changed
  // right after it was added. Otherwise a line must match both text and image index.
  if (FCachedLine >= 0 && FCachedLine < FImageIndexList->Count() && FCachedText == Node->Text())
    return FCachedLine;
  const std::string line = ImageLine(Node->Text(), Node->ImageIndex());
  for (int i = 0; i < FImageIndexList->Count(); ++i)
    if (FImageIndexList->Strings(i) == line) return i;
  return -1;
}

// Called before the change is applied: the node still has its old text and image index.
void TfcCustomTreeCombo::NodeListChanged(TfcTreeNode* Node, const TfcNodeNotifyValue& Value,
                                         int Kind) {
  if (FDestroying) return;
  // Kind 0 adds a node's line, 1 removes it, 2 follows a new text and 3 a new image index. Value
  // carries the new text or index for the last two.
  if (Kind == 0) {
    FImageIndexList->Add(ImageLine(Node->Text(), Node->ImageIndex()));
    FCachedLine = FImageIndexList->Count() - 1;
    FCachedText = Node->Text();
    return;
  }
  const int line = FindImageLine(Node);
  if (Kind == 1) {
    if (line >= 0) FImageIndexList->Delete(line);
    // CloseUp would otherwise compare and select a node that is gone.
    if (FPendingNode == Node) FPendingNode = nullptr;
    if (FOpeningNode == Node) FOpeningNode = nullptr;
    // Deleting a line moves up the ones below it, so the cached position no longer holds.
    FCachedText.clear();
    FCachedLine = -1;
  } else if (Kind == 2) {
    const auto* text = std::get_if<std::string>(&Value);
    // Renaming Open to Close with image 3 turns Open=3 into Close=3. The cache then takes the new
    // text, which the node will have when its next change arrives.
    if (line >= 0 && text) FImageIndexList->SetStrings(line, ImageLine(*text, Node->ImageIndex()));
    FCachedText = text ? *text : std::string();
    FCachedLine = line;
  } else if (Kind == 3) {
    const auto* index = std::get_if<int>(&Value);
    if (line >= 0 && index) FImageIndexList->SetStrings(line, ImageLine(Node->Text(), *index));
  }
}

bool TfcCustomTreeCombo::NamesNode(const std::string& S) const {
  return fcListIndexOfName(S, FImageIndexList.get()) >= 0;
}

int TfcCustomTreeCombo::ImageIndexOfText(const std::string& S) const {
  const int line = fcListIndexOfName(S, FImageIndexList.get());
  if (line < 0) return -1;
  int index = -1;
  // std::stoi throws on text that is not a number and on a number too large for int; both count as
  // no image, -1.
  try {
    index = std::stoi(fcListValue(FImageIndexList.get(), line));
  } catch (...) {
    index = -1;
  }
  return index;
}

// --- Value and selection ---------------------------------------------------------------------

TfcTreeNode* TfcCustomTreeCombo::GetFirstNode() { return Items()->GetFirstNode(); }

bool TfcCustomTreeCombo::IsNodeSelectable(TfcTreeNode* Node) {
  auto* node = dynamic_cast<TfcTreeComboTreeNode*>(Node);
  bool accept = node ? node->Selectable : true;
  if (OnNodeSelectable) OnNodeSelectable(this, Node, accept);
  return accept;
}

void TfcCustomTreeCombo::SelectNodeByText(const std::string& S) {
  TfcTreeNode* selected = FTreeView->Selected();
  // Keeps a node chosen among several with the same text from being swapped for another one found
  // by the search.
  if (selected && selected->Text() == S) return;
  if (fcListIndexOfName(Text(), FImageIndexList.get()) < 0) {
    FTreeView->SelectNode(nullptr);
  } else {
    FTreeView->SelectNode(FTreeView->FindNodeByText(Items(), S, false));
    Invalidate();
  }
}

void TfcCustomTreeCombo::DoSelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
  // Cleared after the event, so that its handler can still see that the user made the selection.
  FTreeView->UserSelection = false;
}

void TfcCustomTreeCombo::BeginSelectionChange() { FTreeView->UserSelection = true; }

// The tree follows the record's value, so that the keys walk on from the node it names.
void TfcCustomTreeCombo::DataChange(TObject* Sender) {
  TfcCustomCombo::DataChange(Sender);
  SelectNodeByText(Text());
}

void TfcCustomTreeCombo::Change() {
  if (FTextFromSelection) TCustomEdit::SetModified(true);
  TfcCustomCombo::Change();
  TfcTreeNode* selected = FTreeView->Selected();
  if (!(selected && selected->Text() == Text())) {
    TRect r;
    GetEditRect(r);
    // The strip left of the text, where the image goes, is repainted when the selected node does
    // not match the text. With the text starting at 20 and a height of 22 it runs from 1 to 19
    // across and from 1 to 21 down.
    const TRect image = LayoutInClient(this, Rect(1, 1, r.Left - 1, Height() - 1));
    InvalidateRect(&image, true);
  }
}

// --- Pop-up ----------------------------------------------------------------------------------

TWinControl* TfcCustomTreeCombo::GetDropDownControl() { return FTreeView; }
TWinControl* TfcCustomTreeCombo::GetDropDownContainer() { return FPanel; }
int TfcCustomTreeCombo::GetItemCount() { return Items()->Count(); }
bool TfcCustomTreeCombo::IsDroppedDown() const { return FPanel->Visible(); }

// An empty tree gives a size of zero. A nonzero FDropDownWidth is taken as it is; otherwise the
// widest visible node decides: a text starting at 20 and 80 wide asks for 106.
void TfcCustomTreeCombo::GetItemSize(TSize& Size) {
  Size = {0, 0};
  TfcTreeNode* first = Items()->GetFirstNode();
  if (!first) return;
  Size.cy = first->DisplayRect(true).Height();
  if (FDropDownWidth != 0) {
    Size.cx = FDropDownWidth;
    return;
  }
  TCustomImageList* images = Images();
  for (TfcTreeNode* node = first; node; node = node->GetNextVisible()) {
    int width = node->DisplayRect(true).Left + TextAdvance(*FTreeView->Font(), node->Text()) + 6;
    if (node->ImageIndex() == -2 && images) width += images->Width();
    Size.cx = std::max(Size.cx, width);
  }
}

int TfcCustomTreeCombo::GetLeftIndent() { return LeftIndentFor(Text()); }

// With images 16 pixels wide the indent is 19 outside a grid (1 + 16 + 2) and 18 inside one.
int TfcCustomTreeCombo::LeftIndentFor(const std::string& AText) {
  int indent = fcIsInGrid(this) ? 0 : 1;
  if (Images() && ReservesImageRoom(AText)) indent += Images()->Width() + 2;
  return indent;
}

bool TfcCustomTreeCombo::ReservesImageRoom(const std::string&) { return true; }

void TfcCustomTreeCombo::GetEditRect(TRect& R) {
  TfcCustomCombo::GetEditRect(R);
  R.Right = std::max(R.Right, R.Left + 10);
}

bool TfcCustomTreeCombo::IsEditStyle() {
  return Style() == csDropDown || IsDroppedDown() || FShowMatchText;
}

void TfcCustomTreeCombo::HideEditCaret() {
  if (!FShowMatchText) TfcCustomCombo::HideEditCaret();
}

void TfcCustomTreeCombo::DropDown() {
  if (BoundWithoutField()) return;
  FTreeView->HandleNeeded();
  FTreeView->ResetMouseState();
  SelectNodeByText(Text());
  // Taken after the text has selected its node. CloseUp compares the pending node with this one to
  // tell whether something new was chosen, and goes back to it, or to the text, when not.
  FOpeningNode = FTreeView->Selected();
  FOpeningText = Text();
  FPendingNode = FOpeningNode;
  if (Options.Contains(tcoExpandToSelection)) {
    // The tree is collapsed first, so that MakeVisible opens just the branches leading to the
    // selected node.
    for (TfcTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNextSibling())
      node->Collapse(true);
    if ((!Text().empty() && FPendingNode) || Items()->Count() == 0) {
      if (FPendingNode) FPendingNode->MakeVisible();
    } else if (TfcTreeNode* first = Items()->GetFirstNode()) {
      FTreeView->SelectNode(first);
      FTreeView->SelectNode(nullptr);
    }
  }
  if (Style() == csDropDownList) Invalidate();
  // GetItemSize measures the visible nodes, so collapsing and expanding must be done by now.
  TfcCustomCombo::DropDown();
  Update();
  SelectAll();
}

void TfcCustomTreeCombo::CloseUp(bool Accept) {
  // Read before the inherited call, which closes the pop-up.
  const bool wasDown = IsDroppedDown();
  TfcCustomCombo::CloseUp(Accept);
  if (wasDown) {
    bool commit = false;
    try {
      // EditCanModify comes last, so a dataset is not asked to edit for a cancelled close or an
      // unchanged choice.
      commit = Accept && FPendingNode != FOpeningNode && EditCanModify();
    } catch (...) {
      // A dataset that refuses to edit keeps its value: so does the combo.
      RestoreOpeningValue();
      throw;
    }
    if (commit) {
      // UserSelection is raised before the text changes, so handlers run by SetText can see it;
      // DoSelectionChange lowers it again.
      BeginSelectionChange();
      if (FPendingNode) {
        TFlagScope textFromSelection(FTextFromSelection);
        SetText(FPendingNode->Text());
      }
      DoSelectionChange();
      SetModified(true);
    } else {
      RestoreOpeningValue();
    }
    DoCloseUp(Accept);
  }
  FTreeView->StopScrollTimer();
  if (IsEditStyle()) SelectAll();
}

void TfcCustomTreeCombo::RestoreOpeningValue() {
  FTreeView->SelectNode(FOpeningNode);
  // With no node to go back to, because the text named none or the node was deleted while the list
  // was open, the remembered text is put back.
  TfcTreeNode* selected = FTreeView->Selected();
  SetText(selected ? selected->Text() : FOpeningText);
}
