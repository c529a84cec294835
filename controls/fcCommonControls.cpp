// Routines of the fc controls about controls: the keyboard and mouse, where a control sits,
// repainting, published properties by name and the page animation.

#include <chrono>
#include <thread>

#include "controls/fcCommon.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TypInfo.h"
#include "framework/WinControl.h"

namespace {

// Answers questions the fc controls ask about their surroundings, invalidates windows, reads and
// writes properties by name, and runs a blocking animation. The placement tests look at the
// immediate parent alone, and the grid options are fetched through the by-name property reader.
// The repaint helpers share one recursive walk over child windows. In the animation, each step
// first moves every listed control and records where it was, then repaints using those records,
// then lets messages run around a pause.
bool ParentIs(const TControl* Control, std::string_view ClassName) {
  return Control && Control->Parent() && fcIsClassByName(Control->Parent()->ClassInfo(), ClassName);
}

// The window's rectangle in screen coordinates.
TRect ScreenRect(const TControl* Control) {
  // Bounds are relative to the parent's client area, so the parent does the conversion; without a
  // parent they are taken as screen coordinates already.
  const TPoint origin = Control->Parent()
                            ? Control->Parent()->ClientToScreen(Control->BoundsRect().TopLeft())
                            : Control->BoundsRect().TopLeft();
  return Bounds(origin.X, origin.Y, Control->Width(), Control->Height());
}

// Visits each window before its descendants and skips children that are not windows. Parent must
// not be null; the callers check that first.
void ForEachWindowInside(TWinControl* Parent, const std::function<void(TWinControl*)>& Call) {
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i))) {
      Call(child);
      ForEachWindowInside(child, Call);
    }
}

}  // namespace

// The common controls here are the framework's own; they offer what version 6.0 offered.
uint32_t fcComCtlVersion() { return 6u << 16; }

TShiftState fcGetShiftState() {
  TShiftState state;
  // A negative key state means the key is down.
  if (GetKeyState(VK_SHIFT) < 0) state.Include(ssShift);
  if (GetKeyState(VK_MENU) < 0) state.Include(ssAlt);
  if (GetKeyState(VK_CONTROL) < 0) state.Include(ssCtrl);
  return state;
}

void fcGetCursorPos(TPoint& P) { P = GetCursorPos(); }

// ---- where a control sits ----

bool fcIsFocusedDBGridChild(const TControl* Control) {
  return ParentIs(Control, "TwwDBGrid") && Control->Parent()->Focused();
}

bool fcIsInGrid(const TControl* Control) { return ParentIs(Control, "TCustomGrid"); }

bool fcIsInInspector(const TControl* Control) { return ParentIs(Control, "TwwDataInspector"); }

bool fcIsInspectorPaintCopy(const TControl* Control) {
  return fcIsInInspector(Control) && Control->ControlState.Contains(csPaintCopy);
}

bool fcIsGridPaintCopy(const TControl* Control) {
  return fcIsInGrid(Control) && Control->ControlState.Contains(csPaintCopy);
}

// The combo's key handling tests bit 0x02 of this result. An option set of 0x1A3 comes back as
// 0xA3; a grid without a readable "Options" property gives 0.
uint16_t fcGetGridOptions(const TControl* Control) {
  if (!ParentIs(Control, "TwwDBGrid")) return 0;
  return static_cast<uint16_t>(fcGetOrdProp(Control->Parent(), "Options") & 0xFF);
}

bool fcIsDesigning(const TControl* Control) {
  // When there is a parent form its state alone decides, and the control's own state is not
  // consulted.
  const TCustomForm* form = GetParentForm(Control);
  const TComponent* subject = form ? static_cast<const TComponent*>(form) : Control;
  return subject && subject->ComponentState().Contains(csDesigning);
}

void fcRemoveClipChildren(TWinControl* Control) {
  Control->SetWindowStyle(Control->WindowStyle() & ~WS_CLIPCHILDREN);
}

// ---- repainting ----

void fcInvalidateTree(TWinControl* Window) {
  if (!Window) return;
  Window->InvalidateRect(nullptr, false);
  ForEachWindowInside(Window, [](TWinControl* W) { W->InvalidateRect(nullptr, false); });
}

