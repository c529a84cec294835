// Cells whose column type draws them instead of their text: check boxes, pictures read from
// BLOB fields, images of an image list chosen by the field's value, and copies of the
// controls named for a column, painted into every row.

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/ImageList.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSet.h"
#include "framework/db/Fields.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"

namespace {

// Pictures stored by some database front ends carry an 8-byte header: the 16-bit values 1 and
// 256 and the 32-bit length of what follows.
int64_t BlobHeaderSize(const std::vector<uint8_t>& Bytes) {
  // The header fills bytes 0 to 7, so a shorter value cannot hold one, and the check keeps the
  // reads below inside the vector. A 108-byte value that begins 01 00 00 01 and holds 100 in bytes
  // 4 to 7 gives 8; if the marks or the length do not match, the result is 0 and the whole value
  // is read as the picture.
  if (Bytes.size() <= 7) return 0;
  auto u16 = [&](size_t i) { return Bytes[i] | (Bytes[i + 1] << 8); };
  // Each half is made unsigned before it is shifted, because a high half of 0x8000 or more would
  // overflow a signed int.
  const uint32_t length = static_cast<uint32_t>(u16(4)) | (static_cast<uint32_t>(u16(6)) << 16);
  return u16(0) == 1 && u16(2) == 256 && length == Bytes.size() - 8 ? 8 : 0;
}

// The field's picture; empty when its bytes are no readable bitmap (the reader checks every
// size it is told against the bytes there are before it reserves anything).
void LoadBitmapFromBlob(TField* Field, TBitmap& Picture) {
  // A BLOB field hands over its raw bytes; for other fields the text is taken as the picture's
  // bytes.
  TMemoryStream stream;
  if (auto* blob = dynamic_cast<TBlobField*>(Field)) {
    blob->SaveToStream(&stream);
  } else {
    const std::string bytes = Field->AsString();
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
  // The writes above leave the position at the end, so this both rewinds the stream and skips a
  // header if there is one.
  stream.SetPosition(BlobHeaderSize(stream.Bytes()));
  // Unreadable bytes must not break off the painting of the grid: the picture is set to no size,
  // and DrawBitmapCell then paints only the cell's colours.
  try {
    Picture.LoadFromStream(&stream);
  } catch (const std::exception&) {
    Picture.SetSize(0, 0);
  }
}

// The comparison is exact, letter case included; an unknown or missing name falls back to a plain
// copy.
TCopyMode CopyModeNamed(const std::string& Name) {
  static const std::array<std::pair<const char*, TCopyMode>, 8> modes = {{
      {"Source Copy", SRCCOPY},
      {"Source Paint", SRCPAINT},
      {"Source And", SRCAND},
      {"Source Invert", SRCINVERT},
      {"Source Erase", SRCERASE},
      {"Not Source Copy", NOTSRCCOPY},
      {"Not Source Erase", cmNotSrcErase},
      {"Merge Paint", cmMergePaint},
  }};
  for (const auto& [name, mode] : modes)
    if (Name == name) return mode;
  return SRCCOPY;
}

// DrawImageIndexCell draws no image for a field whose type is not in this list.
bool IsNumericField(const TField* Field) {
  switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency: return true;
    default: return false;
  }
}

// An index past the last entry gives an empty string, so callers need not count the entries. It
// splits column parameters as well as the key field lists of lookup fields.
std::string ParameterToken(const std::string& Parameters, size_t Index) {
  const std::vector<std::string> tokens = SplitEntry(Parameters, ';');
  return Index < tokens.size() ? tokens[Index] : std::string();
}

}  // namespace

// ----- Which column types draw their cells -----

