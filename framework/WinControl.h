#pragma once
// Windowed controls. Each has a surface of its own (a 24-bit pixel store the size of its client
// area) that it paints through TCanvas whenever it likes; the windowing system only presents
// that surface. Child controls sit on it: graphic children paint into it, windowed children
// have surfaces of their own.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Control.h"

class TBitmap;
class TRegion;
class TControlWindow;

// Window styles, kept as flags the code reads and writes.
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr uint32_t WS_EX_LAYERED = 0x00080000;
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;
constexpr uint32_t CS_SAVEBITS = 0x0800;

// Commands of ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNOACTIVATE = 4;

struct TCreateParams {
  std::string Caption;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  uint32_t ClassStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  TWinControl* WndParent = nullptr;
};

using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TWinControl : public TControl {
  FW_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  // Frees the child controls that are still on it.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  // The topmost enabled (or any, with AllowDisabled) visible child under Pos (client
  // coordinates); windowed children only with AllowWinControls. Window regions count.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
  // Sends Message to every child control.
  void Broadcast(TMessage& Message);
  void NotifyControls(unsigned Msg);

  // The window exists while the control is (or was) shown; code may ask for it earlier.
  bool HandleAllocated() const { return FWindow != nullptr; }
  // The windowing system's side of the control (framework use).
  TControlWindow* Window() const { return FWindow; }
  void HandleNeeded();
  // Destroys the window and makes a new one (CreateParams and CreateWnd run again).
  void RecreateWnd();
  // The window is shown: the control is visible, and so are its parents up to a shown form
  // (or a pop-up window was shown by ShowWindow).
  bool Showing() const { return FShowing; }
  // Shows (SW_SHOWNOACTIVATE) or hides (SW_HIDE) the window itself, leaving Visible as it is:
  // how a pop-up window is shown on demand, above the others and without being activated.
  // The window is made first when needed; the next change of the control's showing (its own
  // or a parent's visibility) puts the window back in line with Visible.
  void ShowWindow(int CmdShow);

  uint32_t WindowStyle() const { return FStyle; }
  void SetWindowStyle(uint32_t Value) { FStyle = Value; }
  uint32_t WindowExStyle() const { return FExStyle; }
  void SetWindowExStyle(uint32_t Value) { FExStyle = Value; }

  // The window's shape; nil for the whole rectangle. The region is copied. Hit testing and
  // presentation follow the shape.
  const TRegion* WindowRegion() const { return FRegion.get(); }
  void SetWindowRegion(const TRegion* Region, bool Redraw);

  // Adds a rectangle of the client area (nil: the whole window, with any strip left of the
  // client area) to the part that the next paint renews; Erase has the background erased
  // first (WM_ERASEBKGND).
  void InvalidateRect(const TRect* R, bool Erase);
  // Removes a rectangle (all for nil) from the pending part.
  void ValidateRect(const TRect* R);
  // Moves the pixels inside Scroll (client coordinates) by (DX, DY) on the surface and
  // invalidates only the band of Scroll left uncovered, so a small scroll repaints a strip.
  // A pending part inside Scroll moves along with the pixels.
  void ScrollWindowEx(int DX, int DY, const TRect& Scroll);
  // Whether a paint is pending, and for which part of the client area.
  bool UpdatePending() const { return !IsRectEmpty(FUpdateRect); }
  TRect UpdateRect() const;
  // The width of the strip along the window's left edge that lies outside its client area (a
  // vertical scroll bar standing at the left): client coordinates start past it for the
  // mouse, the children, ClientToScreen, painting, invalidation and scrolling alike.
  int NonClientLeft() const { return FNonClientLeft; }
  // Redraw lock (WM_SETREDRAW): while off, nothing is painted or presented.
  bool RedrawEnabled() const { return FRedraw; }

  void Invalidate() override;
  void Update() override;
  void Repaint() override;

  // Paints the control (shown or hidden) and its visible windowed children at their places
  // into Canvas at (X, Y), with csPaintCopy set during the call.
  void PaintTo(TCanvas* Canvas, int X, int Y);

  // The window's own surface: a 24-bit bitmap of the client area's size.
  TBitmap* Surface() const { return FSurface.get(); }
  TBrush* Brush() const { return FBrush.get(); }

  // Mirrors the children's places over the client width, left- and right-aligned children
  // trading sides, and with AllLevels their children's too: how a window designed left to
  // right is turned round to read right to left.
  virtual void FlipChildren(bool AllLevels);
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }

  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // A pop-up window (WS_POPUP) is a top-level window also when the control has a parent:
  // its bounds are screen coordinates.
  TPoint ClientOrigin() const override;
  // Where the window lies in its parent's window (or on the screen): the bounds, moved by the
  // parent's border when the parent's client area lies inside one.
  TRect WindowBounds() const;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

  // --- Focus (WinControlFocus.cpp) ---
  // The control sits on a form, and it and its parents up to that form are visible and
  // enabled.
  virtual bool CanFocus() const;
  // The control holds the window focus.
  bool Focused() const;
  // Gives the control the focus through its form; raises EInvalidOperation when it cannot
  // take it (disabled, invisible, on a hidden form) or has no form.
  virtual void SetFocus();
  // Tab moves the focus only to controls with TabStop, in TabOrder within each parent.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // The place among the windowed children of the parent (-1 without a parent); a value out
  // of range moves the control to the end.
  int TabOrder() const;
  void SetTabOrder(int Value);
  // Control is this control or lies inside it.
  bool ContainsControl(const TControl* Control) const;
  // The windowed controls inside this one, each followed by those inside it, in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  // The control after (or before) CurControl in the tab order list, wrapping around, that
  // can take the focus, has TabStop (with CheckTabStop) and is a child of this control (with
  // CheckParent); nil when there is none.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  // Focuses FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop), if any.
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  // The control's own key handling (KeyDown, KeyPress) for a key that another control hands
  // on to it, such as an editor passing keys to its grid; the form's preview is not asked
  // again. Key := 0 (#0) when the control consumed it.
  void HandKeyDown(uint16_t& Key, TShiftState Shift) { KeyDown(Key, Shift); }
  void HandKeyPress(char& Key) { KeyPress(Key); }

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Makes the window from CreateParams; overrides call it first, then act on the window.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();

  // Places the aligned children inside Rect (the client rectangle after AdjustClientRect).
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect) { Rect = ClientRect(); }

  // Paints the window itself onto DC (the surface, or a foreign canvas when painting a copy).
  virtual void PaintWindow(TCanvas* DC) {}
  // The paint message: the window, then its graphic children.
  void PaintHandler(TMessage& Message);
  // Paints the visible graphic children, from First on (all for nil), onto DC.
  void PaintControls(TCanvas* DC, TControl* First);

  // --- Keys (WinControlKeys.cpp) ---
  // A typed key runs, in this order: CN_KEYDOWN (the preview: answering non-zero marks the
  // key handled and ends its way), WM_KEYDOWN (the form's KeyDown when it has KeyPreview,
  // then KeyDown, where Key := 0 consumes the key; then, for Tab, arrows, Enter and Escape
  // that the control does not want (WM_GETDLGCODE: DLGC_WANTTAB, DLGC_WANTARROWS,
  // DLGC_WANTALLKEYS for Enter and Escape), the form's CM_DIALOGKEY: focus
  // navigation, default and cancel buttons; then the control's own behaviour in
  // DefaultHandler), WM_CHAR for the character the key types, unless the key was consumed
  // (KeyPress, where #0 consumes the character, then DefaultHandler), and on release
  // CN_KEYUP and WM_KEYUP (KeyUp). Key messages carry the key in WParam and the key data
  // (Keyboard.h, which also tells the shift state) in LParam; WM_CHAR carries the character
  // (a Unicode code point; KeyPress sees characters above 127 as the first byte of their
  // UTF-8 form).
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  // The form's preview, then KeyDown (KeyPress, KeyUp); true when the key was consumed.
  // A changed key is written back into the message.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  virtual void CNKeyDown(TMessage& Message) { DefaultHandler(Message); }
  virtual void CNKeyUp(TMessage& Message) { DefaultHandler(Message); }
  // Answer 1 when the key was consumed (then no character follows).
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  // The keys the control wants (DLGC_* flags); none by default.
  virtual void WMGetDlgCode(TMessage& Message) { DefaultHandler(Message); }
  // Offered to every child in turn until one answers non-zero (default and cancel buttons).
  virtual void CMDialogKey(TMessage& Message);

  // --- Focus messages (WinControlFocus.cpp) ---
  // WM_KILLFOCUS and WM_SETFOCUS tell the window it lost or got the window focus (WParam the
  // other control); the form then sends CM_EXIT to the controls the focus left and CM_ENTER
  // to those it entered, which fire OnExit and OnEnter through DoExit and DoEnter.
  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void DoEnter();
  virtual void DoExit();

  virtual void WMPaint(TMessage& Message);
  // Fills the client area with the brush (Color); answers 1.
  virtual void WMEraseBkgnd(TMessage& Message);
  // Realigns the children and runs Resize.
  virtual void WMSize(TMessage& Message);
  virtual void WMMove(TMessage& Message) { DefaultHandler(Message); }
  virtual void WMSetRedraw(TMessage& Message);
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  // Shows or hides the window as Showing changed.
  virtual void CMShowingChanged(TMessage& Message);

  void Loaded() override;

  // The canvas the paint cycle hands to PaintWindow; TCustomControl answers its Canvas.
  virtual TCanvas* PaintCanvas() { return FSurfaceCanvas.get(); }
  // The surface was reallocated (its size changed); canvases drawing on it bind again.
  virtual void SurfaceChanged() {}
  // Asks the windowing system to show the part R of the surface again (surface coordinates,
  // which start at the window's left edge).
  void PresentArea(const TRect& R);
  // Moves the client area's left edge Value pixels into the window; the window draws what
  // lies left of it itself. The children keep their client coordinates and move with it.
  void SetNonClientLeft(int Value);
  // Binds Canvas to the surface with its origin at the client area's top-left.
  void BindToClientArea(TCanvas* Canvas) const;
  // A paint of this control (or a copy of it) is running.
  bool InPaint() const { return FInPaint; }

 private:
  friend class TControl;
  friend class TGraphicControl;
  friend class TControlWindow;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void AlignControl(TControl* AControl);
  void ResizeSurface();
  void PaintNow();
  void UpdateShowing();
  bool ForwardToGraphicChild(TMessage& Message);
  void WindowPlaced(const TRect& Bounds);
  // The window (or its client area within the window manager's frame) moved on the screen.
  void WindowMoved();
  // The client area's top-left corner inside the window.
  TPoint ClientOffset() const;
  // Between client and surface coordinates.
  TRect ClientToSurface(TRect R) const;
  TRect SurfaceToClient(TRect R) const;
  void InvalidateSurfaceRect(const TRect& Area, bool Erase);
  // The focus and key messages, answered true when one was handled.
  bool DispatchFocusAndKeys(TMessage& Message);
  bool DispatchKeys(TMessage& Message);
  // Tab, arrows, Enter and Escape that the control does not want go to its form's
  // CM_DIALOGKEY; true when the form used the key.
  bool OfferDialogKey(const TMessage& Message);
  // Alt with a letter or digit goes to the form's controls as CM_DIALOGCHAR until one takes
  // it as its accelerator.
  bool OfferAccelerator(const TMessage& Message);
  void TabListChanged(TControl* Control, bool Inserted);
  // The control can no longer hold the focus (hidden, disabled, destroyed).
  void LeaveFocus(bool Destroying);

  std::vector<TControl*> FControls;
  std::unique_ptr<TBrush> FBrush;
  TControlWindow* FWindow = nullptr;
  std::unique_ptr<TBitmap> FSurface;
  std::unique_ptr<TCanvas> FSurfaceCanvas;
  std::unique_ptr<TRegion> FRegion;
  TRect FUpdateRect;
  bool FEraseNeeded = false;
  bool FRedraw = true;
  bool FShowing = false;
  bool FInPaint = false;
  bool FPlacedByWindow = false;
  int FAlignLevel = 0;
  int FNonClientLeft = 0;
  uint32_t FStyle = 0;
  uint32_t FExStyle = 0;
  // The windowed children in tab order (as TControl, for removal by a dying child).
  std::vector<TControl*> FTabList;
  bool FTabStop = false;
};

// The control holding the window focus, or nil.
TWinControl* GetFocus();
// Gives Control (nil for none) the window focus as the windowing system does: the old
// holder gets WM_KILLFOCUS, then Control WM_SETFOCUS (whose handling lets the form send
// CM_EXIT and CM_ENTER). SetFocus is the usual way; this one skips its checks.
void SetFocusedWindow(TWinControl* Control);

// A windowed control that paints itself in Paint through its Canvas.
class TCustomControl : public TWinControl {
  FW_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  // Draws on the control's own surface; usable at any time, shown on screen at the next
  // presentation.
  TCanvas* Canvas();

 protected:
  virtual void Paint() {}
  void PaintWindow(TCanvas* DC) override;
  TCanvas* PaintCanvas() override { return FCanvas.get(); }
  void SurfaceChanged() override;

 private:
  std::unique_ptr<TCanvas> FCanvas;
};
