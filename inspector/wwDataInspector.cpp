// Structure of the inspector: construction, properties, the mapping between grid rows and
// items, row heights and column widths, the user's expand and collapse, and the geometry
// that painting and the mouse share.

#include "inspector/wwDataInspector.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Beep.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/RichEdit.h"
#include "framework/Timer.h"
#include "framework/db/DataSource.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwDataInspectorHintWindow.h"
#include "inspector/wwInspectorEdit.h"

namespace {

// Applied through SetOptions in the constructor, not as the initializer of FOptions: SetOptions
// also derives the grid's own options from the set, and a plain initializer would skip that step.
const TwwDataInspectorOptions InitialOptions{ovColumnResize, ovRowResize, ovEnterToTab,
                                             ovHighlightActiveRow, ovCenterCaptionVert};

}  // namespace

// Members are built in the order the class declares them. FPaintOptions receives the raw pointer
// of FPaintBitmap, so the bitmap must stay declared before it; it then also outlives the paint
// options on destruction.
TwwDataInspector::TwwDataInspector(TComponent* AOwner)
    : TCustomGrid(AOwner),
      FTree(std::make_unique<TwwInspectorTree>(this)),
      FCaptionFont(std::make_unique<TFont>()),
      FButtonOptions(std::make_unique<TwwInspectorButtonOptions>(this)),
      FIndicatorRow(std::make_unique<TwwInspectorIndicatorRow>(this)),
      FPaintBitmap(std::make_unique<TBitmap>()),
      FPaintOptions(std::make_unique<TwwGridPaintOptions>(this, FPaintBitmap.get())),
      FDataLink(std::make_unique<TwwDataInspectorDataLink>(this)) {
  FPaintOptions->FixedRowColor = FIndicatorRow->Color();
  FPaintOptions->FixedColumnColor = FCaptionColor;
  ControlStyle.Include(csReplicatable);
  SetColor(clBtnFace);
  TCustomGrid::SetScrollBars(ssVertical);
  TCustomGrid::SetFixedColor(FCaptionColor);
  SetColCount(2);
  SetFixedCols(0);
  SetRowCount(1);
  FCaptionWidth = 0;  // so that the writer below sizes column 0
  SetCaptionWidth(100);
  TCustomGrid::SetOptions({goColSizing, goEditing, goTabs, goAlwaysShowEditor});
  SetOptions(InitialOptions);
  SetDefaultDrawing(false);
  FCaptionFont->OnChange = [this](TObject*) { Invalidate(); };
}

TwwDataInspector::~TwwDataInspector() {
  // Sets csDestroying before anything is torn down. Notification, RebuildRows and
  // CustomControlChanged test that state and return, so freeing the items below starts no row
  // rebuild or repaint.
  Destroying();
  RemoveKeyHook();
  HideCellHint();
  // The items go while the inspector is whole; they tell it nothing as it is dying.
  FTree.reset();
}

// ----- the settings store -------------------------------------------------------------------

TwwInspectorItem* TwwDataInspector::GetItemAtPos(int X, int Y) const {
  // A point outside the cells gives row -1, which GetItemByRow answers with nullptr whether or not
  // the indicator row is on.
  int col = -1, row = -1;
  CellAtPos(X, Y, col, row);
  return GetItemByRow(row);
}

// The message parameter means "redraw on", hence the inversion. Unlocking does not repaint by
// itself; the caller has to invalidate afterwards.
void TwwDataInspector::SetRedrawLocked(bool Locked) { Perform(WM_SETREDRAW, Locked ? 0 : 1, 0); }

void TwwDataInspector::DoInspectorItemChanged(TwwInspectorItem* Item, const std::string& NewValue) {
  if (OnItemChanged) OnItemChanged(this, Item, NewValue);
}

