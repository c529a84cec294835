// Where the edit's text stands: its lines (broken at line breaks and, in a multi-line edit
// without horizontal scrolling, wrapped at the formatting rectangle), the position of every
// caret place, scrolling that keeps the caret in view, and painting.

#include <algorithm>

#include "framework/ControlLayout.h"
#include "framework/Edit.h"
#include "framework/FontEngine.h"
#include "framework/Utf8.h"
#include "framework/WindowBorder.h"

namespace {

bool IsBreak(char C) { return C == '\r' || C == '\n'; }

// Keeps the font and brush of a canvas the edit paints on, which may be another control's.
class TCanvasToolsKeeper {
 public:
  // The font and brush are copied by Assign rather than pointed to, because the painting that
  // follows changes the canvas's own objects in place. The canvas must outlive the keeper, whose
  // destructor writes to it.
  explicit TCanvasToolsKeeper(TCanvas* Canvas) : FCanvas(Canvas) {
    FFont.Assign(Canvas->Font());
    FBrush.Assign(Canvas->Brush());
  }
  ~TCanvasToolsKeeper() {
    FCanvas->Font()->Assign(&FFont);
    FCanvas->Brush()->Assign(&FBrush);
  }

 private:
  TCanvas* FCanvas;
  TFont FFont;
  TBrush FBrush;
};

}  // namespace

TRect TCustomEdit::FormatRect() const {
  // A rectangle set for the edit counts only in a multi-line edit and only while it isn't empty;
  // otherwise the client area less the margins is used.
  if (Multiline() && !IsRectEmpty(FRect)) return FRect;
  TRect client = ClientRect();
  // The right side never falls left of the left margin: in a client 15 wide with margins of 10 and
  // 10, Right is max(5, 10) = 10 and the width is 0, not negative.
  return Rect(FLeftMargin, 1, std::max(client.Right - FRightMargin, FLeftMargin), client.Bottom);
}

// At least 1, since PosAt and ScrollCaretIntoView divide by it.
int TCustomEdit::LineHeight() const { return std::max(FontMetrics(*Font()).Height, 1); }

// From and To are byte offsets into Text. With a password character the result has one such
// character for each UTF-8 character, not for each byte, so its length can differ from To - From
// and must not be used to compute positions.
std::string TCustomEdit::Shown(size_t From, size_t To) const {
  const std::string& text = Text();
  if (!FPasswordChar) return text.substr(From, To - From);
  size_t count = 0;
  for (size_t p = From; p < To; p = Utf8Next(text, p)) ++count;
  return std::string(count, FPasswordChar);
}

