// The pages of an outlook bar and the re-arrangement that opens one of them.

#include <algorithm>
#include <utility>

#include "controls/fcOutlookBar.h"
#include "controls/fcOutlookList.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"

// ---- a page ----

TfcOutlookPage::TfcOutlookPage(TCollection* Collection) : TfcButtonGroupItem(Collection) {
  TfcCustomOutlookBar* bar = GetOutlookBar();
  // During loading no panel is made here; ItemLoaded later ties up the page with the panel it has
  // by then.
  if (!bar || bar->ComponentState().Contains(csLoading)) return;
  TfcOutlookPages* pages = bar->OutlookItems();
  // While the flag is set ArrangeButtons returns at once, so parenting the half-made panel cannot
  // start a re-arrangement.
  TFlagScope arranging(pages->Arranging);
  FPanel = new TfcOutlookPanel(bar);
  FPanel->SetName(fcUniqueName(bar, "OutlookPanel"));
  FPanel->SetParent(bar);
  FPanel->SetVisible(false);
  FPanel->SendToBack();
  // The hidden panel is parked above the bar's visible area: one 100 high goes to -110.
  FPanel->SetTop(-FPanel->Height() - 10);
  FPanel->Page = this;
  if (bar->Options().Contains(cboAutoCreateOutlookList)) CreateOutlookList();
}

TfcOutlookPage::~TfcOutlookPage() {
  if (!FPanel) return;
  TfcButtonGroupItems* items = Items();
  if (items) items->Removing = true;
  // The pointer is cleared before the panel is destroyed, so code that runs meanwhile finds no
  // panel on this page. The list is a child of the panel and goes with it, so its pointer is just
  // dropped.
  delete std::exchange(FPanel, nullptr);
  FOutlookList = nullptr;
  if (items) items->Removing = false;
}

TfcCustomOutlookBar* TfcOutlookPage::GetOutlookBar() const {
  return dynamic_cast<TfcCustomOutlookBar*>(ButtonGroup());
}

void TfcOutlookPage::Activate() {
  // The selection must come first, because ArrangeButtons opens the page that the bar reports as
  // selected.
  SetSelected(true);
  if (TfcButtonGroupItems* items = Items()) items->ArrangeButtons();
}

void TfcOutlookPage::SetIndex(int Value) {
  TfcButtonGroupItem::SetIndex(Value);
  TfcCustomOutlookBar* bar = GetOutlookBar();
  if (!bar || bar->ComponentState().Contains(csLoading)) return;
  TfcOutlookPages* pages = bar->OutlookItems();
  // Each panel goes beneath those sent before it, so running from the last page to the first
  // leaves page 0 at the very back and the others above it in page order.
  for (int i = pages->Count() - 1; i >= 0; --i)
    if (TfcOutlookPanel* panel = pages->Items(i)->Panel()) panel->SendToBack();
}

void TfcOutlookPage::ItemLoaded() {
  TfcCustomOutlookBar* bar = GetOutlookBar();
  if (!FPanel || !bar) return;
  // Makes the bar the owner of the loaded panel. The back pointers are set here because the
  // constructor returned before it could do so.
  bar->InsertComponent(FPanel);
  FPanel->Page = this;
  if (FOutlookList) FOutlookList->Page = this;
}

// The list belongs to the form (or frame) the bar sits on, so that it is named there.
void TfcOutlookPage::CreateOutlookList() {
  TfcCustomOutlookBar* bar = GetOutlookBar();
  if (FOutlookList || !bar || !FPanel) return;
  TComponent* owner = nullptr;
  // Stops at the nearest form or frame. A bar without such a parent yields a list with no owner
  // and no name.
  for (TWinControl* p = bar->Parent(); p && !owner; p = p->Parent())
    if (dynamic_cast<TCustomForm*>(p) || p->InheritsFrom("TCustomFrame")) owner = p;
  auto* list = new TfcOutlookList(owner);
  list->SetParent(FPanel);
  list->SetAlign(alClient);
  list->SetBorderStyle(bsNone);
  if (owner) list->SetName(fcUniqueName(owner, bar->Name() + "OutlookList"));
  list->Page = this;
  FOutlookList = list;
}

// ---- the collection ----

TfcOutlookPages::TfcOutlookPages(TfcCustomOutlookBar* Bar)
    : TfcButtonGroupItems(Bar, TCollection::ItemFactory<TfcOutlookPage>()) {}

TfcCustomOutlookBar* TfcOutlookPages::GetOutlookBar() const {
  return static_cast<TfcCustomOutlookBar*>(ButtonGroup());
}

TfcCollectionItem* TfcOutlookPages::Add() {
  TfcCollectionItem* item = TfcButtonGroupItems::Add();
  // The first page opens as soon as it is added, so a bar with pages starts with one selected.
  if (Count() == 1) item->Activate();
  return item;
}