// A new editor control hides until its row is current; one taken away goes back to its form.
void TwwDataInspector::CustomControlChanged(TwwInspectorItem* Item, TWinControl* OldControl) {
  // The item already holds its new control here; only the old one comes as a parameter. Hiding the
  // new control keeps it off the screen until its row places it.
  if (TWinControl* control = Item->CustomControl()) {
    control->ControlStyle.Include(csNoDesignVisible);
    control->Hide();
    // The control may belong to another owner. This request makes its destruction reach
    // Notification, which clears the item's pointer and FCurrentEditor.
    control->FreeNotification(this);
  } else if (OldControl) {
    OldControl->ControlStyle.Exclude(csNoDesignVisible);
    if (TCustomForm* form = GetParentForm(OldControl)) OldControl->SetParent(form);
  }
  // If the replaced control was the one placed on the current row, it is let go here, before a new
  // one is placed, so that FCurrentEditor does not go on pointing at a control the item has given
  // up.
  if (OldControl && OldControl == FCurrentEditor) DropCurrentEditor();
  if (Item->CustomControl() && Item->DataSource()) PlaceCustomEdit(Item->CustomControl(), Item);
  if (Item->Collection() && Item->Collection()->UpdateCount() > 0) return;
  // Inside the tree's update bracket the closing EndUpdate repaints once for every change.
  if (FTree->UpdateLevel() > 0) return;
  // A window being freed frees its editors one by one: nobody sees the repaints.
  for (TComponent* owner = this; owner; owner = owner->Owner())
    if (owner->ComponentState().Contains(csDestroying)) return;
  // The first Update paints what was already pending; the whole window is then invalidated and
  // painted again before returning, so the change is on screen at once.
  Update();
  Invalidate();
  Update();
}

void TwwDataInspector::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGrid::Notification(AComponent, Operation);
  // Past this line the inspector is alive and some component is being freed, so each pointer that
  // may refer to it has to be cleared.
  if (Operation != opRemove || ComponentState().Contains(csDestroying) || !FTree) return;
  if (AComponent == FDateTimePicker) FDateTimePicker = nullptr;
  if (AComponent == FRichEditHelper) FRichEditHelper = nullptr;
  if (AComponent == DataSource()) SetDataSource(nullptr);
  // The fields are cleared directly rather than through DropCurrentEditor, which would hide a
  // control that is already being destroyed.
  if (AComponent == FCurrentEditor) {
    FCurrentEditor = nullptr;
    FEditorItem = nullptr;
    FEditorRow = FEditorCol = -1;
  }
  // ShownOnly is false because items that are hidden or under a collapsed parent can hold the
  // freed control too. The callback compares addresses only and never uses the dying component.
  ForEachItem(false, AComponent, [](TwwInspectorItem* Item, void* Removed, bool&) {
    if (Item->CustomControl() == Removed) Item->SetCustomControl(nullptr);
  });
}

void TwwDataInspector::Loaded() {
  // The inherited call comes first because it ends the csLoading state; RebuildRows returns at
  // once while that state is set.
  TCustomGrid::Loaded();
  RebuildRows();
  FPaintOptions->InitBlendBitmaps(true);
}

// ----- properties ---------------------------------------------------------------------------

void TwwDataInspector::SetCaptionWidth(int Value) {
  // The lower bound wins in a narrow window. With a client width of 300, asking for 500 gives 280
  // and asking for 5 gives 10; with a client width of 25 the upper bound is 5, so the result is
  // 10.
  const int width = std::max(10, std::min(Value, ClientWidth() - 20));
  // Both values are compared because they can differ: a hidden caption column is 0 wide while
  // FCaptionWidth keeps its width.
  if (width == FCaptionWidth && ColWidths(0) == width) return;
  // Hidden, the column stays at 0 and only the wanted width is remembered, so that SetOptions can
  // restore it when ovHideCaptionColumn is cleared.
  if (FOptions.Contains(ovHideCaptionColumn) && ColCount() == 2) {
    SetColWidths(0, 0);
    FCaptionWidth = width;
  } else {
    SetColWidths(0, width);
    FCaptionWidth = ColWidths(0);
  }
  CalcColWidths();  // the value column keeps reaching the right edge
  Invalidate();
}

void TwwDataInspector::SetCaptionIndent(int Value) {
  if (Value == FCaptionIndent) return;
  FCaptionIndent = Value;
  Invalidate();
}

void TwwDataInspector::SetCaptionColor(TColor Value) {
  if (Value == FCaptionColor) return;
  FCaptionColor = Value;
  // The colour is held in three places, the field, the grid and the paint options, and they have
  // to change together.
  TCustomGrid::SetFixedColor(Value);
  FPaintOptions->FixedColumnColor = Value;
  FPaintOptions->RebuildPending = true;
  Invalidate();
}

