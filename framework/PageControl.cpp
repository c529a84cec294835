/*
 * Keeps a page control and its sheets linked in both directions: FPages holds the sheets in tab
 * order and each sheet's FPageControl points back. A sheet joins and leaves through SetParent,
 * which calls RemovePage on the old control and InsertPage on the new one. Changes to the page
 * list, the captions or the strip end in TabsChanged, which realigns and repaints. Painting and
 * clicking both locate tabs through TabRect, so they agree, and clicks and code alike switch pages
 * through SetActivePage.
 */
#include "framework/PageControl.h"

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/Panel.h"

namespace {
// Blank beside the caption of a tab.
constexpr int kTabPadding = 6;
}  // namespace

// --- TTabSheet -----------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                  csSetCaption,      csOpaque,       csDoubleClicks};
  SetAlign(alClient);
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // The page control's destructor clears this link first, so the call runs only for a sheet that
  // is destroyed before its page control.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

void TTabSheet::SetParent(TWinControl* AParent) {
  // Without this return, a sheet given its present parent again would be removed and put back as
  // the last page.
  if (AParent == Parent()) return;
  if (FPageControl) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (auto* pages = dynamic_cast<TPageControl*>(AParent)) pages->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl && Value != PageIndex()) FPageControl->MovePage(this, Value);
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::CMTextChanged(TMessage& Message) {
  // The caption sets the width of the tab, so a new one also shifts the tabs after it.
  if (FPageControl) FPageControl->TabsChanged();
  TWinControl::CMTextChanged(Message);
}

// --- TPageControl --------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetBounds(0, 0, 289, 193);
  SetColor(clBtnFace);
  SetTabStop(true);
}

// The sheets go with the control's children; they must not call back into it.
TPageControl::~TPageControl() {
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPages[static_cast<size_t>(Index)];
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page == FActivePage || (Page && Page->FPageControl != this)) return;
  TTabSheet* old = FActivePage;
  FActivePage = Page;
  // The new page is shown before the old one is hidden, so a switch between two pages never leaves
  // the area without a visible sheet.
  if (Page) {
    Page->BringToFront();
    Page->SetVisible(true);
  }
  if (old) old->SetVisible(false);
  Invalidate();
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
  // An index out of range, such as -1, hides the current page instead of raising as Pages does.
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

void TPageControl::SetTabPosition(TTabPosition Value) {
  if (Value == FTabPosition) return;
  FTabPosition = Value;
  TabsChanged();
}

void TPageControl::SetTabHeight(int Value) {
  if (Value == FTabHeight) return;
  FTabHeight = Value;
  TabsChanged();
}

void TPageControl::InsertPage(TTabSheet* Page) {
  // The link must be set first, because SetActivePage refuses a sheet whose FPageControl is not
  // this control.
  Page->FPageControl = this;
  FPages.push_back(Page);
  if (!FActivePage) SetActivePage(Page);
  TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  Page->FPageControl = nullptr;
  std::erase(FPages, Page);
  // No other page takes over when the active one leaves; none is active until SetActivePage is
  // called or the next sheet is inserted.
  if (FActivePage == Page) FActivePage = nullptr;
  TabsChanged();
}

void TPageControl::MovePage(TTabSheet* Page, int Index) {
  std::erase(FPages, Page);
  // Clamped after the erase, when the count is one lower: with three pages, moving one to index 9
  // gives 2, the end of the remaining two.
  Index = std::clamp(Index, 0, PageCount());
  FPages.insert(FPages.begin() + Index, Page);
  TabsChanged();
}

void TPageControl::TabsChanged() {
  Realign();
  Invalidate();
}

bool TPageControl::AnyTabVisible() const {
  return std::any_of(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->TabVisible(); });
}

int TPageControl::StripHeight() const { return AnyTabVisible() ? FTabHeight : 0; }

// With a client area of 289 by 193 and a visible 20-pixel strip at the top, the result is (1, 21,
// 288, 192).
TRect TPageControl::DisplayRect() {
  TRect r = ClientRect();
  InflateRect(r, -1, -1);
  if (FTabPosition == tpTop)
    r.Top += StripHeight();
  else
    r.Bottom -= StripHeight();
  return r;
}

void TPageControl::AdjustClientRect(TRect& Rect) { Rect = DisplayRect(); }

void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomControl::AlignControls(AControl, Rect);
  const TRect area = DisplayRect();
  // Hidden sheets get their bounds here directly; one whose Align is no longer alClient keeps its
  // own.
  for (TTabSheet* page : FPages)
    if (!page->Visible() && page->Align() == alClient)
      page->SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

TRect TPageControl::TabRect(int Index) {
  if (Index < 0 || Index >= PageCount() || !FPages[static_cast<size_t>(Index)]->TabVisible())
    return {};
  // The font is selected before measuring because the widths depend on it. Tabs start at x = 2 and
  // hidden ones take no room: caption widths of 30 and 40 give tabs at 2..44 and 44..96.
  Canvas()->SetFont(Font());
  int left = 2;
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!page->TabVisible()) continue;
    int width = Canvas()->TextWidth(page->Caption()) + 2 * kTabPadding;
    if (i == Index) {
      int top = FTabPosition == tpTop ? 0 : Height() - FTabHeight;
      return Rect(left, top, left + width, top + FTabHeight);
    }
    left += width;
  }
  return {};
}

void TPageControl::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  TRect frame = DisplayRect();
  InflateRect(frame, 1, 1);
  Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
  // Tabs come after the frame, since the active one paints over part of the frame's line.
  for (int i = 0; i < PageCount(); ++i) PaintTab(i);
}

// The active tab stands out: it is joined to the page (its edge toward the page is left
// open) and the others are drawn 2 pixels shorter.
void TPageControl::PaintTab(int Index) {
  TRect r = TabRect(Index);
  if (IsRectEmpty(r)) return;
  TTabSheet* page = FPages[static_cast<size_t>(Index)];
  bool active = page == FActivePage;
  bool top = FTabPosition == tpTop;
  if (!active) {
    if (top)
      r.Top += 2;
    else
      r.Bottom -= 2;
  }
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(active ? page->Color() : Color());
  canvas->FillRect(r);
  // A copy, because Frame3D shrinks the rectangle it is given and r is still needed for the joint
  // and the caption.
  TRect edge = r;
  if (top)
    edge.Bottom += active ? 1 : 0;
  else
    edge.Top -= active ? 1 : 0;
  Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
  if (active) {
    canvas->Brush()->SetColor(page->Color());
    // For a top tab ending at 20, this fills rows 19 and 20, wiping the line between tab and page
    // but sparing the tab's outermost columns.
    TRect joint =
        Rect(r.Left + 1, top ? r.Bottom - 1 : r.Top, r.Right - 1, top ? r.Bottom + 1 : r.Top + 1);
    canvas->FillRect(joint);
  }
  canvas->SetFont(Font());
  canvas->SetBkMode(TRANSPARENT);
  canvas->DrawText(page->Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int i = 0; i < PageCount(); ++i) {
    // A page without a tab has an empty rectangle, so no click can hit it.
    if (!PtInRect(TabRect(i), Point(X, Y))) continue;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (page == FActivePage) return;
    // Starts true so that a click switches pages when no OnChanging handler is set.
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(page);
    if (OnChange) OnChange(this);
    return;
  }
}
