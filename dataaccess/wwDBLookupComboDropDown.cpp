// The lookup combo's drop-down: dropping the grid down (its columns, its height from the
// rows it is to show, its place by the combo within the work area) and the mouse hook that
// closes it on a press elsewhere.

#include <algorithm>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Dialogs.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/Hooks.h"
#include "framework/MessageQueue.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/SystemMetrics.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Database.h"
#include "framework/db/Field.h"
#include "grid/wwGridColumn.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"

namespace {

// One mouse hook for every lookup combo: at most one drop-down shows at a time.
HHOOK LookupMouseHook = nullptr;

// A left press outside the focused combo and its shown drop-down closes the drop-down,
// taking the highlighted record.
intptr_t LookupMouseHookProc(int Code, intptr_t WParam, intptr_t LParam) {
  // The next hook's answer is returned on each path, so this hook only watches and does not
  // swallow the press.
  const intptr_t answer = CallNextHookEx(LookupMouseHook, Code, WParam, LParam);
  if (Code != HC_ACTION || (WParam != WM_LBUTTONDOWN && WParam != WM_NCLBUTTONDOWN)) return answer;
  auto* combo = dynamic_cast<TwwDBCustomLookupCombo*>(Screen->ActiveControl());
  if (!combo || !combo->IsDroppedDown()) return answer;
  // The close request below is posted, not sent, so the combo closes after the hook has returned;
  // CMCancelMode then does the work.
  const TPoint pt = ParamPointer<const MOUSEHOOKSTRUCT>(LParam)->pt;
  // A pop-up window's bounds are screen coordinates.
  if (!PtInRect(combo->Grid()->BoundsRect(), pt) && !PtInRect(ScreenBounds(combo), pt))
    PostMessage(combo, CM_CANCELMODE, 0, 0);
  return answer;
}

int TextWidthIn(TFont* Font, const std::string& Text) {
  TCanvas canvas;
  canvas.Font()->Assign(Font);
  return canvas.TextWidth(Text);
}

// Part Index of a Selected entry (field name, width, title separated by TAB).
std::string EntryPart(const std::string& Entry, size_t Index) {
  // For "Name\t20\tFull name" part 1 is "20" and part 2 "Full name"; a missing part comes back
  // empty.
  const std::vector<std::string> parts = SplitEntry(Entry, '\t');
  return Index < parts.size() ? parts[Index] : std::string();
}

}  // namespace

bool TwwDBCustomLookupCombo::MouseHookInstalled() { return LookupMouseHook != nullptr; }

// Clearing the handle makes a second call harmless and lets the next DropDown install the hook
// again. The handle is shared, so this works whichever combo calls it.
void TwwDBCustomLookupCombo::RemoveOwnMouseHook() {
  if (LookupMouseHook) UnhookWindowsHookEx(LookupMouseHook);
  LookupMouseHook = nullptr;
}

// ----- Dropping down -----

void TwwDBCustomLookupCombo::DropDown() {
  TwwPopupGrid* grid = FPopup;
  // Typed text reaches the field before the list searches for it.
  if (grid->ValueField() && grid->ValueField() == grid->DisplayField() && !FAutoDropping &&
      FFieldDataLink->Active())
    FFieldDataLink->UpdateRecord();
  // The text and value are saved before the event handlers below can move the lookup table, so a
  // refused close-up can return to them.
  if (OnPerformCustomSearch) {
    if (FFieldDataLink->Active()) FFieldDataLink->UpdateRecord();
    FSavedText = Text();
    FSavedValue = grid->LookupValue();
  }
  // Fired before the lookup table is checked, so the handler can still assign one.
  if (OnBeforeDropDown) OnBeforeDropDown(this);
  if (!LookupTable()) {
    MessageDlg("No lookup table specified!", mtWarning, {mbOK});
    return;
  }
  ApplyDropGridOptions();
  if (IsDroppedDown() || Width() <= 20) return;

  // Clears the row left from the last time, which a close-up without a new choice would otherwise
  // take.
  grid->FHighlightRow = -1;
  if (Selected()->Count() == 0) AddDisplayColumnEntry();
  if (!FAutoDropping) PositionLookupTable();
  if (FUseTFields)
    ApplySelectedFields(LookupTable(), Selected());
  else
    grid->RebuildLayout();
  if (OnDropDown) OnDropDown(this);

  // Sizing waits until the columns are set and OnDropDown has run, because ColumnsWidth measures
  // the columns as they stand then.
  SizeDropDown();
  if (LookupField().empty()) grid->FDisplayText = Text();
  grid->ApplyColumnLayout();
  grid->UpdateRowCount();
  grid->UpdateScrollBar();
  grid->SetVisible(true);

  FLastSearchText = grid->DisplayText();
  // The mouse hook finds the combo through the active control, so without focus a press elsewhere
  // would not close the list.
  if (!Focused() && CanFocus()) SetFocus();
  // With ShowMatchText a selection that starts behind the first character is kept: in "Anna" with
  // "na" selected, selecting all would let the next key replace "An" as well.
  if (!FAutoDropping && !(ShowMatchText && SelLength() > 0 && SelStart() > 0) && IsEditableText())
    SelectAll();
  ShowCaret(this);
  Invalidate();
  if (!LookupMouseHook) LookupMouseHook = SetWindowsHookEx(WH_MOUSE, LookupMouseHookProc);
}

