// The data grid: construction, properties, the mapping of its options onto the base grid's,
// font changes and the notifications of its data link.

#include "grid/wwCustomDBGrid.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/GraphicsObjects.h"
#include "framework/ImageList.h"
#include "framework/Messages.h"
#include "framework/Strings.h"
#include "framework/Timer.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwGridHintWindow.h"
#include "grid/wwIButton.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwGridPaintOptions.h"

// ----- TwwGridLineColors -----

void TwwGridLineColors::Assign(TPersistent* Source) {
  // A null source or one of another class gives nullptr here and is left to the base class, with
  // the four colours unchanged.
  auto* source = dynamic_cast<TwwGridLineColors*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  DataColor = source->DataColor;
  HighlightColor = source->HighlightColor;
  ShadowColor = source->ShadowColor;
  FixedColor = source->FixedColor;
}

// ----- TwwGridDataLink -----

void TwwGridDataLink::ActiveChanged() { FGrid->LinkActiveChanged(Active()); }

// The flag is cleared after the grid has taken in the new data, so text typed before the change is
// no longer pending and a later UpdateData writes nothing.
void TwwGridDataLink::DataSetChanged() {
  FGrid->DataChanged();
  EditorModified = false;
}

void TwwGridDataLink::DataSetScrolled(int Distance) { FGrid->ScrollRecords(Distance); }

void TwwGridDataLink::LayoutChanged() { FGrid->RebuildLayout(); }

// Without the flag, unchanged text would be written back into the field. It is cleared only after
// the store succeeds: if StoreEditorText throws, the text stays pending.
void TwwGridDataLink::UpdateData() {
  if (!EditorModified) return;
  FGrid->StoreEditorText();
  EditorModified = false;
}

void TwwGridDataLink::EditingChanged() {
  // The indicator's icon depends on the edit state, so its cell is repainted. FIndicatorRow is -1
  // when there is none and may lie past the end after the row count has shrunk.
  if (FGrid->Options().Contains(dgIndicator) && FGrid->FIndicatorRow >= 0 &&
      FGrid->FIndicatorRow < FGrid->RowCount())
    FGrid->InvalidateCell(0, FGrid->FIndicatorRow);
  const TDataSetState state = DataSource() ? DataSource()->State() : dsInactive;
  if (state == dsEdit || state == dsInsert) FGrid->FFooterStale = true;
}

void TwwGridDataLink::RecordChanged(TField* Field) {
  FGrid->RefreshRecordCells(Field);
  EditorModified = false;
  const TDataSetState state = DataSource() ? DataSource()->State() : dsInactive;
  // A null Field means the whole record, for which no field event fires; nor does one fire while
  // the source is merely browsing.
  if (Field && (state == dsEdit || state == dsInsert)) FGrid->DoFieldChanged(Field);
}

// Field is passed by reference: setting it to nullptr tells the caller that the request is met. It
// stays set when the column could not be made current or the focus was refused, so another control
// can still answer.
void TwwGridDataLink::FocusControl(TField*& Field) {
  if (!Field) return;
  FGrid->FocusFieldColumn(Field);
  if (FGrid->GetCurrentField() == Field && FGrid->AcquireFocus()) Field = nullptr;
}

// ----- TwwCustomDBGrid -----

TwwCustomDBGrid::TwwCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FDefaultColumn(std::make_unique<TwwColumn>(this, "")) {
  // The qualified call turns off the base grid's own cell drawing. The grid's DefaultDrawing
  // property is a separate field and stays true.
  TCustomGrid::SetDefaultDrawing(false);
  SetShowHorzScrollBar(true);
  // Goes straight to the mapping: SetOptions would return at once, since FOptions already holds
  // its defaults. No layout may run yet, as FLink is made further down.
  ApplyGridOptions();
  SetRowCount(2);
  SetColCount(2);
  FLink = std::make_unique<TwwGridDataLink>(this);
  SetColor(clWindow);
  SetParentColor(false);
  FTitleFont = std::make_unique<TFont>();
  FTitleFont->OnChange = [this](TObject* Sender) { TitleFontChanged(Sender); };
  HideEditor();
  FSelected = std::make_unique<TStringList>();
  FControlType = std::make_unique<TStringList>();
  FPictureMasks = std::make_unique<TStringList>();
  FBufferBitmap = std::make_unique<TBitmap>();
  // The paint options receive a plain pointer to the buffer bitmap, so the bitmap must exist
  // first. It is also declared earlier in the class, and so is destroyed after them.
  FPaintOptions = std::make_unique<TwwGridPaintOptions>(this, FBufferBitmap.get());
  FLineColors = std::make_unique<TwwGridLineColors>();
}

