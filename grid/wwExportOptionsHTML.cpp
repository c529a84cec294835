// The HTML format of TwwExportOptions: a table with a caption row, one or two title rows
// (group headers spanning their columns), a footer and one row per record, in the grid's
// fonts and colours. Text taken from the data, the titles and the file name is escaped, so
// that a value holding "<" or "&" shows as it is and cannot break the table.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/Application.h"
#include "framework/Color.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/SysUtils.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExportOptions.h"
#include "grid/wwGridColumn.h"
#include "grid/wwRadioGroup.h"
#include "grid/wwURLLink.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// From must not be empty, or the search would not advance. It goes on behind each match in the
// source text, so an inserted To is not searched again: "a~b" with "~" replaced by "<BR>" gives
// "a<BR>b".
std::string HTMLReplace(const std::string& Text, const std::string& From, const std::string& To) {
  if (Text.find(From) == std::string::npos) return Text;
  std::string out;
  size_t start = 0;
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, start)) {
    out.append(Text, start, at - start);
    out += To;
    start = at + From.size();
  }
  return out + Text.substr(start);
}

std::string HTMLColour(TColor Color) {
  // ColorToRGB turns system colours into real ones. The lowest byte of a TColor is red, while HTML
  // wants red first, so the bytes are written from the lowest up: 0xFF8000 becomes "0080FF".
  const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(Color));
  char text[8];
  std::snprintf(text, sizeof text, "%2.2X%2.2X%2.2X", rgb & 0xFF, (rgb >> 8) & 0xFF,
                (rgb >> 16) & 0xFF);
  return text;
}

std::string HTMLAlignment(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify: return "right";
    case taCenter: return "center";
    default: return "left";
  }
}

std::string HTMLStyle(const TFont* Font) {
  // The font name is escaped because it stands inside a quoted attribute, which a quote in the
  // name would end early.
  return "STYLE=\"font-family: " + HTMLEscape(Font->Name()) +
         ";font-size: " + std::to_string(Font->Size()) + " pt;color:#" + HTMLColour(Font->Color()) +
         ";\"";
}

// A font's style tags around a text, innermost first: italic, bold, underline, strike-out.
void HTMLOpenFontTags(std::string& Out, TFontStyles Style) {
  if (Style.Contains(fsStrikeOut)) Out += "<STRIKE>";
  if (Style.Contains(fsUnderline)) Out += "<U>";
  if (Style.Contains(fsBold)) Out += "<B>";
  if (Style.Contains(fsItalic)) Out += "<I>";
}

// The exact reverse of HTMLOpenFontTags, so that the tags nest: bold italic gives
// "<B><I>x</I></B>". A style added to one function must be added to the other at the mirrored
// place.
void HTMLCloseFontTags(std::string& Out, TFontStyles Style) {
  if (Style.Contains(fsItalic)) Out += "</I>";
  if (Style.Contains(fsBold)) Out += "</B>";
  if (Style.Contains(fsUnderline)) Out += "</U>";
  if (Style.Contains(fsStrikeOut)) Out += "</STRIKE>";
}

// Text is inserted as it is, so a caller must have escaped it.
std::string HTMLFontTags(const std::string& Text, const TFont* Font) {
  std::string tagged;
  HTMLOpenFontTags(tagged, Font->Style());
  tagged += Text;
  HTMLCloseFontTags(tagged, Font->Style());
  return tagged;
}

// Text appended to Out with each CR LF as a line break, its other characters escaped when
// Escape is set (markup is appended as it is).
void HTMLAppendLines(std::string& Out, std::string_view Text, bool Escape) {
  // Escaping works on the pieces between the breaks, since escaping the finished text would spoil
  // the inserted "<BR>". Text must not point into Out, whose memory can move as it grows.
  auto piece = [&Out, Escape](std::string_view Piece) {
    if (Escape)
      AppendHTMLEscaped(Out, Piece);
    else
      Out += Piece;
  };
  // "a\r\nb" becomes "a<BR>b"; a CR or LF standing alone is no break and passes through with its
  // piece. Text without any break is a single piece, handled after the loop.
  size_t start = 0;
  for (size_t at = Text.find("\r\n"); at != std::string_view::npos; at = Text.find("\r\n", start)) {
    piece(Text.substr(start, at - start));
    Out += "<BR>";
    start = at + 2;
  }
  piece(Text.substr(start));
}

