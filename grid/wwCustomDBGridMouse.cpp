// The data grid and the mouse: presses in each area (titles, data cells, column boundaries,
// cells that show a control, link cells), title buttons, the end of column and row sizing
// and the write-back of the new widths, moved columns, link hot tracking, the wheel and the
// automatic scroll while selecting.

#include <algorithm>
#include <cctype>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
#include "framework/Shell.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/db/DataSet.h"
#include "framework/db/Field.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "grid/wwGridClickTime.h"
#include "grid/wwIButton.h"
#include "grid/wwURLLink.h"

// ----- Press -----

void TwwCustomDBGrid::FireMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Waiting paint is finished before the press is reported, so handlers see the grid up to date.
  // The call goes to TCustomControl and passes over TCustomGrid's handling, because the cell was
  // already changed here.
  Update();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Sorts a press by area, and the order matters: double click, sizing boundary, outside the cells,
// titles, data cells. Each area returns on its own, so one press is handled once.
void TwwCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FSizingCol = -1;
  FSizingOldWidth = 0;
  HideCellHint();
  // A double click only raises DblClick, and only if the grid gets the focus.
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    if (AcquireFocus()) DblClick();
    return;
  }
  if (Sizing(X, Y)) {
    // CalcSizingState puts the column, or for row sizing the row, into FSizingCol, and
    // EndRowSizing later reads it as a row. The old width is kept only for columns.
    if (FOptions.Contains(dgRowResize) || UsesProportionalColResize()) {
      TGridDrawInfo info;
      CalcDrawInfo(info);
      TGridState state = gsNormal;
      int pos = 0, ofs = 0;
      CalcSizingState(X, Y, state, FSizingCol, pos, ofs, info);
      if (state == gsColSizing) FSizingOldWidth = ColWidths(FSizingCol);
    }
    ColumnSizingStarted(X, Y);
    // Typed text is stored before the base grid starts to size, because the layout pass at the end
    // hides the cell controls.
    if (FLink->Active()) FLink->UpdateRecord();
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    TellRichEditClickTime();
    return;
  }
  const TGridCoord cell = CellAtPoint(X, Y);
  if (cell.Y < 0) {
    if (AcquireFocus()) FireMouseDown(Button, Shift, X, Y);
    return;
  }
  if (cell.Y < FTitleRows) {
    if (!AcquireFocus()) return;
    PressTitle(Button, X, Y);
    const bool moving =
        ComponentState().Contains(csDesigning) || TCustomGrid::Options().Contains(goColMoving);
    // Fixed columns go to the base grid's own handling; a scrolled column's title is dragged by
    // DragTitleColumn instead.
    if (moving && cell.X < FixedCols()) {
      TCustomGrid::MouseDown(Button, Shift, X, Y);
      TellRichEditClickTime();
      return;
    }
    if (moving && Button == mbLeft) DragTitleColumn(X, Y);
    FireMouseDown(Button, Shift, X, Y);
    return;
  }
  if (!PressDataCell(Button, Shift, cell, X, Y)) return;
  FireMouseDown(Button, Shift, X, Y);
  TellRichEditClickTime();
}

// Passes the time of the current mouse message to a rich edit shown in the cell. The control is
// recognised by class name.
void TwwCustomDBGrid::TellRichEditClickTime() {
  if (FActiveCellControl && FActiveCellControl->InheritsFrom("TwwDBRichEdit"))
    FActiveCellControl->Perform(GridClickTimeMessage(), Application->MessageTime());
}

