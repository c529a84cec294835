// The rich-edit control's layout and painting: the formatting rectangle, scrolling, painting
// into the control's surface and drawing a range of the text into another canvas.

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/RichEdit.h"
#include "framework/RichText.h"
#include "framework/internal/QtColor.h"
#include "framework/internal/RichEditLinks.h"

namespace {

// A 24-bit bitmap and a painter drawing on its pixels.
struct TDocumentPaintTarget {
  TBitmap Bitmap;
  std::unique_ptr<QImage> Image;

  TDocumentPaintTarget(int Width, int Height) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(std::max(Width, 1), std::max(Height, 1));
    Image = std::make_unique<QImage>(Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(),
                                     Bitmap.RowStride(), QImage::Format_BGR888);
  }
};

// The top of the line holding Pos, in document coordinates.
QTextLine DocumentLineAt(const QTextDocument* Document, int Pos, double& Top) {
  const QTextBlock block = Document->findBlock(Pos);
  Document->documentLayout()->blockBoundingRect(block);  // lays the block out
  const QTextLayout* layout = block.layout();
  QTextLine line = layout->lineForTextPosition(Pos - block.position());
  if (!line.isValid() && layout->lineCount() > 0) line = layout->lineAt(layout->lineCount() - 1);
  Top = layout->position().y() + (line.isValid() ? line.y() : 0);
  return line;
}

// The lines of [Start, End) that fit into Height from the line holding Start: the top of that
// line, the bottom of the last one that fits (at least one does) and the first character
// after them.
struct TRangeFit {
  int Next = 0;
  double Top = 0;
  double Bottom = 0;
};

TRangeFit FitRange(const QTextDocument* Document, int Start, int End, double Height) {
  TRangeFit fit{End, 0, 0};
  const QTextLine first = DocumentLineAt(Document, Start, fit.Top);
  fit.Bottom = fit.Top;
  const double limit = fit.Top + Height;
  bool placed = false;
  int firstLine = first.isValid() ? first.lineNumber() : 0;
  for (QTextBlock block = Document->findBlock(Start); block.isValid();
       block = block.next(), firstLine = 0) {
    Document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    for (int i = firstLine; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int lineStart = block.position() + line.textStart();
      if (lineStart >= End) return fit;
      const double lineBottom = layout->position().y() + line.y() + line.height();
      if (placed && lineBottom > limit) {
        fit.Next = lineStart;
        return fit;
      }
      fit.Bottom = lineBottom;
      placed = true;
    }
  }
  return fit;
}

// The links of the paragraphs within the clip, underlined in blue.
void AddLinkSelections(const QTextDocument* Document, const QRectF& Clip,
                       QList<QAbstractTextDocumentLayout::Selection>& Selections) {
  QTextCharFormat format;
  format.setForeground(QColor(0, 0, 255));
  format.setFontUnderline(true);
  const int first = Document->documentLayout()->hitTest(Clip.topLeft(), Qt::FuzzyHit);
  for (QTextBlock block = Document->findBlock(std::max(first, 0)); block.isValid();
       block = block.next()) {
    if (Document->documentLayout()->blockBoundingRect(block).top() > Clip.bottom()) break;
    for (const TCharRange& link : LinksIn(block.text())) {
      QTextCursor cursor(block);
      cursor.setPosition(block.position() + link.Min);
      cursor.setPosition(block.position() + link.Max, QTextCursor::KeepAnchor);
      Selections.append({cursor, format});
    }
  }
}

// Longer than any line could hold: a run this long is broken inside anyway.
constexpr qsizetype LongestUnbrokenRun = 1024;

// Whether the paragraph has a run without a place to break a line that is longer than that.
bool HoldsLongUnbrokenRun(const QString& Text) {
  qsizetype run = 0;
  for (const QChar c : Text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > LongestUnbrokenRun) break;
  }
  if (run <= LongestUnbrokenRun) return false;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, Text);
  qsizetype last = 0;
  for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
    if (next - last > LongestUnbrokenRun) return true;
    last = next;
  }
  return false;
}

}  // namespace

// --- Formatting rectangle ------------------------------------------------------------------

TRect TCustomRichEdit::GetClientRect() const {
  const int bar = VertBarShown() ? TWindowScrollBar::Size : 0;
  return Rect(0, 0, std::max(Width() - bar, 0), Height());
}

TRect TCustomRichEdit::FormatRect() const {
  if (!IsRectEmpty(FRect)) return FRect;
  const TRect client = ClientRect();
  return Rect(2, 1, std::max(client.Right - 2, 3), std::max(client.Bottom - 1, 2));
}

void TCustomRichEdit::SetFormatRect(const TRect& Value) {
  FRect = Value;
  UpdateLayoutWidth();
}

void TCustomRichEdit::UpdateLayoutWidth() {
  ApplyWrapMode();
  FDocument->Document()->setTextWidth(FWordWrap ? FormatRect().Width() : -1);
  ScrollCaretIntoView();
  Invalidate();
}

