/*
 * Shows the entries an action manager keeps for a bar as buttons, separators and an overflow
 * chevron. Adding an entry makes its control, which the entry then records; a button listens to
 * its action and answers a change by taking over hint and enabled state and having the bar laid
 * out again. LayoutButtons measures the visible buttons, places those that fit and lists the rest
 * for the chevron, whose menu is built from that list when clicked. Buttons read their entry while
 * being destroyed, so they have to go before the manager drops the entries.
 */
#include "framework/ActionToolBar.h"

#include <algorithm>

#include "framework/ControlLayout.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"
#include "framework/Panel.h"

namespace {
// Blank around the image and the caption inside a button.
constexpr int kButtonPadding = 4;
constexpr int kMinButtonWidth = 23;

// Adds Item's visible action under Parent: a sub-menu when Item holds entries of its own, else
// an entry that runs the action. The menu entries belong to Menu.
void AddMenuEntry(TPopupMenu* Menu, TMenuItem* Parent, TActionClientItem* Item) {
  TContainedAction* action = Item->Action();
  // A separator or a hidden action gives no menu entry, and whatever the entry holds below it is
  // left out too.
  if (!action || !action->Visible()) return;
  auto* entry = new TMenuItem(Menu);
  entry->SetCaption(action->Caption());
  entry->SetChecked(action->Checked());
  entry->SetEnabled(action->Enabled());
  if (Item->Count() > 0) {
    for (int i = 0; i < Item->Count(); ++i) AddMenuEntry(Menu, entry, Item->Items(i));
  } else {
    entry->OnClick = [action](TObject*) { action->Execute(); };
  }
  Parent->Add(entry);
}

}  // namespace

// --- TCustomActionBar ----------------------------------------------------------------------

TCustomActionBar::TCustomActionBar(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetColor(clBtnFace);
}

// The derived bar is already destroyed when this runs, so the LayoutButtons call inside
// SetActionManager reaches the empty base version, not the tool bar's.
TCustomActionBar::~TCustomActionBar() { SetActionManager(nullptr); }

void TCustomActionBar::SetActionManager(TActionManager* Value) {
  if (Value == FActionManager) return;
  if (FActionManager) {
    // The buttons go first: DropControls finds them through FBarItem, and their destructors still
    // ask the entry for its action.
    DropControls();
    FActionManager->RemoveActionBar(this);
    FActionManager->RemoveFreeNotification(this);
    FBarItem = nullptr;
  }
  FActionManager = Value;
  if (FActionManager) {
    FBarItem = FActionManager->AddActionBar(this);
    FActionManager->FreeNotification(this);
  }
  LayoutButtons();
}

TActionClientItem* TCustomActionBar::Items() const {
  return FBarItem ? FBarItem->Items() : nullptr;
}

TActionClientItem* TCustomActionBar::AddAction(TContainedAction* Action) {
  if (!FBarItem) return nullptr;
  TActionClientItem* item = FBarItem->Items()->Add(Action);
  // The button's constructor already triggers a layout, but the entry has no control recorded at
  // that point and is passed over. The LayoutButtons below is the one that places it.
  item->SetControl(CreateControl(item));
  LayoutButtons();
  return item;
}

TActionClientItem* TCustomActionBar::AddSeparator() { return AddAction(nullptr); }

// To be called only while FBarItem is set, as Items is null otherwise; both callers clear FBarItem
// after it.
void TCustomActionBar::DropControls() {
  TActionClientItem* items = Items();
  for (int i = 0; i < items->Count(); ++i) {
    delete items->Items(i)->Control();
    items->Items(i)->SetControl(nullptr);
  }
}

void TCustomActionBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FActionManager) {
    // The manager keeps the entries; the buttons showing them go.
    DropControls();
    // The manager is on its way out, so the bar does not unregister from it. With both pointers
    // null, Items returns null and a later SetActionManager leaves the old manager alone.
    FActionManager = nullptr;
    FBarItem = nullptr;
  }
}

// --- TActionToolButton ---------------------------------------------------------------------

