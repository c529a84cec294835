// The SYLK format of TwwExportOptions: a spreadsheet with a picture (number format) per
// field type, a font table, column widths, the title rows and one row per record. Values
// are written with "." as the decimal separator whatever the locale, and ";" in texts is
// doubled, since it separates the fields of a record.
#include <algorithm>
#include <cmath>

#include "framework/GraphicsObjects.h"
#include "framework/SysUtils.h"
#include "framework/Utf8.h"
#include "framework/db/Field.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExportOptions.h"
#include "grid/wwGridColumn.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwDBComboBox.h"

namespace {

// Texts longer than this are cut.
constexpr size_t SylkTextLimit = 255;

// A line end ends a SYLK record, so a text's line ends (CR LF, LF or CR) become one blank each.
std::string SylkOneLine(const std::string& Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    out += Text[i] == '\r' || Text[i] == '\n' ? ' ' : Text[i];
  }
  return out;
}

// A text inside a record, kept whole: ";" separates fields and is doubled.
std::string SylkDoubled(const std::string& Text) {
  std::string out;
  for (char c : SylkOneLine(Text)) {
    out += c;
    if (c == ';') out += ';';
  }
  return out;
}

std::string SylkAlignment(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify: return "R";
    case taCenter: return "C";
    default: return "L";
  }
}

// Part Line (from 1) of a text between "~" marks; an empty part before it ends the search.
std::string SylkTitleLine(const std::string& Text, int Line) {
  const std::vector<std::string> parts = SplitEntry(Text, '~');
  for (int j = 0; j < Line; ++j) {
    if (j >= static_cast<int>(parts.size())) return "";
    if (j == Line - 1) return parts[j];
    if (parts[j].empty()) return "";
  }
  return "";
}

std::string SylkPicture(TFieldType Type) {
  switch (Type) {
    case ftCurrency: return "\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)";
    case ftDate: return "m/d/yyyy";
    case ftTime: return "h:mm\\ AM/PM";
    case ftDateTime: return "m/d/yyyy\\ h:mm\\ AM/PM";
    default: return "General";
  }
}

std::string SylkFontRecord(const TFont* Font) {
  std::string record = "P;F" + Font->Name() + ";M" + std::to_string(Font->Size() * 20);
  const TFontStyles style = Font->Style();
  std::string letters;
  if (style.Contains(fsBold)) letters += "B";
  if (style.Contains(fsItalic)) letters += "I";
  if (style.Contains(fsUnderline)) letters += "U";
  if (style.Contains(fsStrikeOut)) letters += "S";
  return letters.empty() ? record : record + ";S" + letters;
}

bool SylkFontsEqual(const TFont* A, const TFont* B) {
  return A->Name() == B->Name() && A->Size() == B->Size() && A->Style() == B->Style();
}

// A number in the form a spreadsheet reads in any locale.
std::string SylkNumber(double Value) {
  std::string text = FloatToStr(Value);
  for (char& c : text)
    if (c == FormatSettings.DecimalSeparator) c = '.';
  return text;
}

bool SylkIsInteger(TFieldType Type) {
  return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftLargeint;
}

bool SylkHasPicture(TFieldType Type) {
  return Type == ftFloat || Type == ftCurrency || Type == ftDate || Type == ftTime ||
         Type == ftDateTime;
}

}  // namespace

int TwwExportOptions::SYLKFontIndex(const TFont* Font) {
  const std::string record = SylkFontRecord(Font);
  for (size_t i = 0; i < FFonts.size(); ++i)
    if (FFonts[i] == record) return static_cast<int>(i);
  FFonts.push_back(record);
  return static_cast<int>(FFonts.size()) - 1;
}

void TwwExportOptions::SYLKHeader() {
  FFonts.clear();
  SYLKFontIndex(FGrid->TitleFont());
  SYLKFontIndex(FGrid->Font());
  Emit("ID;PKorvast;N;E\r\n");
  SYLKPictures();
  FBoundsAt = FOut.size();
  Emit("B;Y;X" + std::to_string(MappedColumnCount()) + "\r\n");
  Emit("F;G;M255\r\n");
  SYLKColumnWidths();
  if (Options.Contains(esoShowHeader))
    for (int line = 1; line <= FGrid->TitleLines(); ++line) SYLKTitleLine(line);
  Emit("\r\n");
}