// Moves to the pressed cell and returns false only when the grid can't take the focus, which makes
// MouseDown drop the press. Without an active dataset there is nothing to move and the press is
// still reported.
bool TwwCustomDBGrid::PressDataCell(TMouseButton Button, TShiftState Shift, TGridCoord Cell, int X,
                                    int Y) {
  if (!FLink->Active()) return true;
  // These values are taken before anything moves, since the focus, column and record changes below
  // can alter them all.
  const int oldRow = Row();
  const int shift0 = ActiveExpandButton() ? FRowShift : 0;
  const int oldLeftCol = LeftCol();
  const bool onCurrent = Cell.X == Col() && Cell.Y == Row();
  const bool clickedOther = !onCurrent && Cell.X >= FIndicatorCols;
  // A second press on the current cell opens the editor, unless the cell has a control or shows a
  // memo.
  if (onCurrent && !HasCellControl(Cell.X, Cell.Y) && !IsMemoCell(Cell.X, Cell.Y) &&
      Button != mbRight)
    ShowEditorIfAllowed();
  const bool rowChange = Cell.Y >= FTitleRows && Cell.Y != oldRow;
  if (rowChange) FNoEditorOnTab = true;
  // Column and record change one after the other. The flag is set over both and DoCellChanged is
  // called once afterwards.
  FNoCellChangedEvent = true;
  if (!onCurrent && FActiveCellControl && FActiveCellControl->Visible())
    FActiveCellControl->SetLeft(OutOfSightLeft());
  // Both flags must be lowered on this way out too, or later moves would run with them still set.
  if (!AcquireFocus()) {
    FNoEditorOnTab = false;
    FNoCellChangedEvent = false;
    return false;
  }
  if (!FOptions.Contains(dgRowSelect) &&
      (Cell.X >= FixedCols() || FOptions.Contains(dgFixedEditable)))
    SetCurrentColumn(Cell.X - FIndicatorCols);
  FNoEditorOnTab = false;
  // Grid rows and records run in step, so the distance in rows is the distance in records: from
  // row 3 to row 6 is MoveBy(3).
  if (rowChange) FLink->DataSet()->MoveBy(Cell.Y - oldRow);
  FNoCellChangedEvent = false;
  if (!onCurrent) DoCellChanged();
  if (Button == mbLeft) OpenLinkCell(Cell);
  SelectRecordOnPress(Button, Shift, Cell);
  RepaintCurrentCellNow();
  // If the move scrolled the grid sideways, X no longer points into the pressed cell, so the press
  // is not passed on. With Ctrl the press only selects.
  if (clickedOther && LeftCol() == oldLeftCol && !Shift.Contains(ssCtrl)) {
    if (!(rowChange && PressExpandGlyph(Cell, X, oldRow + shift0, shift0)))
      ForwardClickToCellControl(Cell, X, Y);
  }
  return true;
}

// The cell control goes onto the new current cell before the press is handed on, so the press
// finds it there: an expand button is placed at once, any other when its cell is painted. What
// else waited to be painted stays pending and paints later.
void TwwCustomDBGrid::RepaintCurrentCellNow() {
  TWinControl* cellControl = nullptr;
  // Placing the expand button at once lets PressExpandGlyph test its position right after this.
  if (!EditControlOptions.Contains(ecoDisableCustomControls) &&
      GetCellControl(Col(), Row(), cellControl) && dynamic_cast<TwwExpandButton*>(cellControl)) {
    PlaceCellControl();
    return;
  }
  const TRect pending = UpdateRect();
  ValidateRect(nullptr);
  InvalidateCell(Col(), Row());
  Update();
  if (!IsRectEmpty(pending)) InvalidateRect(&pending, false);
}

// Opens the address held by a URL-Link cell, after OnURLOpen has had the chance to change it or to
// take over.
void TwwCustomDBGrid::OpenLinkCell(TGridCoord Cell) {
  TwwCacheColInfoItem* info = Cell.X >= 0 ? ColInfo(Cell.X) : nullptr;
  TField* field = GetMappedField(DataCol(Cell.X));
  if (!info || info->ControlType != "URL-Link" || !field) return;
  TField* current = FLink->DataSet()->FindField(field->FieldName());
  std::string shown, address;
  SplitTitleText(current ? current->AsString() : std::string(), shown, address);
  bool useDefault = true;
  DoURLOpen(address, field, useDefault);
  if (!useDefault) return;
  // The prefix and the check come after the handler, so they apply to the address it left behind.
  address = WithMailToPrefix(address);
  if (!IsOpenableLink(address)) return;
  Screen->SetCursor(crHourGlass);
  ShellExecute(this, "OPEN", address, SW_SHOWNORMAL);
  Screen->SetCursor(crDefault);
}

// Ctrl or Shift toggles the pressed record; a plain left press with msoAutoUnselect makes it the
// only selected one. The column of selection check boxes is left alone.
void TwwCustomDBGrid::SelectRecordOnPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell) {
  if (!FOptions.Contains(dgMultiSelect) || IsSelectedCheckColumn(Cell.X)) return;
  const TBookmark anchorBefore = FShiftAnchor;
  const bool ctrlOrShift = Shift.Contains(ssCtrl) || Shift.Contains(ssShift);
  if (ctrlOrShift) {
    if (IsCurrentRecordSelected())
      UnselectCurrentRecord();
    else
      SelectCurrentRecord();
  } else if (MultiSelectOptions.Contains(msoAutoUnselect) && Button == mbLeft) {
    ClearRecordSelection();
    SelectCurrentRecord();
  }
  // The record pressed first becomes the anchor a later Shift press selects a range from.
  const bool anchoring = ctrlOrShift || MultiSelectOptions.Contains(msoAutoUnselect);
  if (!anchoring || !MultiSelectOptions.Contains(msoShiftSelect)) return;
  FShiftSelecting = true;
  TDataSet* dataSet = FLink->DataSet();
  // The dataset must leave its edit state before the bookmark is taken.
  dataSet->CheckBrowseMode();
  // The anchor is set here only if the selecting above has not changed it already.
  if (FShiftAnchor == anchorBefore) FShiftAnchor = dataSet->GetBookmark();
}

