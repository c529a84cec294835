// TwwDBRichEdit's painting: copies of the control that grids and inspectors paint into the
// rows they are not editing, each showing its own record's text, the focus frame over a data
// grid's current cell, and the text a data grid shows for a rich-text cell.

#include <string>

#include "dataaccess/wwDBRichEdit.h"
#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"

void TwwDBRichEdit::PaintWindow(TCanvas* DC) {
  if (IsPaintCopy(ControlState)) return PaintCopy(DC);
  // A field whose record changed while the control was hidden is read when it shows; with
  // AutoDisplay off the label stays until the user asks for the content.
  if (!FContentLoaded && FAutoDisplay && GetBoundField()) {
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    TScopeExit restore([cursor] { Screen->SetCursor(cursor); });
    LoadFieldContent();
  }
  TwwCustomRichEdit::PaintWindow(DC);
  if (Parent() && ClassNameInherits(Parent()->ClassInfo(), "TwwDBGrid") && Parent()->Focused())
    PaintFocusedGridCell(DC);
  if (Frame()->IsFrameEffective()) DrawEditFrame(this, Frame(), DC, Focused());
}

// The current cell of a focused grid is framed in the highlight colour, with a focus mark.
void TwwDBRichEdit::PaintFocusedGridCell(TCanvas* DC) {
  const TRect client = ClientRect();
  DC->Brush()->SetColor(clHighlight);
  DC->Pen()->SetColor(clHighlight);
  DC->Font()->SetColor(clHighlightText);
  DC->FrameRect(client);
  DC->SetTextColor(clHighlightText);
  DC->SetBkColor(clHighlight);
  DC->DrawFocusRect(client);
}

// --- Copies --------------------------------------------------------------------------------

void TwwDBRichEdit::PaintCopy(TCanvas* DC) {
  RenderPaintCopy(GetBoundField() ? PreparePaintCopy() : this, DC);
  if (Frame()->IsFrameEffective()) DrawEditFrame(this, Frame(), DC, false);
}

// One hidden control, made once, holds the record's text for every copy painted.
TwwDBRichEdit* TwwDBRichEdit::PreparePaintCopy() {
  if (!FPaintCopy) {
    FPaintCopy = new TwwDBRichEdit(this);
    FPaintCopy->SetVisible(false);
  }
  FPaintCopy->SetGutterWidth(GutterWidth());
  FPaintCopy->SetBounds(Left(), Top(), Width(), Height());
  FPaintCopy->Font()->Assign(Font());
  FPaintCopy->SetWordWrap(WordWrap());
  try {
    FPaintCopy->LoadFromBlobField(GetBoundField());
  } catch (const EOutOfResources& E) {
    FPaintCopy->SetPlatformText("(" + std::string(E.what()) + ")");
  }
  return FPaintCopy;
}

// The text from the first character shown, laid out in this control's formatting rectangle,
// over what the container painted there.
void TwwDBRichEdit::RenderPaintCopy(TwwDBRichEdit* Source, TCanvas* DC) {
  const TRect format = FormatRect();
  const int first = Source == this ? CharFromPos({1, 1}) : 0;
  // A line without word wrap may run a little past the rectangle's right edge.
  const TRect rect = Rect(format.Left, format.Top, WordWrap() ? format.Right - 1 : format.Right + 3,
                          ClientHeight() + 2);
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  Source->ReleaseFormatRange();
  TScopeExit release([Source] { Source->ReleaseFormatRange(); });
  Source->FormatRange(DC, rect, first, -1, true);
}

// --- A data grid's rich-text cells ---------------------------------------------------------

// Rich text is read whole (ChunkLimit 0) or only its first blocks; anything else is the
// field's text as it stands.
void TwwDBRichEdit::LoadGridCellText(TField* Field, int ChunkLimit) {
  std::string head(5, ' ');
  {
    std::unique_ptr<TStream> blob = OpenBlobStream(Field);
    blob->Read(head.data(), 5);
  }
  try {
    if (head != "{\\rtf")
      SetPlatformText(Field->AsString());
    else if (ChunkLimit > 0)
      LoadPlainTextFromField(Field, ChunkLimit);
    else
      LoadFromBlobField(Field);
  } catch (const EOutOfResources& E) {
    SetPlatformText("(" + std::string(E.what()) + ")");
  }
}
