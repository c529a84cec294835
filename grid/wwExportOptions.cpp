// The run of one export in TwwExportOptions: the file it replaces, the clipboard, the walk
// over the records and the text format.
#include "grid/wwExportOptions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/Application.h"
#include "framework/Clipboard.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExportMessagePass.h"
#include "grid/wwGridColumn.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwStr.h"

namespace {

// Pieces pile up to this size before an export into a file writes them.
constexpr size_t ExportBlockSize = 1 << 16;

// A text longer than Width comes back whole, since the fill is held at zero. "abc" in a width of 5
// gives two blanks and "abc" with Right set, "abc" and two blanks without it.
std::string PadText(const std::string& Text, int Width, bool Right) {
  int fill = std::max(0, Width - static_cast<int>(Text.size()));
  return Right ? std::string(fill, ' ') + Text : Text + std::string(fill, ' ');
}

}  // namespace

std::string TwwExportOptions::FileName() const {
  if (!FFileName.empty()) return FFileName;
  // While the grid is being designed, the default would be named after the running design program,
  // so there is none.
  if (FGrid->ComponentState().Contains(csDesigning)) return "";
  return FileNameNoExt(Application->ExeName()) + ".txt";
}

std::string TwwExportOptions::QuoteText(const std::string& Text) const {
  if (!Options.Contains(esoDblQuoteFields)) return Text;
  // Fixed-width columns reserve two places for the quotes (see FixedWidth), so there an empty
  // value becomes a pair of quotes; in the other cases it stays empty. A value a"b comes out as
  // "a""b".
  bool fixedWidth = Delimiter.empty() && ExportType == wwgetTxt;
  if (Text.empty() && !fixedWidth) return Text;
  std::string quoted;
  quoted.reserve(Text.size() + 2);
  quoted += '"';
  for (char c : Text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void TwwExportOptions::Save() {
  // Messages are processed between records, so a handler can call Save again. The check stands
  // before both scopes: a refused call must not reach the cleanup below, which would wipe the
  // running export's output and detach its file.
  if (FSaving) throw EInvalidOperation("The grid is already being exported");
  TFlagScope saving(FSaving);
  // Runs after a failure too. FFile points at a stream local to SaveToFile and must not outlive
  // it; clear alone would keep the memory of a large export allocated.
  TScopeExit done([this] {
    FOut.clear();
    FOut.shrink_to_fit();
    FFile = nullptr;
  });
  if (Options.Contains(esoClipboard))
    SaveToClipboard();
  else
    SaveToFile();
}

// The output goes into a file beside the target, which then takes the target's place: a
// failure on the way leaves the file that was there as it was.
void TwwExportOptions::SaveToFile() {
  namespace fs = std::filesystem;
  // The name is read once, so the temporary file and the final rename agree whatever happens to
  // FFileName during the run. "out.txt" is written as "out.txt.part" in the same directory, which
  // lets the rename replace the target without copying between volumes.
  const fs::path target(FileName());
  fs::path temp = target;
  temp += ".part";
  const std::string failure = "Cannot create file \"" + target.string() + "\"";
  bool kept = false;
  // Declared before the stream, so on a failure the stream is destroyed, and thereby closed,
  // first; Windows does not normally remove a file that is still open.
  TScopeExit cleanUp([&] {
    std::error_code ignored;
    if (!kept) fs::remove(temp, ignored);
  });
  // Binary mode keeps the line ends as the formats write them; text mode on Windows would turn CR
  // LF into CR CR LF.
  std::ofstream file(temp, std::ios::binary | std::ios::trunc);
  if (!file) throw EFCreateError(failure);
  // SYLK is only complete at the end, so it stays in memory until then.
  if (ExportType != wwgetSYLK) FFile = &file;
  Export();
  // For SYLK this attaches the file for the first time and Flush writes the whole text. For the
  // other types it is already set, and Flush writes the last block, the one that did not fill up.
  FFile = &file;
  Flush();
  // Closing pushes out what the stream still buffers, so the test after it catches a write error
  // from any earlier block as well. The file must also be closed before it is renamed.
  file.close();
  if (!file) throw EFCreateError(failure);
  std::error_code error;
  fs::rename(temp, target, error);
  if (error) throw EFCreateError(failure);
  kept = true;
}

void TwwExportOptions::SaveToClipboard() {
  // FFile is null here, so Flush does nothing and the whole output gathers in FOut. The clipboard
  // is cleared after the export, so an exception in it leaves the old contents in place.
  Export();
  TClipboard* clipboard = Clipboard();
  clipboard->Clear();
  switch (ExportType) {
    case wwgetTxt: clipboard->SetAsText(FOut); break;
    case wwgetHTML: {
      // Readers of "text/html" take the fragment without the description in front.
      const std::string described = HTMLClipboardText(FOut);
      clipboard->SetFormats(described,
                            {{"text/html", described.substr(described.find("<!--StartFragment"))}});
      break;
    }
    case wwgetSYLK: clipboard->SetFormats(FOut, {{SylkMimeType, FOut}}); break;
    case wwgetXML: break;
  }
}

void TwwExportOptions::Emit(const std::string& Piece) {
  FOut += Piece;
  FlushWhenFull();
}

// The size is tested after a piece was added, so a block can exceed 65536 bytes, but a piece is
// not split by it. Without a file the output just goes on growing.
void TwwExportOptions::FlushWhenFull() {
  if (FFile && FOut.size() >= ExportBlockSize) Flush();
}

// Write errors are not tested here; they stay in the stream's state until SaveToFile looks at it
// after closing.
void TwwExportOptions::Flush() {
  if (!FFile) return;
  FFile->write(FOut.data(), static_cast<std::streamsize>(FOut.size()));
  FOut.clear();
}

// The dataset's position and the grid's visible row come back whatever happens.
void TwwExportOptions::Export() {
  TDataSource* source = FGrid->DataSource();
  TDataSet* data = source ? source->DataSet() : nullptr;
  if (!data || !FGrid->IsDataSetActive() || ExportType == wwgetXML) return;
  FRecordNo = 0;
  // Must come before the header, which already reads the chosen columns and their control types.
  ChooseColumns();
  // HTML gets its header call without esoShowHeader too, because HTMLHeader also opens the page
  // and the table and prepares the record rows; it tests the option itself for the titles.
  if (Options.Contains(esoShowHeader) || ExportType != wwgetTxt) ExportHeader();
  data->DisableControls();
  TBookmark kept = data->GetBookmark();
  int keptRow = FGrid->CurrentDataRow();
  // The record is restored while the controls are still disabled, so they do not follow the walk.
  // The bookmark is tested because a handler run during the export may have deleted its record.
  TScopeExit restore([&] {
    if (data->BookmarkValid(kept)) data->GotoBookmark(kept);
    FGrid->KeepRowPosition(keptRow);
    data->EnableControls();
  });
  ExportRecords();
  ExportTrailer();
}

// FExported gets an entry for each mapped field, refused ones included, while FColumns holds the
// accepted ones. With the second of three fields refused, FExported is true, false, true and the
// columns have Index 0 and 2.
void TwwExportOptions::ChooseColumns() {
  FExported.clear();
  FColumns.clear();
  FTotalPixelWidth = 0;
  for (int i = 0; i < FGrid->GetMappedFieldCount(); ++i) {
    TField* field = FGrid->GetMappedField(i);
    bool accept = true;
    FGrid->DoExportField(field, accept);
    FExported.push_back(accept);
    if (!accept) continue;
    TColumn& column = FColumns.emplace_back();
    column.Field = field;
    column.Index = i;
    column.Width = FixedWidth(column);
    FTotalPixelWidth += FGrid->ColWidths(i + FGrid->IndicatorCols()) + 5;
  }
  FindColumnRoutes();
}

void TwwExportOptions::FindColumnRoutes() {
  // Cleared before the search, so that a control freed while it runs marks the routes stale again.
  FRoutesStale = false;
  for (TColumn& column : FColumns) {
    column.Route = FGrid->ColumnTextRoute(column.Index);
    FGrid->GetControlType(column.Field->FieldName(), column.ControlType, column.Parameters);
    TComponent* control = column.Route.Edit ? static_cast<TComponent*>(column.Route.Edit)
                                            : static_cast<TComponent*>(column.Route.Group);
    if (control) control->FreeNotification(FGrid);
  }
}

// Only marks the routes: the control is just going away, so the new search waits for the next
// cell.
void TwwExportOptions::ComponentFreed(TComponent* AComponent) {
  for (const TColumn& column : FColumns)
    if (AComponent == static_cast<TComponent*>(column.Route.Edit) ||
        AComponent == static_cast<TComponent*>(column.Route.Group))
      FRoutesStale = true;
}

std::string TwwExportOptions::CellText(const TColumn& Column) {
  // The search updates the columns in place without resizing FColumns, so Column and the caller's
  // loop stay valid and the line below sees the new route.
  if (FRoutesStale) FindColumnRoutes();
  return FGrid->ColumnText(Column.Route);
}

void TwwExportOptions::ExportHeader() {
  switch (ExportType) {
    case wwgetHTML: HTMLHeader(); break;
    case wwgetSYLK: SYLKHeader(); break;
    default: TextHeader();
  }
}

void TwwExportOptions::ExportRecord() {
  // Counted before the row is made, so numbers start at 1; a selected record that is skipped takes
  // no number.
  ++FRecordNo;
  switch (ExportType) {
    case wwgetHTML: HTMLRecord(); break;
    case wwgetSYLK: SYLKRecord(); break;
    default: TextRecord();
  }
}

// After each record the waiting messages are processed, so that timers and paints go on
// during a long export; the user's input waits for its end, so that nothing the user does can
// change or free the grid under it.
void TwwExportOptions::ExportRecords() {
  TDataSet* data = FGrid->DataSource()->DataSet();
  TwwExportMessagePass pass;
  if (Options.Contains(esoSaveSelectedOnly)) {
    FGrid->SortSelectedBookmarks();
    // A copy: a handler run between two records may change the selection.
    const std::vector<TBookmark> selected = FGrid->SelectedBookmarks();
    if (selected.empty() && ExportType == wwgetHTML) HTMLNoRecordsRow();
    for (const TBookmark& bookmark : selected) {
      // A record deleted or filtered away meanwhile is no longer there to export.
      if (!data->BookmarkValid(bookmark)) continue;
      data->GotoBookmark(bookmark);
      ExportRecord();
      pass.AfterRecord();
    }
    return;
  }
  for (data->First(); !data->Eof(); data->Next()) {
    ExportRecord();
    pass.AfterRecord();
  }
}

void TwwExportOptions::ExportTrailer() {
  if (ExportType == wwgetHTML) Emit("</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n");
  if (ExportType == wwgetSYLK) SYLKComplete();
}

std::string TwwExportOptions::ColumnTitle(const TColumn& Column) const {
  return FGrid->ColumnByName(Column.Field->FieldName())->DisplayLabel();
}

int TwwExportOptions::DisplayWidthOf(const TColumn& Column) const {
  return FGrid->UseTFields() ? Column.Field->DisplayWidth()
                             : FGrid->ColumnByName(Column.Field->FieldName())->DisplayWidth();
}

// Refused fields count as well, and the run ends at the first other name. With group names A, A,
// none, A, index 0 gives 1 and index 3 gives 3.
int TwwExportOptions::GroupEnd(int Index) const {
  auto group = [this](int i) {
    return FGrid->ColumnByName(FGrid->GetMappedField(i)->FieldName())->GroupHeaderName();
  };
  const std::string name = group(Index);
  int last = Index;
  if (name.empty()) return last;
  while (last + 1 < FGrid->GetMappedFieldCount() && group(last + 1) == name) ++last;
  return last;
}

int TwwExportOptions::ExportedInRange(int First, int Last) const {
  return static_cast<int>(
      std::count(FExported.begin() + First, FExported.begin() + Last + 1, true));
}

// ----- Text -----

int TwwExportOptions::FixedWidth(const TColumn& Column) const {
  // A title of 4 characters over a display width of 10 gives 10, or 12 with quotes.
  int quotes = Options.Contains(esoDblQuoteFields) ? 2 : 0;
  return std::max(static_cast<int>(ColumnTitle(Column).size()), DisplayWidthOf(Column)) + quotes;
}

void TwwExportOptions::TextHeader() {
  std::string line;
  bool fixed = Delimiter.empty();
  // The same 8 places and blank as in TextRecord, so that the number column lines up with its
  // heading.
  if (Options.Contains(esoShowRecordNo))
    line += fixed ? PadText("#", 8, true) + " " : QuoteText("#") + Delimiter;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    if (i > 0) line += fixed ? " " : Delimiter;
    std::string title = ColumnTitle(FColumns[i]);
    // "~" marks a line break in a title. A blank of the same length keeps the heading on one line
    // and its width as FixedWidth counted it.
    std::replace(title.begin(), title.end(), '~', ' ');
    title = QuoteText(title);
    line += fixed
                ? PadText(title, FColumns[i].Width, FColumns[i].Field->Alignment() != taLeftJustify)
                : title;
  }
  Emit(line + "\r\n");
}

void TwwExportOptions::TextRecord() {
  std::string line;
  bool fixed = Delimiter.empty();
  std::string number = QuoteText(std::to_string(FRecordNo));
  if (Options.Contains(esoShowRecordNo))
    line += fixed ? PadText(number, 8, true) + " " : number + Delimiter;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    if (i > 0) line += fixed ? " " : Delimiter;
    // Quoted before it is padded, so the fill stays outside the quotes. Centred columns are filled
    // on the left like right-aligned ones.
    std::string text = QuoteText(CellText(FColumns[i]));
    line += fixed
                ? PadText(text, FColumns[i].Width, FColumns[i].Field->Alignment() != taLeftJustify)
                : text;
  }
  Emit(line + "\r\n");
}
