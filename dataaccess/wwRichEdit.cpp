// TwwCustomRichEdit: construction, properties, the window and its formatting rectangle.

#include "dataaccess/wwRichEdit.h"

#include "dataaccess/wwRichOle.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Menus.h"
#include "framework/Printers.h"
#include "framework/SpeedButton.h"
#include "framework/SystemMetrics.h"
#include "framework/TypInfo.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwEditFrame.h"

namespace {

// Publishes the scroll bar property and manages the rich edit control's setup, window and text
// area. Setters store a value and then apply it at one of two levels: version and OLE options need
// a new window, while widths only need UpdateEditRect to place the text again. CreateWnd ends in
// that same calculation, so values set before a window exists take effect once it is made. The
// frame object supplies margins, transparency and the unfocused colour to several of these steps.
const bool RichEditPublished = [] {
  PublishOrdProp<TwwCustomRichEdit>(
      "ScrollBars", tkEnumeration, [](TwwCustomRichEdit* e) { return e->ScrollBars(); },
      [](TwwCustomRichEdit* e, int64_t v) {
        // The value arrives as a plain 64-bit integer, so the range is checked before the cast;
        // anything outside ssNone to ssBoth raises an error and leaves the property alone.
        if (v < ssNone || v > ssBoth) throw EConvertError("Invalid property value");
        e->SetScrollBars(static_cast<TScrollStyle>(v));
      });
  return true;
}();

}  // namespace

TwwCustomRichEdit::TwwCustomRichEdit(TComponent* AOwner)
    : TCustomRichEdit(AOwner),
      FLines(std::make_unique<TwwRichEditStrings>(this)),
      FPrintMargins(std::make_unique<TwwPrintMargins>()),
      FEditorPosition(std::make_unique<TwwFormPosition>()),
      FOleCallback(std::make_unique<TRichEditOleCallback>(this)) {
  FColorBeforeNonFocus = clNone;
  FEditWidth = rewWindowSize;
  // With the window width just set, this call only stores the size: the paper and rectangle are
  // touched only for printer width inside a form.
  SetPrintPageSize(1);
  FPopupOptions = SetFromBits<TwwRichEditPopupOption>(DefaultPopupOptions);
  FEditorOptions = SetFromBits<TwwRichEditOption>(DefaultEditorOptions);
  FEditorCaption = "Edit Rich Text";
  SetWordWrap(true);
  FMeasurementUnits = muInches;
  CreateDialogs();
  // Without a Screen object, 96 pixels per inch is assumed. UpdateEditRect scales the printer's
  // measures by this value.
  FScreenPixelsPerInch = Screen ? Screen->PixelsPerInch() : 96;
  FRichEditVersion = 2;
  if (Application) FPrintJobName = Application->Title();
  FHighlightColor = clYellow;
  // The frame is made last, so FFrame is null during the steps above; IsTransparent and
  // SelectionChange test for that.
  FFrame = std::make_unique<TwwEditFrame>(this);
}

// The window goes while the members still exist. FOleCallback in particular, which CreateWnd hands
// to the window, is freed only after this body.
TwwCustomRichEdit::~TwwCustomRichEdit() {
  Destroying();
  DestroyHandle();
}

// --- Properties ----------------------------------------------------------------------------

void TwwCustomRichEdit::SetRichEditVersion(int Value) {
  // An unchanged version returns early, which spares a needless rebuilding of the window.
  if (Value == FRichEditVersion) return;
  FRichEditVersion = Value;
  RecreateWnd();
}

void TwwCustomRichEdit::SetPrintPageSize(int Value) {
  // There is no test for an unchanged value, so setting the same size again applies the paper size
  // once more.
  FPrintPageSize = Value;
  if (!GetParentForm(this) || !UsesPrinterWidth()) return;
  ApplyPaperSize();
  UpdateEditRect();
}

void TwwCustomRichEdit::SetEditWidth(TwwRichEditWidth Value) {
  if (Value == FEditWidth) return;
  FEditWidth = Value;
  // Without a window there is nothing to lay out yet; CreateWnd calculates the rectangle later.
  if (HandleAllocated()) UpdateEditRect();
}

void TwwCustomRichEdit::SetOleOptions(TwwRichEditOleOptions Value) {
  if (Value == FOleOptions) return;
  FOleOptions = Value;
  // OLE is connected only in CreateWnd, so changed options need a new window to take effect.
  RecreateWnd();
}