TwwCustomDBGrid::~TwwCustomDBGrid() {
  Destroying();
  // Notification clears this pointer when the button's removal is announced earlier, which keeps
  // the button from being deleted twice.
  delete FIndicatorButton;
  // The link goes first: the dataset must not call into a grid that is half gone.
  FLink.reset();
}

// ----- Options -----

namespace {

// The options whose change needs a new layout.
const TwwDBGridOptions LayoutOptions = {dgEditing,
                                        dgAlwaysShowEditor,
                                        dgTitles,
                                        dgIndicator,
                                        dgColLines,
                                        dgRowLines,
                                        dgRowSelect,
                                        dgAlwaysShowSelection,
                                        dgPerfectRowFit,
                                        dgShowFooter,
                                        dgProportionalColResize};

bool Differ(TwwDBGridOptions A, TwwDBGridOptions B, TwwDBGridOption Option) {
  return A.Contains(Option) != B.Contains(Option);
}

}  // namespace

// FOptions is set before ApplyGridOptions, which reads it. Going from {dgTitles, dgTabs} to
// {dgTitles, dgColLines} makes changed {dgTabs, dgColLines}; only dgColLines is in LayoutOptions,
// and that is enough for a new layout.
void TwwCustomDBGrid::SetOptions(TwwDBGridOptions Value) {
  if (Value == FOptions) return;
  const TwwDBGridOptions old = FOptions;
  FOptions = Value;
  ApplyGridOptions();
  if (Differ(old, Value, dgWordWrap)) Invalidate();
  // The base widths are stored by grid column, and the indicator column shifts every index by one.
  // They must be dropped before the layout below could use them.
  if (Differ(old, Value, dgIndicator)) FBaseColWidths.clear();
  const TwwDBGridOptions changed = (old - Value) + (Value - old);
  if (!(changed * LayoutOptions).Empty()) RebuildLayout();
}

// The base set is built from empty each time, so an option taken out of FOptions also disappears
// from the base grid.
void TwwCustomDBGrid::ApplyGridOptions() {
  TGridOptions options;
  if (FOptions.Contains(dgColLines)) {
    options.Include(goFixedVertLine);
    options.Include(goVertLine);
  }
  if (FOptions.Contains(dgRowLines)) options.Include(goHorzLine);
  if (!FOptions.Contains(dgRowLinesDisableFixed)) options.Include(goFixedHorzLine);
  if (FOptions.Contains(dgColumnResize)) {
    options.Include(goColSizing);
    options.Include(goColMoving);
  }
  if (FOptions.Contains(dgRowResize)) options.Include(goRowSizing);
  if (FOptions.Contains(dgTabs)) options.Include(goTabs);
  if (FOptions.Contains(dgRowSelect)) options.Include(goRowSelect);
  // Row selection wins over editing: with both options set the base grid gets goRowSelect and not
  // goEditing.
  if (FOptions.Contains(dgEditing) && !FOptions.Contains(dgRowSelect)) options.Include(goEditing);
  if (FOptions.Contains(dgAlwaysShowEditor)) options.Include(goAlwaysShowEditor);
  // Unqualified, the name would mean this class's own SetOptions, which takes the other option
  // type and itself calls this function.
  TCustomGrid::SetOptions(options);
}

bool TwwCustomDBGrid::ShowFixedRowLines() const {
  return FOptions.Contains(dgRowLines) || !FOptions.Contains(dgRowLinesDisableFixed);
}

// ----- Properties -----

void TwwCustomDBGrid::SetUseTFields(bool Value) {
  if (Value == FUseTFields) return;
  FUseTFields = Value;
  // The columns now come from another source, so the old proportions no longer belong to them;
  // cleared first, they cannot enter the new layout.
  FBaseColWidths.clear();
  RebuildLayout();
}

