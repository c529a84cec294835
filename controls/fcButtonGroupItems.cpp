// The items of a button group: each stands for one button, and the collection lays the
// buttons out in the group's grid.

#include <map>
#include <utility>

#include "controls/fcButtonGroup.h"
#include "framework/ScopeExit.h"

// ---- items ----

TfcButtonGroupItem::TfcButtonGroupItem(TCollection* Collection) : TfcCollectionItem(Collection) {
  TfcButtonGroupItems* items = Items();
  TfcCustomButtonGroup* group = ButtonGroup();
  // While the group is loading, the item starts without a button, so code that uses Button() must
  // allow for null.
  if (!items || !group || group->Loading()) return;
  // Placing the button on the group can make the group realign; with this flag up ArrangeButtons
  // returns at once instead of moving a half-made button.
  TFlagScope arranging(items->Arranging);
  TComponent* made = group->FButtonClass.Create(group->Owner());
  FButton = dynamic_cast<TfcCustomBitBtn*>(made);
  // A class that makes some other component is refused, and the stray component is freed before
  // the throw so that it does not stay behind with the group's owner.
  if (!FButton) {
    delete made;
    throw EInvalidCast("The button class of a button group must make fc buttons");
  }
  // Set before the parent, this starts the button just below the group's bottom edge, out of sight
  // until it is arranged.
  FButton->SetTop(group->Height());
  FButton->SetParent(group);
  FButton->SetShowDownAsUp(group->ShowDownAsUp());
  // Index 1 is shared by the items made here, as a radio group needs; Add replaces it for the
  // other two click styles. Inside a constructor this call reaches this class's version, not a
  // descendant's override.
  SetGroupIndex(1);
}

// Clears the group's remembered selection first, so no pointer to the dying item stays there. The
// button is freed with both removal flags up, and FButton is already null by then, so code that
// runs during the delete finds an item without a button. A button freed elsewhere must first be
// detached with SetButton(nullptr), or it would be freed twice.
TfcButtonGroupItem::~TfcButtonGroupItem() {
  TfcCustomButtonGroup* group = ButtonGroup();
  if (group && group->FLastSelected == this) group->FLastSelected = nullptr;
  if (!FButton) return;
  TfcButtonGroupItems* items = Items();
  if (group) group->FRemovingItem = true;
  if (items) items->Removing = true;
  delete std::exchange(FButton, nullptr);
  if (group) group->FRemovingItem = false;
  if (items) items->Removing = false;
}

TfcButtonGroupItems* TfcButtonGroupItem::Items() const {
  return dynamic_cast<TfcButtonGroupItems*>(Collection());
}

TfcCustomButtonGroup* TfcButtonGroupItem::ButtonGroup() const {
  TfcButtonGroupItems* items = Items();
  return items ? items->ButtonGroup() : nullptr;
}

void TfcButtonGroupItem::SetGroupIndex(int Value) {
  if (FButton) FButton->SetGroupIndex(Value);
}

void TfcButtonGroupItem::SetSelected(bool Value) {
  if (FButton) FButton->SetDown(Value);
  if (TfcButtonGroupItems* items = Items()) items->ArrangeButtons();
}

// The collection's order must change first, because OrderButtons arranges the children by it.
// While loading, the children are left as they are.
void TfcButtonGroupItem::SetIndex(int Value) {
  TfcCollectionItem::SetIndex(Value);
  TfcCustomButtonGroup* group = ButtonGroup();
  if (group && !group->Loading()) group->OrderButtons();
}

void TfcButtonGroupItem::ItemLoaded() {
  if (!FButton) return;
  // The handler captures this item; that holds while the button belongs to it, since the item's
  // destructor frees the button.
  FButton->OnNameChanged = [this](TObject* Sender) { RefreshDesigner(Sender); };
  if (TfcCustomButtonGroup* group = ButtonGroup()) FButton->SetShowDownAsUp(group->ShowDownAsUp());
}

// ---- the collection ----

TfcButtonGroupItems::TfcButtonGroupItems(TfcCustomButtonGroup* AButtonGroup,
                                         TItemFactory ItemFactory)
    : TfcCollection(AButtonGroup, std::move(ItemFactory)), FButtonGroup(AButtonGroup) {}

