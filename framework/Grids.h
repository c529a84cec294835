#pragma once
// The grid: a windowed control showing a table of cells in rows and columns, the first
// FixedRows rows and FixedCols columns staying in place (headers) while the others scroll.
// Descendants draw the cells (DrawCell) and decide which cell may become current
// (SelectCell); the grid handles geometry, painting order, lines, the current cell and the
// selection, scrolling with its own scroll bars, sizing and moving rows and columns with the
// mouse, keyboard navigation and the in-place editor of the current cell.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ControlTypes.h"
#include "framework/WinControl.h"
#include "framework/WindowScrollBar.h"

class TInplaceEdit;
class TTimer;

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

// What a press of the mouse started, until the release.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum TGridScrollDirectionItem { sdLeft, sdRight, sdUp, sdDown };
using TGridScrollDirection = TSet<TGridScrollDirectionItem>;

// A cell: column X, row Y.
struct TGridCoord {
  int X = 0;
  int Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// How one axis of the grid lies on the client area: cells are placed one after the other,
// each followed by its grid line; the fixed cells first, then the scrolled ones from
// FirstGridCell on.
struct TGridAxisDrawInfo {
  int EffectiveLineWidth = 0;   // width of the lines between cells (0 when none is drawn)
  int FixedBoundary = 0;        // where the fixed cells (and their lines) end
  int GridBoundary = 0;         // where the last shown cell ends, at most GridExtent
  int GridExtent = 0;           // the client area's extent along the axis
  int LastFullVisibleCell = 0;  // last scrolled cell shown whole (at least FirstGridCell)
  int FullVisBoundary = 0;      // where that cell and its line end
  int FixedCellCount = 0;
  int FirstGridCell = 0;  // LeftCol or TopRow
  int GridCellCount = 0;  // ColCount or RowCount
  std::function<int(int Index)> GetExtent;

  // The pixels cell Index takes with its line; a cell of negative extent takes none.
  int Span(int Index) const;
};

struct TGridDrawInfo {
  TGridAxisDrawInfo Horz;
  TGridAxisDrawInfo Vert;
};

class TCustomGrid : public TCustomControl {
  FW_CLASS(TCustomGrid, TCustomControl)
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // The table's size. A count below 1 counts as 1; fixed counts shrink with it.
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  // Raise EInvalidGridOperation unless 0 <= Value < the count. Setting one makes the first
  // scrolled cell current and shows it.
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);