bool TwwCustomDBGrid::PaintsCustomControlCopy(int FieldIndex, TWinControl*& Control) const {
  // FieldIndex leaves out the indicator columns, while ColInfo counts them.
  const TwwCacheColInfoItem* info = ColInfo(FieldIndex + FIndicatorCols);
  if (!info || !info->Control ||
      (info->ControlType != "CustomEdit" && info->ControlType != "RichEdit"))
    return false;
  // Control is set before the last checks, so it can hold a control even when the result is false;
  // callers must go by the result.
  Control = info->Control;
  if (Control == static_cast<TWinControl*>(FDateTimePickerCtl)) return false;
  // Without AlwaysPaint only these control classes are copied into every row; for other controls
  // the cell is left to be drawn some other way.
  return info->AlwaysPaint || Control->InheritsFrom("TwwExpandButton") ||
         Control->InheritsFrom("TwwRadioGroup") || Control->InheritsFrom("TwwCheckbox") ||
         Control->InheritsFrom("TwwMonthCalendar");
}

// Draws the cell described by FDrawnCell, which must be filled in beforehand. True means the cell
// is dealt with here, false that nothing was painted. The steps are background, switch to the
// row's record, contents, row line.
bool TwwCustomDBGrid::DrawControlCell(int FieldIndex) {
  TField* field = GetMappedField(FieldIndex);
  if (FDrawnCell.Row < FTitleRows || !field || !IsDataSetActive()) return false;
  const TwwCacheColInfoItem* info = ColInfo(FDrawnCell.Col);
  if (!info) return false;
  const std::string type = info->ControlType;
  TWinControl* control = nullptr;
  const bool copy = PaintsCustomControlCopy(FieldIndex, control);
  if (type != "Bitmap" && type != "ImageIndex" && type != "CheckBox" && !copy) return false;

  const int dataRow = DataRow(FDrawnCell.Row);
  const TRect& r = FDrawnCell.Rect;
  // FixedCols counts the indicator columns and FieldIndex does not: with 3 fixed columns, one of
  // them the indicator, fields 0 and 1 are fixed.
  if (FieldIndex < FixedCols() - FIndicatorCols) {
    const bool lineAbove =
        FOptions.Contains(dgRowLinesDisableFixed) && FOptions.Contains(dgRowLines);
    PaintFixedCellBackground(Rect(r.Left - 1, lineAbove ? r.Top - 1 : r.Top, r.Right, r.Bottom),
                             dataRow, FTitleColor);
  } else {
    PaintDataCellBackground(r, dataRow, clNone);
  }
  // The background was painted in the rectangle as handed in; the drawing methods below work in
  // the one GetCellRect gives. The reference r sees this change too, so it must not be used for
  // the old bounds from here on.
  FDrawnCell.Rect = GetCellRect(FDrawnCell.Col, FDrawnCell.Row);

  const int active = FLink->ActiveRecord();
  // Fields read from the active record, so the link is moved to the painted row's record while its
  // contents are drawn.
  if (dataRow + FRowShift < FLink->RecordCount()) FLink->SetActiveRecord(dataRow + FRowShift);
  // Runs on each way out, exceptions included, so painting does not leave the grid on another
  // record. The check is repeated because the link may have closed or lost records in the
  // meantime.
  TScopeExit restore([&] {
    if (FLink->Active() && active < FLink->RecordCount()) FLink->SetActiveRecord(active);
  });
  if (type == "Bitmap") {
    DrawBitmapCell(field, info->Parameters);
  } else if (type == "ImageIndex") {
    DrawImageIndexCell(field, info->Parameters);
  } else if (type == "CheckBox") {
    DrawCheckBoxCell(field, info->Parameters);
  } else {
    const bool currentCell = FDrawnCell.Col == Col() && FDrawnCell.Row == Row();
    // When the live control itself is visible in this cell, no copy is painted beneath it.
    const bool inThisCell = control == FActiveCellControl && control->Visible() && currentCell;
    // A copy standing in for the button of an open detail shows it open.
    auto* button = dynamic_cast<TwwExpandButton*>(control);
    const bool expandedCopy =
        button && button == FActiveCellControl && currentCell && DetailGridShowing();
    if (expandedCopy) button->PaintingExpandedCopy = true;
    // The flag must not outlast this one cell, or the button would go on painting itself as open;
    // the scope exit also covers the early return below.
    TScopeExit endCopy([&] {
      if (expandedCopy) button->PaintingExpandedCopy = false;
    });
    // A copy that failed still counts as drawn, but its row line is left out.
    if (!inThisCell && !DrawCustomControlCell(control, field)) return true;
  }
  DrawCellRowLine(FDrawnCell.Rect, FDrawnCell.Col, FDrawnCell.Row, FDrawnCell.State);
  return true;
}