bool HTMLFontDiffers(const TFont* A, const TFont* B) {
  // Compares just what HTMLStyle writes. Bold, italic, underline and strike-out are left out
  // because they travel as tags.
  return A->Name() != B->Name() || A->Size() != B->Size() || A->Color() != B->Color();
}

std::string HTMLChecked(bool Checked) {
  return Checked ? "<input align=\"middle\" type=\"checkbox\" checked >"
                 : "<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >";
}

// A link that is its own text and looks like an address gets "MailTo:" in front.
std::string HTMLLinkTarget(const std::string& Shown, const std::string& Link) {
  return SameText(Shown, Link) ? WithMailToPrefix(Link) : Link;
}

// The title font, colour and alignment of a field's title, as the grid would paint them.
struct THTMLTitleLook {
  // Copies of the grid's title font and brush, so that what the attribute handler changes for one
  // title does not reach the grid itself.
  TFont Font;
  TBrush Brush;
  TAlignment Alignment = taLeftJustify;
};

}  // namespace

std::string TwwExportOptions::HTMLClipboardText(const std::string& Html) {
  const std::string endMark = "<!--EndFragment-->";
  const std::string fragment = "<!--StartFragment-->\r\n" + Html + endMark;
  // Ten digits with leading zeros. The buffer also holds the 20 digits of the largest 64-bit
  // value.
  auto number = [](size_t Value) {
    char text[24];
    std::snprintf(text, sizeof text, "%010zu", Value);
    return std::string(text);
  };
  // Positions of the fragment's marks are 1-based; the description's length does not
  // depend on them, since every number has ten digits.
  auto description = [&](size_t Start) {
    // Start is the length of the description and so the offset of the fragment behind it. The
    // description takes 157 bytes; with 100 bytes of Html the fragment has 140, which gives
    // StartHTML 157, EndHTML 297, StartFragment 158 and EndFragment 280.
    const size_t end = Start + fragment.size();
    const std::string first = number(Start + 1);
    const std::string last = number(end - endMark.size() + 1);
    return "Version:0.9\r\nStartHTML:" + number(Start) + "\r\nEndHTML:" + number(end) +
           "\r\nStartFragment:" + first + "\r\nEndFragment:" + last +
           "\r\nStartSelection:" + first + "\r\nEndSelection:" + last + "\r\n";
  };
  // The first call, with a dummy start, serves to measure the description; the second writes the
  // real positions.
  return description(description(0).size()) + fragment;
}

int TwwExportOptions::MappedColumnCount() const {
  return FGrid->GetMappedFieldCount() + (Options.Contains(esoShowRecordNo) ? 1 : 0);
}

void TwwExportOptions::HTMLHeader() {
  std::string head =
      "<HTML>\r\n<HEAD>\r\n<TITLE>" + HTMLEscape(FileName()) + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
  head += "<TABLE ALIGN=Center BORDER=\"" + std::to_string(HTMLBorderWidth) +
          "\" CELLPADDING=\"1\" CELLSPACING=\"0\" dir=\"" +
          (FGrid->BiDiMode() == bdLeftToRight ? "LTR" : "RTL") + "\"";
  // With esoTransparentGrid the table names no background, so the page's own shows through;
  // HTMLRecord names a cell's colour just where it differs from the grid's.
  head +=
      Options.Contains(esoTransparentGrid) ? ">" : " BGCOLOR=#" + HTMLColour(FGrid->Color()) + ">";
  Emit(head + "\r\n<THEAD>\r\n");
  if (Options.Contains(esoShowHeader) && Options.Contains(esoShowTitle)) HTMLCaptionRow();
  if (Options.Contains(esoShowHeader)) HTMLTitleRows();
  Emit("</THEAD>\r\n");
  // HTML 4 expects the footer ahead of the body; a browser still shows it below the records. Both
  // the export option and the grid's own footer option must be set.
  if (Options.Contains(esoShowFooter) && FGrid->Options().Contains(dgShowFooter)) HTMLFooter();
  Emit("<TBODY>\r\n");
  // Last, since the strings it makes serve the records that follow; the control types it reads
  // were found by ChooseColumns.
  HTMLPrepareRecords();
}