void TwwDBCustomLookupCombo::ApplyDropGridOptions() {
  FPopup->SetColor(FDropGridOptions->Color);
  FPopup->SetTitleLines(FDropGridOptions->TitleLines);
  FPopup->SetTitleAlignment(FDropGridOptions->TitleAlignment);
}

// A lookup data field shows the grid's display field; any other field the first value field.
void TwwDBCustomLookupCombo::AddDisplayColumnEntry() {
  TDataSet* table = LookupTable();
  const bool lookupDataField = DataLinkField() && DataLinkField()->FieldKind() == fkLookup;
  TField* field = lookupDataField
                      ? FPopup->DisplayField()
                      : table->FindField(LookupField().substr(0, LookupField().find(';')));
  // Selected may therefore still be empty after the call, which OrderLookupTable checks for.
  if (!field) return;
  Selected()->Add(field->FieldName() + "\t" + std::to_string(field->DisplayWidth()) + "\t" +
                  field->DisplayLabel());
}

void TwwDBCustomLookupCombo::PositionLookupTable() {
  TDataSet* table = LookupTable();
  if (ClassNameInherits(table->ClassInfo(), "TwwQuery") && GetDataSourceProp(table) &&
      DataLinkHasDataSet() && DataSource()->DataSet()->CanModify())
    FFieldDataLink->Edit();
  FPopup->FindCurrentValue(true);
}

// ----- Size and place -----

int TwwDBCustomLookupCombo::DropDownHeight(int Rows) const {
  // With row lines, one title row of one line, 8 rows and a row height of 17 this gives (1 + 8) *
  // 18 + 2 + 3 = 167; without titles 8 * 18 + 2 = 146.
  const int e = Options().Contains(loRowLines) ? 1 : 0;
  const int t = FPopup->FirstDataRow();
  return (t * FDropGridOptions->TitleLines + Rows) * (FPopup->DefaultRowHeight() + e) + 2 + 3 * t;
}

void TwwDBCustomLookupCombo::SizeDropDown() {
  TwwPopupGrid* grid = FPopup;
  FDropRows = DropDownCount == 0 ? 1 : DropDownCount;
  grid->SetHeight(DropDownHeight(FDropRows));
  {
    TFlagScope sizing(grid->FSizeWhileHidden);
    grid->ResetHorzScrollRange();
    PositionDropDown();
    grid->UpdateRowCount();
  }
  grid->ImageList = FImageList;
  // Three records with room for 8 rows shrink the grid to 3. A narrowing table keeps the full
  // height, as its record count can change with the search.
  if (!Options().Contains(loFixedDropDownHeight) && grid->LinkRecordCount() < FDropRows &&
      !LookupTableNarrows()) {
    FitShortLookupTable();
  } else if (!grid->ShowVertScrollBar()) {
    TFlagScope ignore(FIgnoreDataChange);
    grid->SetShowVertScrollBar(true);
    grid->RecreateWnd();
  }
}

