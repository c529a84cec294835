// The outlook bar itself: its properties, page switches reported by the header buttons,
// loading, names, and the background it paints behind shaped buttons and panels.

#include "controls/fcOutlookBar.h"

#include "controls/fcImageButton.h"
#include "controls/fcOutlookList.h"
#include "controls/fcShapeButton.h"
#include "framework/ScopeExit.h"
#include "framework/WindowBorder.h"
#include "imaging/fcImager.h"

// Runs the bar around its page collection: setters that affect the layout store their value and
// call ArrangeButtons, while header buttons report to ButtonChanged, which passes the switch to
// the button group. The pages' Arranging flag is the shared lock; while it is up, reported
// switches are refused. Painting goes from PaintWindow through Paint to PaintBackground, which
// clips out what paints itself and fills the rest with the colour or the imager's picture. The
// function below, which outlook lists also use, has the imager process its picture once if it is
// empty and draws nothing if it stays empty.
void fcDrawImagerPicture(TfcCustomImager* Imager, TCanvas* Canvas, const TRect& R) {
  TfcBitmap* picture = Imager->WorkBitmap();
  if (picture->Empty()) Imager->UpdateImage();
  if (picture->Empty()) return;
  if (Imager->DrawStyle() == dsTile)
    picture->TileDraw(Canvas, R);
  else
    Canvas->StretchDraw(R, picture);
}

TfcCustomOutlookBar::TfcCustomOutlookBar(TComponent* AOwner)
    : TfcCustomButtonGroup(
          AOwner,
          [](TfcCustomButtonGroup* Group) {
            // The collection made here is a TfcOutlookPages, which is what lets OutlookItems()
            // cast ButtonItems() without a check.
            return std::make_unique<TfcOutlookPages>(static_cast<TfcCustomOutlookBar*>(Group));
          }),
      FAnimation(std::make_unique<TfcAnimation>()),
      FChangeLink(std::make_unique<TfcChangeLink>()) {
  // The picture shows behind the panels and lists too.
  FChangeLink->OnChange = [this](TObject*) { fcInvalidateTree(this); };
  SetAutoBold(false);
}

TfcCustomOutlookBar::~TfcCustomOutlookBar() {
  // Marks the bar as being destroyed before anything is taken apart, so that Notification neither
  // invalidates it nor walks the pages while they are going.
  Destroying();
  // The imager can outlive the bar, but the change link is a member and dies with it, so the
  // imager must forget the link here.
  if (FImager) FImager->UnRegisterChanges(FChangeLink.get());
  // The pages go while the bar is still whole: their panels are its children.
  OutlookItems()->Arranging = true;
  // Arranging is up at this point, so a button that reports a change while its page is cleared
  // cannot start a page switch.
  OutlookItems()->ClearItems();
}

// ---- properties ----

TfcCustomBitBtn* TfcCustomOutlookBar::ActivePage() const {
  // The result is also null when the selected item has no button, so callers must test it even
  // while a page is selected.
  TfcButtonGroupItem* selected = SelectedItem();
  return selected ? selected->Button() : nullptr;
}

void TfcCustomOutlookBar::SetActivePage(TfcCustomBitBtn* Value) {
  SelectGroupItem(OutlookItems()->FindItemByButton(Value));
}

void TfcCustomOutlookBar::SetButtonSize(int Value) {
  if (Value == FButtonSize) return;
  FButtonSize = Value;
  ArrangeButtons();
}

void TfcCustomOutlookBar::SetPanelAlignment(TfcPanelAlignment Value) {
  if (Value == FPanelAlignment) return;
  FPanelAlignment = Value;
  // While loading, the value is only stored; Loaded ends with its own ArrangeButtons, when the
  // pages and panels are linked.
  if (!ComponentState().Contains(csLoading)) ArrangeButtons();
}