// Copies the entries without starting a layout, unlike the title setters; the same holds for the
// two lists below.
void TwwCustomDBGrid::SetSelected(TStrings* Value) { FSelected->Assign(Value); }

void TwwCustomDBGrid::SetControlType(TStrings* Value) { FControlType->Assign(Value); }

void TwwCustomDBGrid::SetPictureMasks(TStrings* Value) { FPictureMasks->Assign(Value); }

void TwwCustomDBGrid::SetTitleFont(TFont* Value) {
  FTitleFont->Assign(Value);
  // TitleFontChanged lays out again only with dgTitles, so this call covers a grid without titles.
  RebuildLayout();
}

void TwwCustomDBGrid::SetTitleColor(TColor Value) {
  if (Value == FTitleColor) return;
  FTitleColor = Value;
  RebuildLayout();
}

void TwwCustomDBGrid::SetTitleAlignment(TAlignment Value) {
  if (Value == FTitleAlignment) return;
  FTitleAlignment = Value;
  RebuildLayout();
}

void TwwCustomDBGrid::SetTitleLines(int Value) {
  if (Value <= 0 || Value == FTitleLines) return;
  FTitleLines = Value;
  RebuildLayout();
}

void TwwCustomDBGrid::SetTitleButtons(bool Value) {
  if (Value == FTitleButtons) return;
  FTitleButtons = Value;
  Invalidate();
}

void TwwCustomDBGrid::SetRowHeightPercent(int Value) {
  if (Value <= 0) {
    FRowHeightPercent = 100;
  } else if (Value != FRowHeightPercent) {
    FRowHeightPercent = Value;
    RebuildLayout();
  }
  // Runs on every path, even for an unchanged value, because this is the height that
  // RestoreRowHeightPercent returns to.
  FMinRowHeightPercent = FRowHeightPercent;
}

void TwwCustomDBGrid::SetIndicatorIconColor(TColor Value) {
  FIndicatorIconColor = Value;
  InvalidateRow(Row());
}

void TwwCustomDBGrid::SetIndicatorColor(TIndicatorColorType Value) {
  FIndicatorColor = Value;
  // Replaces any icon colour set before. TColor holds red in its low byte, so 0x00FFFF is full red
  // and green with no blue: yellow.
  SetIndicatorIconColor(Value == icYellow ? TColor(0x00FFFF) : clBlack);
}

void TwwCustomDBGrid::SetShowHorzScrollBar(bool Value) {
  // Proportional sizing fits the columns to the width, so the bar is left out then, while the
  // field below still records what was asked for.
  SetScrollBars(Value && !UsesProportionalColResize() ? ssHorizontal : ssNone);
  FShowHorzScrollBar = Value;
}

void TwwCustomDBGrid::SetShowVertScrollBar(bool Value) {
  FShowVertScrollBar = Value;
  UpdateScrollBar();
  PlaceIndicatorButton();
  Invalidate();
}

void TwwCustomDBGrid::PlaceIndicatorButton() {
  if (FIndicatorButton && UseRightToLeftAlignment())
    FIndicatorButton->SetBounds(FIndicatorButton->Left(), FIndicatorButton->Top(),
                                FIndicatorButton->Width(), FIndicatorButton->Height());
}

// The indicator button, the cell controls and the editor sit where the old layout had them.
void TwwCustomDBGrid::CMBiDiModeChanged(TMessage& Message) {
  TCustomGrid::CMBiDiModeChanged(Message);
  HideCellControls();
  HideEditor();
  // Runs in both directions, unlike PlaceIndicatorButton, because a return to left-to-right must
  // move the button too; Left starts again from 0.
  if (FIndicatorButton)
    FIndicatorButton->SetBounds(0, FIndicatorButton->Top(), FIndicatorButton->Width(),
                                FIndicatorButton->Height());
}

void TwwCustomDBGrid::SetFooterColor(TColor Value) {
  if (Value == FFooterColor) return;
  FFooterColor = Value;
  RebuildLayout();
}

void TwwCustomDBGrid::SetFooterCellColor(TColor Value) {
  if (Value == FFooterCellColor) return;
  FFooterCellColor = Value;
  RebuildLayout();
}