// The line-style writers repaint even when the value stays.
void TwwDataInspector::SetLineStyleCaption(TwwDataInspectorLineStyle Value) {
  FLineStyleCaption = Value;
  Invalidate();
}

void TwwDataInspector::SetLineStyleData(TwwDataInspectorLineStyle Value) {
  FLineStyleData = Value;
  Invalidate();
}

void TwwDataInspector::SetDottedLineColor(TColor Value) {
  FDottedLineColor = Value;
  Invalidate();
}

void TwwDataInspector::SetOptions(TwwDataInspectorOptions Value) {
  if (Value == FOptions) return;
  // The grid's options are built anew on each change, so a flag set directly on the grid is lost
  // here. InitialOptions adds goRowSizing, goColSizing, goColMoving and goTabs to these three;
  // goTabs is the inverse of ovTabExits.
  TGridOptions grid{goEditing, goAlwaysShowEditor, goThumbTracking};
  if (Value.Contains(ovRowResize)) grid.Include(goRowSizing);
  if (Value.Contains(ovColumnResize)) grid = grid + TGridOptions{goColSizing, goColMoving};
  if (!Value.Contains(ovTabExits)) grid.Include(goTabs);
  TCustomGrid::SetOptions(grid);
  const TwwDataInspectorOptions repainting{ovHighlightActiveRow, ovCenterCaptionVert,
                                           ovShowTreeLines, ovHideCaptionColumn};
  // The options that differ in either direction. Going from {ovRowResize, ovShowTreeLines} to
  // {ovRowResize, ovTabExits} gives {ovShowTreeLines, ovTabExits}; ovShowTreeLines is among the
  // repainting ones, so the inspector repaints.
  const TwwDataInspectorOptions changed = (FOptions - Value) + (Value - FOptions);
  const bool repaint = !(changed * repainting).Empty();
  // Stored after the comparison, which needs the old set, and before CalcColWidths, which reads
  // the new one.
  FOptions = Value;
  const bool hidden = FOptions.Contains(ovHideCaptionColumn) && ColCount() == 2;
  SetColWidths(0, hidden ? 0 : FCaptionWidth);
  if (HandleAllocated()) CalcColWidths();
  if (repaint) Invalidate();
}

void TwwDataInspector::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = Value;
  // A fixed height reaches RebuildRows through RowHeightsChanged when the grid's default height
  // changes. Zero has to rebuild directly, because there the height is measured from the font.
  if (Value != 0)
    TCustomGrid::SetDefaultRowHeight(Value);
  else
    RebuildRows();
}

void TwwDataInspector::RowHeightsChanged() {
  TCustomGrid::RowHeightsChanged();
  // Height changes of single rows also arrive here, including those RebuildRows makes itself. Only
  // a new default height passes, and it is remembered before the rebuild, so that nested calls
  // stop at this test instead of recursing without end.
  if (TCustomGrid::DefaultRowHeight() == FSeenDefaultRowHeight) return;
  FSeenDefaultRowHeight = TCustomGrid::DefaultRowHeight();
  RebuildRows();
}

// ----- rows ---------------------------------------------------------------------------------

TwwInspectorItem* TwwDataInspector::GetItemByRow(int ARow) const {
  if (Row() < 0) return nullptr;
  // Starts one below the first item's row: 0 with the indicator row, whose items begin at row 1,
  // and -1 without it. With the indicator row on, asking for row 2 counts 1 for the first item and
  // returns the second.
  int count = FIndicatorRow->Enabled() ? 0 : -1;
  if (ARow <= count) return nullptr;
  for (TwwInspectorItem* item = FTree->GetFirstItem(true); item;
       item = FTree->GetNextItem(item, true, true))
    if (++count == ARow) return item;
  return nullptr;
}