// Makes the item with Adding up, so the collection updates and property writes on the way do not
// arrange a half-configured button; one arrangement follows when the flag is down again. The cast
// relies on the item factory making TfcButtonGroupItem or a descendant.
TfcCollectionItem* TfcButtonGroupItems::Add() {
  TfcButtonGroupItem* item = nullptr;
  {
    TFlagScope adding(Adding);
    item = static_cast<TfcButtonGroupItem*>(TCollection::Add());
    if (TfcCustomBitBtn* button = item->Button()) {
      TfcCustomButtonGroup* group = FButtonGroup;
      if (fcIsDesigning(group) && button->Owner()) {
        // Drops the class name's first letter: group Group1 with class TFoo gives the base
        // Group1Foo, which is then made unique within the owner.
        const std::string base = group->Name() + group->ButtonClassName().substr(1);
        button->SetName(fcUniqueName(button->Owner(), base));
      }
      // The look is copied before the group index is set, so the click style has the last word. A
      // sole item is its own first item and has nothing to copy.
      if (Count() > 1 && Items(0)->Button()) button->Assign(Items(0)->Button());
      if (group->ClickStyle() == bcsCheckList) {
        // An index above the others puts each check box in a group of its own, so it toggles
        // alone. The new item counts too: its constructor gave it 1, so the first item ends with 2
        // and the next with 3.
        int highest = 0;
        for (int i = 0; i < Count(); ++i) highest = std::max(highest, Items(i)->GetGroupIndex());
        button->SetGroupIndex(highest + 1);
        button->SetAllowAllUp(true);
      } else if (group->ClickStyle() == bcsClick) {
        // With index 0, ReleaseButton raises the button after each press, which makes it a plain
        // push button.
        button->SetGroupIndex(0);
        button->SetAllowAllUp(false);
      }
    }
  }
  ArrangeButtons();
  return item;
}

void TfcButtonGroupItems::Update(TCollectionItem* Item) {
  TfcCollection::Update(Item);
  ArrangeButtons();
}

// Compares addresses. Items without a button are skipped, so a null Control finds nothing rather
// than an item that has none.
TfcButtonGroupItem* TfcButtonGroupItems::FindItemByButton(const TControl* Control) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Button() && static_cast<const TControl*>(Items(i)->Button()) == Control)
      return Items(i);
  return nullptr;
}

TfcButtonGroupItem* TfcButtonGroupItems::FindItemByID(int ID) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->ID() == ID) return Items(i);
  return nullptr;
}

// Relies on a deleted item taking itself out of the collection; that is what ends the loop.
void TfcButtonGroupItems::ClearItems() {
  while (Count() > 0) delete Items(Count() - 1);
}

int TfcButtonGroupItems::VisibleCount() const {
  if (fcIsDesigning(FButtonGroup)) return Count();
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Button() && Items(i)->Button()->Visible()) ++n;
  return n;
}

// Counts Index down over the items that VisibleCount counts, so the two must keep the same test.
// With the middle one of three buttons hidden, index 1 gives the third item. An index out of range
// gives null.
TfcButtonGroupItem* TfcButtonGroupItems::VisibleItem(int Index) const {
  const bool all = fcIsDesigning(FButtonGroup);
  for (int i = 0; i < Count(); ++i) {
    TfcCustomBitBtn* button = Items(i)->Button();
    if (!all && !(button && button->Visible())) continue;
    if (Index-- == 0) return Items(i);
  }
  return nullptr;
}