void TwwExportOptions::SYLKPictures() {
  FPictures.assign(1, "General");
  FPictureIndex.clear();
  for (int i = 0; i < FGrid->GetMappedFieldCount(); ++i) {
    TField* field = FGrid->GetMappedField(i);
    std::string picture = SylkPicture(field->DataType());
    FGrid->DoExportSYLKFormat(field, picture);
    auto found = std::find(FPictures.begin(), FPictures.end(), picture);
    FPictureIndex.push_back(static_cast<int>(found - FPictures.begin()));
    if (found == FPictures.end()) FPictures.push_back(picture);
  }
  for (const std::string& picture : FPictures) Emit("P;P" + picture + "\r\n");
}

void TwwExportOptions::SYLKColumnWidths() {
  int k = 1;
  if (Options.Contains(esoShowRecordNo)) {
    Emit("F;W1 1 10\r\n");
    ++k;
  }
  for (const TColumn& column : FColumns) {
    const int width =
        Options.Contains(esoBestColFit) ? column.Field->DisplayWidth() : DisplayWidthOf(column);
    const std::string number = std::to_string(k++);
    Emit("F;W" + number + " " + number + " " + std::to_string(width) + "\r\n");
  }
}

// One title line of the sheet (row Y = Line). Groups take their name's first lines, up to
// half the title lines, and their columns' own titles the lines below. Each title sits over
// its own column: a group cell spans as many places as it has exported columns.
void TwwExportOptions::SYLKTitleLine(int Line) {
  const int lines = FGrid->TitleLines();
  const int half = lines / 2;
  const std::string y = std::to_string(Line);
  int x = 1;
  if (Options.Contains(esoShowRecordNo)) {
    Emit(Line == 1 ? "F;SLRTM0;FG0C;Y1;X1\r\nC;K\"#\"\r\n" : "F;SLRBM0;FG0C;Y" + y + ";X1\r\n");
    ++x;
  }
  for (size_t k = 0; k < FColumns.size(); ++k, ++x) {
    const TColumn& column = FColumns[k];
    const std::string group = FGrid->ColumnByName(column.Field->FieldName())->GroupHeaderName();
    if (group.empty() || (Line > 1 && Line > half)) {
      const int titleLine = group.empty() ? Line : Line - half;
      SYLKTitleCell(column, titleLine, Line, x, Line == (group.empty() ? 1 : half + 1),
                    Line == lines);
      continue;
    }
    const int end = GroupEnd(column.Index);
    const std::string bottom = Line > 1 && Line >= half ? "B" : "";
    Emit((Line == 1 ? std::string("F;SLTM0;FG0C;Y1;X") : "F;SL" + bottom + "M0;FG0C;Y" + y + ";X") +
         std::to_string(x) + "\r\nC;K\"" + SylkDoubled(SylkTitleLine(group, Line)) + "\"\r\n");
    for (++k; k < FColumns.size() && FColumns[k].Index <= end; ++k)
      Emit((Line == 1 ? std::string("F;STM0;FG0C;X") : "F;S" + bottom + "M0;FG0C;X") +
           std::to_string(++x) + "\r\nC;K\"\"\r\n");
    --k;
  }
}

void TwwExportOptions::SYLKTitleCell(const TColumn& Column, int Line, int Y, int X, bool Top,
                                     bool Bottom) {
  TFont font;
  TBrush brush;
  font.Assign(FGrid->TitleFont());
  brush.SetColor(FGrid->TitleColor());
  TAlignment alignment = FGrid->TitleAlignment();
  if (Options.Contains(esoDynamicColors))
    static_cast<TwwCustomDBGrid*>(FGrid)->DoCalcTitleAttributes(Column.Field->FieldName(), &font,
                                                                alignment, &brush);
  std::string record = "F;SLR";
  if (Top) record += "T";
  if (Bottom) record += "B";
  record += "M" + std::to_string(SYLKFontIndex(&font)) + ";FG0" + SylkAlignment(alignment) + ";Y" +
            std::to_string(Y) + ";X" + std::to_string(X) + "\r\n";
  const std::string text = SylkDoubled(SylkTitleLine(ColumnTitle(Column), Line));
  if (!text.empty()) record += "C;K\"" + text + "\"\r\n";
  Emit(record);
}

