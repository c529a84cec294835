/*
 * Gives a control its own window, a 24-bit bitmap surface to paint on and a list of child
 * controls. Windowed children have a window and surface of their own, while graphic children are
 * painted by their parent onto its surface and get their mouse messages from it. Invalidating
 * merges areas into FUpdateRect; a paint takes that area, draws clipped to it and presents it to
 * the window. A change of size resizes the surface and realigns the children, which loading or a
 * raised FAlignLevel postpones. Surface and client coordinates differ by FNonClientLeft.
 */
#include "framework/WinControl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Region.h"
#include "framework/internal/ControlWindow.h"

namespace {

// Erase and paint restore the canvas's brush when they are done.
class TBrushKeeper {
 public:
  explicit TBrushKeeper(TCanvas* Canvas) : FCanvas(Canvas) { FSaved.Assign(Canvas->Brush()); }
  ~TBrushKeeper() { FCanvas->Brush()->Assign(&FSaved); }

 private:
  TCanvas* FCanvas;
  TBrush FSaved;
};

// Binds Canvas to the surface's pixels, with no clip and the origin at the top-left.
void BindToSurface(TCanvas* Canvas, TBitmap* Surface) {
  if (Surface->Empty())
    Canvas->Unbind();
  else
    Canvas->Bind(Surface->Canvas()->Buffer());
}

// Binds Canvas to the pixels DC draws into, with DC's origin and clip.
void BindLike(TCanvas* Canvas, TCanvas* DC) {
  Canvas->Bind(DC->Buffer());
  Canvas->SetWindowOrg(DC->WindowOrg());
  Canvas->IntersectClipRect(DC->ClipRect());
}

// Orders siblings of one alignment by the edge they dock to: the topmost first for alTop, the
// lowest bottom edge first for alBottom. On equal edges, >= puts the control being inserted ahead
// of those already in the list, while < puts it behind them.
bool AlignsBefore(const TControl* C1, const TControl* C2, TAlign Align) {
  switch (Align) {
    case alTop: return C1->Top() < C2->Top();
    case alBottom: return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
    case alLeft: return C1->Left() < C2->Left();
    case alRight: return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
    default: return false;
  }
}

void PositionAligned(TControl* Control, TAlign Align, TRect& R) {
  switch (Align) {
    case alTop:
      Control->SetBounds(R.Left, R.Top, R.Width(), Control->Height());
      R.Top += Control->Height();
      break;
    case alBottom:
      Control->SetBounds(R.Left, R.Bottom - Control->Height(), R.Width(), Control->Height());
      R.Bottom -= Control->Height();
      break;
    case alLeft:
      Control->SetBounds(R.Left, R.Top, Control->Width(), R.Height());
      R.Left += Control->Width();
      break;
    case alRight:
      Control->SetBounds(R.Right - Control->Width(), R.Top, Control->Width(), R.Height());
      R.Right -= Control->Width();
      break;
    case alClient: Control->SetBounds(R.Left, R.Top, R.Width(), R.Height()); break;
    default: break;
  }
}

}  // namespace

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner),
      FBrush(std::make_unique<TBrush>()),
      FSurface(std::make_unique<TBitmap>()),
      FSurfaceCanvas(std::make_unique<TCanvas>()) {
  FSurface->SetPixelFormat(pf24bit);
  FBrush->SetColor(Color());
}

TWinControl::~TWinControl() {
  LeaveFocus(true);
  Destroying();
  DestroyHandle();
  while (!FControls.empty()) {
    TControl* child = FControls.back();
    FControls.pop_back();
    // The child has already left the list; clearing its parent keeps its destructor from coming
    // back through RemoveControl, which expects to find it there.
    child->FParent = nullptr;
    delete child;
  }
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FControls[Index];
}

// CM_CONTROLLISTCHANGE goes out before the control is in the list and CM_CONTROLCHANGE once it is
// placed. RemoveControl mirrors this: CM_CONTROLCHANGE while the control is still listed,
// CM_CONTROLLISTCHANGE after it has gone. The last parameter is 1 for inserting and 0 for
// removing.
void TWinControl::InsertControl(TControl* AControl) {
  Perform(CM_CONTROLLISTCHANGE, PointerParam(AControl), 1);
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* graphic = dynamic_cast<TGraphicControl*>(AControl)) graphic->BindToParent();
  AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
  AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
    if (HandleAllocated()) windowed->CreateHandle();
    windowed->UpdateShowing();
  } else {
    AControl->Invalidate();
  }
  AlignControl(AControl);
  Perform(CM_CONTROLCHANGE, PointerParam(AControl), 1);
}