TActionToolButton::TActionToolButton(TCustomActionBar* Bar, TActionClientItem* Item)
    : TGraphicControl(Bar), FBar(Bar), FItem(Item) {
  SetShowHint(true);
  SetParent(Bar);
  Watch(Item->Action());
}

TActionToolButton::~TActionToolButton() {
  if (TContainedAction* action = Action()) {
    action->RemoveChangeListener(this);
    action->RemoveFreeNotification(this);
  }
}

void TActionToolButton::Watch(TContainedAction* Action) {
  if (!Action) return;
  // The button is the listener's key, by which its destructor takes out exactly this one.
  // ActionChanged is then called once by hand to pick up the state the action already has.
  Action->AddChangeListener(this, [this] { ActionChanged(); });
  Action->FreeNotification(this);
  ActionChanged();
}

void TActionToolButton::ActionChanged() {
  TContainedAction* action = Action();
  SetHint(action ? action->Hint() : "");
  SetEnabled(action && action->Enabled());
  // A new caption, image or visibility can change this button's width or presence and so move the
  // others.
  FBar->LayoutButtons();
  Invalidate();
}

void TActionToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == Action()) {
    // Clearing the entry's action keeps the destructor from reaching the freed action. The control
    // stays a button without an action, which the layout hides rather than turning it into a
    // separator.
    FItem->SetAction(nullptr);
    FBar->LayoutButtons();
  }
}

TCustomImageList* TActionToolButton::Images() const {
  return FBar->ActionManager() ? FBar->ActionManager()->Images() : nullptr;
}

int TActionToolButton::PreferredWidth() {
  TContainedAction* action = Action();
  int width = 0;
  if (TCustomImageList* images = Images(); images && action && action->ImageIndex() >= 0)
    width = images->Width();
  if (action && !action->Caption().empty()) {
    Canvas()->SetFont(FBar->Font());
    width = std::max(width, Canvas()->TextWidth(action->Caption()));
  }
  // Image and caption are stacked, so the wider one counts. A 16 pixel image over a 40 pixel
  // caption gives 48; a 10 pixel caption alone gives 18 and is raised to 23.
  return std::max(width + 2 * kButtonPadding, kMinButtonWidth);
}

int TActionToolButton::PreferredHeight() {
  TContainedAction* action = Action();
  // The padding is split here, 2 pixels above and 2 below, matching where Paint starts. A 16 pixel
  // image and a 13 pixel caption need 4 + 17 + 13 = 34.
  int height = kButtonPadding;
  if (TCustomImageList* images = Images(); images && action && action->ImageIndex() >= 0)
    height += images->Height() + 1;
  if (action && !action->Caption().empty()) {
    Canvas()->SetFont(FBar->Font());
    height += Canvas()->TextHeight(action->Caption());
  }
  return height;
}