// ----- Colours of a control cell -----

bool TwwCustomDBGrid::PrepareCellColors(TField* Field) {
  // Sets font and brush in a fixed order: the plain cell colour, then the highlight, then
  // CalcCellColors, which can override both. Callers run this before drawing contents, since a
  // highlighted cell is filled here and the fill would cover them.
  TCanvas* canvas = GetPaintCanvas();
  canvas->Brush()->SetColor(FDrawnCell.State.Contains(gdFixed) ? FTitleColor : Color());
  const int dataRow = DataRow(FDrawnCell.Row);
  // The position is recorded before the colour calls below, so it already names this cell while
  // they run.
  FColorCalcRow = dataRow;
  FColorCalcCol = DataCol(FDrawnCell.Col);
  const bool highlight = IsHighlightCell(FDrawnCell.Col, dataRow, FDrawnCell.State, "");
  ApplyHighlightColors(highlight);
  CalcCellColors(Field, FDrawnCell.State, highlight, canvas->Font(), canvas->Brush());
  // Only a highlighted cell is filled here. For the others the callers test FBrushChanged and fill
  // the cell themselves.
  if (highlight) FillCellOpaque(FDrawnCell.Rect);
  if (highlight && !ComponentState().Contains(csDesigning) && IsActiveControl() &&
      !FOptions.Contains(dgRowSelect))
    FFocusRectDrawn = true;
  return highlight;
}

void TwwCustomDBGrid::FillCellOpaque(const TRect& R) {
  TCanvas* canvas = GetPaintCanvas();
  // FillRect paints with the brush's style, so a clear or patterned brush would not cover the
  // cell. The brush stays solid afterwards.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(R);
}

// ----- Check boxes -----

void TwwCustomDBGrid::DrawCheckBoxCell(TField* Field, const std::string& Parameters) {
  // The first parameter is the value shown as checked, the second the unchecked one. With "Yes;No"
  // the text "Yes" gives a checked box and an empty text an unchecked one.
  const std::string checkedValue = ParameterToken(Parameters, 0);
  std::string value;
  // A calculated field with this name has its state taken from the record's selection in the grid,
  // not from its own text.
  if (Field->Calculated() && SameTextUpper(Field->FieldName(), "selected"))
    value = IsCurrentRecordSelected() ? checkedValue : ParameterToken(Parameters, 1);
  else
    value = GetColumnDisplayText(DataCol(FDrawnCell.Col));
  PrepareCellColors(Field);
  if (FBrushChanged) FillCellOpaque(FDrawnCell.Rect);
  const TRect& r = FDrawnCell.Rect;
  // The box is 10 pixels square and centred: in a cell from 100 to 160 its left edge is (260 - 10)
  // / 2 = 125.
  const TRect box = Bounds((r.Left + r.Right - 10) / 2, (r.Top + r.Bottom - 10) / 2, 10, 10);
  DrawCheckBox(box, FDrawnCell.Col, SameTextUpper(value, checkedValue), FDrawnCell.Row);
}