void TfcOutlookPages::SetControlBounds(TControl* Control, const TRect& R) {
  Control->SetBoundsRect(R);
  // Panels are just moved; other windowed controls, such as the header buttons, are also repainted
  // at each step, without erasing, to limit flicker.
  if (dynamic_cast<TfcOutlookPanel*>(Control)) return;
  if (auto* window = dynamic_cast<TWinControl*>(Control)) window->InvalidateRect(nullptr, false);
}

void TfcOutlookPages::ShowListScrollButtons(bool Value) {
  for (int i = 0; i < Count(); ++i)
    if (TfcCustomOutlookList* list = Items(i)->OutlookList()) list->SetScrollButtonsVisible(Value);
}

// Client-aligned controls on a page would be re-aligned at every step, so such bars switch
// pages at once.
bool TfcOutlookPages::MayAnimate() const {
  const TfcCustomOutlookBar* bar = GetOutlookBar();
  if (!bar->IsChangingPage() || fcIsDesigning(bar) || !bar->Animation()->Enabled) return false;
  for (int i = 0; i < Count(); ++i) {
    TfcOutlookPanel* panel = Items(i)->Panel();
    // A page with an outlook list is passed over, as its list is client-aligned by design and
    // would rule out animation. On the other pages one aligned control is enough, even if that
    // page is not moving.
    if (Items(i)->OutlookList() || !panel) continue;
    for (int c = 0; c < panel->ControlCount(); ++c)
      if (panel->Controls(c)->Align() != alNone) return false;
  }
  return true;
}

void TfcOutlookPages::ArrangeButtons() {
  // Moving controls can lead back here, hence the Arranging test. It has to stand before the
  // finish object, or a nested call would clear the flag of the outer one.
  if (Count() == 0 || Arranging || Adding) return;
  TfcCustomOutlookBar* bar = GetOutlookBar();
  // Whatever happens below, the bar leaves the arranging state with its lists' scroll
  // buttons back and its header buttons taking presses again.
  struct TFinish {
    TfcOutlookPages* Pages;
    ~TFinish() {
      Pages->Arranging = false;
      Pages->ShowListScrollButtons(true);
      for (int i = 0; i < Pages->Count(); ++i)
        if (TfcCustomBitBtn* button = Pages->Items(i)->Button()) {
          button->ControlStyle.Exclude(csNoStdEvents);
          button->ControlStyle.Include(csClickEvents);
        }
    }
  } finish{this};
  Arranging = true;
  for (int i = 0; i < Count(); ++i)
    if (TfcCustomBitBtn* button = Items(i)->Button()) {
      button->ControlStyle.Include(csNoStdEvents);
      button->ControlStyle.Exclude(csClickEvents);
    }
  const bool vertical = bar->Layout() == loVertical;
  // S is the length left for the open panel: a client height of 400 with five visible headers of
  // 20 gives 300.
  const int S =
      (vertical ? bar->ClientHeight() : bar->ClientWidth()) - bar->ButtonSize() * VisibleCount();
  auto* selected = dynamic_cast<TfcOutlookPage*>(bar->SelectedItem());
  TfcOutlookPanel* current = nullptr;
  int currentIndex = -1;
  for (int i = 0; i < Count(); ++i) {
    TfcOutlookPage* page = Items(i);
    if (TfcCustomOutlookList* list = page->OutlookList()) list->SetScrollButtonsVisible(false);
    TfcOutlookPanel* panel = page->Panel();
    if (!panel) continue;
    // The first visible panel counts as the one now open; the others are hidden and parked above
    // the bar.
    if (panel->Visible() && !current) {
      current = panel;
      currentIndex = i;
    } else {
      panel->SetVisible(false);
      panel->SetTop(-panel->Height());
    }
  }
  if (!bar->ShowButtons()) {
    // The old panel is hidden first, so if it also belongs to the selected page it is simply shown
    // again below.
    if (current) current->SetVisible(false);
    if (selected && selected->Panel()) {
      selected->Panel()->SetBoundsRect(bar->ClientRect());
      selected->Panel()->SetVisible(true);
    }
    return;
  }
  ArrangeAnimated(selected, current, currentIndex, S);
}

// The records of one re-arrangement: a header button each, with its panel when that moves.
struct TfcOutlookPages::TArrangement {
  std::vector<TfcAnimateListItem> Moves;
  std::vector<TfcGroupAnimateItem> Groups;
  std::vector<TfcGroupAnimateItem*> List;
};