// A press on the glyph of an expand button in another row expands that row at once; when
// the rows were shifted above an open detail, the record stays on the row pressed.
bool TwwCustomDBGrid::PressExpandGlyph(TGridCoord Cell, int X, int OldShiftedRow, int Shift0) {
  auto* button = dynamic_cast<TwwExpandButton*>(FActiveCellControl);
  TWinControl* cellControl = nullptr;
  if (!button || !button->Visible() || !GetCellControl(Cell.X, Cell.Y, cellControl) ||
      cellControl != button)
    return false;
  // The glyph is widened by 4 pixels on each side to make it easier to hit. The test point has a
  // fixed height of 7 and the top is set to 0, so the press's X decides and its height in the row
  // does not.
  TRect glyph = MirroredGlyphRect(button);
  InflateRect(glyph, 4, 3);
  glyph.Top = 0;
  if (!PtInRect(glyph, {X - button->Left(), 7})) return false;
  // DesiredRow holds for this one expansion and goes back to -1 on every way out, exceptions
  // included.
  TScopeExit reset([button] { button->DesiredRow = -1; });
  button->DesiredRow = OldShiftedRow > Row() && Shift0 > 0 ? Cell.Y : -1;
  SetRowShift(Shift0);
  SetExpanded(button, true);
  return true;
}

// The press that moved onto a cell with a control also acts on the part of the control under
// the mouse, so one click both selects the cell and, say, toggles its check box.
void TwwCustomDBGrid::ForwardClickToCellControl(TGridCoord Cell, int X, int Y) {
  TWinControl* control = FActiveCellControl;
  // Edit controls are left out, so the press that moves onto one does not act inside its text.
  if (!control || !control->Visible() || control->InheritsFrom("TCustomEdit")) return;
  TWinControl* cellControl = nullptr;
  if (!GetCellControl(Cell.X, Cell.Y, cellControl) || cellControl != control) return;
  // Coordinates are converted step by step: X 130 in the grid is 30 in a control at 100, and 10 in
  // a child at 20 within it.
  const TPoint inControl{X - control->Left(), Y - control->Top()};
  TControl* child = control->ControlAtPos(inControl, false, true);
  if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
    const intptr_t at =
        PointToLParam(inControl.X - windowed->Left(), inControl.Y - windowed->Top());
    // A child window gets a full click, press and release; a control without one under the mouse
    // gets only the press.
    windowed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    windowed->Perform(WM_LBUTTONUP, 0, at);
    return;
  }
  control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(inControl.X, inControl.Y));
}

// ----- Title buttons -----

void TwwCustomDBGrid::PressTitle(TMouseButton Button, int X, int Y) {
  // Records which title is held down. DrawPressedTitle shows it pressed, and ReleaseTitle compares
  // it with the cell under the mouse at the release.
  if (!FTitleButtons || Button != mbLeft || ComponentState().Contains(csDesigning)) return;
  const TGridCoord cell = CellAtPoint(X, Y);
  if (cell.Y < 0 || cell.Y >= FTitleRows || cell.X < 0) return;
  FPressedTitleCol = cell.X;
  FPressedTitleRow = cell.Y;
  FPressedGroupTitle = false;
  InvalidateCell(cell.X, 0);
  if (DataCol(cell.X) < 0 || ColumnByIndex(DataCol(cell.X))->GroupHeaderName().empty()) return;
  int first = 0, last = 0;
  TRect r;
  GetGroupHeaderRect(cell.X, 0, first, last, true, r);
  // The press belongs to the group header if it is within the band, otherwise to the column's own
  // title below it. The band spans several columns, so its whole rectangle is repainted.
  if (Y <= r.Bottom)
    FPressedGroupTitle = true;
  else
    r = GetTitleCellRect(cell.X, 0);
  // One pixel more to the right and bottom takes in the lines around the cell.
  r.Right += 1;
  r.Bottom += 1;
  r = LayoutRect(r);
  InvalidateRect(&r, false);
}