void TwwCustomDBGrid::DrawCheckBox(TRect Box, int ACol, bool Checked, int ARow) {
  TCanvas* canvas = GetPaintCanvas();
  const TwwCheckBoxInGridStyle style = GlobalIntl()->CheckBoxInGridStyle();
  uint32_t state = DFCS_BUTTONCHECK;
  if (ColumnByIndex(DataCol(ACol))->ReadOnly()) state |= DFCS_INACTIVE;
  if (style == cbStyleCheckmarkFlat) state |= DFCS_FLAT;
  // In the cross style the frame is always drawn unchecked, and the cross is added by hand below.
  if (style != cbStyleXmark && Checked) state |= DFCS_CHECKED;
  // One pixel more at the left and top and two at the right and bottom turn the 10-pixel box into
  // a 13-pixel frame.
  TRect frame = Rect(Box.Left - 1, Box.Top - 1, Box.Right + 2, Box.Bottom + 2);
  canvas->DrawFrameControl(frame, DFC_BUTTON, state);
  if (style != cbStyleXmark || !Checked) return;
  const int L = Box.Left, T = Box.Top, R = Box.Right, B = Box.Bottom;
  // Two diagonals, each a middle line with a shorter one on either side for thickness. LineTo
  // leaves out its end point: in a box from 0 to 10 the first line runs from (8, 2) towards (1, 9)
  // and stops at (2, 8).
  const std::array<std::array<int, 4>, 6> lines = {{
      {R - 2, T + 2, L + 1, B - 1},
      {R - 3, T + 2, L + 1, B - 2},
      {R - 2, T + 3, L + 2, B - 1},
      {L + 2, T + 2, R - 1, B - 1},
      {L + 3, T + 2, R - 1, B - 2},
      {L + 2, T + 3, R - 2, B - 1},
  }};
  // The canvas is shared with the rest of the painting, so the pen is put back as it was.
  TPen saved;
  saved.Assign(canvas->Pen());
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(clBlack);
  for (const auto& line : lines) {
    canvas->MoveTo(line[0], line[1]);
    canvas->LineTo(line[2], line[3]);
  }
  canvas->Pen()->Assign(&saved);
}

// ----- Pictures from BLOB fields -----

TField* TwwCustomDBGrid::BitmapSourceField(TField* Field) {
  // For a lookup field the picture lies in the lookup data set. Only the first key field is
  // compared, so of "A;B" just A counts. The returned field reads that data set's current record
  // and must be used before the record moves again.
  if (Field->Lookup()) {
    TDataSet* lookup = Field->LookupDataSet;
    TField* key = FLink->DataSet()->FindField(ParameterToken(Field->KeyFields, 0));
    if (!lookup || !key ||
        !LocateFieldValue(lookup, key->Text(), ParameterToken(Field->LookupKeyFields, 0), 0, false))
      return nullptr;
    return lookup->FindField(Field->LookupResultField);
  }
  if (Field->Calculated()) {
    std::string keyText;
    TField* display = nullptr;
    // Only the display field is wanted here; the key text is required by the call and then
    // dropped.
    return GetLinkedLookupText(Field, keyText, display) ? display : nullptr;
  }
  return Field;
}