// Lines break at word boundaries, and inside a word only where it is wider than the line. To
// find that out, the layout measures the word to its end, and does so again for every line of
// it: in a run without a place to break, longer than any line, that takes time growing with
// the square of its length (minutes for half a megabyte). A document that holds such a run
// breaks its lines anywhere, which is linear.
void TCustomRichEdit::ApplyWrapMode() {
  QTextDocument* document = FDocument->Document();
  QTextOption option = document->defaultTextOption();
  const QTextOption::WrapMode mode = !FWordWrap  ? QTextOption::NoWrap
                                     : FLongRuns ? QTextOption::WrapAnywhere
                                                 : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (option.wrapMode() == mode) return;
  option.setWrapMode(mode);
  document->setDefaultTextOption(option);
}

// Called before the layout sees a change: only the changed paragraphs can bring a long run,
// and once the document holds one, any change may have taken the last one away.
void TCustomRichEdit::WatchLongRuns(int From, int Added) {
  const QTextDocument* document = FDocument->Document();
  QTextBlock block = FLongRuns ? document->begin() : document->findBlock(From);
  const QTextBlock end =
      FLongRuns ? document->end() : document->findBlock(From + std::max(Added, 0)).next();
  bool found = false;
  for (; block.isValid() && block != end && !found; block = block.next())
    found = HoldsLongUnbrokenRun(block.text());
  if (found == FLongRuns) return;
  FLongRuns = found;
  ApplyWrapMode();
}

void TCustomRichEdit::WMSize(TMessage& Message) {
  TWinControl::WMSize(Message);
  UpdateLayoutWidth();
}

void TCustomRichEdit::CMFontChanged(TMessage& Message) {
  TWinControl::CMFontChanged(Message);
  FDefAttributes->Assign(Font());
}

void TCustomRichEdit::CMColorChanged(TMessage& Message) {
  TWinControl::CMColorChanged(Message);
  Invalidate();
}

// --- Positions and scrolling ---------------------------------------------------------------

int TCustomRichEdit::CharFromPos(TPoint Pos) const {
  const TRect rect = FormatRect();
  const QPointF point(Pos.X - rect.Left + FScrollLeft, Pos.Y - rect.Top + FScrollTop);
  const int hit = FDocument->Document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
  return std::clamp(hit, 0, GetTextLen());
}

TPoint TCustomRichEdit::PosFromChar(int Pos) const {
  const QTextDocument* document = FDocument->Document();
  Pos = std::clamp(Pos, 0, GetTextLen());
  double top = 0;
  const QTextLine line = DocumentLineAt(document, Pos, top);
  const QTextBlock block = document->findBlock(Pos);
  const double x = block.layout()->position().x() +
                   (line.isValid() ? line.cursorToX(Pos - block.position()) : 0);
  const TRect rect = FormatRect();
  return {rect.Left + static_cast<int>(std::lround(x)) - FScrollLeft,
          rect.Top + static_cast<int>(std::lround(top)) - FScrollTop};
}

// --- Scroll bar ----------------------------------------------------------------------------

TRect TCustomRichEdit::VertBarRect() const { return VertScrollBarBeside(this, ClientRect()); }

int TCustomRichEdit::ScrollUnit() const {
  return 1 + static_cast<int>(FDocument->Document()->size().height()) / 30000;
}

void TCustomRichEdit::UpdateScrollBar() {
  const int unit = ScrollUnit();
  const int height = static_cast<int>(FDocument->Document()->size().height());
  FVertBar.SetInfo(0, height / unit, std::max(FormatRect().Height() / unit, 1), FScrollTop / unit);
}

void TCustomRichEdit::VerticalScroll(int Code, int Pos) {
  const int line = QFontMetrics(FDocument->Document()->defaultFont()).lineSpacing();
  const int page = FormatRect().Height();
  switch (Code) {
    case SB_LINEUP: return SetScrollTop(FScrollTop - line);
    case SB_LINEDOWN: return SetScrollTop(FScrollTop + line);
    case SB_PAGEUP: return SetScrollTop(FScrollTop - page);
    case SB_PAGEDOWN: return SetScrollTop(FScrollTop + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return SetScrollTop(Pos * ScrollUnit());
    case SB_TOP: return SetScrollTop(0);
    case SB_BOTTOM: return SetScrollTop(static_cast<int>(FDocument->Document()->size().height()));
    default: return;
  }
}

void TCustomRichEdit::SetScrollTop(int Value) {
  const int height = static_cast<int>(FDocument->Document()->size().height());
  Value = std::clamp(Value, 0, std::max(height - FormatRect().Height(), 0));
  if (Value == FScrollTop) return;
  FScrollTop = Value;
  Invalidate();
}

bool TCustomRichEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  const int line = QFontMetrics(FDocument->Document()->defaultFont()).lineSpacing();
  SetScrollTop(FScrollTop - WheelDelta * 3 * line / 120);
  return true;
}

