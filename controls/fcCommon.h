#pragma once
// The free routines the fc controls share: text and string-list helpers, colour conversions,
// drawing helpers (transparent and disabled images, dither fills, combo-button faces, glyph and
// caption placement), region builders, repaint helpers, published properties by name, the
// tests by which a control learns that it sits in a grid or an option inspector, and the
// step-by-step animation of the outlook bar's pages.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Control.h"
#include "framework/Region.h"
#include "framework/SpeedButton.h"
#include "framework/Strings.h"
#include "framework/Types.h"
#include "imaging/fcBitmap.h"
#include "imaging/fcDrawRoutines.h"

class TBitmap;
class TCustomImageList;
class TWinControl;

enum TfcLayout { loVertical, loHorizontal };

// One control taking part in an animation: it moves from StartRect to EndRect; PrevRect is
// where it was before the current step.
struct TfcAnimateListItem {
  TControl* Control = nullptr;
  TRect StartRect;
  TRect PrevRect;
  TRect EndRect;
};

// One outlook-bar page in an animation: its header button, and its panel when that moves.
struct TfcGroupAnimateItem {
  TfcAnimateListItem* Item = nullptr;
  TfcAnimateListItem* PageItem = nullptr;
};

// ---- environment and keyboard ----

// Major version in the high word, minor in the low word.
uint32_t fcComCtlVersion();
TShiftState fcGetShiftState();
void fcGetCursorPos(TPoint& P);
inline int fcIIf(bool Flag, int A, int B) { return Flag ? A : B; }
inline bool fcPointsEqual(TPoint A, TPoint B) { return A.X == B.X && A.Y == B.Y; }
inline void fcSetFlag(bool On, uint32_t& Set, uint32_t Mask) {
  Set = On ? Set | Mask : Set & ~Mask;
}

// ---- where a control sits (each looks at the control's parent, by class name) ----

bool fcIsFocusedDBGridChild(const TControl* Control);
bool fcIsInGrid(const TControl* Control);
bool fcIsInInspector(const TControl* Control);
bool fcIsInspectorPaintCopy(const TControl* Control);
bool fcIsGridPaintCopy(const TControl* Control);
// The low eight options of a data-grid parent as the low eight bits; 0 elsewhere.
uint16_t fcGetGridOptions(const TControl* Control);
bool fcIsDesigning(const TControl* Control);
void fcRemoveClipChildren(TWinControl* Control);

// ---- text (positions count bytes from 1; white space is blank or tab) ----

void fcTrimLeft(std::string& S);
void fcTrimRight(std::string& S);
void fcTrim(std::string& S);
// Characters From up to, not including, To; To 0 means to the end.
std::string fcCopyRange(const std::string& S, int From, int To);
int fcPosFrom(std::string_view Sub, std::string_view S, int Start);
// The position of occurrence N (from 0); 0 for N < 0.
int fcNthPos(std::string_view Sub, std::string_view S, int N);
// 0 for an empty S, else 1 plus the (possibly overlapping) occurrences of Sep.
int fcFieldCount(std::string_view S, std::string_view Sep);
std::string fcGetField(std::string_view S, std::string_view Sep, int Index);
int fcFieldIndex(std::string_view S, std::string_view Sep, std::string_view Value);
std::string fcReplaceAll(std::string_view S, std::string_view Old, std::string_view New);
// "&&" stays as one "&", every other "&" goes.
std::string fcStripAccel(std::string_view S);

// Options of fcGetToken.
constexpr uint8_t fcgtSkipWhite = 1;
constexpr uint8_t fcgtQuoted = 2;
constexpr uint8_t fcgtStripQuotes = 4;
constexpr uint8_t fcgtBlanksInToken = 8;
// The next token of S at Pos (Delims are the delimiter characters). A one-character token
// also consumes the character after it.
std::string fcGetToken(const std::string& S, int& Pos, uint8_t Options, std::string_view Delims);
// Base followed by the smallest number from 1 that no component of Owner is named with.
std::string fcUniqueName(const TComponent* Owner, const std::string& Base);
int fcTextHeight(TCanvas* Canvas, uint32_t Flags, int Width, const std::string& Text);
// The extent of lines separated by CR LF, LineSpacing apart; a Width of 0 measures each line
// unwrapped.
void fcMultiLineTextSize(TCanvas* Canvas, const std::string& Text, int LineSpacing, int Width,
                         uint32_t Flags, TSize& Size);

// ---- string lists of name=value entries ----

using TfcListKeyReader = std::function<std::string(TStrings* List, int Index)>;
using TfcListCompare = std::function<int(const std::string& A, const std::string& B)>;