int TwwDataInspector::GetRowOfItem(const TwwInspectorItem* Item) const {
  if (!Item) return -1;
  // Numbers rows as GetItemByRow does; the two must stay inverse to each other. The result comes
  // from the tree alone and may lie past RowCount while the grid has not caught up, so callers
  // that index the grid check it.
  int row = FIndicatorRow->Enabled() ? 1 : 0;
  for (TwwInspectorItem* item = FTree->GetFirstItem(true); item;
       item = FTree->GetNextItem(item, true, true), ++row)
    if (item == Item) return row;
  return -1;
}

void TwwDataInspector::SetActiveItem(TwwInspectorItem* Item) {
  if (!Item) return;
  bool updating = false;
  for (TwwInspectorItem* parent = Item->ParentItem(); parent; parent = parent->ParentItem()) {
    // The update bracket is opened once, at the first collapsed ancestor, and closed once after
    // the loop; with every ancestor already expanded there is no bracket at all.
    if (!parent->Expanded() && !updating) {
      BeginUpdate();
      updating = true;
    }
    // Goes straight to the item instead of through ExpandItem, so OnCanExpand cannot refuse the
    // expansion and the inspector's OnExpanded is not raised here.
    parent->SetExpanded(true);
  }
  if (updating) EndUpdate(false);
  // Rows added since the last paint are counted first: an inspector not painted yet (its
  // page never shown) would otherwise move past the end of its table.
  SyncRowCount();
  // Expanding does not help an item that is itself invisible: its row is still -1 and the current
  // row stays where it was.
  const int row = GetRowOfItem(Item);
  if (row >= 0) MoveToCell(Col(), row);
}

int TwwDataInspector::FirstDataRow(int N) const { return FIndicatorRow->Enabled() ? N + 1 : N; }

// At least 1, so that paging still moves when the window is too low to show one whole row.
int TwwDataInspector::PageRowCount() const { return std::max(1, VisibleRowCount()); }

void TwwDataInspector::SyncRowCount() {
  // While loading, the dirty flag is left set, so a later call still does the work.
  if (!FRowsDirty || ComponentState().Contains(csLoading)) return;
  const int rows = CountVisibleRows();
  // Only the row count is brought up to date here; heights and fixed rows are left to RebuildRows.
  // With nothing to show the old count stays, since a grid keeps at least one row.
  if (rows > 0 && rows != RowCount()) SetRowCount(rows);
  FRowsDirty = false;
}

void TwwDataInspector::RecalcRowHeight(TwwInspectorItem* Item) {
  if (!Item || ComponentState().Contains(csLoading)) return;
  if (Item->Collection() && Item->Collection()->UpdateCount() > 0) return;
  const int row = GetRowOfItem(Item);
  // A row not counted yet gets its height when the rows are rebuilt.
  if (row < 0 || row >= RowCount()) return;
  SetRowHeights(row, Item->CellHeight() > 0 ? Item->CellHeight() : TCustomGrid::DefaultRowHeight());
}

