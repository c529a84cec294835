#pragma once
// Free routines the control library shares: class and state tests, published properties
// read and written by name (so that one routine serves every class that happens to
// publish the property), key helpers, and small number and text helpers.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Control.h"
#include "framework/Object.h"
#include "framework/Types.h"

class TStrings;
class TComponent;

// ----- class tests -----

// The class or one of its ancestors is called Name, ignoring case; false for no class.
bool ClassNameInherits(const TClassInfo* Class, std::string_view Name);
// "CustomEdit", "LookupCombo", "Combo" or "RichEdit", ignoring case.
bool IsEditControlTypeName(std::string_view Name);

// ----- where a control sits and how it is painted -----

// The control's parent is a grid (a "TCustomGrid" descendant).
bool IsInGrid(const TControl* Control);
bool IsInInspector(const TControl* Control);
// Painted as a copy into a grid, an inspector or a data grid.
bool IsPaintCopyInGrid(const TControl* Control);
bool IsPaintCopyInInspector(const TControl* Control);
bool IsPaintCopyInDBGrid(const TControl* Control);
bool IsPaintCopy(TControlState ControlState);
// The control's form (or the control, without one) is being designed.
bool IsDesigning(const TControl* Control);
// A windowed child with a visible window has its top-left corner outside the client area.
bool HasChildOutsideClient(const TControl* Control);
// The first of the component and its owners that is a form or a frame; nil when none is.
TComponent* GetOwnerFormOrFrame(TComponent* Component);

// ----- published properties by name (a class without the property answers 0, false,
// empty or nil, and a writer answers false) -----

// "AlwaysTransparent" when the class publishes it, else "Transparent".
bool IsControlTransparent(TObject* Control);
// The "PictureMasks" string list; nil for a nil component.
TStrings* GetPictureMasksList(TObject* Component);
// "DataField" of a windowed control.
bool SetDataFieldProp(TObject* Component, const std::string& Name);
std::string GetDataFieldProp(TObject* Control);
// An ordinal published property set; false when the instance has no writable one of that name.
bool SetOrdPropIfPublished(TObject* Instance, std::string_view Name, int64_t Value);
// The same for string and class properties.
bool SetStrPropIfPublished(TObject* Instance, std::string_view Name, const std::string& Value);
bool SetObjectPropIfPublished(TObject* Instance, std::string_view Name, TObject* Value);
// A class property's object; nil when the instance has none of that name.
TObject* GetObjectPropByName(TObject* Instance, std::string_view Name);
bool SetReadOnlyProp(TObject* Control, bool Value);
// "BorderStyle" := 1 (single) when Flag, else 0 (none).
bool SetBorderStyleProp(TObject* Control, bool Flag);
bool HasBorderStyle(TObject* Control);
bool GetWantReturnsProp(TObject* Control);
bool GetEditCalculatedProp(TObject* Control);
// Any ordinal property.
int64_t GetOrdPropByName(TObject* Control, std::string_view Name);

// ----- keys -----

// Backspace, blank, ".", codes $30 to $6F, or codes above 145.
bool IsGridEditChar(char Ch);
// Shift, Ctrl and Alt as hot-key flags (Shift 1, Ctrl 2, Alt 4).
int ShiftStateToHotKeyFlags(TShiftState Shift);

// Posts a press and release of Key to Wnd as if Modifier (VK_SHIFT, VK_CONTROL or VK_MENU)
// were held. The keyboard state shows both keys down only during the call; the posted
// messages carry the modifier themselves, so the control sees it when it handles them.
// GUI thread only: raises EInvalidOperation on another thread.
void PostKeyWithModifier(TWinControl* Wnd, uint16_t Key, uint16_t Modifier);

// ----- windows -----

// Clears WS_CLIPCHILDREN of the control's window, so that it paints under its children.
void RemoveClipChildren(TWinControl* Control);
// The desktop's work area.
void GetWorkArea(TRect& Rect);
// Where every combo of the library keeps its drop-down button: the button's host window at the
// right end of Combo's client area, at the left end under right-to-left alignment, Margin in
// from the frame; a sunken (3-D) border keeps four pixels beside it instead of Margin.
TRect ComboButtonHostRect(const TControl* Combo, int ButtonWidth, int Margin, bool Sunken);
// Posts a left-button release to the active form when it holds the left button, else to
// its first windowed child that does; nothing when none does or no form is active.
void ReleaseActiveFormMouse();

// ----- numbers, rectangles and texts -----

// A size designed at 96 pixels per inch scaled to B pixels per inch (truncating).
int MulDiv96(int A, int B);
int IntMax(int A, int B);
int IntMin(int A, int B);
// Min when Value < Min, else the smaller of Value and Max.
int ClampInt(int Value, int Min, int Max);
int RectWidth(const TRect& R);
int RectHeight(const TRect& R);
std::string BoolToTF(bool Value);
// The FilterMemoSize of the global TwwIntl.
int GetFilterMemoSize();
// The entries joined by a blank (SpaceSeparated) or CR LF, none after the last.
std::string StringListToPChar(TStrings* List, bool SpaceSeparated);