void TwwCustomDBGrid::DrawBitmapCell(TField* Field, const std::string& Parameters) {
  TField* blob = BitmapSourceField(Field);
  TBitmap picture;
  const bool derived = Field->Calculated() || Field->Lookup();
  const bool newRecord = FLink->DataSet()->State() == dsInsert && FDrawnCell.ActiveRecord;
  // A plain field of a record still being inserted is not read. Lookup and calculated fields are,
  // because their picture comes from a different field.
  if (blob && (derived || !newRecord)) LoadBitmapFromBlob(blob, picture);
  if (picture.Empty()) {
    PrepareCellColors(Field);
    return;
  }
  TCanvas* canvas = GetPaintCanvas();
  const TCopyMode savedMode = canvas->CopyMode();
  TScopeExit restoreMode([&] { canvas->SetCopyMode(savedMode); });
  // The second parameter names the copy mode, the first the way the picture is fitted.
  canvas->SetCopyMode(CopyModeNamed(ParameterToken(Parameters, 1)));
  const bool highlight = PrepareCellColors(Field);

  const TRect& cell = FDrawnCell.Rect;
  const int c = FOptions.Contains(dgColLines) ? 1 : 0;
  const int r = FOptions.Contains(dgRowLines) ? 1 : 0;
  const int W = cell.Width(), H = cell.Height();
  const int w = picture.Width(), h = picture.Height();
  TCanvas* source = picture.Canvas();
  // A style that matches none of the four names below, an empty one included, leaves the cell with
  // its colours and no picture.
  const std::string style = ParameterToken(Parameters, 0);
  if (style == "Original Size") {
    // The picture is cut off, not shrunk: in a cell 100 pixels wide, a 300-pixel picture shows its
    // first 99 columns.
    const int sw = std::min(w, W - 1), sh = std::min(h, H - 1);
    canvas->CopyRect(Rect(cell.Left + c, cell.Top + r, cell.Left + sw + 1, cell.Top + sh + 1),
                     source, Rect(0, 0, sw, sh));
  } else if (style == "Stretch To Fit") {
    // The whole picture fills the cell, whatever that does to its proportions.
    canvas->CopyRect(cell, source, Rect(0, 0, w, h));
  } else if (style == "Fit Height") {
    // The width follows from the cell's height, computed in 64 bits because the product can exceed
    // an int. A 200 by 100 picture in a cell 30 by 20 would be 40 wide; that is too much, so only
    // its left 200 * 30 / 40 = 150 columns are drawn, 30 wide, and the proportions hold.
    int width = static_cast<int>(static_cast<int64_t>(w) * H / h), sw = w;
    if (width > W) {
      sw = static_cast<int>(static_cast<int64_t>(w) * W / width);
      width = W;
    }
    if (width > 2 && H > 2)
      canvas->CopyRect(Bounds(cell.Left + c, cell.Top, width, H - r), source, Rect(0, 0, sw, h));
  } else if (style == "Fit Width") {
    // The same with the sides exchanged: a 100 by 50 picture in a cell 60 by 20 would be 30 high,
    // so only its top 50 * 20 / 30 = 33 rows are drawn.
    int height = static_cast<int>(static_cast<int64_t>(W) * h / w), sh = h;
    if (height > H) {
      sh = static_cast<int>(static_cast<int64_t>(h) * H / height);
      height = H;
    }
    if (W > 2 && height > 2)
      canvas->CopyRect(Bounds(cell.Left + c, cell.Top, W, height - r), source, Rect(0, 0, w, sh));
  }
  // The picture may hide the highlight fill, so a frame drawn over it marks the cell instead.
  if (highlight) {
    const TColor savedBrush = canvas->Brush()->Color();
    canvas->Brush()->SetColor(clHighlight);
    canvas->FrameRect(cell);
    canvas->Brush()->SetColor(savedBrush);
    FHighlightFramed = true;
  }
}

// ----- Images chosen by the field's value -----