void TfcCustomOutlookBar::SetShowButtons(bool Value) {
  if (Value == FShowButtons) return;
  FShowButtons = Value;
  if (ComponentState().Contains(csLoading)) return;
  // The loop walks the pages, not the bar's children, because BringToFront and SendToBack reorder
  // the children while it runs.
  for (int i = 0; i < OutlookItems()->Count(); ++i) {
    TfcCustomBitBtn* button = OutlookItems()->Items(i)->Button();
    if (!button) continue;
    button->SetVisible(Value);
    Value ? button->BringToFront() : button->SendToBack();
  }
  // The lock is lowered before the new layout is made, as in Loaded.
  OutlookItems()->Arranging = false;
  ArrangeButtons();
}

void TfcCustomOutlookBar::SetOptions(TfcCustomOutlookBarOptions Value) { FOptions = Value; }

// ---- border ----

int fcEdgeWidth(TBorderStyle Style) {
  // This width must belong to the same edge style that CreateParams requests and PaintWindow
  // draws, since the client rectangle and origin are both derived from it.
  return Style == bsSingle ? BorderWidthOf(0, WS_EX_CLIENTEDGE) : 0;
}

void TfcCustomOutlookBar::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The edge is a window style applied in CreateParams, so the window has to be made again. The
  // client area changes with it, which is why alignment and button layout follow.
  RecreateWnd();
  Realign();
  ArrangeButtons();
  Invalidate();
}

int TfcCustomOutlookBar::EdgeWidth() const { return fcEdgeWidth(FBorderStyle); }

