#pragma once
// The published data grid's export: the records of its dataset, shown as the grid shows
// them, as delimited or fixed-width text, an HTML table or a SYLK spreadsheet, into a file or
// onto the clipboard.
//
// Members by family: the run of one export, the file and the text format
// (wwExportOptions.cpp), the HTML format (wwExportOptionsHTML.cpp), the SYLK format
// (wwExportOptionsSYLK.cpp).

#include <fstream>
#include <string>
#include <vector>

#include "framework/Persistent.h"
#include "framework/Set.h"
#include "grid/wwColumnTextRoute.h"

class TComponent;
class TField;
class TFont;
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

// The MIME type the SYLK form goes on the clipboard under, beside its plain text.
inline constexpr const char* SylkMimeType = "application/x-sylk";

class TwwExportOptions : public TPersistent {
  FW_CLASS(TwwExportOptions, TPersistent)
 public:
  explicit TwwExportOptions(TwwDBGrid* AGrid) : FGrid(AGrid) {}

  TwwGridExportType ExportType = wwgetTxt;
  // Separates the columns of the text format; empty gives fixed-width columns.
  std::string Delimiter = ",";
  TwwExportSaveOptions Options = {esoShowHeader, esoShowTitle, esoDblQuoteFields,
                                  esoShowAlternating};
  // The caption row of the HTML table.
  std::string TitleName;
  // The HTML table's columns are scaled to this total width; 0 keeps the grid's widths.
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

  // The HTML text with the clipboard's description of where its fragment lies in front.
  static std::string HTMLClipboardText(const std::string& Html);
  // The grid tells of a component freed: a control that showed a column's cells during an
  // export is looked for again before the next cell.
  void ComponentFreed(TComponent* AComponent);

 private:
  struct TColumn {
    TField* Field = nullptr;
    // The field's place among the grid's mapped fields.
    int Index = 0;
    // The column's width in fixed-width text.
    int Width = 0;
    // Found once an export: how its cells read as text, and its control type.
    TwwColumnTextRoute Route;
    std::string ControlType;
    std::string Parameters;
    // In HTML: the cell's alignment and width attributes.
    std::string HTMLAlign;
    std::string HTMLWidth;
  };

  // --- One export (wwExportOptions.cpp) ---
  void SaveToFile();
  void SaveToClipboard();
  void Export();
  void ChooseColumns();
  // Each column's route to its cells' text and its control type, found once an export and again
  // after a control they name was freed.
  void FindColumnRoutes();
  std::string CellText(const TColumn& Column);
  void ExportHeader();
  void ExportRecords();
  void ExportRecord();
  void ExportTrailer();
  // Output pieces; an export into a file hands them on in blocks as they pile up.
  void Emit(const std::string& Piece);
  // Writes the output made so far into the file once it fills a block.
  void FlushWhenFull();
  void Flush();
  std::string ColumnTitle(const TColumn& Column) const;
  // In characters: the field's with UseTFields, else the column's Selected width.
  int DisplayWidthOf(const TColumn& Column) const;
  // The mapped fields from Index on that share its non-empty group name.
  int GroupEnd(int Index) const;
  int ExportedInRange(int First, int Last) const;

  // --- Text (wwExportOptions.cpp) ---
  void TextHeader();
  void TextRecord();
  int FixedWidth(const TColumn& Column) const;

  // --- HTML (wwExportOptionsHTML.cpp) ---
  void HTMLHeader();
  void HTMLCaptionRow();
  void HTMLTitleRows();
  void HTMLFooter();
  void HTMLNoRecordsRow();
  // Makes what each record's row takes from the grid and the columns alone.
  void HTMLPrepareRecords();
  void HTMLRecord();
  void HTMLAppendCellText(std::string& Out, const TColumn& Column);
  std::string HTMLLinkMarkup(const TColumn& Column);
  std::string HTMLControlMarkup(const TColumn& Column, const std::string& Text,
                                const std::string& ControlType, const std::string& Parameters);
  std::string HTMLCellWidth(const TColumn& Column, const std::string& ControlType) const;
  int MappedColumnCount() const;

  // --- SYLK (wwExportOptionsSYLK.cpp) ---
  void SYLKHeader();
  void SYLKPictures();
  void SYLKColumnWidths();
  void SYLKTitleLine(int Line);
  void SYLKTitleCell(const TColumn& Column, int Line, int Y, int X, bool Top, bool Bottom);
  void SYLKRecord();
  std::string SYLKValue(const TColumn& Column);
  std::string SYLKIntegerValue(const TColumn& Column, const std::string& Text);
  // The font's place in the font table, which it joins when it is new.
  int SYLKFontIndex(const TFont* Font);
  void SYLKComplete();

  TwwDBGrid* FGrid;
  std::string FFileName;
  bool FSaving = false;
  bool FRoutesStale = false;

  // The working data of one export.
  std::vector<bool> FExported;
  std::vector<TColumn> FColumns;
  // The opening of each record's HTML row, and of its record number cell.
  std::string FHTMLRowStart;
  std::string FHTMLNumberCellStart;
  // The text of the HTML cell being made.
  std::string FHTMLCell;
  int FTotalPixelWidth = 0;
  int FRecordNo = 0;
  std::string FOut;
  std::ofstream* FFile = nullptr;
  std::vector<int> FPictureIndex;
  std::vector<std::string> FPictures;
  std::vector<std::string> FFonts;
  size_t FBoundsAt = 0;
};