void TwwCustomDBGrid::SetFooterHeight(int Value) {
  if (Value == FFooterHeight) return;
  FFooterHeight = std::max(Value, 0);
  RebuildLayout();
}

// ----- Data source -----

TDataSource* TwwCustomDBGrid::GetGridDataSource() const { return FLink->DataSource(); }

void TwwCustomDBGrid::SetGridDataSource(TDataSource* Value) {
  if (Value == FLink->DataSource()) return;
  FLink->SetDataSource(Value);
  // Asks to be told when the source is freed, so that Notification can detach it instead of
  // leaving the link with a dangling pointer.
  if (Value) Value->FreeNotification(this);
  LinkActiveChanged(FLink->Active());
}

bool TwwCustomDBGrid::IsDataSetActive() const {
  TDataSet* dataSet = FLink->DataSet();
  return FLink->Active() && dataSet && dataSet->Active();
}

void TwwCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // FLink is empty before the constructor makes it and after the destructor drops it, and
  // notifications may arrive at either time.
  if (FLink && AComponent == FLink->DataSource()) SetGridDataSource(nullptr);
  // These tests are independent, not an else chain, because one component may fill several roles,
  // such as a single list used for both cells and titles.
  if (AComponent == ImageList) ImageList = nullptr;
  if (AComponent == TitleImageList) TitleImageList = nullptr;
  // A cell control freed while shown must not be reached again.
  if (AComponent == FActiveCellControl) FActiveCellControl = nullptr;
  if (AComponent == FDateTimePickerCtl) FDateTimePickerCtl = nullptr;
  if (AComponent == FIndicatorButton) FIndicatorButton = nullptr;
  // One control may serve several columns, so the loop does not stop at the first match. The items
  // stay in place because their position is the grid column.
  for (auto& item : FColInfoCache)
    if (item->Control == AComponent) item->Control = nullptr;
}

bool TwwCustomDBGrid::ExecuteAction(TContainedAction* Action) {
  // The link is asked only when the base grid declines, so an action is not carried out twice.
  return TCustomGrid::ExecuteAction(Action) || ActionDataLink()->ExecuteAction(Action);
}

bool TwwCustomDBGrid::UpdateAction(TContainedAction* Action) {
  return TCustomGrid::UpdateAction(Action) || ActionDataLink()->UpdateAction(Action);
}

TDataLink* TwwCustomDBGrid::ActionDataLink() const { return FLink.get(); }

// ----- Window and fonts -----

void TwwCustomDBGrid::Loaded() {
  TCustomGrid::Loaded();
  RebuildLayout();
  if (Parent() && FPaintOptions->BackgroundBitmap()->Width() > 0)
    FPaintOptions->InitBlendBitmaps(false);
}

void TwwCustomDBGrid::CreateWnd() {
  TCustomGrid::CreateWnd();
  // Client size and scroll bar belong to the window, so both are worked out again whenever a
  // window is created, including when it is recreated.
  RebuildLayout();
  UpdateScrollBar();
}

void TwwCustomDBGrid::TitleFontChanged(TObject* Sender) {
  // A title font set on its own ends the tie to the parent's font. Loading and the copy made in
  // CMParentFontChanged are exempt, since neither is such a choice.
  if (!FTitleFontSync && !ComponentState().Contains(csLoading)) SetParentFont(false);
  if (FOptions.Contains(dgTitles)) RebuildLayout();
}

void TwwCustomDBGrid::CMParentFontChanged(TMessage& Message) {
  TCustomGrid::CMParentFontChanged(Message);
  if (!ParentFont()) return;
  // Without this flag the Assign would reach TitleFontChanged, which would switch ParentFont off,
  // and later changes of the parent's font would no longer arrive.
  FTitleFontSync = true;
  FTitleFont->Assign(Font());
  FTitleFontSync = false;
  RebuildLayout();
}

void TwwCustomDBGrid::CMFontChanged(TMessage& Message) {
  TCustomGrid::CMFontChanged(Message);
  // Column widths are counted in characters of the grid font and row heights follow its line
  // height, so a new font needs a full layout, not just a repaint.
  RebuildLayout();
}
