/*
 * Runs the drop-down of a tree combo: a framed pop-up window and the tree shown in it. Mouse moves
 * shift the tree's selection, a press decides whether its release may choose, and the release
 * hands the selected node to the combo through SetPendingNode, then CloseUp. Dragging above or
 * below the pop-up starts a timer whose ticks move the selection through the combo and also notice
 * that the button has been let go. ResetMouseState clears the press flags and the last point these
 * handlers share.
 */
#include "controls/fcPopupTreeView.h"

#include <algorithm>

#include "controls/fcTreeCombo.h"
#include "controls/fcTreeDraw.h"
#include "framework/Canvas.h"
#include "framework/Keyboard.h"
#include "framework/Timer.h"
#include "framework/WindowBorder.h"

namespace {

constexpr unsigned kScrollIntervalMs = 50;

}  // namespace

// --- The container ---------------------------------------------------------------------------

TfcPopupPanel::TfcPopupPanel(TComponent* AOwner) : TPanel(AOwner) {
  ControlStyle.Include(csNoDesignVisible);
  ControlStyle.Include(csReplicatable);
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetHeight(100);
}

void TfcPopupPanel::CreateParams(TCreateParams& Params) {
  TPanel::CreateParams(Params);
  // A bordered tool window of the desktop that keeps the drawing beneath it.
  Params.Style = WS_POPUP | WS_BORDER;
  // The styles are assigned, not added, so they replace whatever the inherited call set; that call
  // therefore has to come first.
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.ClassStyle = CS_SAVEBITS;
}

// One pixel of border on each side: a height of 100 leaves 98 for the client. The 2 here, the 1 in
// ClientOrigin and the 1 in PaintWindow describe the same border and must change together.
TRect TfcPopupPanel::GetClientRect() const {
  return Rect(0, 0, std::max(Width() - 2, 0), std::max(Height() - 2, 0));
}

TPoint TfcPopupPanel::ClientOrigin() const {
  const TPoint origin = TPanel::ClientOrigin();
  return {origin.X + 1, origin.Y + 1};
}

void TfcPopupPanel::PaintWindow(TCanvas* DC) {
  PaintBorder(DC, Rect(0, 0, Width(), Height()), WS_BORDER, 0);
  PaintInsideBorder(DC, 1, ClientRect(), [&] { TPanel::PaintWindow(DC); });
}

// --- The tree --------------------------------------------------------------------------------

TfcPopupTreeView::TfcPopupTreeView(TComponent* AOwner)
    : TfcTreeView(AOwner), FScrollTimer(std::make_unique<TTimer>(nullptr)) {
  ControlStyle.Include(csReplicatable);
  // Nodes need the Selectable flag of TfcTreeComboTreeNode, so the factory is set here, before the
  // tree is handed out and filled.
  NodeClass = [](TfcTreeNodes* Owner) -> TfcTreeNode* { return new TfcTreeComboTreeNode(Owner); };
  SetOptions({tvoHideSelection, tvoShowButtons, tvoShowLines, tvoShowRoot, tvoToolTips});
  FScrollTimer->SetEnabled(false);
  FScrollTimer->SetInterval(kScrollIntervalMs);
  FScrollTimer->OnTimer = [this](TObject*) { ScrollTimerTick(); };
}

// The tick handler captures this, so the timer is stopped before the members go.
TfcPopupTreeView::~TfcPopupTreeView() { FScrollTimer->SetEnabled(false); }

void TfcPopupTreeView::StopScrollTimer() {
  FScrollTimer->SetEnabled(false);
  FScrollTimerActive = false;
}

void TfcPopupTreeView::StartScrollTimer() {
  FScrollTimer->SetEnabled(true);
  FScrollTimerActive = true;
}

// The X of -1 means that no position is known yet; MouseMove then only records the first point. A
// pop-up that opens under a resting pointer thus keeps its selection.
void TfcPopupTreeView::ResetMouseState() {
  FLastPoint = {-1, -1};
  FClickedInside = false;
  FAcceptOnMouseUp = true;
}

bool TfcPopupTreeView::Selectable(TfcTreeNode* Node) const {
  return Node && Combo && Combo->IsNodeSelectable(Node);
}

// The pop-up never takes the activation, and only the left button chooses.
void TfcPopupTreeView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return;
    default: TfcTreeView::WndProc(Message);
  }
}

// The tree's own press handling (selection, focus, dragging) is not run: the selection
// follows the mouse, and the release chooses.
void TfcPopupTreeView::WMLButtonDown(TWMMouse& Message) {
  const TPoint p{Message.XPos(), Message.YPos()};
  FClickedInside = true;
  // This may close the pop-up, which is why the capture below is taken only if the combo is still
  // dropped down.
  if (Combo) Combo->CloseUpIfCursorOutside();
  FAcceptOnMouseUp = PtInRect(ClientRect(), p);
  // The pressed mouse stays with the pop-up, so that dragging off it scrolls and a release
  // anywhere chooses.
  if (FAcceptOnMouseUp && Combo && Combo->IsDroppedDown()) SetMouseCapture(true);
  const TfcHitTests hits = GetHitTestInfoAt(p.X, p.Y);
  TfcTreeNode* node = GetNodeAt(p.X, p.Y);
  if (!node) return;
  if (hits.Contains(htOnButton)) {
    // A press on the expand button only opens or closes the node; its release must not choose it
    // and close the pop-up.
    FAcceptOnMouseUp = false;
    if (node->Expanded())
      node->Collapse(false);
    else
      node->Expand(false);
  } else if (hits.Contains(htOnStateIcon)) {
    if (node->CheckboxType() == tvctCheckbox)
      node->SetChecked(!node->Checked());
    else if (node->CheckboxType() == tvctRadioGroup)
      node->SetChecked(true);
  }
}