void TwwCustomDBGrid::InvalidateTitleRow() {
  if (FTitleRows == 0) return;
  // One column past the fully visible ones is included, because it may show in part: with LeftCol
  // 3 and 5 visible columns that is column 8.
  const int last = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
  for (int c = FIndicatorCols; c <= last; ++c) InvalidateCell(c, 0);
}

// Turns a release into a title click if it is on the same cell as the press.
void TwwCustomDBGrid::ReleaseTitle(int X, int Y) {
  // Copied first, because the pressed state is cleared and the titles invalidated before any
  // handler runs.
  const int pressedCol = FPressedTitleCol;
  const int pressedRow = FPressedTitleRow;
  const TGridCoord cell = CellAtPoint(X, Y);
  FPressedTitleCol = -1;
  FPressedGroupTitle = false;
  InvalidateTitleRow();
  if (cell.X != pressedCol || cell.Y != pressedRow || Y < 0 || FSkipTitleClick) return;
  TField* field = GetMappedField(DataCol(pressedCol));
  if (!field) return;
  const std::string group = ColumnByIndex(DataCol(pressedCol))->GroupHeaderName();
  // A release inside the group band reports the group's name, one on the title below it the
  // field's name.
  if (!group.empty()) {
    int first = 0, last = 0;
    TRect r;
    GetGroupHeaderRect(pressedCol, 0, first, last, true, r);
    if (PtInRect(r, TPoint{X, Y})) return DoTitleButtonClick(group);
  }
  DoTitleButtonClick(field->FieldName());
}

// The name passed on can be a field's or a group header's, so a handler has to tell them apart.
void TwwCustomDBGrid::DoTitleButtonClick(const std::string& AFieldName) {
  if (OnTitleButtonClick) OnTitleButtonClick(this, AFieldName);
}

// The handler can rewrite the address, and clearing UseDefault stops OpenLinkCell from opening it.
void TwwCustomDBGrid::DoURLOpen(std::string& URLLink, TField* Field, bool& UseDefault) {
  if (OnURLOpen) OnURLOpen(this, URLLink, Field, UseDefault);
}

// ----- Release -----

void TwwCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FTitleDrag != TTitleDrag::None && Button == mbLeft) EndTitleDrag(X, true);
  // Read before the inherited MouseUp, which ends the sizing and with it the state.
  const TGridState state = GridState();
  // A sizing under way counts as sizing wherever the release is.
  const bool sizing = state == gsColSizing || state == gsRowSizing || Sizing(X, Y);
  // A destructor does the clearing, so an exception in a handler leaves no title pressed. It runs
  // last, after EndRowSizing and ReleaseTitle have read these fields.
  struct TReset {
    TwwCustomDBGrid* Grid;
    ~TReset() {
      Grid->FPressedTitleCol = -1;
      Grid->FPressedGroupTitle = false;
      Grid->FSkipTitleClick = false;
      Grid->FSizingCol = -1;
    }
  } reset{this};
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  if (state == gsColSizing && sizing) SizingReleased(true);
  if (state == gsRowSizing) {
    if (FOptions.Contains(dgRowResize) && FSizingCol >= 0) EndRowSizing();
    SizingReleased(false);
  }
  if (FPressedTitleCol >= 0) ReleaseTitle(X, Y);
}

// The sized row sets RowHeightPercent: its height against a plain line's, never below the
// smallest percent allowed.
void TwwCustomDBGrid::EndRowSizing() {
  TCanvas canvas;
  canvas.Font()->Assign(Font());
  // The height of a plain row: a line of text, 2 pixels, and 1 more with fixed row lines. With
  // text 13 high and lines on it is 16, so a row pulled to 32 gives 200 percent.
  const int base = canvas.TextHeight("W") + 2 + (ShowFixedRowLines() ? 1 : 0);
  // A row can't be made higher than the window leaves below the title row.
  const int room = ClientHeight() - (FTitleRows > 0 ? RowHeights(0) : 0) - 1;
  const int height = std::min(RowHeights(FSizingCol), room);
  const int percent = std::max(height * 100 / base, FMinRowHeightPercent);
  SetRowHeights(FSizingCol,
                percent != FRowHeightPercent ? height : FMinRowHeightPercent * base / 100);
  SetRowHeightPercent(percent);
  RebuildLayout();
}