// Also reached from the destructor of AControl, when only its TControl part is left.
void TWinControl::RemoveControl(TControl* AControl) {
  Perform(CM_CONTROLCHANGE, PointerParam(AControl), 0);
  if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(AControl);
  // Done while the parent link still holds. A window whose destructor has got down to its TControl
  // part fails the cast and takes the else branch; ~TWinControl has destroyed its handle by then.
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl))
    windowed->DestroyHandle();
  else
    AControl->InvalidateControl(AControl->Visible(), false);
  FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
  AControl->FParent = nullptr;
  if (auto* graphic = dynamic_cast<TGraphicControl*>(AControl)) graphic->BindToParent();
  Perform(CM_CONTROLLISTCHANGE, PointerParam(AControl), 0);
  if (!ComponentState().Contains(csDestroying)) Realign();
}

// Searches from the back of the list, since later controls are painted over earlier ones. Windowed
// children, when allowed, are tried before all graphic ones because they lie above the parent's
// surface.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
  auto hits = [&](TControl* c) {
    TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
    // A window's parts outside its client area (its scroll bars) are the window's too.
    auto* windowed = dynamic_cast<TWinControl*>(c);
    TRect area = windowed ? Rect(0, 0, c->Width(), c->Height()) : c->ClientRect();
    if (!c->Visible() || !(c->Enabled() || AllowDisabled) || !PtInRect(area, p)) return false;
    if (windowed)
      if (windowed->FRegion && !windowed->FRegion->Contains(p)) return false;
    // The child has the last word: CM_HITTEST carries the point in its own coordinates, and a zero
    // result lets the search go on to the controls beneath.
    return c->Perform(CM_HITTEST, 0, PointToLParam(p.X, p.Y)) != 0;
  };
  if (AllowWinControls)
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
      if (dynamic_cast<TWinControl*>(*it) && hits(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (!dynamic_cast<TWinControl*>(*it) && hits(*it)) return *it;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  const std::vector<TControl*> controls = FControls;
  for (TControl* c : controls) {
    c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(unsigned Msg) {
  TMessage message{Msg, 0, 0, 0};
  Broadcast(message);
}

// --- Window life cycle ---------------------------------------------------------------------

void TWinControl::HandleNeeded() {
  if (FWindow) return;
  // Creating the parent's window also creates those of its windowed children, this one included,
  // so FWindow is tested again afterwards.
  if (FParent) FParent->HandleNeeded();
  if (!FWindow) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (!FWindow) CreateWnd();
  for (TControl* c : FControls)
    if (auto* windowed = dynamic_cast<TWinControl*>(c)) windowed->CreateHandle();
}

void TWinControl::DestroyHandle() {
  if (!FWindow) return;
  ControlState.Include(csDestroyingHandle);
  for (TControl* c : FControls)
    if (auto* windowed = dynamic_cast<TWinControl*>(c)) windowed->DestroyHandle();
  DestroyWnd();
  ControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (!FWindow) return;
  DestroyHandle();
  CreateHandle();
  // DestroyWnd cleared FShowing, so a control that should show gets CM_SHOWINGCHANGED again, and
  // that shows the new window.
  UpdateShowing();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = Text();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
  if (Visible()) Params.Style |= WS_VISIBLE;
  Params.ClassStyle = CS_VREDRAW | CS_HREDRAW;
  if (ControlStyle.Contains(csDoubleClicks)) Params.ClassStyle |= CS_DBLCLKS;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  Params.WndParent = Parent();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  FStyle = params.Style;
  FExStyle = params.ExStyle;
  bool popup = (FStyle & WS_POPUP) != 0;
  FWindow = CreateControlWindow(this, Parent() && !popup ? Parent()->FWindow : nullptr);
  InvalidateRect(nullptr, true);
}

void TWinControl::DestroyWnd() {
  DestroyControlWindow(FWindow);
  FWindow = nullptr;
  FShowing = false;
  FRegion.reset();
}

// When showing, the children are updated before the window itself appears; when hiding, the window
// goes first and the children follow. CM_SHOWINGCHANGED goes out only when FShowing really
// changes.
void TWinControl::UpdateShowing() {
  bool show = IsShowing();
  if (show) {
    if (!FWindow) CreateHandle();
    for (TControl* c : FControls)
      if (auto* windowed = dynamic_cast<TWinControl*>(c)) windowed->UpdateShowing();
  }
  if (FWindow && FShowing != show) {
    FShowing = show;
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
  if (!show)
    for (TControl* c : FControls)
      if (auto* windowed = dynamic_cast<TWinControl*>(c)) windowed->UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage& Message) { ShowControlWindow(FWindow, FShowing); }

// Shows or hides the window without touching Visible or sending CM_SHOWINGCHANGED. FShowing is
// kept in step, so a later UpdateShowing compares against the true state.
void TWinControl::ShowWindow(int CmdShow) {
  bool show = CmdShow != SW_HIDE;
  HandleNeeded();
  FShowing = show;
  ShowControlWindow(FWindow, show);
}

void TWinControl::CMVisibleChanged(TMessage& Message) { UpdateShowing(); }

void TWinControl::SetWindowRegion(const TRegion* Region, bool Redraw) {
  FRegion = Region ? std::make_unique<TRegion>(*Region) : nullptr;
  if (FWindow) SetControlWindowMask(FWindow, FRegion.get());
  if (Redraw) Invalidate();
}

// --- Geometry and alignment ----------------------------------------------------------------

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  bool moved = ALeft != Left() || ATop != Top();
  bool sized = AWidth != Width() || AHeight != Height();
  if (!moved && !sized) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // During WindowPlaced the window already has these bounds, and placing it again would answer its
  // own move with another.
  if (FWindow && !FPlacedByWindow) PlaceControlWindow(FWindow, WindowBounds());
  if (sized) {
    ResizeSurface();
    Perform(WM_SIZE, 0, PointToLParam(AWidth, AHeight));
  }
  if (moved) Perform(WM_MOVE, 0, PointToLParam(ALeft, ATop));
  RequestAlign();
}

TPoint TWinControl::ClientOrigin() const {
  TPoint origin;
  if (Parent() && (FStyle & WS_POPUP)) {
    origin = {Left(), Top()};
  } else if (Parent()) {
    origin = TControl::ClientOrigin();
  } else {
    // Left and Top of a top-level window are its frame's.
    const TPoint frame = ClientOffsetInFrame(FWindow);
    origin = {Left() + frame.X, Top() + frame.Y};
  }
  return {origin.X + FNonClientLeft, origin.Y};
}

// The client origin less the window's origin, with the window's origin found by the same three
// cases as in ClientOrigin. For a popup at any Left and Top this comes to (FNonClientLeft, 0).
TPoint TWinControl::ClientOffset() const {
  TPoint client = ClientOrigin();
  TPoint window{Left(), Top()};
  if (Parent() && !(FStyle & WS_POPUP)) {
    TPoint parent = Parent()->ClientOrigin();
    window = {parent.X + Left(), parent.Y + Top()};
  } else if (!Parent()) {
    const TPoint frame = ClientOffsetInFrame(FWindow);
    window = {Left() + frame.X, Top() + frame.Y};
  }
  return {client.X - window.X, client.Y - window.Y};
}

TRect TWinControl::WindowBounds() const {
  TRect r = BoundsRect();
  if (!Parent() || (FStyle & WS_POPUP)) return r;
  TPoint offset = Parent()->ClientOffset();
  // A child window is placed from the corner of the parent's window, not of its client area: at
  // Left 10 in a parent whose client area begins 30 pixels in, it goes to 40.
  OffsetRect(r, offset.X, offset.Y);
  return r;
}

namespace {

void TellWindowMoved(const TWinControl* Control) {
  for (int i = 0; i < Control->ControlCount(); ++i) {
    TControl* child = Control->Controls(i);
    child->Perform(CM_WINDOWMOVED, 0, 0);
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) TellWindowMoved(windowed);
  }
}

}  // namespace

void TWinControl::WindowMoved() { TellWindowMoved(this); }

void TWinControl::WindowPlaced(const TRect& Bounds) {
  FPlacedByWindow = true;
  try {
    SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  } catch (...) {
    // Left set, the flag would keep every later SetBounds from moving the window.
    FPlacedByWindow = false;
    throw;
  }
  FPlacedByWindow = false;
}

void TWinControl::WMSize(TMessage& Message) {
  DefaultHandler(Message);
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::ResizeSurface() {
  FSurface->SetSize(Width(), Height());
  // The resized bitmap may have new pixels, so each canvas bound to it is bound again: the surface
  // canvas, a descendant's own through SurfaceChanged, and those of the graphic children.
  BindToClientArea(FSurfaceCanvas.get());
  SurfaceChanged();
  for (TControl* c : FControls)
    if (auto* graphic = dynamic_cast<TGraphicControl*>(c)) graphic->BindToParent();
  InvalidateRect(nullptr, true);
}

void TWinControl::EnableAlign() {
  // Only the call that brings the level back to 0 realigns, and only if an alignment was asked for
  // meanwhile.
  if (FAlignLevel > 0 && --FAlignLevel == 0 && ControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading)) {
    ControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  try {
    TRect r = ClientRect();
    AlignControls(AControl, r);
  } catch (...) {
    ControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
    throw;
  }
  // Children placed in this round may ask for alignment again, which the raised level turns into
  // this flag. It is cleared before EnableAlign, or the round would start itself anew.
  ControlState.Exclude(csAlignmentNeeded);
  EnableAlign();
}

// Top and bottom strips are taken first, then left and right, and alClient gets the rest. In 200
// by 100 with an alTop control 20 high and an alLeft one 50 wide, the client control gets (50, 20,
// 200, 100). AControl starts its list, so with an equal Top or Left it docks ahead of its
// siblings.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  AdjustClientRect(Rect);
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    if (AControl && AControl->Align() == align && AControl->Visible()) list.push_back(AControl);
    for (TControl* c : FControls) {
      if (c == AControl || c->Align() != align || !c->Visible()) continue;
      size_t j = 0;
      while (j < list.size() && !AlignsBefore(c, list[j], align)) ++j;
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
    }
    for (TControl* c : list) PositionAligned(c, align, Rect);
  }
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

// --- Painting ------------------------------------------------------------------------------

TRect TWinControl::ClientToSurface(TRect R) const {
  OffsetRect(R, FNonClientLeft, 0);
  return R;
}

TRect TWinControl::SurfaceToClient(TRect R) const {
  OffsetRect(R, -FNonClientLeft, 0);
  return R;
}

void TWinControl::InvalidateRect(const TRect* R, bool Erase) {
  InvalidateSurfaceRect(R ? ClientToSurface(*R) : Rect(0, 0, Width(), Height()), Erase);
}

void TWinControl::InvalidateSurfaceRect(const TRect& Area, bool Erase) {
  TRect area;
  if (!IntersectRect(area, Area, Rect(0, 0, Width(), Height()))) return;
  // Pending areas merge into one bounding rectangle: (0, 0, 10, 10) and (50, 50, 60, 60) leave (0,
  // 0, 60, 60). The erase flag holds for the whole of it.
  UnionRect(FUpdateRect, FUpdateRect, area);
  FEraseNeeded = FEraseNeeded || Erase;
  PresentArea(area);
}

void TWinControl::ValidateRect(const TRect* R) {
  TRect common;
  if (R && IntersectRect(common, ClientToSurface(*R), FUpdateRect) && common != FUpdateRect) return;
  FUpdateRect = {};
  FEraseNeeded = false;
}

TRect TWinControl::UpdateRect() const {
  return IsRectEmpty(FUpdateRect) ? FUpdateRect : SurfaceToClient(FUpdateRect);
}

void TWinControl::ScrollWindowEx(int DX, int DY, const TRect& Scroll) {
  TRect area;
  if (!IntersectRect(area, ClientToSurface(Scroll),
                     Rect(0, 0, FSurface->Width(), FSurface->Height())))
    return;
  TRect pending;
  // Pixels still waiting for a paint are stale and move along with the rest, so their area is
  // noted here and invalidated at its new place after the copy.
  const bool movePending = IntersectRect(pending, FUpdateRect, area);
  if (std::abs(DX) >= area.Right - area.Left || std::abs(DY) >= area.Bottom - area.Top) {
    InvalidateSurfaceRect(area, false);
    return;
  }
  // Rows are copied away from the direction of the move, so no source row is overwritten
  // before it is read.
  const int height = area.Bottom - area.Top - std::abs(DY);
  const int width = area.Right - area.Left - std::abs(DX);
  // For DX 5 in an area from x 0 to 100, 95 columns go from x 0 to x 5; for DX -5 they go from x 5
  // to x 0.
  const int fromX = area.Left + std::max(-DX, 0), toX = area.Left + std::max(DX, 0);
  const int fromY = area.Top + std::max(-DY, 0), toY = area.Top + std::max(DY, 0);
  for (int i = 0; i < height; ++i) {
    const int row = DY > 0 ? height - 1 - i : i;
    // The surface is pf24bit, hence 3 bytes a pixel. In a purely horizontal move the source and
    // target share a row and overlap, which memmove allows and memcpy does not.
    std::memmove(FSurface->ScanLine(toY + row) + 3 * toX,
                 FSurface->ScanLine(fromY + row) + 3 * fromX, static_cast<size_t>(3 * width));
  }
  PresentArea(area);
  // The strip the move uncovers is invalidated: for DY 5 the top 5 rows, for DY -5 the bottom 5.
  TRect band = area;
  if (DY > 0) band.Bottom = area.Top + DY;
  if (DY < 0) band.Top = area.Bottom + DY;
  if (DY != 0) InvalidateSurfaceRect(band, false);
  band = area;
  if (DX > 0) band.Right = area.Left + DX;
  if (DX < 0) band.Left = area.Right + DX;
  if (DX != 0) InvalidateSurfaceRect(band, false);
  if (movePending) {
    OffsetRect(pending, DX, DY);
    if (IntersectRect(pending, pending, area)) InvalidateSurfaceRect(pending, false);
  }
}

void TWinControl::Invalidate() { InvalidateRect(nullptr, !ControlStyle.Contains(csOpaque)); }

void TWinControl::Update() {
  if (FRedraw && UpdatePending()) Perform(WM_PAINT, 0, 0);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::PresentArea(const TRect& R) {
  if (FWindow && FRedraw) PresentControlWindow(FWindow, R);
}

void TWinControl::BindToClientArea(TCanvas* Canvas) const {
  BindToSurface(Canvas, FSurface.get());
  Canvas->SetWindowOrg({-FNonClientLeft, 0});
}

void TWinControl::SetNonClientLeft(int Value) {
  if (Value == FNonClientLeft) return;
  FNonClientLeft = Value;
  BindToClientArea(FSurfaceCanvas.get());
  SurfaceChanged();
  // The offset of the client area has changed, so child windows must move although their Left and
  // Top stay the same.
  for (TControl* c : FControls) {
    if (auto* graphic = dynamic_cast<TGraphicControl*>(c)) {
      graphic->BindToParent();
    } else if (auto* windowed = dynamic_cast<TWinControl*>(c);
               windowed->FWindow && !windowed->FPlacedByWindow) {
      PlaceControlWindow(windowed->FWindow, windowed->WindowBounds());
    }
  }
  InvalidateRect(nullptr, true);
}

void TWinControl::WMPaint(TMessage& Message) {
  if (Message.WParam)
    PaintHandler(Message);
  else
    PaintNow();
}

// A paint of the pending part onto the surface, as the windowing system asks for one: the
// part is taken (validated) first, so that what the paint invalidates again stays pending.
void TWinControl::PaintNow() {
  if (!FRedraw || !UpdatePending()) return;
  TRect area = FUpdateRect;
  bool erase = FEraseNeeded;
  ValidateRect(nullptr);
  TCanvas* dc = PaintCanvas();
  BindToClientArea(dc);
  dc->IntersectClipRect(SurfaceToClient(area));
  // While this is set, TCustomControl::Canvas does not present the surface on each call; the
  // painted area is presented once at the end.
  FInPaint = true;
  try {
    if (erase) Perform(WM_ERASEBKGND, PointerParam(dc), 0);
    TMessage paint{WM_PAINT, PointerParam(dc), 0, 0};
    PaintHandler(paint);
  } catch (...) {
    FInPaint = false;
    BindToClientArea(dc);
    // What was drawn before the exception is still presented, since the area is no longer pending.
    PresentArea(area);
    throw;
  }
  FInPaint = false;
  BindToClientArea(dc);
  PresentArea(area);
}

void TWinControl::PaintHandler(TMessage& Message) {
  auto* dc = Message.DC();
  PaintWindow(dc);
  PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(TCanvas* DC, TControl* First) {
  auto it = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
  const std::vector<TControl*> controls(it, FControls.end());
  for (TControl* c : controls) {
    TRect visible;
    if (dynamic_cast<TWinControl*>(c) || !c->Visible() ||
        !IntersectRect(visible, DC->ClipRect(), c->BoundsRect()))
      continue;
    int saved = DC->SaveDC();
    TPoint origin = DC->WindowOrg();
    // Lets the child draw from its own (0, 0): at Left 10 an origin of 0 becomes -10, so its x 0
    // lands on pixel 10. The clip then holds it to its bounds.
    DC->SetWindowOrg({origin.X - c->Left(), origin.Y - c->Top()});
    DC->IntersectClipRect(Rect(0, 0, c->Width(), c->Height()));
    try {
      c->Perform(WM_PAINT, PointerParam(DC), 0);
    } catch (...) {
      DC->RestoreDC(saved);
      throw;
    }
    DC->RestoreDC(saved);
  }
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  auto* dc = Message.DC();
  TBrushKeeper keeper(dc);
  dc->Brush()->Assign(FBrush.get());
  dc->FillRect(ClientRect());
  Message.Result = 1;
}

void TWinControl::WMSetRedraw(TMessage& Message) {
  FRedraw = Message.WParam != 0;
  DefaultHandler(Message);
}

void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y) {
  ControlState.Include(csPaintCopy);
  bool wasInPaint = std::exchange(FInPaint, true);
  int saved = Canvas->SaveDC();
  try {
    TPoint origin = Canvas->WindowOrg();
    Canvas->SetWindowOrg({origin.X - X, origin.Y - Y});
    // The clip is set with the origin at the window's corner, so the strip left of the client area
    // stays inside it. Only then does the origin move on to the client area, which the paint
    // messages draw from.
    Canvas->IntersectClipRect(Rect(0, 0, Width(), Height()));
    Canvas->SetWindowOrg({origin.X - X - FNonClientLeft, origin.Y - Y});
    auto dc = PointerParam(Canvas);
    Perform(WM_ERASEBKGND, dc, dc);
    Perform(WM_PAINT, dc, 0);
    const std::vector<TControl*> controls = FControls;
    for (TControl* c : controls)
      if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed && windowed->Visible())
        windowed->PaintTo(Canvas, windowed->Left(), windowed->Top());
  } catch (...) {
    Canvas->RestoreDC(saved);
    FInPaint = wasInPaint;
    ControlState.Exclude(csPaintCopy);
    throw;
  }
  Canvas->RestoreDC(saved);
  FInPaint = wasInPaint;
  ControlState.Exclude(csPaintCopy);
}

// --- Messages ------------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
  // A mouse message may belong to a graphic child and then ends here. The wheel message is exempt
  // and goes to this window's own handling.
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      ForwardToGraphicChild(Message))
    return;
  TControl::WndProc(Message);
}