void TfcOutlookPages::ArrangeAnimated(TfcOutlookPage* Selected, TfcOutlookPanel* Current,
                                      int CurrentIndex, int S) {
  TfcCustomOutlookBar* bar = GetOutlookBar();
  const bool vertical = bar->Layout() == loVertical;
  const int W = bar->ClientWidth(), H = bar->ClientHeight(), size = bar->ButtonSize();
  const TfcPanelAlignment align = bar->PanelAlignment();
  TArrangement a;
  // Groups keep pointers into Moves, so it must not reallocate. A page adds at most two records,
  // its button and its panel, which this reserve covers.
  a.Moves.reserve(2 * Count());
  // With paTop the headers start below the panel's space. For a height of 400, headers of 20, S of
  // 300 and page 1 of five selected, paTop puts them at 300 to 400 with the panel at 0 to 300.
  // With paDynamic the headers lie at 0, 20, 340, 360 and 380 with the panel at 40 to 340.
  int pos = align == paTop ? S : 0;
  for (int i = 0; i < Count(); ++i) {
    TfcOutlookPage* page = Items(i);
    TfcCustomBitBtn* button = page->Button();
    if (!button || !(button->Visible() || fcIsDesigning(bar))) continue;
    TfcGroupAnimateItem group;
    const TRect E = vertical ? Rect(0, pos, W, pos + size) : Rect(pos, 0, pos + size, H);
    a.Moves.push_back({button, button->BoundsRect(), button->BoundsRect(), E});
    group.Item = &a.Moves.back();
    TfcOutlookPanel* panel = page->Panel();
    if (panel && (page == Selected || panel == Current)) {
      TRect end;
      if (page == Selected) {
        const TRect B = button->BoundsRect();
        TRect open;
        if (align == paDynamic)
          open = vertical ? Rect(B.Left, B.Bottom, B.Right, B.Bottom)
                          : Rect(B.Right, B.Top, B.Right, B.Bottom);
        else if (align == paTop)
          open = vertical ? Rect(B.Left, 0, B.Right, 0) : Rect(0, B.Top, 0, B.Bottom);
        else
          open =
              vertical ? Rect(B.Left, H - S, B.Right, H - S) : Rect(W - S, B.Top, W - S, B.Bottom);
        // The opening panel starts as a strip of no extent, so it appears to unfold. Its record
        // below must be made after this, since it takes the panel's bounds as the start.
        panel->SetBoundsRect(open);
        panel->SetVisible(true);
        if (align == paDynamic) {
          end = vertical ? Rect(E.Left, E.Bottom, E.Right, E.Bottom + S)
                         : Rect(E.Right, E.Top, E.Right + S, E.Bottom);
          // Just paDynamic places the panel between headers, so only here do the later ones move
          // on by S.
          pos += S;
        } else if (align == paTop) {
          end = vertical ? Rect(E.Left, 0, E.Right, S) : Rect(0, E.Top, S, E.Bottom);
        } else {
          end = vertical ? Rect(E.Left, H - S, E.Right, H) : Rect(W - S, E.Top, W, E.Bottom);
        }
      } else {
        // The closing panel folds up to nothing against the place its own header will end at.
        end = vertical ? Rect(E.Left, E.Bottom, E.Right, E.Bottom)
                       : Rect(E.Right, E.Top, E.Right, E.Bottom);
      }
      a.Moves.push_back({panel, panel->BoundsRect(), panel->BoundsRect(), end});
      group.PageItem = &a.Moves.back();
    }
    a.Groups.push_back(group);
    pos += size;
  }
  // Pointers to the groups are gathered once all are added, as growth of the vector would have
  // moved them.
  for (TfcGroupAnimateItem& group : a.Groups) a.List.push_back(&group);
  const bool animate = MayAnimate();
  // Without animation a single step with no wait puts the controls at their end places through the
  // same path.
  const int steps = animate ? bar->Animation()->Steps : 1;
  const int interval = animate ? bar->Animation()->Interval : 0;
  fcAnimateControls(a.List, interval, steps,
                    [this](TControl* Control, const TRect& R) { SetControlBounds(Control, R); });
  // The old panel is hidden and parked only now, so that it stays visible while it folds up.
  if (Current && (!Selected || Current != Selected->Panel())) {
    Current->SetVisible(false);
    Current->SetTop(-bar->Height());
  }
  if (steps < 1 || CurrentIndex < 0 || !Selected) return;
  // The buttons that moved uncover the bar behind their shapes.
  const int low = std::min(CurrentIndex, Selected->Index());
  const int high = std::max(CurrentIndex, Selected->Index());
  // Going from page 1 to page 3, or back, shifts headers 2 and 3, so the lower index itself is
  // left out.
  for (int i = low + 1; i <= high; ++i) {
    TfcCustomBitBtn* button = Items(i)->Button();
    if (!button || !bar->IsShapedButton(button)) continue;
    const TRect r = button->BoundsRect();
    bar->InvalidateRect(&r, true);
  }
}