void TfcCustomOutlookBar::CreateParams(TCreateParams& Params) {
  TfcCustomButtonGroup::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Takes the edge off both sides and stops at zero. With an edge of 2, a bar 200 wide has a client
// width of 196, and one 3 wide has 0. ClientOrigin must shift by the same edge, or children and
// mouse positions would be off.
TRect TfcCustomOutlookBar::GetClientRect() const {
  const int b = EdgeWidth();
  return Rect(0, 0, std::max(Width() - 2 * b, 0), std::max(Height() - 2 * b, 0));
}

TPoint TfcCustomOutlookBar::ClientOrigin() const {
  const TPoint origin = TfcCustomButtonGroup::ClientOrigin();
  return {origin.X + EdgeWidth(), origin.Y + EdgeWidth()};
}

void TfcCustomOutlookBar::PaintWindow(TCanvas* DC) {
  const int b = EdgeWidth();
  if (b > 0) PaintBorder(DC, Rect(0, 0, Width(), Height()), 0, WS_EX_CLIENTEDGE);
  // The edge is drawn over the full bounds first; the inherited painting then works in client
  // coordinates inside it.
  PaintInsideBorder(DC, b, ClientRect(), [&] { TfcCustomButtonGroup::PaintWindow(DC); });
}

// The imager only lends its picture: it sits hidden in the corner of the bar.
void TfcCustomOutlookBar::SetImager(TfcCustomImager* Value) {
  if (Value == FImager) return;
  if (FImager) FImager->UnRegisterChanges(FChangeLink.get());
  FImager = Value;
  if (FImager) {
    // The imager may belong to another owner, so the bar asks to be told when it is freed;
    // Notification then clears the pointer.
    FImager->FreeNotification(this);
    FImager->RegisterChanges(FChangeLink.get());
    FImager->SetParent(this);
    FImager->SetAlign(alNone);
    // Overrides the style the imager had, so fcDrawImagerPicture tiles the picture unless the
    // style is changed afterwards.
    FImager->SetDrawStyle(dsTile);
    FImager->SetBounds(0, 0, 25, 25);
    FImager->SetTransparent(false);
    FImager->SetVisible(false);
  }
  fcInvalidateTree(this);
}

void TfcCustomOutlookBar::SizeToButtons(TfcCustomBitBtn*, bool, TSize& Size) {
  Size = {Width(), Height()};
}

// A null button fails both casts and counts as not shaped, so Paint can ask about a page that has
// no button.
bool TfcCustomOutlookBar::IsShapedButton(const TControl* B) const {
  if (auto* shape = dynamic_cast<const TfcShapeBtn*>(B)) return shape->Shape() != bsRect;
  if (auto* image = dynamic_cast<const TfcImageBtn*>(B))
    return image->TransparentColor() != TColor(0x0FFFFFFF);
  return false;
}

// ---- page switches ----

// A switch asked for while the buttons are being re-arranged is refused: the page that was
// open keeps its button down.
void TfcCustomOutlookBar::ButtonChanged(TObject* Sender) {
  // A counter rather than a flag, so that a nested change does not end the outer one early. The
  // scope exit lowers it even when a handler throws, which keeps IsChangingPage correct.
  ++ChangeDepth;
  TScopeExit leave([this] { --ChangeDepth; });
  if (OutlookItems()->Arranging) {
    if (TfcButtonGroupItem* last = LastSelected(); last && last->Button())
      last->Button()->SetDown(true);
  } else {
    TfcCustomButtonGroup::ButtonChanged(Sender);
  }
}

// ---- components, loading, names ----

void TfcCustomOutlookBar::Notification(TComponent* AComponent, TOperation Operation) {
  TfcCustomButtonGroup::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  const bool destroying = ComponentState().Contains(csDestroying);
  // The imager is on its way out, so only the pointer is dropped and no call is made on it.
  if (AComponent == FImager) {
    FImager = nullptr;
    if (!destroying) Invalidate();
    return;
  }
  if (destroying) return;
  for (int i = 0; i < OutlookItems()->Count(); ++i) {
    TfcOutlookPage* page = OutlookItems()->Items(i);
    // Only the addresses are compared, so the component being removed is not touched. Clearing the
    // link keeps the page from pointing at a freed list.
    if (static_cast<TComponent*>(page->OutlookList()) == AComponent) page->SetOutlookList(nullptr);
  }
}

void TfcCustomOutlookBar::Dispatch(TMessage& Message) {
  TfcCustomButtonGroup::Dispatch(Message);
  // A zero LParam means that the child is leaving. The final test keeps a null control from
  // matching a null FImager.
  if (Message.Msg == CM_CONTROLCHANGE && !Message.LParam && Message.ChangedControl() == FImager &&
      FImager) {
    FImager->UnRegisterChanges(FChangeLink.get());
    FImager = nullptr;
  }
}

// Pairs the streamed panels with the pages: each panel found among the children goes to the first
// page that still has none, so the order of the children decides. A panel's first child becomes
// the page's list if it is one, otherwise the list is null.
void TfcCustomOutlookBar::Loaded() {
  TfcOutlookPages* pages = OutlookItems();
  for (int c = 0; c < ControlCount(); ++c) {
    auto* panel = dynamic_cast<TfcOutlookPanel*>(Controls(c));
    if (!panel) continue;
    for (int i = 0; i < pages->Count(); ++i) {
      TfcOutlookPage* page = pages->Items(i);
      if (page->Panel()) continue;
      page->SetPanel(panel);
      if (panel->ControlCount() > 0)
        page->SetOutlookList(dynamic_cast<TfcCustomOutlookList*>(panel->Controls(0)));
      break;
    }
  }
  TfcCustomButtonGroup::Loaded();
  // All panels are hidden with the lock up, so a switch reported meanwhile is refused;
  // ArrangeButtons then starts from a bar with no panel showing.
  pages->Arranging = true;
  for (int i = 0; i < pages->Count(); ++i)
    if (TfcOutlookPanel* panel = pages->Items(i)->Panel()) panel->SetVisible(false);
  pages->Arranging = false;
  ArrangeButtons();
}

// Panels and lists named after the bar follow its new name.
void TfcCustomOutlookBar::SetName(const std::string& NewName) {
  // The old name is needed as the prefix to replace, so it is read before the inherited SetName
  // changes it at the end. Renaming Bar1 to Main turns Bar1Panel into MainPanel. An empty old name
  // would match every component and is therefore excluded.
  const std::string old = Name();
  auto rename = [&](TComponent* C) {
    if (!old.empty() && C->Name().rfind(old, 0) == 0)
      C->SetName(NewName + C->Name().substr(old.size()));
  };
  for (int i = 0; i < OutlookItems()->Count(); ++i) {
    TfcOutlookPanel* panel = OutlookItems()->Items(i)->Panel();
    if (!panel) continue;
    rename(panel);
    if (FOptions.Contains(cboAutoCreateOutlookList) && panel->ControlCount() > 0)
      if (auto* list = dynamic_cast<TfcCustomOutlookList*>(panel->Controls(0))) rename(list);
  }
  TfcCustomButtonGroup::SetName(NewName);
}

void TfcCustomOutlookBar::CMFontChanged(TMessage& Message) {
  TfcCustomButtonGroup::CMFontChanged(Message);
  Invalidate();
  // Repaints at once instead of waiting for the next paint message.
  Update();
}

// ---- painting ----

void TfcCustomOutlookBar::Paint() {
  // With rectangular buttons and no imager, nothing is painted here outside design mode. One
  // shaped button is enough to need the background, because the bar shows around its outline.
  const bool designing = fcIsDesigning(this);
  TfcOutlookPages* pages = OutlookItems();
  bool shaped = false;
  for (int i = 0; i < pages->Count() && !shaped; ++i)
    shaped = IsShapedButton(pages->Items(i)->Button());
  if (pages->Count() == 0 && !FImager)
    TfcCustomButtonGroup::Paint();
  else if (FImager || shaped)
    PaintBackground();
  else if (designing)
    TfcCustomButtonGroup::Paint();
  if (!designing && !ComponentState().Contains(csDestroying)) InvalidateOpenPanelChildren();
}

// The picture (or the colour) goes everywhere except under the buttons' shapes and the
// panels' opaque parts, which paint themselves.
void TfcCustomOutlookBar::PaintBackground() {
  TfcOutlookPages* pages = OutlookItems();
  TRegion covered;
  for (int i = 0; i < pages->Count(); ++i) {
    TfcOutlookPage* page = pages->Items(i);
    if (TfcCustomBitBtn* button = page->Button(); button && button->Visible()) {
      // A window region is relative to its button, so it is moved to the button's place on the bar
      // before it is added.
      TRegion shape = button->WindowRegion()
                          ? *button->WindowRegion()
                          : TRegion(Rect(0, 0, button->Width(), button->Height()));
      shape.Offset(button->Left(), button->Top());
      covered = TRegion::Combine(covered, shape, RGN_OR);
    }
    TfcOutlookPanel* panel = page->Panel();
    if (!panel || !panel->Visible()) continue;
    // Without a picture the whole panel is left out. With one, the panel's area stays in and only
    // the regions collected from its children are taken out, so the picture shows between them.
    if (!FImager) covered = TRegion::Combine(covered, TRegion(panel->BoundsRect()), RGN_OR);
    fcCombineChildRegions(panel, covered, RGN_OR, {panel->Left(), panel->Top()});
  }
  const TRect client = ClientRect();
  const TRegion clip = TRegion::Combine(TRegion(client), covered, RGN_DIFF);
  TCanvas* canvas = Canvas();
  // Saving and restoring the canvas state removes the clip region again, so later drawing is not
  // cut by it.
  const int saved = canvas->SaveDC();
  canvas->SelectClipRgn(&clip);
  if (FImager) {
    fcDrawImagerPicture(FImager, canvas, client);
  } else {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
  }
  canvas->RestoreDC(saved);
}

// Passes the bar's repaint on to the open panel's windowed children, limited to the part being
// painted. With the panel at (0, 40), a child at its origin starts at 40 on the bar; a clip from
// 100 to 140 becomes 60 to 100 in the child. The walk stops after the first visible panel.
void TfcCustomOutlookBar::InvalidateOpenPanelChildren() {
  const TRect clip = Canvas()->ClipRect();
  for (int i = 0; i < OutlookItems()->Count(); ++i) {
    TfcOutlookPanel* panel = OutlookItems()->Items(i)->Panel();
    if (!panel || !panel->Visible()) continue;
    for (int c = 0; c < panel->ControlCount(); ++c) {
      auto* child = dynamic_cast<TWinControl*>(panel->Controls(c));
      if (!child) continue;
      TRect r = child->BoundsRect();
      OffsetRect(r, panel->Left(), panel->Top());
      TRect meet;
      if (!IntersectRect(meet, r, clip)) continue;
      OffsetRect(meet, -r.Left, -r.Top);
      child->InvalidateRect(&meet, false);
    }
    return;
  }
}
