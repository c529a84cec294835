// The font combo's parts: the marks of the families, the separator under the recent fonts,
// the drop-down and close-up, and the font-sample hints. Loading the families and keeping
// the recent fonts are in fcFontComboFonts.cpp.

#include "controls/fcFontCombo.h"

#include "controls/fcToolTip.h"
#include "controls/fcTreeDraw.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/FontFamilies.h"
#include "framework/ImageList.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"

namespace {

// Both marks and the image list share this size, so every bitmap added fits the list.
constexpr int kMarkWidth = 14;
constexpr int kMarkHeight = 12;
// The key colour for AddMasked: pixels left in it come out see-through, so no part of a mark may
// be drawn in it.
constexpr TColor kMarkBackground = clFuchsia;

// Sizes and repaints the whole bitmap, which lets the image list draw both marks in turn on one
// bitmap.
void FillMark(TBitmap* Mark) {
  Mark->SetSize(kMarkWidth, kMarkHeight);
  Mark->Canvas()->Brush()->SetColor(kMarkBackground);
  Mark->Canvas()->FillRect(Rect(0, 0, kMarkWidth, kMarkHeight));
}

// Two overlapping letters T, the second one lower and to the right.
void DrawTrueTypeMark(TBitmap* Mark) {
  FillMark(Mark);
  TCanvas* c = Mark->Canvas();
  c->Brush()->SetColor(clGray);
  c->FillRect(Rect(0, 1, 8, 3));
  c->FillRect(Rect(3, 1, 5, 9));
  c->Brush()->SetColor(clNavy);
  c->FillRect(Rect(5, 4, 13, 6));
  c->FillRect(Rect(8, 4, 10, 12));
}

// A printer: paper above a body with a slot.
void DrawPrinterMark(TBitmap* Mark) {
  FillMark(Mark);
  TCanvas* c = Mark->Canvas();
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(3, 0, 11, 5));
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(4, 1, 10, 5));
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(0, 5, 14, 11));
  c->Brush()->SetColor(clSilver);
  c->FillRect(Rect(1, 6, 13, 10));
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(3, 8, 11, 9));
}

// The order of the AddMasked calls sets the image numbers that fcFontTypeImageIndex returns: the
// TrueType mark is 0, the printer mark 1.
class TFontImageList : public TImageList {
  FW_CLASS(TFontImageList, TImageList)
 public:
  explicit TFontImageList(TComponent* AOwner) : TImageList(AOwner) {
    SetWidth(kMarkWidth);
    SetHeight(kMarkHeight);
    BlendColor = clHighlight;
    TBitmap mark;
    DrawTrueTypeMark(&mark);
    AddMasked(&mark, kMarkBackground);
    DrawPrinterMark(&mark);
    AddMasked(&mark, kMarkBackground);
  }
};

}  // namespace

// Types and images are numbered differently: fcDeviceFont is 0 but has image 1, fcTrueTypeFont is
// 1 but has image 0. fcOtherFont falls to the default and gets no image.
int fcFontTypeImageIndex(TfcComboFontType FontType) {
  switch (FontType) {
    case fcDeviceFont: return 1;
    case fcTrueTypeFont: return 0;
    case fcRasterFont: return 2;
    default: return -1;
  }
}

TfcComboFontType fcFamilyFontType(const std::string& Family) {
  return FontFamilyScalable(Family) ? fcTrueTypeFont : fcRasterFont;
}

TCustomImageList* fcFontImageList() {
  // Shared by every font combo for the program's life.
  static TFontImageList* list = new TFontImageList(nullptr);
  return list;
}

// --- The list ----------------------------------------------------------------------------------

TfcFontPopupNode::TfcFontPopupNode(TfcTreeNodes* AOwner) : TfcTreeComboTreeNode(AOwner) {
  // The initializer runs once, when the first node is made, so later nodes do not register the
  // property again.
  static const bool published = [] {
    TPropInfo info;
    info.Name = "IsRecent";
    info.Kind = tkEnumeration;
    info.TypeName = "Boolean";
    info.GetOrd = [](TObject* Node) -> int64_t {
      return static_cast<TfcFontPopupNode*>(Node)->IsRecent;
    };
    info.SetOrd = [](TObject* Node, int64_t Value) {
      static_cast<TfcFontPopupNode*>(Node)->IsRecent = Value != 0;
    };
    RegisterPropInfo(StaticClassInfo(), info);
    return true;
  }();
  (void)published;
}

TfcFontPopupTreeView::TfcFontPopupTreeView(TComponent* AOwner) : TfcPopupTreeView(AOwner) {
  // The tree must build its nodes as TfcFontPopupNode: the recent-font code finds its copies by
  // casting to that class.
  NodeClass = [](TfcTreeNodes* Owner) -> TfcTreeNode* { return new TfcFontPopupNode(Owner); };
}