void TwwDataInspector::RebuildRows() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) || !FTree)
    return;
  // The bracket holds back repainting while counts, heights and widths pass through states that do
  // not fit together.
  BeginUpdate();
  TCanvas* canvas = GetInspectorPaintCanvas();
  canvas->Font()->Assign(Font());
  // Three pixels are added to the text height: a font 13 pixels high gives rows of 16. This
  // default is set before the loop below, which gives items with a CellHeight of their own their
  // height.
  FMinRowHeight = canvas->TextHeight("0") + 3;
  if (FDefaultRowHeight == 0 && FMinRowHeight != TCustomGrid::DefaultRowHeight())
    TCustomGrid::SetDefaultRowHeight(FMinRowHeight);
  // Must come before the rows are counted, as it creates the items to count. An inspector that
  // already has items keeps them.
  if (Items()->Count() == 0 && FDataLink->Active() && FDataLink->DataSet()) AddFieldItems();
  const int rows = CountVisibleRows();
  // Before the table shrinks: a row past its new end would take the editor with it.
  if (rows < RowCount()) FollowInplaceItem();
  if (rows > 0 && rows != RowCount()) SetRowCount(rows);
  FRowsDirty = false;
  // The same numbering as in GetRowOfItem. The loop also stops at RowCount, so that no height is
  // written past the end of the table.
  int row = FIndicatorRow->Enabled() ? 1 : 0;
  for (TwwInspectorItem* item = FTree->GetFirstItem(true); item && row < RowCount();
       item = FTree->GetNextItem(item, true, true), ++row) {
    if (TWinControl* control = item->CustomControl())
      control->ControlStyle.Include(csNoDesignVisible);
    SetRowHeights(row,
                  item->CellHeight() >= 1 ? item->CellHeight() : TCustomGrid::DefaultRowHeight());
  }
  // A grid needs at least one row that is not fixed, so the indicator row is fixed only when
  // another row follows it.
  if (FIndicatorRow->Enabled() && RowCount() > 1) {
    SetFixedRows(1);
    const int height = FIndicatorRow->Height();
    SetRowHeights(0, height != 0 ? height : TCustomGrid::DefaultRowHeight());
  } else {
    SetFixedRows(0);
  }
  CalcColWidths();
  if (ColCount() != FDataColumns + 1) SetColCount(FDataColumns + 1);
  // The data link buffers one record for each value column.
  FDataLink->SetBufferCount(FDataColumns);
  // Column 0 holds the captions; editing happens in the value columns, so the current column is
  // moved to the first of them.
  if (ColCount() > 1 && Col() == 0) SetCol(1);
  EndUpdate(true);
  // The editors are dealt with after the bracket has closed, when rows, heights and columns are
  // final; placed earlier, they could end up on an outdated cell.
  ReconcileEditorsWithRows();
  if (UsesDefaultEditor())
    ShowEditor();
  else if (InplaceEditor() && InplaceEditor()->Visible())
    HideEditorQuietly();
}

// ----- columns ------------------------------------------------------------------------------

void TwwDataInspector::CalcColWidths() {
  const int caption = FOptions.Contains(ovHideCaptionColumn) ? 0 : FCaptionWidth;
  // With a single value column, the value takes whatever the caption leaves.
  if (ColCount() <= 2) {
    SetColWidths(1, ClientWidth() - caption);
  } else {
    // Record columns share the width; the caption column takes what the division leaves.
    const int each = (ClientWidth() - caption) / FDataColumns;
    // With a client width of 301, a caption of 100 and two records, each record column gets 201 /
    // 2 = 100 pixels and the caption column 301 - 200 = 101, so no gap is left at the right edge.
    for (int c = 1; c < ColCount(); ++c) SetColWidths(c, each);
    SetColWidths(0, ClientWidth() - each * FDataColumns);
  }
  // A placed control does not move with its cell by itself, so it is fitted again after each width
  // change.
  if (FCurrentEditor) FCurrentEditor->SetBoundsRect(GetCustomControlRect(Col(), Row()));
}

void TwwDataInspector::WMSize(TMessage& Message) {
  TCustomGrid::WMSize(Message);
  CalcColWidths();
  const TRect client = ClientRect();
  // A size message that leaves the client area unchanged does not ask the paint options for a
  // rebuild.
  if (client == FLastClientRect) return;
  FLastClientRect = client;
  FPaintOptions->RebuildPending = true;
}

// A row's editor control moves with the value cell to the other side, as the text editor does.
void TwwDataInspector::CMBiDiModeChanged(TMessage& Message) {
  TCustomGrid::CMBiDiModeChanged(Message);
  if (FCurrentEditor) FCurrentEditor->SetBoundsRect(GetCustomControlRect(Col(), Row()));
}

// ----- expand and collapse ------------------------------------------------------------------

void TwwDataInspector::CollapseItem(TwwInspectorItem* Item) {
  // Starts true, so that collapsing is allowed when no handler is assigned. A refusal leaves the
  // item as it is and raises no OnCollapsed.
  bool allowed = true;
  if (OnCanCollapse) OnCanCollapse(this, Item, allowed);
  if (!allowed) return;
  Item->SetExpanded(false);
  if (!ComponentState().Contains(csLoading) && OnCollapsed) OnCollapsed(this, Item);
}

void TwwDataInspector::ExpandItem(TwwInspectorItem* Item) {
  bool allowed = true;
  if (OnCanExpand) OnCanExpand(this, Item, allowed);
  if (!allowed) return;
  Item->SetExpanded(true);
  if (!ComponentState().Contains(csLoading) && OnExpanded) OnExpanded(this, Item);
}

