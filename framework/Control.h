#pragma once
// Controls: rectangles on a parent window that paint themselves, take the mouse and carry
// the properties every visible component shares. TGraphicControl has no window of its own
// and paints on its parent's surface.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/Canvas.h"
#include "framework/Component.h"
#include "framework/ControlTypes.h"
#include "framework/GraphicsObjects.h"
#include "framework/Messages.h"
#include "framework/Set.h"
#include "framework/Types.h"

class TWinControl;
class TPopupMenu;
class TDragObject;
class TDragImageList;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// Frames of forms; controls with a border use the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking
};
using TControlState = TSet<TControlStateItem>;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

constexpr int WHEEL_DELTA = 120;

// Dragging: automatic drags start with a press of the left button; dkDock is not offered.
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// How far the pointer moves before a drag that does not start at once begins.
constexpr int DefaultDragThreshold = 5;

// The drag a CM_DRAG message concerns: the pointer in screen coordinates and what is dragged.
struct TDragRec {
  TPoint Pos;
  TDragObject* Source = nullptr;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// The shift state of a mouse message's key flags (MK_*).
TShiftState KeysToShiftState(unsigned Keys);
// The part of a hint before "|" (short) and after it (long; the whole hint without "|").
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);

class TControl : public TComponent {
  FW_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Moves and sizes the control; the old and new areas are repainted, the parent realigns
  // and a size change runs Resize.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  TRect ClientRect() const { return GetClientRect(); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int Value) { SetWidth(FWidth - ClientWidth() + Value); }
  void SetClientHeight(int Value) { SetHeight(FHeight - ClientHeight() + Value); }
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint Point) const;
  TPoint ScreenToClient(TPoint Point) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents, up to a shown form.
  bool IsShowing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // Right-to-left layout (ControlBiDi.cpp). A control with ParentBiDiMode follows its parent;
  // one without a parent (a form) follows Application->BiDiMode().
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  // Any right-to-left mode.
  bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
  // Mirrored layout and alignment: bdRightToLeft only.
  virtual bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  // Text read from right to left: every right-to-left mode.
  bool UseRightToLeftReading() const { return IsRightToLeft(); }
  // The vertical scroll bar on the left: bdRightToLeft and bdRightToLeftNoAlign.
  bool UseRightToLeftScrollBar() const;
  // Where a window's own vertical bar goes to the left by itself: the scroll bar on the left
  // in a layout that is not mirrored (a mirrored layout brings its bar there with the rest).
  bool VertScrollBarAtLeft() const {
    return UseRightToLeftScrollBar() && !UseRightToLeftAlignment();
  }

  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // Opens when the right button is released over the control (or over a child of it that
  // has no menu of its own).
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

  TControlStyle ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState ControlState;

  // Asks for a repaint of the control's area (erasing unless csOpaque).
  virtual void Invalidate();
  // Paints whatever is pending now.
  virtual void Update();
  // Invalidate, then Update.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // Sends a message through WndProc and returns its result.
  intptr_t Perform(unsigned Msg, intptr_t WParam = 0, intptr_t LParam = 0);
  // Every message enters here; the base keeps the mouse state and calls Dispatch.
  virtual void WndProc(TMessage& Message);
  // Calls the handler of the message, or DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message) {}

  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // --- Dragging (ControlDrag.cpp): inside the program, with the mouse captured ---
  TDragMode DragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  // The pointer shape over a control that accepts the drag.
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  // Starts dragging the control: OnStartDrag at once, the drag itself at once (Immediate) or
  // once the pointer has moved Threshold pixels (-1: DefaultDragThreshold). Nothing happens
  // while another drag runs.
  void BeginDrag(bool Immediate, int Threshold = -1);
  bool Dragging() const;
  // Ends this control's drag: dropped on the control under the pointer when it accepts
  // (Drop), cancelled otherwise.
  void EndDrag(bool Drop);
  // The picture that follows the pointer while the control is dragged; nil for none.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // Fires OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

 protected:
  virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // OnMouseWheel, then one DoMouseWheelDown/Up per notch; true when handled.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void Resize();
  // Asks the parent to realign its children after this one changed.
  void RequestAlign();
  // Repaints the control's area on its parent (graphic controls and moved windows).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  virtual void VisibleChanging() {}
  // Fires OnStartDrag, which may hand its own drag object.
  virtual void DoStartDrag(TDragObject*& DragObject);
  // Accept starts false; OnDragOver, when assigned, starts it true and decides.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  // Fires OnEndDrag; Target is nil when nothing took the drop.
  virtual void DoEndDrag(TObject* Target, int X, int Y);

  // Message handlers, called by Dispatch.
  virtual void WMMouseMove(TWMMouse& Message);
  virtual void WMLButtonDown(TWMMouse& Message);
  virtual void WMLButtonUp(TWMMouse& Message);
  virtual void WMLButtonDblClk(TWMMouse& Message);
  virtual void WMRButtonDown(TWMMouse& Message);
  virtual void WMRButtonUp(TWMMouse& Message);
  virtual void WMRButtonDblClk(TWMMouse& Message);
  virtual void WMMButtonDown(TWMMouse& Message);
  virtual void WMMButtonUp(TWMMouse& Message);
  virtual void WMMButtonDblClk(TWMMouse& Message);
  virtual void WMMouseWheel(TMessage& Message);
  virtual void WMCancelMode(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMMouseLeave(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMBiDiModeChanged(TMessage& Message);
  virtual void CMParentBiDiModeChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMCursorChanged(TMessage& Message);
  virtual void CMHitTest(TMessage& Message) { Message.Result = 1; }
  virtual void CMDrag(TMessage& Message);

 private:
  friend class TWinControl;
  void FontChanged(TObject* Sender);
  void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TWMMouse& Message, TMouseButton Button);
  void ButtonDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void SendCancelMode();
  // ControlDrag.cpp: the drag takes the dragged control's mouse messages.
  bool DragMessage(TMessage& Message);
  static void DragTo(TPoint Pos);
  static void DragDone(bool Drop);
  static void DragControlFreed(TControl* Control);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  std::string FText;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TCursor FCursor = crDefault;
  TPopupMenu* FPopupMenu = nullptr;
  int FWheelAccumulator = 0;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TCursor FDragCursor = crDrag;
};