// ----- Sizing and moving columns -----

void TwwCustomDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                      int& SizingOfs, TGridDrawInfo& FixedInfo) {
  // State stays gsNormal on the early returns below, which tells the caller that nothing can be
  // sized here.
  State = gsNormal;
  const TGridCoord cell = CellBeforeBoundary(X, Y, 5);
  if (FOptions.Contains(dgTitles) && cell.Y == 0 && DataCol(cell.X) >= 0) {
    const std::string group = ColumnByIndex(DataCol(cell.X))->GroupHeaderName();
    if (!group.empty()) {
      int first = 0, last = 0;
      TRect band;
      GetGroupHeaderRect(cell.X, 0, first, last, false, band);
      // A boundary inside the group header band sizes nothing.
      if (first <= cell.X && cell.X < last && Y < GetTitleCellRect(cell.X, 0).Top) return;
    }
  }
  // When the columns share the width in proportion, the outer edge of the last one is no boundary
  // to drag.
  if (UsesProportionalColResize() && cell.Y >= 0 && cell.Y < FTitleRows &&
      (cell.X == ColCount() - 1 || cell.X == -1))
    return;
  TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
}

// Writes the new widths, in characters, back to the fields or to the Selected entries, then lays
// the grid out again from them.
void TwwCustomDBGrid::ColWidthsChanged() {
  TCustomGrid::ColWidthsChanged();
  // RebuildLayout raises the depth counter while it sets widths, so its own changes are not
  // written back as if the user had made them.
  if (FColWidthUpdateDepth != 0 || !FWriteBackWidths || !FLink->Active() || !HandleAllocated())
    return;
  {
    // While the lock is up RebuildLayout returns at once, so changes reported during the write
    // don't rebuild the columns from half-written widths. It is lowered before the one rebuild
    // below.
    ++FLayoutLock;
    struct TUnlock {
      uint8_t& Lock;
      ~TUnlock() { --Lock; }
    } unlock{FLayoutLock};
    const int zero = CharWidth();
    // The room of a cell control's button is no part of the text's width.
    auto chars = [&](int DataColumn, TField* Field) {
      // With characters 8 wide, a column of 84 without a button gives (84 - 4 + 1) / 8 = 10
      // characters. A button 16 wide leaves (68 - 4 + 1) / 8 = 8.
      const int width = ColWidths(DataColumn + FIndicatorCols) - CellControlRoom(Field);
      return (width - 4 + std::max(0, zero / 2 - 3)) / zero;
    };
    const int columns = ColCount() - FIndicatorCols;
    if (FUseTFields) {
      for (int i = 0; i < columns; ++i)
        if (TField* field = GetMappedField(i)) field->SetDisplayWidth(chars(i, field));
    } else {
      // The number of entries and of columns can differ, so the loop keeps to the smaller.
      for (int i = 0; i < std::min(columns, FSelected->Count()); ++i) {
        const std::vector<std::string> tokens = SplitEntry(FSelected->Strings(i), '\t');
        TField* field = FLink->DataSet()->FindField(tokens[0]);
        // Only the width is replaced. A missing third part is written as empty, so the parts after
        // the width keep their places.
        std::string entry = tokens[0] + "\t" + IntToStr(chars(i, field)) + "\t" +
                            (tokens.size() > 2 ? tokens[2] : std::string());
        if (tokens.size() > 3) entry += "\t" + tokens[3];
        if (tokens.size() > 4) entry += "\t" + tokens[4];
        FSelected->SetStrings(i, entry);
      }
    }
  }
  RebuildLayout();
  TakeShownWidthsAsBase();
}

void TwwCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
  TCustomGrid::ColumnMoved(FromIndex, ToIndex);
  // Grid columns become field columns: with an indicator, a move from 2 to 4 is one from 1 to 3.
  // The handler at the end gets these numbers too.
  FromIndex -= FIndicatorCols;
  ToIndex -= FIndicatorCols;
  if (!FUseTFields) {
    if (FromIndex >= 0 && FromIndex < FSelected->Count() && ToIndex >= 0 &&
        ToIndex < FSelected->Count())
      FSelected->Move(FromIndex, ToIndex);
    RebuildLayout();
  } else if (FLink->Active() && FLink->MappedCount() > 0) {
    // The order of the columns is the dataset's field order here, so the field itself takes the
    // target's index.
    TField* moved = GetMappedField(FromIndex);
    TField* target = GetMappedField(ToIndex);
    if (moved && target) moved->SetIndex(target->Index());
  }
  InvalidateFooter();
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

