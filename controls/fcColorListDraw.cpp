// The colour list's rows (colour box and name), its window as a combo's pop-up, and the
// mouse while it is dropped down.

#include <algorithm>

#include "controls/fcColorList.h"
#include "controls/fcCombo.h"
#include "controls/fcCommon.h"
#include "framework/Strings.h"

TfcCustomCombo* TfcCustomColorList::OwnerCombo() const {
  // A list that has no owner, or whose owner is not a colour combo, behaves as an ordinary list
  // box.
  auto* combo = dynamic_cast<TfcCustomCombo*>(Owner());
  return combo && fcIsClassByName(combo->ClassInfo(), "TfcCustomColorCombo") ? combo : nullptr;
}

void TfcCustomColorList::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  Params.ClassStyle |= CS_DBLCLKS;
  if (!OwnerCombo()) return;
  // The pop-up of a combo: a bordered tool window of the desktop.
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  // Without CS_DBLCLKS the second of two quick presses arrives as another WM_LBUTTONDOWN, the
  // message WndProc acts on.
  Params.ClassStyle = (Params.ClassStyle & ~CS_DBLCLKS) | CS_SAVEBITS;
}

void TfcCustomColorList::CreateWnd() {
  TCustomListBox::CreateWnd();
  if (OwnerCombo()) {
    // Its selection is drawn as focused although the combo keeps the focus.
    TMessage focus{WM_SETFOCUS, 0, 0, 0};
    TCustomListBox::DefaultHandler(focus);
  }
  // This runs for each new window, so a recreation, as from SetColorAlignment, fills the rows
  // again.
  RebuildColors();
}

void TfcCustomColorList::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (Index < 0) {
    TCustomListBox::DrawItem(Index, Rect, State);
    return;
  }
  const int m = FColorMargin;
  // In a row 16 high with a margin of 2 the box is 12 high and, with FColorWidth 0, also 12 wide.
  const int h = Rect.Height() - 2 * m;
  const int w = FColorWidth == 0 ? h : FColorWidth;
  DrawColorItem(Canvas(), Index, GetItemColor(Index), fcListName(Items(), Index), State, Rect, h,
                w);
}