// ----- geometry -----------------------------------------------------------------------------

TPoint TwwDataInspector::GetExpandButtonPoint(TwwInspectorItem* Item, const TRect& CellRect) {
  if (!Item) return {};
  TCanvas* canvas = GetInspectorPaintCanvas();
  const int textHeight = canvas->TextHeight("Y");
  TPoint pt;
  // The middle of the indent step at the item's level. With an indent of 12, an item whose Level()
  // is 2 in a cell at Left 0 gives 24 + 6 + 1 = 31.
  pt.X = CellRect.Left + Item->Level() * FCaptionIndent + FCaptionIndent / 2 + 1;
  if (FOptions.Contains(ovCenterCaptionVert)) {
    // Centred in the cell, but never higher than the middle of one text line. With text 13 high, a
    // cell of 20 gives max(7, 9) = 9 and a cell of 10 gives max(7, 4) = 7.
    pt.Y = CellRect.Top + std::max((textHeight + 2) / 2, (CellRect.Height() - 2) / 2);
  } else {
    // The glyph shows what a click would do, so an expanded item has the collapse glyph. One
    // taller than the text line moves the point down: a height of 20 against a line of 15 gives
    // Top + 10.
    TBitmap* glyph =
        Item->Expanded() ? FButtonOptions->CollapseGlyph() : FButtonOptions->ExpandGlyph();
    int extent = textHeight + 2;
    if (!glyph->Empty()) extent = std::max(extent, glyph->Height());
    pt.Y = CellRect.Top + extent / 2;
  }
  return pt;
}

TRect TwwDataInspector::GetCheckBoxRect(const TRect& CellRect) const {
  // The box is 17 wide and 13 high, centred vertically. A cell at Left 100 and Top 0 with height
  // 20 gives 103 to 120 across and 3 to 16 down.
  const int cy = CellRect.Top + CellRect.Height() / 2;
  return Rect(CellRect.Left + 3, cy - 7, CellRect.Left + 20, cy + 6);
}

TRect TwwDataInspector::GetCustomControlRect(int ACol, int ARow) const {
  TRect r = CellRect(ACol, ARow);
  r.Left += 1;
  r.Right -= 1;
  // Taken from the row's full height rather than from the bottom of CellRect. A row 17 high at Top
  // 40 ends at 56, which leaves its last pixel free.
  r.Bottom = r.Top + RowHeights(ARow) - 1;
  return LayoutRect(r);
}

TRect TwwDataInspector::GetCaptionCellRect(const TwwInspectorItem* Item) const {
  const int row = GetRowOfItem(Item);
  return row < 0 ? TRect{} : CellRect(0, row);
}

bool TwwDataInspector::HasVisibleChild(const TwwInspectorItem* Item) {
  const TwwInspectorCollection* children = Item->Items();
  // Only direct children count: a visible grandchild below an invisible child does not make the
  // result true.
  for (int i = 0; i < children->Count(); ++i)
    if (children->Items(i)->Visible()) return true;
  return false;
}

bool TwwDataInspector::IsCheckBoxRow(int ARow) const {
  const TwwInspectorItem* item = GetItemByRow(ARow);
  // DisplayAsCheckbox alone is not enough: the pick list needs at least one entry, and a custom
  // control or a date/time row takes precedence.
  return item && !item->CustomControl() && !IsDateTimeRow(item) &&
         item->PickList()->DisplayAsCheckbox && item->PickList()->Items()->Count() > 0;
}

bool TwwDataInspector::UsesDefaultEditor() const {
  // True only when nothing else claims the row. RebuildRows shows or hides the in-place editor by
  // this answer, so a new kind of row editor has to be excluded here as well.
  const TwwInspectorItem* item = ActiveItem();
  return item && !item->DisableDefaultEditor && !item->CustomControl() && !IsDateTimeRow(item) &&
         item->PickList()->Items()->Count() == 0 && !item->OnEditButtonClick &&
         !IsLookupRow(item) && !IsRichTextRow(item);
}

TwwDataInspectorEdit* TwwDataInspector::InplaceEditor() const {
  // The cast is unchecked and relies on CreateEditor making a TwwDataInspectorEdit. Before the
  // editor exists the result is nil.
  return static_cast<TwwDataInspectorEdit*>(TCustomGrid::InplaceEditor());
}