void TwwCustomRichEdit::SetUserSpeedButton1(TSpeedButton* Value) {
  FUserSpeedButton1 = Value;
  if (!Value) return;
  // The button is not owned here. Asking for its free notification lets Notification clear the
  // pointer before it dangles.
  Value->FreeNotification(this);
  Value->SetVisible(false);
}

void TwwCustomRichEdit::SetUserSpeedButton2(TSpeedButton* Value) {
  FUserSpeedButton2 = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->SetVisible(false);
}

void TwwCustomRichEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomRichEdit::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FUserSpeedButton1) FUserSpeedButton1 = nullptr;
  if (AComponent == FUserSpeedButton2) FUserSpeedButton2 = nullptr;
}

void TwwCustomRichEdit::SetTitle(const std::string& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
}

void TwwCustomRichEdit::SetGutterWidth(int Value) {
  if (Value == FGutterWidth) return;
  FGutterWidth = Value;
  if (HandleAllocated()) UpdateEditRect();
}

bool TwwCustomRichEdit::IsTransparent() const {
  return FFrame && FFrame->Transparent() && FFrame->IsFrameEffective() && !IsDesigning(this);
}

void TwwCustomRichEdit::DoURLOpen(const std::string& URL, bool& UseDefault) {
  // Without a handler UseDefault keeps the caller's value, so the caller's choice stands.
  if (OnURLOpen) OnURLOpen(this, URL, UseDefault);
}

void TwwCustomRichEdit::DoInitDialog(TForm* Form) {
  if (OnInitDialog) OnInitDialog(Form);
}

void TwwCustomRichEdit::DoCloseDialog(TForm* Form) {
  if (OnCloseDialog) OnCloseDialog(Form);
}

void TwwCustomRichEdit::DoCreateDialog(TForm* Form) {
  if (OnCreateDialog) OnCreateDialog(Form);
}

// --- Window --------------------------------------------------------------------------------

// The document outlives the window, so a window made anew (an OleOptions or version
// change) shows the same text and formats without a round trip through a stream.
void TwwCustomRichEdit::CreateWnd() {
  // Building the window must not be reported as an edit. The earlier setting is put back on
  // success and on an exception alike, not simply switched on, as it may have been off already.
  const bool notify = ChangeNotify();
  SetChangeNotify(false);
  try {
    TCustomRichEdit::CreateWnd();
  } catch (...) {
    SetChangeNotify(notify);
    throw;
  }
  SetChangeNotify(notify);
  // The order matters: the callback is registered only if OLE is allowed and the window offers the
  // interface. FOleAvailable is true only when all three steps succeed.
  FOleAvailable = !FOleOptions.Contains(reoDisableOLE) && GetRichEditOleInterface(this) != 0 &&
                  SetRichEditOleCallback(this, FOleCallback.get()) != 0;
  // A parent that clips its children would not paint beneath this control, and nothing would show
  // through.
  if (IsTransparent() && Parent()) RemoveClipChildren(Parent());
  UpdateEditRect();
  if (!IsTransparent() && !IsPaintCopyInGrid(this) && FFrame->Enabled() && !Focused() &&
      FFrame->NonFocusColor != clNone && !IsDesigning(this)) {
    // The present colour is saved before it is replaced, as the unfocused colour would otherwise
    // overwrite the only copy.
    FColorBeforeNonFocus = Color();
    SetColor(FFrame->NonFocusColor);
  }
}

void TwwCustomRichEdit::DestroyWnd() {
  // Cleared before the window goes, so that code running during its destruction does not take OLE
  // as still usable.
  FOleAvailable = false;
  TCustomRichEdit::DestroyWnd();
}

bool TwwCustomRichEdit::UsesPrinterWidth() const {
  // Without a printer device the control falls back to window width, so the printer's measures are
  // read only when there is one.
  return FEditWidth == rewPrinterSize && Printer()->HasDevice();
}