// The result holds at least one line, even for empty text, and PosAt and VerticalMove rely on that
// when they clamp to size() - 1. Line ends exclude the break characters, but a wrapped line keeps
// the blank it was broken after.
std::vector<TCustomEdit::TLine> TCustomEdit::Lines() const {
  const std::string& text = Text();
  if (!Multiline()) return {{0, text.size()}};
  bool wrap = (EditStyle() & ES_AUTOHSCROLL) == 0;
  int width = FormatRect().Width();
  std::vector<TLine> lines;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    size_t pos = start;
    // Each round cuts one line off the front until the rest fits. With characters 1 wide and a
    // width of 9, "one two three" records a word break at 8 and stops at the tenth character,
    // giving "one two " and "three".
    while (wrap && pos < end && TextAdvance(*Font(), Shown(pos, end)) > width) {
      // The first character is taken even if it is wider than the rectangle; without that the cut
      // could equal pos and the loop would not end.
      size_t fit = Utf8Next(text, pos);
      size_t wordBreak = 0;
      for (size_t p = fit; p < end; p = Utf8Next(text, p)) {
        if (TextAdvance(*Font(), Shown(pos, Utf8Next(text, p))) > width) break;
        if (text[p] == ' ') wordBreak = p + 1;
        fit = Utf8Next(text, p);
      }
      // A word longer than the line has no blank to break after and is cut at the last character
      // that fits.
      size_t cut = wordBreak > pos ? wordBreak : fit;
      lines.push_back({pos, cut});
      pos = cut;
    }
    lines.push_back({pos, end});
    // Checked after the line is added, so text that ends in a break gets a last empty line where
    // the caret can stand.
    if (end == text.size()) break;
    // "\r\n" counts as one break and a lone '\r' or '\n' as one each.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// Where a wrapped line ends and the next starts at the same offset, the later line is taken. An
// offset inside "\r\n" belongs to the line before the break.
size_t TCustomEdit::LineOf(const std::vector<TLine>& Lines, size_t Pos) const {
  size_t line = 0;
  while (line + 1 < Lines.size() && Lines[line + 1].Start <= Pos) ++line;
  return line;
}

int TCustomEdit::LineLeft(const TLine& Line) const {
  TRect r = FormatRect();
  int room = r.Width() - TextAdvance(*Font(), Shown(Line.Start, Line.End));
  // A line that fills or exceeds the rectangle ignores alignment and follows the horizontal
  // scroll, so that its hidden parts can be reached.
  if (room <= 0) return r.Left - FScrollX;
  uint32_t style = EditStyle();
  // One pixel stays free for the caret at the line's end: with a width of 100 and text of 60, the
  // line starts at 39 and the caret after it stands in column 99.
  if ((style & ES_RIGHT) || (WindowExStyle() & WS_EX_RIGHT)) return r.Left + room - 1;
  if (style & ES_CENTER) return r.Left + room / 2;
  return r.Left - FScrollX;
}

// Read right to left, the text's runs are ordered from the right, so neutral characters at
// its ends (punctuation, blanks) stand at the other end than they would left to right. A
// password shows one character throughout and reads alike either way.
bool TCustomEdit::ReadsRightToLeft() const { return UseRightToLeftReading() && !FPasswordChar; }

// Entries are looked up by byte offset from Line.Start. CaretOffset and PosAtX also read the one
// at the line's end, so there must be one more than the line has bytes.
std::vector<TCharEdges> TCustomEdit::LineEdges(const TLine& Line) const {
  return CharEdges(*Font(), std::string_view(Text()).substr(Line.Start, Line.End - Line.Start),
                   ReadsRightToLeft());
}

int TCustomEdit::CaretOffset(const TLine& Line, size_t Pos) const {
  // LineOf can give a line whose End lies before Pos, as for a place between '\r' and '\n'; such a
  // place is shown at the line's end.
  Pos = std::min(Pos, Line.End);
  if (ReadsRightToLeft()) return LineEdges(Line)[Pos - Line.Start].Leading;
  return TextAdvance(*Font(), Shown(Line.Start, Pos));
}

int TCustomEdit::XOf(const TLine& Line, size_t Pos) const {
  return LineLeft(Line) + CaretOffset(Line, Pos);
}

size_t TCustomEdit::PosAtX(const TLine& Line, int X) const {
  const std::string& text = Text();
  if (ReadsRightToLeft()) {
    // Caret places need not grow from left to right: the nearest one is taken.
    const std::vector<TCharEdges> edges = LineEdges(Line);
    const int left = LineLeft(Line);
    size_t nearest = Line.Start;
    for (size_t p = Line.Start; p < Line.End;) {
      p = Utf8Next(text, p);
      // On a tie the later place wins, because of the <=.
      if (std::abs(X - left - edges[p - Line.Start].Leading) <=
          std::abs(X - left - edges[nearest - Line.Start].Leading))
        nearest = p;
    }
    return nearest;
  }
  int left = XOf(Line, Line.Start);
  for (size_t p = Line.Start; p < Line.End;) {
    size_t next = Utf8Next(text, p);
    int right = XOf(Line, next);
    // The middle of a character divides its two caret places: for one spanning 0 to 10, X = 4
    // gives the place before it and X = 5 goes on to the next.
    if (X < (left + right) / 2) return p;
    left = right;
    p = next;
  }
  return Line.End;
}

size_t TCustomEdit::PosAt(TPoint Pos) const {
  std::vector<TLine> lines = Lines();
  int row = FTopLine + (Pos.Y - FormatRect().Top) / LineHeight();
  // Integer division rounds towards zero, so a point slightly above the rectangle would otherwise
  // count as in the top line; it means the line above instead.
  if (Pos.Y < FormatRect().Top) row = FTopLine - 1;
  row = std::clamp(row, 0, static_cast<int>(lines.size()) - 1);
  return PosAtX(lines[row], Pos.X);
}

size_t TCustomEdit::VerticalMove(size_t Pos, int Count) const {
  std::vector<TLine> lines = Lines();
  auto line = static_cast<int>(LineOf(lines, Pos));
  int target = std::clamp(line + Count, 0, static_cast<int>(lines.size()) - 1);
  // The column is carried over as an x position, not a character count, so the caret moves
  // straight up or down even when lines differ in alignment or character widths.
  return PosAtX(lines[target], XOf(lines[line], Pos));
}

void TCustomEdit::ScrollCaretIntoView() {
  std::vector<TLine> lines = Lines();
  size_t line = LineOf(lines, FCaret);
  TRect r = FormatRect();
  const TLine& l = lines[line];
  int lineWidth = TextAdvance(*Font(), Shown(l.Start, l.End));
  int caretX = CaretOffset(l, FCaret);
  // The comparison is strict because a line exactly as wide as the rectangle still needs a column
  // for the caret at its end. For longer lines the scroll changes only as far as needed: a caret
  // at 130 in a width of 100 gives 31, which puts it in column 99.
  if (lineWidth < r.Width())
    FScrollX = 0;
  else if (caretX - FScrollX >= r.Width())
    FScrollX = caretX - r.Width() + 1;
  else if (caretX < FScrollX)
    FScrollX = caretX;
  // Only lines that fit whole are counted, but at least one, so a very low edit still follows its
  // caret.
  int visible = std::max(r.Height() / LineHeight(), 1);
  auto caretLine = static_cast<int>(line);
  if (caretLine < FTopLine) FTopLine = caretLine;
  if (caretLine >= FTopLine + visible) FTopLine = caretLine - visible + 1;
}

void TCustomEdit::PaintLine(TCanvas* DC, const TLine& Line, int Y, bool ShowSelection) {
  TColor textColor = Enabled() ? Font()->Color() : clGrayText;
  DC->Font()->SetColor(textColor);
  DC->SetBkMode(TRANSPARENT);
  if (ReadsRightToLeft()) DC->SetTextFlags(DC->TextFlags() | ETO_RTLREADING);
  DC->TextOut(LineLeft(Line), Y, Shown(Line.Start, Line.End));
  // The selection is cut to this line; one that lies elsewhere, or covers only the line break,
  // leaves first >= last and paints nothing more.
  size_t first = std::max(SelFirst(), Line.Start);
  size_t last = std::min(SelLast(), Line.End);
  if (!ShowSelection || first >= last) return;
  if (ReadsRightToLeft()) return PaintSelectionPieces(DC, Line, Y, first, last);
  int x1 = XOf(Line, first);
  int x2 = XOf(Line, last);
  DC->Brush()->SetStyle(bsSolid);
  DC->Brush()->SetColor(clHighlight);
  // The highlight covers the normal text already drawn, and the selected part is then drawn again
  // over it.
  DC->FillRect(Rect(x1, Y, x2, Y + LineHeight()));
  DC->Font()->SetColor(clHighlightText);
  DC->SetBkMode(TRANSPARENT);
  DC->TextOut(x1, Y, Shown(first, last));
}

// Read right to left, the selected characters may stand in several pieces: each shows the
// line's own text in the selection's colours.
void TCustomEdit::PaintSelectionPieces(TCanvas* DC, const TLine& Line, int Y, size_t First,
                                       size_t Last) {
  const std::string& text = Text();
  const std::vector<TCharEdges> edges = LineEdges(Line);
  std::vector<std::pair<int, int>> pieces;
  for (size_t p = First; p < Last; p = Utf8Next(text, p)) {
    const TCharEdges& e = edges[p - Line.Start];
    pieces.emplace_back(std::min(e.Leading, e.Trailing), std::max(e.Leading, e.Trailing));
  }
  // Sorting by left edge lets one pass join touching or overlapping pieces: (8, 15), (30, 38) and
  // (0, 8) become 0 to 15 and 30 to 38.
  std::sort(pieces.begin(), pieces.end());
  const int left = LineLeft(Line);
  DC->Brush()->SetStyle(bsSolid);
  DC->Brush()->SetColor(clHighlight);
  DC->Font()->SetColor(clHighlightText);
  for (size_t i = 0; i < pieces.size();) {
    int from = pieces[i].first, to = pieces[i].second;
    for (++i; i < pieces.size() && pieces[i].first <= to; ++i) to = std::max(to, pieces[i].second);
    // The whole line is drawn from its usual left edge with only the piece's rectangle showing, so
    // the characters keep the places PaintLine gave them.
    DC->TextRect(Rect(left + from, Y, left + to, Y + LineHeight()), left, Y,
                 Shown(Line.Start, Line.End));
  }
}

// The border, the text with the selection and the caret; a copy (csPaintCopy) shows neither
// selection nor caret.
void TCustomEdit::PaintWindow(TCanvas* DC) {
  TCanvasToolsKeeper keeper(DC);
  TRect all = WindowOnCanvas(this);
  DC->Brush()->SetStyle(bsSolid);
  DC->Brush()->SetColor(Color());
  DC->FillRect(all);
  TCreateParams params = CurrentParams();
  PaintBorder(DC, all, params.Style, params.ExStyle);
  int saved = DC->SaveDC();
  TPoint origin = DC->WindowOrg();
  // Moves the origin inside the border, so that the client coordinates from FormatRect and XOf can
  // be used as they are.
  DC->SetWindowOrg({origin.X - BorderWidth(), origin.Y - BorderWidth()});
  DC->IntersectClipRect(ClientRect());
  TRect format = FormatRect();
  // Narrows the clip to the formatting rectangle within the client area, so scrolled text stays
  // off the margins and a set rectangle larger than the client can't reach the border.
  DC->IntersectClipRect(format);
  DC->Font()->Assign(Font());
  bool copy = ControlState.Contains(csPaintCopy);
  bool showSelection = !copy && (Focused() || !FHideSelection);
  std::vector<TLine> lines = Lines();
  int height = LineHeight();
  for (size_t i = static_cast<size_t>(FTopLine); i < lines.size(); ++i) {
    int y = format.Top + (static_cast<int>(i) - FTopLine) * height;
    // A line that starts above the bottom is still painted, and the clip cuts off what doesn't
    // fit.
    if (y >= format.Bottom) break;
    PaintLine(DC, lines[i], y, showSelection);
  }
  size_t caretLine = LineOf(lines, FCaret);
  // A caret line above the top line is skipped here; one below the rectangle is left to the clip.
  if (!copy && Focused() && FCaretHidden == 0 && static_cast<int>(caretLine) >= FTopLine) {
    int x = XOf(lines[caretLine], FCaret);
    int y = format.Top + (static_cast<int>(caretLine) - FTopLine) * height;
    DC->Brush()->SetColor(Font()->Color());
    DC->FillRect(Rect(x, y, x + 1, y + height));
  }
  // Undoes the origin and clip; the keeper then puts back the font and brush as it goes out of
  // scope.
  DC->RestoreDC(saved);
}