void TfcCustomColorList::DrawColorItem(TCanvas* Canvas, int Index, TColor AColor,
                                       const std::string& Name, TOwnerDrawState State, TRect R,
                                       int BoxHeight, int BoxWidth) {
  // Works out the rectangles of box and name, fills the whole row and then draws the box, the name
  // and, for the none entry, its mark. Where both do not fit, the box gives up width to the name.
  const int m = FColorMargin;
  const bool selected = State.Contains(odSelected);
  const bool selectedFocused = selected && State.Contains(odFocused);
  const bool names = FOptions.Contains(ccoShowColorNames);
  const bool boxRight = FColorAlignment == taRightJustify;
  const bool textRight = FAlignment == taRightJustify;
  const bool none = AColor == clNone;
  const TColor entryFont = Font()->Color();
  const TColor background = selected ? HighlightColor() : Color();
  const TColor textColor = selected ? HighlightTextColor() : entryFont;
  const std::string shown = none && names ? (FNoneString.empty() ? "None" : FNoneString) : Name;
  Canvas->Font()->Assign(Font());
  const int t = names ? Canvas->TextWidth(shown) : 0;

  TRect box = R;
  InflateRect(box, -m, -m);
  if (names && boxRight) {
    // In a row from 0 to 100 with margin 2 and box width 12, a name 60 wide leaves the box at 86
    // to 98; one 90 wide pushes its left edge to 94.
    box = ::Rect(std::max(R.Right - m - BoxWidth, t + 2 * m), R.Top + m, R.Right - m, R.Bottom - m);
  } else if (names) {
    const int half = (R.Height() - BoxHeight) / 2;
    box = ::Rect(R.Left + m, R.Top + half, R.Left + m + BoxWidth, R.Bottom - half);
    if (textRight) box.Right = std::min(box.Right, R.Right - t - 2 * m);
  }
  TRect text;
  if (boxRight)
    text = ::Rect(R.Left + m, R.Top,
                  textRight ? std::max(R.Right - 2 * m - BoxWidth, R.Left + m + t)
                            : std::max(R.Right - m - BoxWidth, t + 2 * m),
                  R.Bottom);
  else
    text = ::Rect(textRight ? box.Left + m : box.Right + m, R.Top, R.Right - m, R.Bottom);

  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(background);
  Canvas->FillRect(R);
  if (AColor != NoColor) {
    Canvas->Pen()->SetColor(textColor);
    TColor fill = AColor;
    // The none entry has no colour to show, so its box is filled like the row. With names shown,
    // an outline and a cross mark it; without them the outline takes the background colour and
    // vanishes behind the centred text.
    if (none) fill = selectedFocused && names ? HighlightColor() : background;
    if (none)
      Canvas->Pen()->SetColor(selectedFocused && names ? textColor
                              : names                  ? entryFont
                                                       : background);
    Canvas->Brush()->SetColor(fill);
    Canvas->Rectangle(box);
  }
  Canvas->Brush()->SetColor(background);
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->Font()->SetColor(textColor);
  if (names) {
    Canvas->DrawText(shown, text, DT_SINGLELINE | DT_VCENTER | (textRight ? DT_RIGHT : DT_LEFT));
  }
  if (!none) return;
  if (!names) {
    Canvas->Font()->SetColor(entryFont);
    TRect inBox = box;
    Canvas->DrawText(FNoneString, inBox, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    return;
  }
  Canvas->Pen()->SetColor(selectedFocused ? textColor : entryFont);
  Canvas->MoveTo(box.Left, box.Top);
  Canvas->LineTo(box.Right, box.Bottom);
  Canvas->MoveTo(box.Left, box.Bottom - 1);
  // LineTo leaves out its end point. In a box from 2 to 14 this line starts at (2,13) and aims at
  // (14,1), so its last pixel is (13,2), the upper right corner inside the outline.
  Canvas->LineTo(box.Right, box.Top - 1);
}

// --- Mouse while dropped down ----------------------------------------------------------------

void TfcCustomColorList::ResetDropDownState() {
  FPressSeen = false;
  FReleased = false;
  // No row or position inside the list equals these values, so the first move after dropping down
  // is taken.
  FTrackedIndex = -1;
  FTrackedPoint = {-1, -1};
}

void TfcCustomColorList::WndProc(TMessage& Message) {
  TCustomListBox::WndProc(Message);
  if (Message.Msg != WM_LBUTTONDOWN) return;
  if (TfcCustomCombo* combo = OwnerCombo()) combo->CloseUpIfCursorOutside();
  // Tells MouseUp that the click began here; a release without it ends a press made elsewhere.
  FPressSeen = true;
}

void TfcCustomColorList::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomListBox::MouseMove(Shift, X, Y);
  if (!OwnerCombo() || FReleased) return;
  // A move reported again at the same place (the list scrolled under a still mouse) does
  // not take the row under it.
  if (fcPointsEqual(FTrackedPoint, {X, Y})) return;
  const int row = ItemAtPos({X, Y}, true);
  // Only the current row follows the mouse; FSelectedColor keeps its colour until MouseUp or Click
  // takes the new one.
  if (row >= 0 && row != FTrackedIndex && row != ItemIndex()) SetItemIndex(row);
  FTrackedIndex = row;
  FTrackedPoint = {X, Y};
}

void TfcCustomColorList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Count() == 0) {
    TCustomListBox::MouseUp(Button, Shift, X, Y);
    return;
  }
  const bool inside = PtInRect(ClientRect(), {X, Y});
  // Set before the inherited call, so that code run from there reads the new colour.
  if (Button == mbLeft && ItemIndex() >= 0 && inside) FSelectedColor = GetItemColor(ItemIndex());
  TCustomListBox::MouseUp(Button, Shift, X, Y);
  TfcCustomCombo* combo = OwnerCombo();
  if (!combo || Button != mbLeft) return;
  const bool pressSeen = FPressSeen;
  if (!pressSeen) FReleased = true;
  // A release outside with no press seen leaves the pop-up open and only ends the hot tracking.
  // Once a press was seen, a release outside closes it too, passing false.
  if (pressSeen || inside) combo->CloseUp(inside);
}