// A mouse message over a graphic child (or for the graphic child holding the capture) is
// the child's, in its own coordinates. A capture held by another window does not matter: the
// message was sent here by code (an editor handed a click, say).
bool TWinControl::ForwardToGraphicChild(TMessage& Message) {
  TControl* target = nullptr;
  TControl* capture = GetCaptureControl();
  const bool graphicCapture =
      capture && capture->Parent() == this && !dynamic_cast<TWinControl*>(capture);
  // A capture by this window leaves target null, so the window handles the message itself. A
  // graphic child with the capture gets it even when the pointer is outside the child.
  if (capture == this || graphicCapture) {
    if (graphicCapture) target = capture;
  } else {
    target = ControlAtPos({Message.XPos(), Message.YPos()}, false);
  }
  if (!target) return false;
  Message.Result = target->Perform(
      Message.Msg, Message.WParam,
      PointToLParam(Message.XPos() - target->Left(), Message.YPos() - target->Top()));
  return true;
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_MOVE: WMMove(Message); break;
    case WM_SETREDRAW: WMSetRedraw(Message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); break;
    default:
      if (!DispatchFocusAndKeys(Message)) TControl::Dispatch(Message);
      break;
  }
}

void TWinControl::CMColorChanged(TMessage& Message) {
  TControl::CMColorChanged(Message);
  FBrush->SetColor(Color());
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// --- TCustomControl ------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() {
  // Outside a paint there is no PaintNow to present the result, so the whole surface is handed
  // over for what the caller draws.
  if (!InPaint()) PresentArea(Rect(0, 0, Width(), Height()));
  return FCanvas.get();
}

// Runs after a change of the surface or of FNonClientLeft; without it FCanvas would keep the old
// pixels or the old origin.
void TCustomControl::SurfaceChanged() { BindToClientArea(FCanvas.get()); }

void TCustomControl::PaintWindow(TCanvas* DC) {
  // Paint draws on FCanvas whatever DC is. For another canvas, such as PaintTo's, FCanvas borrows
  // its pixels, origin and clip, and is bound back to the control's own surface afterwards, on an
  // exception too.
  bool foreign = DC != FCanvas.get();
  if (foreign) BindLike(FCanvas.get(), DC);
  try {
    Paint();
  } catch (...) {
    if (foreign) BindToClientArea(FCanvas.get());
    throw;
  }
  if (foreign) BindToClientArea(FCanvas.get());
}