void TwwExportOptions::HTMLCaptionRow() {
  Emit("<TR " + HTMLStyle(FGrid->TitleFont()) + " BGCOLOR=#" + HTMLColour(FGrid->TitleColor()) +
       ">\r\n<TH colspan=\"" + std::to_string(MappedColumnCount()) + "\" scope=\"colgroup\">" +
       HTMLEscape(TitleName) + "</TH>\r\n</TR>\r\n");
}

// Builds both title rows side by side. The first takes ungrouped titles, two rows high, and the
// group headers; the second takes the titles below the headers. With column A ungrouped and B and
// C in group G, the first row is A, G (two columns wide) and the second B, C.
void TwwExportOptions::HTMLTitleRows() {
  TFont* titleFont = FGrid->TitleFont();
  const std::string rowStart =
      "<TR " + HTMLStyle(titleFont) + " ALIGN=" + HTMLAlignment(FGrid->TitleAlignment()) + ">\r\n";
  // Sets all parts of the look afresh before the handler runs, because one look is used again for
  // the columns of a group and would otherwise carry over the previous title's changes.
  auto lookOf = [&](const TColumn& Column, THTMLTitleLook& Look) {
    Look.Font.Assign(titleFont);
    Look.Brush.SetColor(FGrid->TitleColor());
    Look.Alignment = FGrid->TitleAlignment();
    if (Options.Contains(esoDynamicColors))
      static_cast<TwwCustomDBGrid*>(FGrid)->DoCalcTitleAttributes(
          Column.Field->FieldName(), &Look.Font, Look.Alignment, &Look.Brush);
  };
  // The row tag already carries the title font, so a cell repeats the style just where its font
  // differs.
  auto extra = [&](const TFont* Font) {
    return HTMLFontDiffers(Font, titleFont) ? " " + HTMLStyle(Font) : std::string();
  };
  // Escaped first and broken into lines after that; the other way round the "<BR>" would be
  // escaped and shown as text.
  auto title = [&](const TColumn& Column, const TFont* Font) {
    return HTMLFontTags(HTMLReplace(HTMLEscape(ColumnTitle(Column)), "~", "<BR>"), Font);
  };
  std::string first = rowStart;
  std::string second;
  if (Options.Contains(esoShowRecordNo))
    first += "<TD ALIGN=\"CENTER\" " + HTMLStyle(titleFont) + " SCOPE=\"col\" bgcolor=#" +
             HTMLColour(FGrid->TitleColor()) + " RowSpan=\"2\">" + HTMLFontTags("#", titleFont) +
             "</TD>\r\n";
  bool grouped = false;
  for (size_t k = 0; k < FColumns.size(); ++k) {
    const TColumn& column = FColumns[k];
    THTMLTitleLook look;
    lookOf(column, look);
    const std::string group = FGrid->ColumnByName(column.Field->FieldName())->GroupHeaderName();
    const std::string colour = HTMLColour(look.Brush.Color());
    if (group.empty()) {
      first += "<TD" + extra(&look.Font) + " ALIGN=\"" + HTMLAlignment(look.Alignment) +
               "\" SCOPE=\"col\" bgcolor=#" + colour + " RowSpan=\"2\">" +
               title(column, &look.Font) + "</TD>\r\n";
      continue;
    }
    // The end is a place among the mapped fields, while the span counts exported columns. For a
    // group over fields 1 to 3 with field 2 refused, end is 3 and span is 2.
    const int end = GroupEnd(column.Index);
    const int span = ExportedInRange(column.Index, end);
    // The group header takes its font and colour from the look of the group's first exported
    // column, and is centred whatever that column's alignment.
    first += "<TD" + extra(&look.Font) + " SCOPE=\"col\" bgcolor=#" + colour +
             " ALIGN=CENTER ColSpan=\"" + std::to_string(span) + "\">" +
             HTMLFontTags(HTMLEscape(group), &look.Font) + "</TD>\r\n";
    grouped = true;
    // Moves the outer loop's own index through the group, comparing Index rather than k because
    // refused fields leave gaps between the two.
    for (; k < FColumns.size() && FColumns[k].Index <= end; ++k) {
      lookOf(FColumns[k], look);
      second += "<TD" + extra(&look.Font) + " ALIGN=\"" + HTMLAlignment(look.Alignment) +
                "\" SCOPE=\"col\" bgcolor=#" + HTMLColour(look.Brush.Color()) + " >" +
                title(FColumns[k], &look.Font) + "</TD>\r\n";
    }
    // The loop stopped one past the group, and the outer loop steps on once more; without this the
    // column after a group would be lost.
    --k;
  }
  Emit(first + "</TR>\r\n");
  // Ungrouped titles and the number heading span two rows, so a second row is written even when no
  // group fills it.
  Emit(grouped ? rowStart + second + "</TR>\r\n" : "<TR></TR>\r\n");
}