// Vertical layouts fill columns top to bottom, the first (n mod Columns) columns holding one
// button more; horizontal layouts fill Columns rows column by column. The cells share the
// client area; what the division leaves over goes to the first rows and columns.
void TfcButtonGroupItems::ArrangeButtons() {
  // Leaving on an empty list also keeps H and V at 1 or more, so the divisions below cannot be by
  // zero.
  if (Count() == 0 || Arranging || Adding) return;
  TfcCustomButtonGroup* group = FButtonGroup;
  // Moving the buttons neither re-arranges nor repaints the parent under a transparent group.
  struct TArranging {
    TfcButtonGroupItems* Items;
    bool Transparent;
    // Runs on every way out, so an exception while a button is moved leaves neither flag stuck.
    ~TArranging() {
      Items->FButtonGroup->FTransparent = Transparent;
      Items->Arranging = false;
    }
  } arranging{this, std::exchange(group->FTransparent, false)};
  Arranging = true;
  const int s = group->ControlSpacing(), n = Count(), C = std::max(1, group->Columns());
  const bool vertical = group->Layout() == loVertical;
  // Vertical with 7 items and 3 columns: A = 2, D = 1, H = 3, V = 3, so the columns hold 3, 2 and
  // 2.
  const int A = vertical ? n / C : C;
  const int D = vertical ? n % C : 0;
  const int H = vertical ? C : n / C + (n % C > 0 ? 1 : 0);
  const int V = vertical ? A + (D > 0 ? 1 : 0) : C;
  const int border = group->BorderWidth();
  const int W = group->ClientWidth() - 2 * border, Hgt = group->ClientHeight() - 2 * border;
  int cw = (W - (H - 1) * s) / H, ch = (Hgt - (V - 1) * s) / V;
  const int max = group->MaxControlSize();
  // The limit applies along the layout's direction: to the height in a vertical layout, to the
  // width in a horizontal one. Zero means no limit.
  if (max > 0) (vertical ? ch : cw) = std::min(vertical ? ch : cw, max);
  int extraH = 0, stepH = 0, extraW = 0, stepW = 0;
  // Cells that sit at the limit keep that size, and the leftover space stays unused.
  if ((vertical ? ch : cw) != max) {
    // A positive leftover is rounded up, so the first cells use it up. With W = 100, H = 3 and s =
    // 1, cw is 32 and 2 pixels remain; the step is 1 and the widths become 33, 33 and 32.
    auto ceilDiv = [](int a, int b) { return a > 0 ? (a + b - 1) / b : a / b; };
    extraH = Hgt - (V * ch + (V - 1) * s);
    stepH = ceilDiv(extraH, V);
    extraW = W - (H * cw + (H - 1) * s);
    stepW = ceilDiv(extraW, H);
  }
  std::map<std::pair<int, int>, TRect> placed;
  const int visible = VisibleCount();
  for (int k = 1; k <= visible; ++k) {
    TfcCustomBitBtn* button = VisibleItem(k - 1)->Button();
    int x, y;
    if (!vertical) {
      x = (k - 1) / C, y = (k - 1) % C;
    } else if (k <= D * (A + 1)) {
      // The longer columns come first. With fewer items than columns A is 0, but then D equals the
      // item count and this branch takes them all, so the division by A below is not reached.
      x = (k - 1) / (A + 1), y = (k - 1) % (A + 1);
    } else {
      x = D + ((k - 1) - D * (A + 1)) / A, y = ((k - 1) - D * (A + 1)) % A;
    }
    // Cells are filled column by column, so both neighbours are already placed where they exist.
    // At an edge the lookup adds an unused entry, which the tests on x and y keep from being read.
    const TRect above = placed[{x, y - 1}], before = placed[{x - 1, y}];
    TRect r;
    r.Left = y > 0 ? above.Left : x > 0 ? placed[{x - 1, 0}].Right + s : border;
    r.Top = y > 0 ? above.Bottom + s : border;
    // The top cell of a column sets its width and the first column sets the row heights; the other
    // cells copy them, which keeps the grid straight.
    int width = y > 0 ? above.Width() : cw + std::min(stepW, extraW);
    if (y == 0) extraW = std::max(0, extraW - stepW);
    int height = x > 0 ? before.Height() : ch + std::min(stepH, extraH);
    if (x == 0) extraH = std::max(0, extraH - stepH);
    r.Right = r.Left + width;
    r.Bottom = r.Top + height;
    placed[{x, y}] = r;
    // An item without a button, which design mode counts as visible, still takes up its cell.
    if (button) button->SetBoundsRect(r);
  }
}
