#include "grid/wwExportOptions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/Application.h"
#include "framework/Clipboard.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "grid/wwGridColumn.h"
#include "inspector/wwStr.h"

namespace {

std::string ReplaceAll(std::string Text, char From, const std::string& To) {
  std::string out;
  for (char c : Text) {
    if (c == From)
      out += To;
    else
      out += c;
  }
  return out;
}

std::string Pad(const std::string& Text, int Width, bool Right) {
  int fill = std::max(0, Width - static_cast<int>(Text.size()));
  return Right ? std::string(fill, ' ') + Text : Text + std::string(fill, ' ');
}

}  // namespace

std::string TwwExportOptions::FileName() const {
  if (!FFileName.empty()) return FFileName;
  if (FGrid->ComponentState().Contains(csDesigning)) return "";
  return FileNameNoExt(Application->ExeName()) + ".txt";
}

std::string TwwExportOptions::QuoteText(const std::string& Text) const {
  if (!Options.Contains(esoDblQuoteFields)) return Text;
  bool fixedWidth = Delimiter.empty() && ExportType == wwgetTxt;
  if (Text.empty() && !fixedWidth) return Text;
  return "\"" + ReplaceAll(Text, '"', "\"\"") + "\"";
}

void TwwExportOptions::Save() {
  if (FSaving) throw EInvalidOperation("The grid is already being exported");
  FSaving = true;
  TScopeExit done([this] { FSaving = false; });
  std::string text = Export();
  if (Options.Contains(esoClipboard)) {
    Clipboard()->Clear();
    if (ExportType == wwgetTxt) Clipboard()->SetAsText(text);
    return;
  }
  WriteFile(text);
}

// The text goes into a file beside the target, which then takes the target's place: a
// failure on the way leaves the file that was there as it was.
void TwwExportOptions::WriteFile(const std::string& Text) const {
  namespace fs = std::filesystem;
  const fs::path target(FileName());
  fs::path temp = target;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Text;
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      throw EFCreateError("Cannot create file \"" + target.string() + "\"");
    }
  }
  std::error_code error;
  fs::rename(temp, target, error);
  if (error) {
    fs::remove(temp, error);
    throw EFCreateError("Cannot create file \"" + target.string() + "\"");
  }
}

std::vector<TwwExportOptions::TColumn> TwwExportOptions::ExportedColumns() const {
  std::vector<TColumn> columns;
  for (int i = 0; i < FGrid->GetMappedFieldCount(); ++i) {
    TField* field = FGrid->GetMappedField(i);
    bool accept = true;
    FGrid->DoExportField(field, accept);
    if (accept) columns.push_back({field, i});
  }
  return columns;
}

// The dataset's position and the grid's visible row come back whatever happens.
std::string TwwExportOptions::Export() {
  TDataSource* source = FGrid->DataSource();
  TDataSet* data = source ? source->DataSet() : nullptr;
  if (!data || !FGrid->IsDataSetActive() || ExportType == wwgetXML) return "";
  std::vector<TColumn> columns = ExportedColumns();
  std::string out;
  if (Options.Contains(esoShowHeader)) out += TextHeader(columns);
  data->DisableControls();
  TBookmark kept = data->GetBookmark();
  int keptRow = FGrid->CurrentDataRow();
  TScopeExit restore([&] {
    if (data->BookmarkValid(kept)) data->GotoBookmark(kept);
    FGrid->KeepRowPosition(keptRow);
    data->EnableControls();
  });
  ExportRecords(columns, out);
  return out;
}

void TwwExportOptions::ExportRecords(const std::vector<TColumn>& Columns, std::string& Out) {
  TDataSet* data = FGrid->DataSource()->DataSet();
  if (Options.Contains(esoSaveSelectedOnly)) {
    FGrid->SortSelectedBookmarks();
    int recordNo = 0;
    for (const TBookmark& bookmark : FGrid->SelectedBookmarks()) {
      data->GotoBookmark(bookmark);
      Out += TextRecord(Columns, ++recordNo);
    }
    return;
  }
  int recordNo = 0;
  for (data->First(); !data->Eof(); data->Next()) Out += TextRecord(Columns, ++recordNo);
}

std::string TwwExportOptions::ColumnTitle(const TColumn& Column) const {
  std::string title = FGrid->ColumnByName(Column.Field->FieldName())->DisplayLabel();
  std::replace(title.begin(), title.end(), '~', ' ');
  return title;
}

int TwwExportOptions::FixedWidth(const TColumn& Column) const {
  int quotes = Options.Contains(esoDblQuoteFields) ? 2 : 0;
  int width = FGrid->UseTFields() ? Column.Field->DisplayWidth()
                                  : FGrid->ColumnByName(Column.Field->FieldName())->DisplayWidth();
  return std::max(static_cast<int>(ColumnTitle(Column).size()), width) + quotes;
}

std::string TwwExportOptions::TextHeader(const std::vector<TColumn>& Columns) const {
  std::string line;
  bool fixed = Delimiter.empty();
  if (Options.Contains(esoShowRecordNo))
    line += fixed ? Pad("#", 8, true) + " " : QuoteText("#") + Delimiter;
  for (size_t i = 0; i < Columns.size(); ++i) {
    if (i > 0) line += fixed ? " " : Delimiter;
    std::string title = QuoteText(ColumnTitle(Columns[i]));
    line += fixed
                ? Pad(title, FixedWidth(Columns[i]), Columns[i].Field->Alignment() != taLeftJustify)
                : title;
  }
  return line + "\r\n";
}

std::string TwwExportOptions::TextRecord(const std::vector<TColumn>& Columns, int RecordNo) const {
  std::string line;
  bool fixed = Delimiter.empty();
  std::string number = QuoteText(std::to_string(RecordNo));
  if (Options.Contains(esoShowRecordNo))
    line += fixed ? Pad(number, 8, true) + " " : number + Delimiter;
  for (size_t i = 0; i < Columns.size(); ++i) {
    if (i > 0) line += fixed ? " " : Delimiter;
    std::string text = QuoteText(FGrid->GetColumnDisplayText(Columns[i].Index));
    line += fixed
                ? Pad(text, FixedWidth(Columns[i]), Columns[i].Field->Alignment() != taLeftJustify)
                : text;
  }
  return line + "\r\n";
}