void TfcPopupTreeView::MouseMove(TShiftState Shift, int X, int Y) {
  TfcTreeView::MouseMove(Shift, X, Y);
  if (!Combo || Combo->IsReadOnly()) return;
  const TPoint p{X, Y};
  // A move message can arrive without the pointer having moved. Comparing with the last point
  // keeps such a message from overriding a selection made in another way, such as by scrolling.
  if ((p.X != FLastPoint.X || p.Y != FLastPoint.Y) && FLastPoint.X != -1) {
    TfcTreeNode* node = GetNodeAt(X, Y);
    if (Selectable(node)) SelectNode(node);
  }
  // The first step is taken at once, the following ones by the timer. Coming back inside does not
  // stop the timer; its ticks then leave the selection alone until the button is released.
  if (Shift.Contains(ssLeft) && (CursorAbove() || CursorBelow())) {
    ScrollTimerTick();
    StartScrollTimer();
  }
  FLastPoint = p;
}

bool TfcPopupTreeView::CursorAbove() const {
  // The combo's own height is left as a dead zone: with the pop-up's client at y 300 and a combo
  // 21 high, scrolling up starts above y 279.
  return GetCursorPos().Y < ClientOrigin().Y - (Combo ? Combo->Height() : 0);
}

bool TfcPopupTreeView::CursorBelow() const {
  return GetCursorPos().Y > ClientOrigin().Y + Height();
}

void TfcPopupTreeView::ScrollTimerTick() {
  if (!Combo) return;
  // GetKeyState is negative while the key is down. A release found here ends the drag as MouseUp
  // would, taking the node reached so far.
  if (GetKeyState(VK_LBUTTON) >= 0) {
    StopScrollTimer();
    Combo->SetPendingNode(Selected());
    Combo->CloseUp(true);
    return;
  }
  TfcTreeNode* selected = Selected();
  if (!selected) return;
  if (CursorAbove())
    Combo->MoveSelection(selected, nullptr, VK_UP);
  else if (CursorBelow())
    Combo->MoveSelection(selected, nullptr, VK_DOWN);
}

void TfcPopupTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TfcTreeView::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft && FScrollTimerActive && Combo) {
    // A release after dragging off the pop-up takes the node the scrolling reached.
    StopScrollTimer();
    Combo->SetPendingNode(Selected());
    Combo->CloseUp(true);
  } else if (Button == mbLeft && FAcceptOnMouseUp && Combo) {
    const bool inside = PtInRect(ClientRect(), {X, Y});
    const TfcHitTests hits = GetHitTestInfoAt(X, Y);
    TfcTreeNode* node = GetNodeAt(X, Y);
    // Without a press in the tree, as when the button went down elsewhere, only a release inside
    // counts. Releases on the expand button or the state icon never choose.
    if ((FClickedInside || inside) && !hits.Contains(htOnButton) && !hits.Contains(htOnStateIcon) &&
        Selectable(node)) {
      // The node clicked is the one chosen, also when the pointer came to it without a move
      // the hover tracking saw.
      if (inside) SelectNode(node);
      Combo->SetPendingNode(Selected());
      Combo->CloseUp(inside);
    }
  }
  // Runs after refused releases too, so that a press on an expand button does not block the next
  // choice.
  StopScrollTimer();
  FAcceptOnMouseUp = true;
  if (MouseCapture()) SetMouseCapture(false);
}

void TfcPopupTreeView::CNNotify(TMessage& Message) {
  TfcTreeView::CNNotify(Message);
  const auto* header = Message.Notify();
  // Selection changes made by code leave the combo's text and pending node alone; only those made
  // while UserSelection is set are passed on.
  if (header->code != TVN_SELCHANGED || !UserSelection || !Combo) return;
  if (TfcTreeNode* node = Selected()) {
    Combo->SetPendingNode(node);
    Combo->SetText(node->Text());
  }
}

// The selection shows although the tree hides it while it has no focus (it never has).
void TfcPopupTreeView::DoCalcNodeAttributes(TfcTreeNode* Node, TfcItemStates State) {
  // The colours are set before the inherited call, so whatever that call sets afterwards wins.
  if (State.Contains(fcisSelected)) {
    Canvas()->Brush()->SetColor(clHighlight);
    Canvas()->Font()->SetColor(clHighlightText);
  }
  TfcTreeView::DoCalcNodeAttributes(Node, State);
}