// A window nested in an overlapping one is invalidated even if it lies outside the area itself,
// because the whole tree below each match is marked.
void fcInvalidateOverlapping(TWinControl* Parent, TWinControl* Window) {
  if (!Parent || !Window) return;
  const TRect area = ScreenRect(Window);
  ForEachWindowInside(Parent, [&area](TWinControl* W) {
    TRect common;
    if (IntersectRect(common, ScreenRect(W), area)) fcInvalidateTree(W);
  });
}

void fcInvalidateOnParent(TControl* Control, bool Erase) {
  if (!Control || !Control->Parent()) return;
  const TRect bounds = Control->BoundsRect();
  Control->Parent()->InvalidateRect(&bounds, Erase);
}

// ---- published properties ----

int64_t fcGetOrdProp(TObject* Object, std::string_view Name) {
  const TPropInfo* info = GetPropInfo(Object, Name);
  return info && info->IsOrdinal() && info->GetOrd ? info->GetOrd(Object) : 0;
}

// An unknown, non-ordinal or read-only property is silently left alone.
void fcSetOrdProp(TObject* Object, std::string_view Name, int64_t Value) {
  const TPropInfo* info = GetPropInfo(Object, Name);
  if (info && info->IsOrdinal() && info->SetOrd) info->SetOrd(Object, Value);
}

void fcListBooleanProps(TObject* Object, TStrings* List) {
  for (const TPropInfo* info : GetPropList(Object))
    if (info->TypeName == "Boolean") List->Add(info->Name);
}

// ---- animation ----

namespace {

void MoveStep(TfcAnimateListItem* Item, double Factor, const TfcSetBoundsEvent& OnSetBounds) {
  // Must be read before the move: RepaintStep compares it with the new position.
  Item->PrevRect = Item->Control->BoundsRect();
  auto edge = [Factor](int Start, int End) {
    // Each edge is computed from the start, so rounding does not build up. From 10 to 21 in 4
    // steps the edge goes 12, 15, 18, 21.
    return Start + static_cast<int>((End - Start) * Factor);
  };
  const TRect next{edge(Item->StartRect.Left, Item->EndRect.Left),
                   edge(Item->StartRect.Top, Item->EndRect.Top),
                   edge(Item->StartRect.Right, Item->EndRect.Right),
                   edge(Item->StartRect.Bottom, Item->EndRect.Bottom)};
  // A handler replaces the move entirely, so it has to set the bounds itself.
  if (OnSetBounds)
    OnSetBounds(Item->Control, next);
  else
    Item->Control->SetBoundsRect(next);
}

void RepaintStep(const std::vector<TfcGroupAnimateItem*>& List) {
  // Takes the pages' areas out of their parents' pending repaint before any header is updated.
  for (TfcGroupAnimateItem* group : List)
    if (group->PageItem && group->PageItem->Control->Parent()) {
      const TRect bounds = group->PageItem->Control->BoundsRect();
      group->PageItem->Control->Parent()->ValidateRect(&bounds);
    }
  for (TfcGroupAnimateItem* group : List) {
    group->Item->Control->Invalidate();
    group->Item->Control->Update();
    if (!group->PageItem) continue;
    TControl* page = group->PageItem->Control;
    if (auto* window = dynamic_cast<TWinControl*>(page))
      window->InvalidateRect(nullptr, true);
    else
      page->Invalidate();
    const TRect& prev = group->PageItem->PrevRect;
    // A page whose top-left corner stayed put is painted at once; one that moved waits for the
    // message processing after this step.
    if (page->Left() == prev.Left && page->Top() == prev.Top) {
      if (page->Parent()) page->Parent()->ValidateRect(&prev);
      page->Update();
    }
  }
}

}  // namespace

void fcAnimateControls(const std::vector<TfcGroupAnimateItem*>& List, int Interval, int Steps,
                       const TfcSetBoundsEvent& OnSetBounds) {
  // With no steps the controls stay where they are; they are not put at their end positions.
  if (List.empty() || Steps <= 0) return;
  for (int k = 1; k <= Steps; ++k) {
    // The last factor is exactly 1, so the final step lands on EndRect.
    const double factor = static_cast<double>(k) / Steps;
    for (TfcGroupAnimateItem* group : List) {
      MoveStep(group->Item, factor, OnSetBounds);
      if (group->PageItem) MoveStep(group->PageItem, factor, OnSetBounds);
    }
    RepaintStep(List);
    // Handlers can run here in mid-animation, so the list, its items and their controls must
    // outlive the call.
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(Interval));
    Application->ProcessMessages();
  }
}
