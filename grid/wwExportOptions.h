#pragma once
// The published data grid's export: the records of its dataset, shown as the grid shows
// them, as delimited or fixed-width text, into a file or onto the clipboard.

#include <string>
#include <vector>

#include "framework/Persistent.h"
#include "framework/Set.h"

class TField;
class TwwDBGrid;

enum TwwGridExportType { wwgetTxt, wwgetHTML, wwgetSYLK, wwgetXML };

enum TwwExportSaveOption {
  esoShowHeader,
  esoShowFooter,
  esoDynamicColors,
  esoShowTitle,
  esoDblQuoteFields,
  esoSaveSelectedOnly,
  esoAddControls,
  esoBestColFit,
  esoShowRecordNo,
  esoEmbedURL,
  esoShowAlternating,
  esoTransparentGrid,
  esoClipboard
};
using TwwExportSaveOptions = TSet<TwwExportSaveOption>;

class TwwExportOptions : public TPersistent {
  FW_CLASS(TwwExportOptions, TPersistent)
 public:
  explicit TwwExportOptions(TwwDBGrid* AGrid) : FGrid(AGrid) {}

  TwwGridExportType ExportType = wwgetTxt;
  // Separates the columns of the text format; empty gives fixed-width columns.
  std::string Delimiter = ",";
  TwwExportSaveOptions Options = {esoShowHeader, esoShowTitle, esoDblQuoteFields,
                                  esoShowAlternating};
  std::string TitleName;
  int OutputWidthinTwips = 0;
  int HTMLBorderWidth = 1;

  // FileName when set; else the program's name up to its first dot + ".txt".
  std::string FileName() const;
  void SetFileName(const std::string& Value) { FFileName = Value; }

  // With esoDblQuoteFields: Text in double quotes, its own quotes doubled, so that a reader
  // of the file gets the value back whole; an empty Text stays empty except in fixed-width
  // text. Otherwise Text as it is.
  virtual std::string QuoteText(const std::string& Text) const;
  // Runs the export. The target file is replaced only when the export succeeded; a failure
  // leaves it as it was and raises. An export started while one runs is refused
  // (EInvalidOperation).
  virtual void Save();

 private:
  struct TColumn {
    TField* Field;
    int Index;
  };
  std::string Export();
  std::vector<TColumn> ExportedColumns() const;
  void ExportRecords(const std::vector<TColumn>& Columns, std::string& Out);
  std::string TextHeader(const std::vector<TColumn>& Columns) const;
  std::string TextRecord(const std::vector<TColumn>& Columns, int RecordNo) const;
  int FixedWidth(const TColumn& Column) const;
  std::string ColumnTitle(const TColumn& Column) const;
  void WriteFile(const std::string& Text) const;

  TwwDBGrid* FGrid;
  std::string FFileName;
  bool FSaving = false;
};