// A control without a window of its own: it paints on its parent's surface through Canvas.
class TGraphicControl : public TControl {
  FW_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  // Draws on the parent's surface, clipped to the control; usable at any time.
  TCanvas* Canvas();

 protected:
  virtual void Paint() {}
  virtual void WMPaint(TMessage& Message);
  void Dispatch(TMessage& Message) override;

 private:
  friend class TControl;
  friend class TWinControl;
  // Binds the canvas to the parent's surface at the control's place; false without one.
  bool BindToParent();
  std::unique_ptr<TCanvas> FCanvas;
  bool FPainting = false;
};

// The control holding the mouse capture (it receives every mouse message), or nil.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The last known position of the mouse pointer, in screen coordinates.
TPoint GetCursorPos();
void SetCursorPos(int X, int Y);
// What a WM_SETCURSOR handler calls to show a cursor of its choosing over its window; the
// handler then answers 1. Unanswered, the control's own Cursor shows.
void SetCursorOver(TWinControl* Window, TCursor Cursor);
// The cursor the windowing system shows over the window now.
TCursor CursorShownOver(TWinControl* Window);
// The control under the mouse pointer as the framework last saw it.
TControl* GetMouseControl();
// The innermost visible control at a screen position, graphic controls included.
TControl* FindControlAtScreen(TPoint ScreenPos);
// Makes Control the one under the mouse: the previous one hears CM_MOUSELEAVE, the new one
// CM_MOUSEENTER, and the application's hint follows.
void SetMouseControl(TControl* Control);