TWinControl* TwwDataInspector::GetCurrentEditControl() const {
  if (FCurrentEditor) return FCurrentEditor;
  const TwwInspectorItem* item = ActiveItem();
  if (!item || item->DisableDefaultEditor || IsCheckBoxRow(Row())) return nullptr;
  return InplaceEditor();
}

void TwwDataInspector::InvalidateCellArea(int ARow, int ACol) {
  if (!HandleAllocated()) return;
  TRect r = ACol < 0 ? CellRect(0, ARow) : CellRect(ACol, ARow);
  // Tested before the margins are added, because they would turn the empty rectangle of a cell out
  // of view into a real one.
  if (IsRectEmpty(r)) return;
  if (ACol < 0) r.Right = ClientWidth();
  // The margins take in the separator lines around the cell: a row from 40 to 57 is repainted from
  // 38 to 58.
  r.Top -= 2;
  r.Bottom += 1;
  r.Left -= 1;
  r = LayoutRect(r);
  InvalidateRect(&r, false);
}

void TwwDataInspector::InvalidateIndicatorRow() {
  if (!FIndicatorRow->Enabled() || !HandleAllocated()) return;
  TRect r = CellRect(0, 0);
  r.Right = ClientWidth();
  r = LayoutRect(r);
  InvalidateRect(&r, true);
}

// ----- focus --------------------------------------------------------------------------------

bool TwwDataInspector::EnsureFocused() {
  // An inspector that cannot take the focus, or is being designed, reports success, so callers
  // carry on as if it were focused.
  if (!CanFocus() || ComponentState().Contains(csDesigning)) return true;
  SetFocus();
  // SetFocus may not succeed, so the outcome is read back. Focus in the in-place editor counts as
  // the inspector's own.
  return FHasFocus || (InplaceEditor() && InplaceEditor()->Focused());
}

// A form that the program shows and focuses at once is activated by the window manager only
// later: till then the focus the inspector holds counts, not the form active before.
bool TwwDataInspector::IsActiveInspector() const {
  auto isOurs = [this](const TWinControl* Control) {
    // Only the inspector and its direct children match; a control nested deeper, inside a placed
    // editor, does not.
    return Control && (Control == this || Control->Parent() == this);
  };
  return isOurs(GetFocus()) || isOurs(Screen->ActiveControl());
}

// ----- event slots --------------------------------------------------------------------------

void TwwDataInspector::DoCalcCustomEdit(TwwInspectorItem* Item, TWinControl* Control,
                                        bool& AllowCustomEdit) {
  if (OnCalcCustomEdit) OnCalcCustomEdit(this, Item, Control, AllowCustomEdit);
}

void TwwDataInspector::DoDrawDataCell(TwwInspectorItem* Item, bool ASelected,
                                      const TRect& ACellRect, bool& DefaultDrawing) {
  if (OnDrawDataCell) OnDrawDataCell(this, Item, ASelected, ACellRect, DefaultDrawing);
}

void TwwDataInspector::DoDrawCaptionCell(TwwInspectorItem* Item, bool ASelected,
                                         const TRect& ACellRect, TRect& ACaptionRect,
                                         bool& DefaultTextDrawing) {
  if (OnDrawCaptionCell)
    OnDrawCaptionCell(this, Item, ASelected, ACellRect, ACaptionRect, DefaultTextDrawing);
}

void TwwDataInspector::DoCalcDataPaintText(TwwInspectorItem* Item, std::string& PaintText) {
  if (OnCalcDataPaintText) OnCalcDataPaintText(this, Item, PaintText);
}

void TwwDataInspector::DoMaskValidationError(TwwInspectorItem* Item) {
  std::string message = "Invalid input value.  Use escape key to abandon changes";
  bool doDefault = true;
  // The handler may replace the message or clear doDefault. Cleared, the method returns normally
  // and the caller goes on; otherwise the exception below breaks off whatever the caller was
  // doing.
  if (OnValidationErrorUsingMask) OnValidationErrorUsingMask(this, Item, message, doDefault);
  if (!doDefault) return;
  Beep();
  throw EInvalidOperation(message);
}
