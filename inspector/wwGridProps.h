#pragma once
// What the library's edits read of the data grid they sit in, by published name (the grid
// lives in a library above this one): its option bits and its cell-colour event.

#include <functional>

#include "framework/Grids.h"

class TBrush;
class TField;
class TFont;
class TObject;

// Lets a data grid's handler colour a cell (or a control painted over it).
using TCalcCellColorsEvent =
    std::function<void(TObject* Sender, TField* Field, TGridDrawState State, bool Highlight,
                       TFont* AFont, TBrush* ABrush)>;

// The position of dgAlwaysShowEditor in the bits of a data grid's published "Options".
constexpr int GridOptionAlwaysShowEditor = 1;

// The positions of dgRowLines and dgRowLinesDisableFixed in those bits.
constexpr int GridOptionRowLines = 6;
constexpr int GridOptionRowLinesDisableFixed = 25;

// The option at Bit is in the grid's published "Options"; false without them.
bool GetGridOptionsByName(TObject* Grid, int Bit);
// Grid is a data grid (a class named "TwwDBGrid") that draws lines between its rows: an edit
// in its cell stands one pixel further up or down.
bool CalcGridRowLines(TObject* Grid);
// The "OnCalcCellColors" event; empty when the class publishes none or it is unassigned.
TCalcCellColorsEvent GetOnCalcCellColorsEvent(TObject* Control);