void TCustomRichEdit::ScrollCaretIntoView() {
  double top = 0;
  const QTextLine line = DocumentLineAt(FDocument->Document(), FCaret, top);
  const int height = line.isValid() ? static_cast<int>(std::ceil(line.height())) : 0;
  const int view = FormatRect().Height();
  if (top < FScrollTop) {
    FScrollTop = static_cast<int>(top);
    Invalidate();
  } else if (top + height > FScrollTop + view) {
    FScrollTop = std::max(static_cast<int>(std::ceil(top + height)) - view, 0);
    Invalidate();
  }
  ScrollCaretIntoViewAcross();
}

// Without word wrap a line may run past the right edge: the text moves sideways to show the
// caret, by a quarter of the width at a time.
void TCustomRichEdit::ScrollCaretIntoViewAcross() {
  const int width = FormatRect().Width();
  const int x = PosFromChar(FCaret).X - FormatRect().Left + FScrollLeft;
  int left = FWordWrap ? 0 : FScrollLeft;
  if (x < left) left = std::max(x - width / 4, 0);
  if (x >= left + width) left = x - width + width / 4;
  if (left == FScrollLeft) return;
  FScrollLeft = left;
  Invalidate();
}

// --- Painting ------------------------------------------------------------------------------

// The text in the formatting rectangle on the control's colour, with the selection (unless
// hidden while the control has no focus), the caret and the links of the paragraphs shown.
void TCustomRichEdit::PaintWindow(TCanvas* DC) {
  const TRect client = ClientRect();
  const TRect rect = FormatRect();
  TDocumentPaintTarget target(client.Width(), client.Height());
  target.Image->fill(ToQColor(Color()));
  QTextDocument* document = FDocument->Document();
  {
    QPainter painter(target.Image.get());
    painter.setClipRect(rect.Left, rect.Top, rect.Width(), rect.Height());
    painter.translate(rect.Left - FScrollLeft, rect.Top - FScrollTop);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(FScrollLeft, FScrollTop, rect.Width(), rect.Height());
    context.palette.setColor(QPalette::Text,
                             FDefaultFormat->hasProperty(QTextFormat::ForegroundBrush)
                                 ? FDefaultFormat->foreground().color()
                                 : ToQColor(clWindowText));
    const bool focused = Focused() && !ControlState.Contains(csPaintCopy);
    context.cursorPosition = focused && Enabled() ? FCaret : -1;
    if (FAutoURLDetect) AddLinkSelections(document, context.clip, context.selections);
    if (FAnchor != FCaret && (focused || !FHideSelection)) {
      QAbstractTextDocumentLayout::Selection selection;
      selection.cursor = SelectionCursor();
      selection.format.setBackground(ToQColor(clHighlight));
      selection.format.setForeground(ToQColor(clHighlightText));
      context.selections.append(selection);
    }
    document->documentLayout()->draw(&painter, context);
  }
  DC->Draw(client.Left, client.Top, &target.Bitmap);
  if (VertBarShown()) {
    UpdateScrollBar();
    FVertBar.Paint(DC, VertBarRect());
  }
}

// --- Drawing a range into a canvas ---------------------------------------------------------

void TCustomRichEdit::ReleaseFormatRange() {
  FRangeDocument.reset();
  FRangeWidth = -1;
  FRangeRevision = -1;
}

int TCustomRichEdit::FormatRange(TCanvas* Canvas, const TRect& Rect, int StartPos, int EndPos,
                                 bool Render, int PixelsPerInch) {
  const double scale = PixelsPerInch / 96.0;
  const int width = std::max(static_cast<int>(std::lround(Rect.Width() / scale)), 1);
  const QTextDocument* source = FDocument->Document();
  if (!FRangeDocument || FRangeWidth != width || FRangeRevision != source->revision()) {
    FRangeDocument.reset(source->clone());
    FRangeDocument->setDocumentMargin(0);
    FRangeDocument->setTextWidth(width);
    FRangeWidth = width;
    FRangeRevision = source->revision();
  }
  const int length = GetTextLen();
  const int end = EndPos < 0 ? length : std::min(EndPos, length);
  if (StartPos >= end) return end;
  const TRangeFit fit = FitRange(FRangeDocument.get(), StartPos, end, Rect.Height() / scale);
  if (Render && Canvas && fit.Bottom > fit.Top) {
    TDocumentPaintTarget target(Rect.Width(), Rect.Height());
    target.Bitmap.Canvas()->CopyRect(::Rect(0, 0, Rect.Width(), Rect.Height()), Canvas, Rect);
    QPainter painter(target.Image.get());
    painter.scale(scale, scale);
    painter.translate(0, -fit.Top);
    const QRectF clip(0, fit.Top, width, fit.Bottom - fit.Top);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, ToQColor(clBlack));
    FRangeDocument->documentLayout()->draw(&painter, context);
    painter.end();
    Canvas->Draw(Rect.Left, Rect.Top, &target.Bitmap);
  }
  return fit.Next;
}