void TfcFontPopupTreeView::CreateWnd() {
  TfcPopupTreeView::CreateWnd();
  auto* combo = dynamic_cast<TfcCustomFontCombo*>(Combo);
  // LoadFonts(true) deletes the marked copies wherever sorting left them and inserts them at the
  // top again. An empty tree is skipped, as a full load ends by inserting the copies itself.
  if (combo && combo->RecentFonts()->Count() > 0 && Items()->Count() > 0) combo->LoadFonts(true);
}

static bool IsRecentNode(const TfcTreeNode* Node) {
  const auto* node = dynamic_cast<const TfcFontPopupNode*>(Node);
  return node && node->IsRecent;
}

// Both neighbours of the boundary draw a line, so repainting either row alone restores its own
// part. The last recent node draws 2 pixels above its bottom (bottom 48 gives y = 46), the first
// family along its top.
void TfcFontPopupTreeView::DrawItem(TfcTreeNode* Node, TRect Rect, TfcItemStates State) {
  TfcPopupTreeView::DrawItem(Node, Rect, State);
  auto* combo = dynamic_cast<TfcCustomFontCombo*>(Combo);
  if (!combo || combo->RecentFonts()->Count() == 0) return;
  const TRect r = Node->DisplayRect(false);
  int y = -1;
  if (IsRecentNode(Node) && Node->GetNext() && !IsRecentNode(Node->GetNext()))
    y = r.Bottom - 2;
  else if (!IsRecentNode(Node) && Node->GetPrev() && IsRecentNode(Node->GetPrev()))
    y = r.Top;
  // Still -1 for rows away from the boundary; a line that would lie above the visible area is
  // skipped too.
  if (y < 0) return;
  Canvas()->Pen()->SetColor(clBtnShadow);
  Canvas()->MoveTo(0, y);
  Canvas()->LineTo(Width(), y);
}

// --- The combo -------------------------------------------------------------------------------

TfcCustomFontCombo::TfcCustomFontCombo(TComponent* AOwner)
    : TfcCustomTreeCombo(AOwner, [](TComponent* Owner) { return new TfcFontPopupTreeView(Owner); }),
      FSavedHintWindowClass(ApplicationHintWindowClass()),
      FSavedHintPause(Application->HintPause),
      FRecentFonts(std::make_unique<TStringList>()) {
  SetSorted(true);
  TfcPopupTreeView* tree = TreeView();
  tree->SetShowHint(true);
  tree->OnMouseMove = [this](TfcCustomTreeView* Tree, TfcTreeNode* Node, TShiftState Shift, int X,
                             int Y) { TreeMouseMove(Tree, Node, Shift, X, Y); };
  tree->OnChange = [this](TfcCustomTreeView* Tree, TfcTreeNode* Node) { TreeHint(Tree, Node); };
  // The two events keep the tree in step with the string list: the old copies go before a change,
  // the new ones are inserted after it.
  FRecentFonts->OnChanging = [this](TObject*) { RemoveRecentNodes(); };
  FRecentFonts->OnChange = [this](TObject*) { InsertRecentNodes(); };
  TfcTreeViewOptions options = TreeOptions();
  options.Exclude(tvoShowLines);
  options.Exclude(tvoShowRoot);
  options.Include(tvoRowSelect);
  SetTreeOptions(options);
  SetStyle(csDropDownList);
}

TfcCustomFontCombo::~TfcCustomFontCombo() {
  // The application's hints are its own again, also when the list goes while open.
  if (IsDroppedDown()) SetHintWindowClass(FSavedHintWindowClass);
  // These handlers capture this, and the string list and the tree still exist here, so a late
  // event must not reach a combo being destroyed.
  FRecentFonts->OnChanging = nullptr;
  FRecentFonts->OnChange = nullptr;
  TreeView()->OnMouseMove = nullptr;
  TreeView()->OnChange = nullptr;
}

// Lowering the limit from 6 to 4 deletes entries past the fourth, the least recent. With -1 the
// existing entries stay, since TrimRecentFonts returns at once.
void TfcCustomFontCombo::SetMaxMRU(int Value) {
  if (Value == FMaxMRU) return;
  FMaxMRU = Value;
  TrimRecentFonts();
}

void TfcCustomFontCombo::SetRecentFonts(TStrings* Value) { FRecentFonts->Assign(Value); }

std::string TfcCustomFontCombo::SelectedFontName() const {
  TfcTreeNode* selected = TreeView()->Selected();
  return selected ? selected->Text() : std::string();
}