void TActionToolButton::Paint() {
  TContainedAction* action = Action();
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  // Down while a press is held over the button, or while the action is checked. Checked at rest,
  // it gets the highlight background; during a press it keeps the bar's colour.
  bool down = (FPressed && FDragging) || (action && action->Checked());
  canvas->Brush()->SetColor(down && !FDragging ? clBtnHighlight : FBar->Color());
  canvas->FillRect(r);
  TRect edge = r;
  if (down)
    Frame3D(canvas, edge, clBtnShadow, clBtnHighlight, 1);
  else if (FMouseInControl && Enabled())
    Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
  if (!action) return;
  int shift = down ? 1 : 0;
  int top = kButtonPadding / 2 + shift;
  if (TCustomImageList* images = Images(); images && action->ImageIndex() >= 0) {
    // Centred, then moved one pixel right and down with the sunken look: at width 48 a 16 pixel
    // image starts at 16, or at 17 when down.
    ImageList_DrawEx(images, action->ImageIndex(), canvas, (Width() - images->Width()) / 2 + shift,
                     top, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    top += images->Height() + 1;
  }
  if (action->Caption().empty()) return;
  canvas->SetFont(FBar->Font());
  canvas->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
  canvas->SetBkMode(TRANSPARENT);
  TRect text = Rect(shift, top, Width() + shift, Height() - 1);
  canvas->DrawText(action->Caption(), text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void TActionToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // FDragging lasts from press to release; FPressed tells whether the pointer is inside meanwhile.
  FDragging = true;
  FPressed = true;
  Invalidate();
}

void TActionToolButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  bool inside = PtInRect(ClientRect(), Point(X, Y));
  if (inside == FPressed) return;
  FPressed = inside;
  Invalidate();
}

void TActionToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Enabled is not asked, so a button disabled during the press still comes back up.
  if (Button == mbLeft) {
    FDragging = false;
    FPressed = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TActionToolButton::Click() {
  if (FItem->Count() > 0) {
    DropDown();
    return;
  }
  if (TContainedAction* action = Action()) action->Execute();
}

// The menu lives until the next drop-down: its chosen item clicks after Popup returns.
void TActionToolButton::DropDown() {
  FMenu = std::make_unique<TPopupMenu>(nullptr);
  for (int i = 0; i < FItem->Count(); ++i)
    AddMenuEntry(FMenu.get(), FMenu->Items(), FItem->Items(i));
  TPoint at = ClientToScreen(Point(0, Height()));
  FMenu->Popup(at.X, at.Y);
}

void TActionToolButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  FMouseInControl = true;
  Invalidate();
}

void TActionToolButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  FMouseInControl = false;
  Invalidate();
}

// --- TActionToolBarChevron -----------------------------------------------------------------

TActionToolBarChevron::TActionToolBarChevron(TActionToolBar* Bar)
    : TGraphicControl(Bar), FBar(Bar) {
  SetParent(Bar);
}

// The menu lives until the next click: its chosen item clicks after Popup returns.
void TActionToolBarChevron::Click() {
  FMenu = std::make_unique<TPopupMenu>(nullptr);
  // HiddenItems is refilled by each layout, so the menu offers what the latest one left out.
  for (TActionClientItem* item : FBar->HiddenItems())
    AddMenuEntry(FMenu.get(), FMenu->Items(), item);
  TPoint at = ClientToScreen(Point(0, Height()));
  FMenu->Popup(at.X, at.Y);
}

void TActionToolBarChevron::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(FBar->Color());
  canvas->FillRect(ClientRect());
  canvas->SetFont(FBar->Font());
  canvas->Font()->SetColor(clBtnText);
  canvas->SetBkMode(TRANSPARENT);
  TRect text = Rect(0, kButtonPadding / 2, Width(), Height() - 1);
  canvas->DrawText("\u00bb", text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// --- TActionToolBarSeparator ---------------------------------------------------------------

TActionToolBarSeparator::TActionToolBarSeparator(TCustomActionBar* Bar) : TGraphicControl(Bar) {
  SetParent(Bar);
}

void TActionToolBarSeparator::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Parent()->Color());
  canvas->FillRect(ClientRect());
  // At the width of 8 the shadow line falls on column 3 and the highlight on column 4, the middle
  // pair, which together look like a groove.
  const int x = Width() / 2 - 1;
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->MoveTo(x, 3);
  canvas->LineTo(x, Height() - 3);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->MoveTo(x + 1, 3);
  canvas->LineTo(x + 1, Height() - 3);
}

// --- TActionToolBar ------------------------------------------------------------------------

TActionToolBar::TActionToolBar(TComponent* AOwner) : TCustomActionBar(AOwner) {
  SetAlign(alTop);
  SetBounds(0, 0, 150, 29);
}

void TActionToolBar::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  LayoutButtons();
}

void TActionToolBar::SetHorizontalMargin(int Value) {
  if (Value == FHorizontalMargin) return;
  FHorizontalMargin = Value;
  LayoutButtons();
}

TControl* TActionToolBar::CreateControl(TActionClientItem* Item) {
  if (!Item->Action()) return new TActionToolBarSeparator(this);
  return new TActionToolButton(this, Item);
}