void TwwExportOptions::HTMLFooter() {
  std::string footer = "<TFOOT " + HTMLStyle(FGrid->TitleFont()) + " BGCOLOR=#" +
                       HTMLColour(FGrid->FooterColor()) + ">\r\n";
  // Columns without a footer text, and the record number column, still get a cell, so that the
  // texts stay under their own columns.
  const std::string empty = "<TD>&nbsp;</TD>\r\n";
  if (Options.Contains(esoShowRecordNo)) footer += empty;
  for (const TColumn& column : FColumns) {
    const std::string text = FGrid->ColumnByName(column.Field->FieldName())->FooterText();
    footer += text.empty()
                  ? empty
                  : "<TD ALIGN=" + HTMLAlignment(column.Field->Alignment()) + " " +
                        HTMLStyle(FGrid->Font()) + " BGCOLOR=#" +
                        HTMLColour(FGrid->FooterCellColor()) + ">" + HTMLEscape(text) + "</TD>\r\n";
  }
  Emit(footer + "</TFOOT>\r\n");
}

void TwwExportOptions::HTMLNoRecordsRow() {
  Emit("<TR BGCOLOR=#" + HTMLColour(FGrid->TitleColor()) + "><TH colspan=" +
       std::to_string(MappedColumnCount()) + " scope=colgroup>No Records Selected</TH></TR>\r\n");
}

// Done once an export, so the rows are not slowed by styles and widths that do not depend on the
// record.
void TwwExportOptions::HTMLPrepareRecords() {
  FHTMLRowStart = "<TR VALIGN=\"TOP\" " + HTMLStyle(FGrid->Font()) + ">\r\n";
  FHTMLNumberCellStart = "<TD WIDTH=\"0*\" NOWRAP ALIGN=\"right\" scope=\"row\" " +
                         HTMLStyle(FGrid->TitleFont()) + " BGCOLOR=#" +
                         HTMLColour(FGrid->TitleColor()) + ">";
  for (TColumn& column : FColumns) {
    // A check box column gets no ALIGN attribute; the others follow their field.
    column.HTMLAlign = column.ControlType == "CheckBox"
                           ? ""
                           : " ALIGN=\"" + HTMLAlignment(column.Field->Alignment()) + "\"";
    column.HTMLWidth = HTMLCellWidth(column, column.ControlType);
  }
}