void TfcCustomFontCombo::CreateWnd() {
  TfcCustomTreeCombo::CreateWnd();
  if (TreeView()->Images() != fcFontImageList()) SetImages(fcFontImageList());
  if (FPreLoad) LoadFonts(false);
}

// Testing for an empty tree would not do, because recent copies are inserted even before the
// families are loaded. Three recent fonts and three nodes mean nothing is loaded; so do zero and
// zero.
bool TfcCustomFontCombo::FontsMissing() const { return FRecentFonts->Count() >= Items()->Count(); }

// A value naming no installed family (a saved font this system lacks) has no mark to show:
// its text takes the mark's room rather than standing after a gap.
bool TfcCustomFontCombo::ReservesImageRoom(const std::string& AText) {
  // Before loading, a valid family cannot be told from an unknown one, so the room is kept.
  return FontsMissing() || NamesNode(AText);
}

// The edit's text moves as the value comes to name a family or stops naming one.
void TfcCustomFontCombo::Change() {
  TfcCustomTreeCombo::Change();
  UpdateEditRect();
}

void TfcCustomFontCombo::DropDown() {
  if (!FPreLoad && FontsMissing()) LoadFonts(false);
  TfcCustomTreeCombo::DropDown();
  // The class must be saved before the tool tip replaces it, since CloseUp and the destructor
  // restore from this field.
  FSavedHintWindowClass = ApplicationHintWindowClass();
  SetHintWindowClass(HintWindowClassOf<TfcToolTip>());
}

void TfcCustomFontCombo::CloseUp(bool Accept) {
  TfcCustomTreeCombo::CloseUp(Accept);
  SetHintWindowClass(FSavedHintWindowClass);
  // A cancelled close, a limit of -1 or an empty selection leaves the recent fonts as they are.
  if (!Accept || FMaxMRU == -1 || !TreeView()->Selected()) return;
  // This changes the string list, whose events rebuild the copies, so a node pointer fetched
  // earlier may be dangling; the selection is looked up again by text.
  AddRecentFont(Text());
  // The recent copy is the first node with that text.
  TreeView()->SelectNode(TreeView()->FindNodeByText(Items(), Text(), false));
}

void TfcCustomFontCombo::KeyPress(char& Key) {
  // Loading comes first so that the first key already meets the full list.
  if (!FPreLoad && FontsMissing()) LoadFonts(false);
  TfcCustomTreeCombo::KeyPress(Key);
}

void TfcCustomFontCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  TfcCustomTreeCombo::KeyDown(Key, Shift);
  // With ImmediateHints a key press ends the font samples until the mouse next moves over the
  // list.
  if (FImmediateHints) SetHintWindowClass(FSavedHintWindowClass);
}

// --- Hints -----------------------------------------------------------------------------------

void TfcCustomFontCombo::SetHintWindowClass(const THintWindowClass& C) {
  if (!C.Create) return;
  // Only a real change of class touches the pause. TreeMouseMove calls this on every move: with a
  // pause of 500, the first call saves 500 and sets 0, and an unchecked second call would save 0
  // and lose the 500.
  if (!(C == ApplicationHintWindowClass()) && FImmediateHints) {
    if (C == HintWindowClassOf<TfcToolTip>()) {
      FSavedHintPause = Application->HintPause;
      Application->HintPause = 0;
    } else {
      Application->HintPause = FSavedHintPause;
    }
  }
  SetApplicationHintWindowClass(C);
}

void TfcCustomFontCombo::TreeMouseMove(TfcCustomTreeView* Tree, TfcTreeNode* Node,
                                       TShiftState Shift, int X, int Y) {
  if (!FShowFontHint) return;
  if (PtInRect(Rect(0, 0, Tree->Width(), Tree->Height()), {X, Y}))
    SetHintWindowClass(HintWindowClassOf<TfcToolTip>());
  else
    SetHintWindowClass(FSavedHintWindowClass);
}

// Each family the selection reaches becomes the hint, shown in that family's font.
void TfcCustomFontCombo::TreeHint(TfcCustomTreeView* Tree, TfcTreeNode* Node) {
  TfcTreeNode* selected = Tree->Selected();
  if (!FShowFontHint || !selected) return;
  // A hint still showing belongs to the previous selection.
  Application->CancelHint();
  std::string hint = selected->Text();
  TFont* font = fcToolTipFont();
  font->SetName(selected->Text());
  font->SetSize(12);
  // The handler gets the text by reference and the tool tip's own font, so it can change both
  // before the hint is set.
  DoGenerateFontHint(selected->Text(), hint, font);
  Tree->SetHint(hint);
}

void TfcCustomFontCombo::DoGenerateFontHint(const std::string& FontName, std::string& Hint,
                                            TFont* Font) {
  if (OnGenerateFontHint) OnGenerateFontHint(this, FontName, Hint, Font);
}