void TActionToolBar::LayoutButtons() {
  FHiddenItems.clear();
  TActionClientItem* items = Items();
  if (!items) {
    ShowChevron(false);
    return;
  }
  std::vector<std::pair<TControl*, int>> shown;
  TControl* pendingSeparator = nullptr;
  int needed = FHorizontalMargin;
  for (int i = 0; i < items->Count(); ++i) {
    TControl* control = items->Items(i)->Control();
    if (auto* separator = dynamic_cast<TActionToolBarSeparator*>(control)) {
      // Shown only with a button on either side, once between two groups.
      separator->SetVisible(false);
      // A separator waits here until a visible button follows. One before the first button or
      // after the last does not enter the list, and of several in a row the first stands for all:
      // sep A sep sep B sep becomes A sep B.
      if (!shown.empty() && !pendingSeparator) pendingSeparator = separator;
      continue;
    }
    auto* button = dynamic_cast<TActionToolButton*>(control);
    if (!button) continue;
    TContainedAction* action = button->Action();
    if (!action || !action->Visible()) {
      button->SetVisible(false);
      continue;
    }
    if (pendingSeparator) {
      shown.emplace_back(pendingSeparator, TActionToolBarSeparator::kWidth);
      needed += TActionToolBarSeparator::kWidth + FSpacing;
      pendingSeparator = nullptr;
    }
    const int width = button->PreferredWidth();
    shown.emplace_back(button, width);
    needed += width + FSpacing;
  }
  // The chevron takes its room only when the buttons do not all fit.
  const bool overflow = needed - FSpacing > ClientWidth();
  const int limit = overflow ? ClientWidth() - TActionToolBarChevron::kWidth : ClientWidth();
  const int height = std::max(ClientHeight() - 2, 0);
  int x = FHorizontalMargin;
  bool overflowed = false;
  TControl* last = nullptr;
  for (const auto& [control, width] : shown) {
    // Once one control fails to fit, the later ones are left out too, even narrower ones, so that
    // the order is kept. At client width 90 the limit is 74: the first of those two buttons ends
    // at 49, the second would end at 99 and goes to the chevron.
    overflowed = overflowed || x + width > limit;
    control->SetVisible(!overflowed);
    if (!overflowed) {
      control->SetBoundsRect(LayoutInClient(this, Bounds(x, 1, width, height)));
      x += width + FSpacing;
      // Stays null when nothing was placed, and the cast below then yields null as well.
      last = control;
    } else if (auto* button = dynamic_cast<TActionToolButton*>(control)) {
      FHiddenItems.push_back(button->ActionClient());
    }
  }
  // A separator whose next button went to the chevron has nothing to separate.
  if (dynamic_cast<TActionToolBarSeparator*>(last)) last->SetVisible(false);
  ShowChevron(overflow);
}

int TActionToolBar::PreferredHeight() {
  int height = 0;
  if (TActionClientItem* items = Items())
    for (int i = 0; i < items->Count(); ++i)
      if (auto* button = dynamic_cast<TActionToolButton*>(items->Items(i)->Control()))
        height = std::max(height, button->PreferredHeight());
  return height + 2;  // the buttons stand one pixel in from either edge
}

void TActionToolBar::ShowChevron(bool Show) {
  if (!Show) {
    if (FChevron) FChevron->SetVisible(false);
    return;
  }
  if (!FChevron) FChevron = new TActionToolBarChevron(this);
  FChevron->SetBoundsRect(
      LayoutInClient(this, Bounds(ClientWidth() - TActionToolBarChevron::kWidth, 1,
                                  TActionToolBarChevron::kWidth, std::max(ClientHeight() - 2, 0))));
  FChevron->SetVisible(true);
}

void TActionToolBar::CMBiDiModeChanged(TMessage& Message) {
  TCustomActionBar::CMBiDiModeChanged(Message);
  LayoutButtons();
}

void TActionToolBar::Resize() {
  TCustomActionBar::Resize();
  LayoutButtons();
}

void TActionToolBar::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}