// A cell shows in the grid's font and colour unless the grid's colour handler, with
// esoDynamicColors, changes them for it. The row is made in the output itself.
void TwwExportOptions::HTMLRecord() {
  TFont* gridFont = FGrid->Font();
  // Written straight into FOut instead of through Emit, so the call of FlushWhenFull at the end is
  // what lets a file export pass its blocks on. It comes after the whole row.
  FOut += FHTMLRowStart;
  if (Options.Contains(esoShowRecordNo)) {
    FOut += FHTMLNumberCellStart;
    FOut += std::to_string(FRecordNo);
    FOut += "</TD>\r\n";
  }
  // Shared by the cells of the row to save making them anew; with esoDynamicColors both are set
  // again for each cell, so one cell's colours do not run into the next.
  TFont font;
  TBrush brush;
  for (const TColumn& column : FColumns) {
    // The text first, as the colour handler then sees the cell.
    FHTMLCell.clear();
    HTMLAppendCellText(FHTMLCell, column);
    TColor colour = FGrid->Color();
    // Records are numbered from 1, so records 2, 4 and so on take the alternating colour. clNone
    // means the grid has none.
    TColor alternate = FGrid->PaintOptions()->AlternatingRowColor();
    if (Options.Contains(esoShowAlternating) && FRecordNo % 2 == 0 && alternate != clNone)
      colour = alternate;
    const TFont* cellFont = gridFont;
    if (Options.Contains(esoDynamicColors)) {
      font.Assign(gridFont);
      brush.SetColor(colour);
      static_cast<TwwCustomDBGrid*>(FGrid)->DoCalcCellColors(column.Field, {}, false, &font,
                                                             &brush);
      colour = brush.Color();
      cellFont = &font;
    }
    // The tag stays open while the attributes are added; HTMLWidth, the last of them, brings the
    // closing ">". A new attribute must go in before it.
    FOut += "<TD NOWRAP";
    FOut += column.HTMLAlign;
    if (cellFont != gridFont && HTMLFontDiffers(cellFont, gridFont))
      FOut += " " + HTMLStyle(cellFont);
    // The table already has the grid's colour, so it is not repeated for each cell.
    if (colour != FGrid->Color()) FOut += " BGCOLOR=#" + HTMLColour(colour);
    FOut += column.HTMLWidth;
    HTMLOpenFontTags(FOut, cellFont->Style());
    FOut += FHTMLCell;
    HTMLCloseFontTags(FOut, cellFont->Style());
    FOut += "</TD>\r\n";
  }
  FOut += "</TR>\r\n";
  FlushWhenFull();
}

// The cell's text escaped, or with esoAddControls the markup of its control, or with
// esoEmbedURL the link of a link column; "&nbsp;" for an empty cell; each CR LF a line break.
void TwwExportOptions::HTMLAppendCellText(std::string& Out, const TColumn& Column) {
  // Trailing blanks go first, so a value made of blanks counts as empty and gets "&nbsp;".
  const std::string text = TrimRight(CellText(Column));
  const bool link = Column.ControlType == "URL-Link" && Options.Contains(esoEmbedURL);
  // Plain text goes directly into the output. A link column with esoEmbedURL takes the markup path
  // even without esoAddControls, and its link wins over a control when both are set.
  if (!link && !Options.Contains(esoAddControls)) {
    if (text.empty())
      Out += "&nbsp;";
    else
      HTMLAppendLines(Out, text, true);
    return;
  }
  std::string cell = link ? HTMLLinkMarkup(Column)
                          : HTMLControlMarkup(Column, text, Column.ControlType, Column.Parameters);
  if (cell.empty()) cell = "&nbsp;";
  // The markup functions have escaped the values they insert; escaping again would show their tags
  // as text.
  HTMLAppendLines(Out, cell, false);
}

std::string TwwExportOptions::HTMLLinkMarkup(const TColumn& Column) {
  std::string shown;
  std::string link;
  FGrid->SplitTitleText(Column.Field->AsString(), shown, link);
  // A browser would run a "javascript:" or open a "file:" link from the page: only the
  // schemes a link cell opens are linked, any other shows as its text.
  const std::string target = HTMLLinkTarget(shown, link);
  // The test sees the target just as it goes into the attribute, with any "MailTo:" already in
  // front. Both parts are escaped, since a quote in the target would end the attribute and a "<"
  // in the shown text would open a tag.
  return IsOpenableLink(target)
             ? "<A href=\"" + HTMLEscape(target) + "\">" + HTMLEscape(shown) + "</A>"
             : HTMLEscape(shown);
}