std::string fcListGet(TStrings* List, int Index);
std::string fcListName(TStrings* List, int Index);
std::string fcListValue(TStrings* List, int Index);
TColor fcListColor(TStrings* List, int Index);
int fcListIndexOfValue(const std::string& Value, TStrings* List);
int fcListIndexOfName(const std::string& Name, TStrings* List);
// Sorts entries L..R in place by their keys (not stable); objects stay at their lines.
void fcListQuickSort(TStrings* List, int L, int R, const TfcListKeyReader& KeyOf,
                     const TfcListCompare& Compare);

// ---- colours ----

void fcColorToBytes(TColor Color, uint8_t& High, uint8_t& Blue, uint8_t& Green, uint8_t& Red);
std::string fcBytesToHex(uint8_t A, uint8_t B, uint8_t C);
std::string fcColorToRGBText(TColor Color);
// Amount > 0 lightens, < 0 darkens; in per cent of the way to white or black with Percent.
TColor fcAdjustColor(TColor Color, int Amount, bool Percent);
// Colours of the image-list drawing functions.
uint32_t fcImageListColor(TColor Color);
uint8_t fcColorBrightness(TColor Color);

// ---- drawing ----

// TransparentColor -1 means the colour of the bitmap's top-left pixel.
void fcDrawTransparentBitmap(TCanvas* Canvas, const TRect& Rect, TfcBitmap* Bitmap,
                             TColor TransparentColor);
// Image Index of the list at (X, Y) with the ILD_ style; a disabled image is drawn embossed
// grey. Nothing while the list has no images yet.
void fcImageListDraw(TCustomImageList* ImageList, int Index, TCanvas* Canvas, int X, int Y,
                     uint32_t Style, bool Enabled);
// The same, but an enabled image at an odd X is drawn one pixel further left.
void fcImageListDrawEven(TCustomImageList* ImageList, int Index, TCanvas* Canvas, int X, int Y,
                         uint32_t Style, bool Enabled);
// Dest becomes the embossed grey look of Source.
void fcCreateDisabledBitmap(TBitmap* Source, TBitmap* Dest);
void fcDrawEllipsisButton(TCanvas* Canvas, const TRect& Rect, TButtonState ButtonState,
                          TControlState ControlState, bool Transparent, bool Flat);
void fcDrawComboButton(TCanvas* Canvas, const TRect& Rect, TButtonState ButtonState,
                       TControlState ControlState, bool Enabled);
// A brush of the 8 x 8 checkerboard: its set bits show the background colour, the others the
// text colour of the canvas it fills on.
std::unique_ptr<TBrush> fcCreateDitherBrush();
// Fills Rect with a checkerboard of Color1 and Color2; Color1 clNone leaves every other pixel
// untouched. Raises EInvalidOperation when Color2 is clNone.
void fcDitherFill(TCanvas* Canvas, const TRect& Rect, TColor Color1, TColor Color2);
// Places a caption and a glyph, Spacing apart, around Center by the button layout; either
// output may be nil.
void fcCalcGlyphTextLayout(TPoint Center, TRect* TextRect, TRect* GlyphRect, TSize TextSize,
                           TSize GlyphSize, TButtonLayout Layout, int Spacing);

// ---- regions and repainting ----

// The pixels not of the transparent colour (-1: the top-left pixel's); nil when there are none.
std::unique_ptr<TRegion> fcRegionFromBitmap(TfcBitmap* Bitmap, TColor TransparentColor);
// Adds (combines by Mode) the rectangles of Parent's children that are not transparent,
// moved by Offset, into Region.
void fcCombineChildRegions(TWinControl* Parent, TRegion& Region, TRegionCombine Mode,
                           TPoint Offset);
// Every pixel of the bitmap outside Region takes the bitmap's TransparentColor.
void fcFillOutsideRegion(TfcBitmap* Bitmap, const TRegion& Region);
// Invalidates the window and every window inside it, without erasing.
void fcInvalidateTree(TWinControl* Window);
// fcInvalidateTree of every window inside Parent that overlaps Window.
void fcInvalidateOverlapping(TWinControl* Parent, TWinControl* Window);
void fcInvalidateOnParent(TControl* Control, bool Erase);

// ---- published properties by name ----

// 0 when the object has no such ordinal property.
int64_t fcGetOrdProp(TObject* Object, std::string_view Name);
void fcSetOrdProp(TObject* Object, std::string_view Name, int64_t Value);
// Appends the names of the object's published Boolean properties.
void fcListBooleanProps(TObject* Object, TStrings* List);

// ---- animation ----

using TfcSetBoundsEvent = std::function<void(TControl* Control, const TRect& NewRect)>;
// Moves every listed control from its StartRect to its EndRect in Steps steps, Interval
// milliseconds apart, processing messages around each pause.
void fcAnimateControls(const std::vector<TfcGroupAnimateItem*>& List, int Interval, int Steps,
                       const TfcSetBoundsEvent& OnSetBounds);