  // Cell extents. Reading past the last column or row gives the default; writing outside
  // the table raises EInvalidGridOperation. Writing the default resets every extent.
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  // Whether Tab stops at a column (goTabs).
  bool TabStops(int Index) const;
  void SetTabStops(int Index, bool Value);

  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  // While on, the grid fills each cell's background before DrawCell and frames the focused
  // cell after it.
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);

  // The current cell. Moving it asks SelectCell and scrolls it into view.
  int Col() const { return FCurrent.X; }
  void SetCol(int Value);
  int Row() const { return FCurrent.Y; }
  void SetRow(int Value);
  // The selected block: from the anchor to the current cell (whole rows with goRowSelect).
  // Writing it makes its top-left cell current.
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  // The first scrolled row and column shown; kept between the fixed count and the last
  // position that still fills the client area.
  int TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int Value) { MoveTopLeft(FTopLeft.X, Value); }
  int LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int Value) { MoveTopLeft(Value, FTopLeft.Y); }
  // Scrolled rows and columns shown whole (at least 1).
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // Where a cell is on the client area, cut to it; empty when the cell is not shown. The
  // row and column just past the last have the default extent, so the rectangle below (or
  // right of) the table's end is known. In right-to-left layout (UseRightToLeftAlignment)
  // this is in the grid's own coordinates, which run from the window's right edge:
  // LayoutRect gives the client rectangle.
  TRect CellRect(int ACol, int ARow) const;
  // The cell at a client point; (-1, -1) outside the cells.
  TGridCoord MouseCoord(int X, int Y) const;
  // Between client coordinates and the grid's own: mirrored from the window's right edge in
  // right-to-left layout (the vertical scroll bar then stands at the left, so the cells keep
  // the rest of the width), the same otherwise. Each is its own inverse.
  int LayoutX(int X) const;
  TRect LayoutRect(const TRect& R) const;
  // Mirrors Canvas (the grid's or its paint buffer's) over the client width in right-to-left
  // layout, or ends that; nothing happens in left-to-right layout.
  void SetLayoutMirroring(TCanvas* Canvas, bool On) const;
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

  TGridState GridState() const { return FGridState; }

  // Whether the current cell is being edited in the in-place editor. Turning it on (Enter,
  // F2, a click on the current cell, typing) shows the editor when CanEditShow allows.
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  // The in-place editor, made on first need; nil before.
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

 protected:
  // Draws one cell into ARect (the cell's whole rectangle, possibly reaching out of the
  // client area; the canvas is clipped). The base draws nothing.
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {}
  // Asked before the current cell moves to (ACol, ARow); false keeps it where it is.
  virtual bool SelectCell(int ACol, int ARow) { return true; }
  // Moves the current cell, if SelectCell allows: with MoveAnchor (or without goRangeSelect)
  // the selection collapses onto the cell; with Show the cell is scrolled into view.
  // Raises EInvalidGridOperation for a cell outside the table.
  void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
  // MoveColRow with Show, then the editor follows and Click fires (mouse and keys).
  void FocusCell(int ACol, int ARow, bool MoveAnchor);
  // TopRow or LeftCol changed.
  virtual void TopLeftChanged();
  // An extent or the default extent changed.
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  // A column or row moved (with the mouse or MoveColumn/MoveRow); extents and tab stops
  // moved with it already.
  virtual void ColumnMoved(int FromIndex, int ToIndex) {}
  virtual void RowMoved(int FromIndex, int ToIndex) {}
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);

  // --- The in-place editor (GridsEditing.cpp) ---
  // Makes the editor; a descendant may make one of its own class, owned by the grid.
  virtual TInplaceEdit* CreateEditor();
  // EditorMode on, and the editor over the current cell when it may show.
  void ShowEditor();
  // EditorMode off; the editor's text goes to SetEditText and the editor hides.
  void HideEditor();
  // Loads the current cell's text into the editor again.
  void InvalidateEditor();
  // The editor, text, caret and focus as they are, now edits the current cell and moves onto
  // it: for a descendant whose rows moved under the cell being edited.
  void MoveEditorToCurrentCell();
  // Whether the editor may show: goEditing without goRowSelect, EditorMode on, a window,
  // and goAlwaysShowEditor or the focus.
  virtual bool CanEditShow();
  // Whether the user may change the text; refused keys do nothing.
  virtual bool CanEditModify() { return true; }
  // Whether the editor takes a typed character.
  virtual bool CanEditAcceptKey(char Key) { return true; }
  // The text the editor shows for a cell, and where its changes go: on every change of the
  // editor's text and when the editor hides.
  virtual std::string GetEditText(int ACol, int ARow) { return ""; }
  virtual void SetEditText(int ACol, int ARow, const std::string& Value) {}
  virtual std::string GetEditMask(int ACol, int ARow) { return ""; }
  // The most bytes the editor takes (0: no limit).
  virtual int GetEditLimit() { return 0; }
  // Enter turns the editor on or off (without goAlwaysShowEditor).
  void KeyPress(char& Key) override;
  // A character typed into the grid with goEditing starts editing with it.
  void WMChar(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void Paint() override;
  // The layout of both axes on the client area as it is now.
  void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;
  void MoveTopLeft(int ALeft, int ATop);
  // The LeftCol with which ACol is the last column shown whole (ACol itself for a column
  // wider than the scrolled area); scrolling a column into view from the left puts it there.
  int LeftColShowing(int ACol) const;
  void InvalidateCell(int ACol, int ARow);
  void InvalidateCol(int ACol);
  void InvalidateRow(int ARow);
  void InvalidateGrid() { Invalidate(); }
  void InvalidateGridRect(const TGridRect& ARect);
  // The client rectangle a block of cells covers (only its shown part).
  TRect BoxRect(const TGridRect& ARect) const;

  // Sizing: whether a press at client point (X, Y) would size a row or column, and which
  // (Index), with the line position (SizingPos, in the grid's own coordinates) and the press's
  // distance to it (SizingOfs). The base sizes
  // scrolled columns from within the fixed rows (goColSizing) and scrolled rows from within
  // the fixed columns (goRowSizing), in a zone of at least 7 pixels around each cell's end.
  virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                               int& SizingOfs, TGridDrawInfo& FixedInfo);
  bool Sizing(int X, int Y);
  // Draws (and, drawn again, removes) the line that follows the mouse while sizing.
  void DrawSizingLine(const TGridDrawInfo& DrawInfo);
  // While a selection is dragged past an edge: moves the current cell one step that way.
  virtual void TimedScroll(TGridScrollDirection Direction);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Arrows, pages, Home, End (with Ctrl: also the first or last row) and, with goTabs, Tab
  // move the current cell.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // Whether the grid acts on a key at all; the base takes every key.
  virtual bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) { return true; }
  // The arrows always, Tab with goTabs and characters with goEditing (not with goRowSelect).
  void WMGetDlgCode(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  // The wheel moves the current row.
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  // The window's own scroll bars (SB_VERT, SB_HORZ), for descendants that set them.
  TWindowScrollBar& ScrollBarOf(int Bar) { return Bar == SB_VERT ? FVertBar : FHorzBar; }
  // Shows or hides the scroll bars as the table needs and sets their range and position.
  void UpdateScrollRange();
  // For a descendant whose vertical bar stands for something other than its rows (a window
  // on a longer list): from the first call on, the bar shows while Shown (whatever
  // ScrollBars says) with this range, and the grid no longer sets it from the rows.
  void SetVertScrollInfo(int Min, int Max, int Page, int Pos, bool Shown);
  // The same for a horizontal bar that stands for something other than the columns.
  void SetHorzScrollInfo(int Min, int Max, int Page, int Pos, bool Shown);
  // Scroll-bar messages: rows and columns move by one, by a page, or to the thumb.
  virtual void WMVScroll(TMessage& Message);
  virtual void WMHScroll(TMessage& Message);
  // The sizing cursors over the edges that can be dragged.
  virtual void WMSetCursor(TMessage& Message);
  // A mirrored layout reverses the horizontal bar with the columns; reading right to left
  // unmirrored puts the vertical bar at the left.
  void CMBiDiModeChanged(TMessage& Message) override;

  // The client area is the window less its scroll bars.
  TRect GetClientRect() const override;
  // Adds the scroll-bar styles ScrollBars asks for; a descendant may take them away.
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(TCanvas* DC) override;
  void WMSize(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

  // The grid (or its editor) has the keyboard focus.
  bool IsActiveControl() const;

  // The mouse state: what the press started, the row or column being sized or moved,
  // the sizing line's position and the press's distance to it, the move's target.
  TGridState FGridState = gsNormal;
  int FSizingIndex = -1;
  int FSizingPos = 0;
  int FSizingOfs = 0;
  int FMoveIndex = -1;
  int FMovePos = -1;

 private:
  TGridAxisDrawInfo AxisInfo(bool Horizontal, int Extent) const;
  static void CalcAxis(TGridAxisDrawInfo& Axis);
  // The largest first cell with which the cells from it to the last one still show whole.
  static int MaxFirstCell(const TGridAxisDrawInfo& Axis);
  // The first cell with which the cells from it to Index show whole.
  static int FirstCellShowing(const TGridAxisDrawInfo& Axis, int Index);
  // Start and end of cell Index on the axis, cut to the client area; false when not shown.
  static bool CellSpan(const TGridAxisDrawInfo& Axis, int Index, int& Start, int& End);
  static int CellAt(const TGridAxisDrawInfo& Axis, int Pos);

  void ChangeSize(int NewColCount, int NewRowCount);
  void ResetCurrentCell();
  void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
  void ClampInView(TGridCoord Cell);
  void TopLeftMoved();
  void UpdateScrollPos();

  void DrawLines(const TGridDrawInfo& Info);
  void DrawCells(const TGridDrawInfo& Info);
  void DrawCellArea(const TGridDrawInfo& Info, TGridCoord First, TGridCoord Stop, TPoint Origin,
                    TPoint Boundary, TGridDrawState BaseState);
  void DrawCellDefaults(int ACol, int ARow, const TRect& ARect, TGridDrawState State);
  TGridDrawState CellState(int ACol, int ARow, TGridDrawState BaseState) const;

  void PlaceClientArea();
  // A shown editor placed over the current cell where that cell is shown.
  void PlaceEditor();
  TRect VertBarRect() const;
  TRect HorzBarRect() const;
  bool RouteToScrollBar(TMessage& Message);
  bool WantsBar(TScrollStyle Needed, uint32_t Style) const;

  TGridCoord NextTabCell(bool Forward) const;
  friend class TInplaceEdit;
  // The editor follows the current cell: loaded again when the cell changed, placed on it.
  void UpdateEdit();
  void LoadEditor();
  // The editor's text to SetEditText, then the editor hides.
  void HideEdit();
  void UpdateText();
  bool EditorCovers(int ACol, int ARow) const;
  void PressLeft(TShiftState Shift, int X, int Y);
  void BeginSizing(TGridState State, const TGridDrawInfo& Info);
  void EndSizing();
  void BeginMoving(TGridState State, int Index);
  void TrackMove(int X, int Y);
  void DrawMove();
  void TrackSelection(int X, int Y);
  void ScrollTimerTick(TObject* Sender);

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  std::vector<bool> FTabStops;
  int FGridLineWidth = 1;
  TGridOptions FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TScrollStyle FScrollBars = ssBoth;
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TGridCoord FCurrent;
  TGridCoord FAnchor;
  TGridCoord FTopLeft;

  TWindowScrollBar FVertBar{this, SB_VERT};
  TWindowScrollBar FHorzBar{this, SB_HORZ};
  bool FVertBarShown = false;
  // Set by SetVertScrollInfo: the descendant keeps the vertical bar.
  bool FVertBarOwned = false;
  bool FVertBarOwnedShown = false;
  bool FHorzBarShown = false;
  // Set by SetHorzScrollInfo: the descendant keeps the horizontal bar.
  bool FHorzBarOwned = false;
  bool FHorzBarOwnedShown = false;
  TWindowScrollBar* FPressedBar = nullptr;

  TInplaceEdit* FInplaceEdit = nullptr;
  bool FEditorMode = false;
  // The cell whose text the editor holds; -1 when none.
  int FInplaceCol = -1;
  int FInplaceRow = -1;

  std::unique_ptr<TTimer> FScrollTimer;
  TPoint FLastMouse;
};