// Check boxes, radio buttons and selection lists for the columns whose cells show such a
// control; the escaped text for any other column.
std::string TwwExportOptions::HTMLControlMarkup(const TColumn& Column, const std::string& Text,
                                                const std::string& ControlType,
                                                const std::string& Parameters) {
  const std::vector<std::string> tokens = SplitEntry(Parameters, ';');
  // The first parameter is the checked value: with "Yes;No" the text "Yes" gives a checked box.
  // The comparison is exact, unlike the SameText comparisons below, which ignore case.
  if (ControlType == "CheckBox") return HTMLChecked(!tokens.empty() && Text == tokens[0]);
  // For "CustomEdit" the first parameter names the control. When none is found the casts below
  // give null and the cell falls through to its escaped text.
  TWinControl* control =
      ControlType == "CustomEdit" ? FGrid->FindControlByName(tokens[0]) : nullptr;
  // Radio buttons of one name exclude each other across a page, so the record number in the name
  // keeps a choice in one record from clearing that of another.
  const std::string number = std::to_string(FRecordNo);
  if (auto* group = dynamic_cast<TwwRadioGroup*>(control)) {
    std::string markup;
    for (int k = 0; k < group->Items()->Count(); ++k) {
      const std::string value = group->GetItemValue(k);
      markup += "<input align=\"middle\" type=\"radio\" value=\"" + HTMLEscape(value) +
                "\" name=\"radio" + number + "\"";
      // Text is what the cell shows, so it is compared with the item's display text and not with
      // the stored value.
      if (SameText(Text, group->GetDisplayText(value))) markup += " checked";
      markup += ">" + HTMLEscape(group->Items()->Strings(k)) + "<BR>\r\n";
    }
    return markup;
  }
  if (auto* box = dynamic_cast<TwwCheckBox*>(control))
    return HTMLChecked(SameText(Text, box->ValueChecked()));
  if (auto* combo = dynamic_cast<TwwDBComboBox*>(control)) {
    std::string markup = "<Select Name=\"wwCombo" + number + "\">\r\n";
    for (int k = 0; k < combo->Items()->Count(); ++k) {
      // An item can hold a shown text and a stored value with a tab between them. "Red", tab, "R"
      // gives shown "Red" and value "R" with MapList; without MapList, or without a tab, "Red"
      // serves as both.
      const std::vector<std::string> item = SplitEntry(combo->Items()->Strings(k), '\t');
      const std::string& shown = item[0];
      const std::string& value = combo->MapList && item.size() > 1 ? item[1] : item[0];
      markup += "<Option Value=\"" + HTMLEscape(value) + "\"";
      if (SameText(Text, shown)) markup += " selected";
      markup += ">" + HTMLEscape(shown) + "\r\n";
    }
    return markup + "</Select>\r\n";
  }
  return HTMLEscape(Text);
}

std::string TwwExportOptions::HTMLCellWidth(const TColumn& Column,
                                            const std::string& ControlType) const {
  const int width = FGrid->ColWidths(Column.Index + FGrid->IndicatorCols());
  auto cellWidth = [](int Value) {
    return " WIDTH=\"" + std::to_string(Value) + "\" SCOPE=\"row\">";
  };
  // "0*" asks the browser for the least width the contents need. Rich text and shown memos keep
  // their pixel width, as their long lines would otherwise set the column's width.
  if (Options.Contains(esoBestColFit)) {
    const bool memoShown =
        dynamic_cast<TMemoField*>(Column.Field) && FGrid->MemoAttributes().Contains(mGridShow);
    return ControlType == "RichEdit" || memoShown ? cellWidth(width)
                                                  : " WIDTH=\"0*\" SCOPE=\"row\">";
  }
  double factor = 1;
  // The grid's total is turned from pixels into twips, 1440 to the inch. Columns of 95 and 195
  // pixels total 300 with 5 added to each; at 96 pixels an inch that is 4500 twips, so an
  // OutputWidthinTwips of 9000 gives factor 2 and widths of 190 and 390. A total of 0 keeps factor
  // 1 and avoids the division.
  if (OutputWidthinTwips != 0 && FTotalPixelWidth > 0)
    factor = OutputWidthinTwips /
             (static_cast<double>(FTotalPixelWidth) / Screen->PixelsPerInch() * 1440);
  return cellWidth(static_cast<int>(std::trunc(width * factor)));
}