// ----- Move -----

void TwwCustomDBGrid::MouseMove(TShiftState Shift, int X, int Y) {
  // During a title drag the base grid must not see the move, but TCustomControl still reports it.
  if (FTitleDrag != TTitleDrag::None) {
    TrackTitleDrag(X, Y);
    TCustomControl::MouseMove(Shift, X, Y);
    return;
  }
  TCustomGrid::MouseMove(Shift, X, Y);
  TrackURLCell(X, Y);
  ConsiderCellHint(X, Y);
}

// Keeps the hand cursor and the highlighted cell in step with the link under the mouse. Titles and
// places outside the cells count as no link.
void TwwCustomDBGrid::TrackURLCell(int X, int Y) {
  const TGridCoord cell = CellAtPoint(X, Y);
  TwwCacheColInfoItem* info =
      cell.X >= 0 && cell.X < ColInfoCount() && cell.Y >= FTitleRows ? ColInfo(cell.X) : nullptr;
  if (info && info->ControlType == "URL-Link") {
    // Moves within the same link cell change nothing, which avoids repainting it each time.
    if (cell.X == FURLHotCol && cell.Y == FURLHotRow) return;
    // Going straight from one link to another, the cursor is already the hand; storing it then
    // would lose the one to restore.
    if (Cursor() != crHandPoint) FCursorBeforeURL = Cursor();
    SetCursor(crHandPoint);
    FURLHot = true;
    // The cell left and the cell entered are both repainted, since the highlight moves between
    // them.
    if (FURLHotCol >= 0) InvalidateCell(FURLHotCol, FURLHotRow);
    FURLHotCol = cell.X;
    FURLHotRow = cell.Y;
    InvalidateCell(FURLHotCol, FURLHotRow);
  } else if (Cursor() == crHandPoint && FURLHot) {
    SetCursor(FCursorBeforeURL);
    FURLHot = false;
    if (FURLHotCol >= 0) InvalidateCell(FURLHotCol, FURLHotRow);
    FURLHotCol = -1;
    FURLHotRow = -1;
  }
}

void TwwCustomDBGrid::CMMouseLeave(TMessage& Message) {
  EndURLTracking();
  TCustomGrid::CMMouseLeave(Message);
}

// Ends the highlight when the mouse leaves the grid. The cursor is put back only if a link cell
// was hot.
void TwwCustomDBGrid::EndURLTracking() {
  FURLHot = false;
  if (FURLHotCol >= 0) {
    SetCursor(FCursorBeforeURL);
    // The grid may have shrunk since the cell was noted, so it is repainted only if it is still a
    // data cell.
    if (IsDataCell(FURLHotCol, FURLHotRow)) InvalidateCell(FURLHotCol, FURLHotRow);
  }
  FURLHotCol = -1;
  FURLHotRow = -1;
}

// ----- Wheel and automatic scroll -----

bool TwwCustomDBGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // Each call moves one record. The result is true even without a dataset, so the wheel counts as
  // handled.
  if (FLink->DataSet() && FLink->Active()) FLink->DataSet()->Next();
  return true;
}

bool TwwCustomDBGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (FLink->DataSet() && FLink->Active()) FLink->DataSet()->Prior();
  return true;
}

// Scrolls by moving the record, just past the edge of the rows shown: from active record 2, up is
// MoveBy(-3); with 10 records and active record 7, down is MoveBy(3).
void TwwCustomDBGrid::TimedScroll(TGridScrollDirection Direction) {
  if (!FLink->Active()) return;
  TDataSet* dataSet = FLink->DataSet();
  if (Direction.Contains(sdUp)) dataSet->MoveBy(-(FLink->ActiveRecord() + 1));
  if (Direction.Contains(sdDown)) dataSet->MoveBy(FLink->RecordCount() - FLink->ActiveRecord());
  // The base grid gets only the sideways part, because the rows have to follow the dataset.
  TGridScrollDirection sideways = Direction;
  sideways.Exclude(sdUp);
  sideways.Exclude(sdDown);
  if (!sideways.Empty()) TCustomGrid::TimedScroll(sideways);
}

void TwwCustomDBGrid::SetIndicatorButton(TwwIButton* Value) {
  if (Value == FIndicatorButton) return;
  FIndicatorButton = Value;
  // The grid keeps a plain pointer, so it asks the button to tell it when it is destroyed.
  if (Value) Value->FreeNotification(this);
}