// Fewer records than rows: the grid is as high as its records and has no vertical bar.
void TwwDBCustomLookupCombo::FitShortLookupTable() {
  TwwPopupGrid* grid = FPopup;
  // Text and selection are kept aside because remaking the grid's window may disturb them; they
  // are put back at the end.
  const std::string text = Text();
  const int selStart = SelStart(), selLength = SelLength();
  FDropRows = grid->LinkRecordCount();
  grid->SetHeight(DropDownHeight(FDropRows));
  {
    TFlagScope ignore(FIgnoreDataChange);
    grid->SetShowVertScrollBar(false);
    // The last column is left out of the sum, so the bar appears only when the columns before it
    // already overflow the grid.
    grid->SetShowHorzScrollBar(grid->Width() < ColumnsWidth(1));
  }
  grid->RecreateWnd();
  PositionDropDown();
  SetText(text);
  if (ShowMatchText && FAutoDropping) {
    SetSelStart(selStart);
    SetSelLength(selLength);
  } else {
    SetSelStart(static_cast<int>(text.size()));
  }
}

bool TwwDBCustomLookupCombo::LookupTableNarrows() const {
  auto* table = dynamic_cast<RovUrevu*>(LookupTable());
  if (!table) return false;
  return table->NarrowSearch ||
         (table->SyncSQLByRange && table->Database() && table->Database()->IsSQLBased());
}

int TwwDBCustomLookupCombo::ColumnsWidth(int Omit) {
  TwwPopupGrid* grid = FPopup;
  const int zero = TextWidthIn(grid->Font(), "0");
  const bool titles = Options().Contains(loTitles);
  const int n = FUseTFields ? grid->GetMappedFieldCount() : Selected()->Count();
  int width = GetSystemMetrics(SM_CXHTHUMB) + 1;
  for (int i = 0; i < n - Omit; ++i) {
    int chars = 0;
    std::string title;
    if (FUseTFields) {
      TField* field = grid->GetMappedField(i);
      chars = field->DisplayWidth();
      title = field->DisplayLabel();
    } else {
      const std::string entry = Selected()->Strings(i);
      chars = StrToIntDef(EntryPart(entry, 1), 0);
      title = EntryPart(entry, 2);
    }
    // At 7 pixels per "0", 20 characters and a line of 1 make 141; a title 160 pixels wide raises
    // the column to 160.
    int column = zero * chars + grid->GridLineWidth();
    if (titles) column = std::max(column, TextWidthIn(grid->TitleFont(), title));
    width += column;
  }
  return width;
}

void TwwDBCustomLookupCombo::PositionDropDown() {
  if (Width() <= 20) return;
  TwwPopupGrid* grid = FPopup;
  const TRect combo = ScreenBounds(this);
  const int ox = combo.Left, oy = combo.Top;
  // The grid covers the combo's bottom border by one pixel. A combo at top 100 with height 21 puts
  // it at 120, or at 121 without a border.
  int y = oy + Height() - 1 + (BorderStyle() == bsNone ? 1 : 0);
  TRect work;
  GetWorkArea(work);
  const int workHeight = work.Height() > 0 ? work.Height() : Screen->Height();
  // With a work height of 768, a combo at top 700 and a grid 150 high, the grid moves above to
  // 551. If that would be negative it goes below after all, even if cut off.
  if (workHeight < y + grid->Height()) {
    y = oy - grid->Height() + 1;
    if (y < 0) y = oy + Height() - 1;
  }
  const int lines = grid->ColCount() * grid->GridLineWidth();
  const int buttonWidth = FDropButton->Width();
  const int w = DropDownWidth != 0 ? DropDownWidth : ColumnsWidth(0) + lines + buttonWidth;
  int cx, x;
  if (DropDownAlignment == taRightJustify) {
    // For a combo at left 300 with width 120 and w = 200, cx is 200 and x is 219. The grid is not
    // made narrower than the combo less 4 pixels.
    cx = std::max(Width() - 4, std::min(ox + Width() - 2, w));
    // The right edge one pixel inside the combo's.
    x = ox + Width() - 1 - cx;
  } else {
    cx = std::max(Width() - 4, std::min(Screen->Width() - ox - 2, w));
    x = ox;
  }
  int height = grid->Height();
  // When the columns before the last do not fit, the height is worked out again with room for a
  // horizontal bar: a bar of 17, 9 rows of 17 and row lines give 17 + 18 * 9 + 5 - 2 = 182.
  if (cx <= ColumnsWidth(1) + lines + buttonWidth + 1 && FDropRows > 0) {
    const bool rowLines = Options().Contains(loRowLines);
    const int rows = grid->FirstDataRow() + FDropRows;
    height = GetSystemMetrics(SM_CYHSCROLL) +
             (grid->DefaultRowHeight() + (rowLines ? 1 : 0)) * rows + 5 - (rowLines ? 2 : 0);
  }
  grid->SetBounds(x, y, cx, height);
}