void TwwCustomDBGrid::DrawImageIndexCell(TField* Field, const std::string& Parameters) {
  PrepareCellColors(Field);
  if (FBrushChanged) FillCellOpaque(FDrawnCell.Rect);
  // The colours are already painted, so each early return leaves a properly coloured cell without
  // an image.
  if (!ImageList || !IsNumericField(Field) || Field->IsNull() || Field->Value().IsText()) return;
  const double value = Field->AsFloat();
  // Tested before the fraction is cut off: -0.5 gives no image, although it would truncate to
  // image 0. A value of 2.9 draws image 2.
  if (value < 0) return;
  TCanvas* canvas = GetPaintCanvas();
  const int iw = ImageList->Width(), ih = ImageList->Height();
  // The image is first put together on a bitmap filled with the cell's brush, so its transparent
  // parts show the cell's colour once the bitmap is copied.
  TBitmap image;
  image.SetSize(iw, ih);
  image.Canvas()->Brush()->Assign(canvas->Brush());
  image.Canvas()->FillRect(Rect(0, 0, iw, ih));
  ImageList->DrawImage(image.Canvas(), static_cast<int>(std::trunc(value)), 0, 0, 0, 0, CLR_NONE,
                       ILD_TRANSPARENT);
  const TRect& cell = FDrawnCell.Rect;
  // Centred, but never starting before the cell: a 32-pixel image in a cell from 0 to 20 would
  // start at -6 and is moved to 0.
  const int x = std::max(cell.Left, (cell.Left + cell.Right - iw) / 2);
  const int y = std::max(cell.Top, (cell.Top + cell.Bottom - ih) / 2);
  const int w = std::min(iw, cell.Width()), h = std::min(ih, cell.Height());
  if (ParameterToken(Parameters, 0) == "Shrink To Fit") {
    // Each side is limited separately, so a 32 by 16 image in a 20 by 20 cell becomes 20 by 16.
    // Smaller images keep their size.
    canvas->StretchDraw(Bounds(x, y, w, h), &image);
  } else {
    // Without shrinking, the image is cropped to the cell less two pixels each way.
    const int cw = std::min(iw, cell.Width() - 2), ch = std::min(ih, cell.Height() - 2);
    canvas->CopyRect(Bounds(x, y, cw, ch), image.Canvas(), Rect(0, 0, cw, ch));
  }
  // Comes last so that the image cannot cover the frame.
  if (FFocusRectDrawn) DrawFocusFrame(canvas, cell);
}

// ----- Copies of cell controls -----

bool TwwCustomDBGrid::DrawCustomControlCell(TWinControl* Control, TField* Field) {
  const TRect& cell = FDrawnCell.Rect;
  // PaintTo draws the control at its own size, so it must first match the cell. Its position is
  // kept, and equal sizes skip the call.
  if (Control->Width() != cell.Width() || Control->Height() != cell.Height())
    Control->SetBounds(Control->Left(), Control->Top(), cell.Width(), cell.Height());
  TCanvas* canvas = GetPaintCanvas();
  canvas->SetBkMode(TRANSPARENT);
  TScopeExit opaque([&] { canvas->SetBkMode(OPAQUE); });
  PrepareCellColors(Field);
  // An exception here makes the caller give up this copy without ending the painting of the grid.
  try {
    DrawDataCell(cell, Field, FDrawnCell.State);
  } catch (const std::exception&) {
    return false;
  }
  if (FBrushChanged) FillCellOpaque(cell);
  // Painted last, over whatever DrawDataCell and the fill have put in the cell.
  PaintControlCopy(Control, cell);
  return true;
}

void TwwCustomDBGrid::PaintControlCopy(TWinControl* Control, const TRect& Cell) {
  TCanvas* canvas = GetPaintCanvas();
  // The clipping and mirroring set below belong to the whole canvas; restoring the saved state
  // undoes both for the next cell.
  const int saved = canvas->SaveDC();
  TScopeExit restore([&] { canvas->RestoreDC(saved); });
  canvas->IntersectClipRect(Cell);
  // The border style is looked up by property name because the control can be of different
  // classes. A control without that property, or with a value of 0, gets no inset.
  const TPropInfo* border = GetPropInfo(Control, "BorderStyle");
  const int inset = border && border->IsOrdinal() && border->GetOrd(Control) != 0 ? 1 : 0;
  // A mirrored grid shows the control where the cell lies, the control itself unturned.
  const TRect at = canvas->Mirrored() ? LayoutRect(Cell) : Cell;
  // This must follow the clipping and the LayoutRect call, since both depend on the mirroring
  // still being in force.
  canvas->SetMirroring(false, 0);
  Control->PaintTo(canvas, at.Left + inset, at.Top + inset);
}