// Printer width: the line as long as the printed one (page less both side margins), at the
// screen's pixels per inch; window width: the client area less the frame's or border's
// margins and the gutter.
void TwwCustomRichEdit::UpdateEditRect() {
  TRect r;
  if (UsesPrinterWidth()) {
    TPrinter* printer = Printer();
    const double margins = FPrintMargins->Left + FPrintMargins->Right;
    // The margins are stored in the chosen unit; dividing brings other units to inches, which the
    // page width below is in.
    const double inches = FMeasurementUnits == muInches ? margins : margins / 2.537;
    r.Left = FGutterWidth + 10;
    r.Top = 0;
    // For example, 5100 printer pixels at 600 per inch are 8.5 inches; less margins of 1 inch on
    // each side, 6.5 inches at 96 pixels make 624. With no gutter Right is 628 and Left 10.
    r.Right = static_cast<int>(
                  (static_cast<double>(printer->PhysicalPageWidth()) / printer->PixelsPerInchX() -
                   inches) *
                  FScreenPixelsPerInch) +
              FGutterWidth + 4;
    if (ScrollBars() == ssVertical || ScrollBars() == ssBoth)
      r.Right -= GetSystemMetrics(SM_CXVSCROLL) + 5;
    // Multiplying before the division keeps the integer result precise: 6600 pixels at 600 per
    // inch give 1056 at 96.
    r.Bottom = printer->PageHeight() * FScreenPixelsPerInch / printer->PixelsPerInchY();
  } else {
    r = Rect(0, 0, ClientWidth() - 2, Height());
    // The cases run from special to general. A borderless control inside the inspector or a grid
    // gets the host's tight margins even when its frame is enabled.
    if (!HasBorderStyle(this) && IsInInspector(this)) {
      r.Top = 0;
      r.Left = FGutterWidth - 2;
    } else if (!HasBorderStyle(this) && IsInGrid(this)) {
      r.Top = 1;
      r.Left = FGutterWidth - 1;
    } else if (FFrame->Enabled()) {
      TRect margins;
      FFrame->GetFrameMargins(margins);
      r.Left = margins.Left + FGutterWidth - 2;
      r.Top = margins.Top;
      if (WindowExStyle() & WS_EX_TRANSPARENT) --r.Top;
      r.Bottom -= 2;
    } else {
      r.Top = 2;
      r.Left = FGutterWidth - 2;
      r.Bottom -= 2;
    }
  }
  // Setting the rectangle is layout, not editing, so change notification is held back and then
  // restored to what it was.
  const bool notify = ChangeNotify();
  SetChangeNotify(false);
  SetFormatRect(r);
  SetChangeNotify(notify);
}

void TwwCustomRichEdit::WMSize(TMessage& Message) {
  TCustomRichEdit::WMSize(Message);
  // The printer width does not depend on the window's size, so a resize recalculates only the
  // window-width rectangle.
  if (!UsesPrinterWidth()) UpdateEditRect();
}

// When the text scrolls inside an enabled frame, the strip between the frame and the text
// is painted again, as the text does not cover it.
void TwwCustomRichEdit::SelectionChange() {
  TCustomRichEdit::SelectionChange();
  if (!FFrame || !FFrame->Enabled() || !Focused()) return;
  const TRect r = FormatRect();
  // The character just inside the top left corner marks the scroll position: if it differs from
  // the last one, the text has scrolled.
  const int topChar = CharFromPos({r.Left + 1, r.Top + 1});
  const int lineCount = FLines->Count();
  // The line count is compared too, since adding or removing lines can shift the text while the
  // top character stays. A left edge of 2 or less leaves no strip to paint.
  if ((topChar != FLastTopChar || lineCount != FLastLineCount) && r.Left > 2) {
    const TRect strip = Rect(2, r.Top, r.Left, r.Bottom);
    InvalidateRect(&strip, false);
  }
  // Both values are remembered even when nothing was painted, so that the next call compares with
  // the latest state.
  FLastTopChar = topChar;
  FLastLineCount = lineCount;
}

// Shown in an aligned parent that has no size yet, the control asks for the alignment to
// be done again.
void TwwCustomRichEdit::CMShowingChanged(TMessage& Message) {
  TCustomRichEdit::CMShowingChanged(Message);
  TWinControl* parent = Parent();
  if (!Showing() || !parent || parent->Align() == alNone || Workarounds[2]) return;
  // One side of zero is enough: a parent with a width but no height yet still has no room to align
  // in.
  if (parent->Height() == 0 || parent->Width() == 0) RequestAlign();
}