void TwwExportOptions::SYLKRecord() {
  const int y = FRecordNo + (Options.Contains(esoShowHeader) ? FGrid->TitleLines() : 0);
  const std::string position = ";Y" + std::to_string(y) + ";X";
  int x = 1;
  std::string record;
  if (Options.Contains(esoShowRecordNo)) {
    const bool sameFonts = SylkFontsEqual(FGrid->Font(), FGrid->TitleFont());
    record += std::string(sameFonts ? "F;SLRTBM0" : "F;SLRTBM1") + ";FG0L" + position + "1\r\n" +
              "C;K" + std::to_string(FRecordNo) + "\r\n";
    ++x;
  }
  TFont font;
  TBrush brush;
  // Without dynamic colours every cell is in the grid font, which the header put in the table.
  const std::string gridFont = std::to_string(SYLKFontIndex(FGrid->Font()));
  for (const TColumn& column : FColumns) {
    std::string fontIndex = gridFont;
    if (Options.Contains(esoDynamicColors)) {
      font.Assign(FGrid->Font());
      brush.SetColor(FGrid->Color());
      static_cast<TwwCustomDBGrid*>(FGrid)->DoCalcCellColors(column.Field, {}, false, &font,
                                                             &brush);
      fontIndex = std::to_string(SYLKFontIndex(&font));
    }
    record += "F;";
    if (SylkHasPicture(column.Field->DataType()))
      record += "P" + std::to_string(FPictureIndex[column.Index]) + ";";
    record += "SLTRBM" + fontIndex + ";FG0" + SylkAlignment(column.Field->Alignment()) + position +
              std::to_string(x++) + "\r\n";
    record += SYLKValue(column) + "\r\n";
  }
  Emit(record);
}

std::string TwwExportOptions::SYLKValue(const TColumn& Column) {
  TField* field = Column.Field;
  if (field->IsNull()) return "C;K\"\"";
  const TFieldType type = field->DataType();
  // A text another program stored where its typed field reads none goes out as that text.
  if (!field->Value().IsText()) {
    if (SylkIsInteger(type)) return SYLKIntegerValue(Column, SylkDoubled(CellText(Column)));
    if (type == ftBoolean) return "C;K" + QuoteText(field->AsBoolean() ? "TRUE" : "FALSE");
    if (type == ftFloat || type == ftCurrency || type == ftDateTime)
      return "C;K" + SylkNumber(field->AsFloat());
    if (type == ftTime) {
      const double value = field->AsDateTime();
      return "C;K" + SylkNumber(value - std::trunc(value));
    }
    if (type == ftDate) return "C;K" + SylkNumber(std::trunc(field->AsDateTime()));
  }
  // The cut comes before the doubling, so that it never splits a doubled ";".
  std::string text = SylkOneLine(CellText(Column));
  if (text.size() > SylkTextLimit) text.resize(Utf8Boundary(text, SylkTextLimit));
  return text.empty() ? "C;K\"\"" : "C;K" + QuoteText(SylkDoubled(text));
}

// An integer cell holds the number, or with esoAddControls the text its control shows.
std::string TwwExportOptions::SYLKIntegerValue(const TColumn& Column, const std::string& Text) {
  if (Column.ControlType != "CustomEdit") return "C;K" + Text;
  const bool controls = Options.Contains(esoAddControls);
  const std::string number = std::to_string(Column.Field->AsInteger());
  TWinControl* control = FGrid->FindControlByName(SplitEntry(Column.Parameters, ';')[0]);
  if (auto* combo = dynamic_cast<TwwDBComboBox*>(control))
    return "C;K" + (combo->MapList && controls ? QuoteText(Text) : number);
  if (auto* box = dynamic_cast<TwwCheckBox*>(control))
    return "C;K" + (controls
                        ? QuoteText(Column.Field->AsInteger() == 1 ? box->DisplayValueChecked()
                                                                   : box->DisplayValueUnchecked())
                        : number);
  if (dynamic_cast<TwwRadioGroup*>(control)) return "C;K" + (controls ? QuoteText(Text) : number);
  return "C;K" + Text;
}

// The bounds learn the last row, and the font table goes in front of them.
void TwwExportOptions::SYLKComplete() {
  Emit("E");
  const int rows = FRecordNo + (Options.Contains(esoShowHeader) ? FGrid->TitleLines() : 0);
  FOut.replace(FBoundsAt, 4, "B;Y" + std::to_string(rows) + ";");
  std::string fonts;
  for (const std::string& font : FFonts) fonts += font + "\r\n";
  FOut.insert(FBoundsAt, fonts);
}
