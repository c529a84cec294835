// Text output of TCanvas: single runs, clipped runs and formatted text (DrawText).

#include <algorithm>
#include <cmath>

#include "framework/FontEngine.h"
#include "framework/internal/CanvasState.h"

namespace {

// The baseline direction of a font turned by its orientation: (cos, sin) of the angle.
struct TTurn {
  double Cos = 1;
  double Sin = 0;
  bool Turned() const { return Sin != 0 || Cos != 1; }
  // Where a point Along the baseline and Down from it lands, from the cell's corner.
  TPoint Offset(int Along, int Down) const {
    return {static_cast<int>(std::lround(Along * Cos + Down * Sin)),
            static_cast<int>(std::lround(-Along * Sin + Down * Cos))};
  }
};

TTurn TurnOf(const TFont& Font) {
  const int tenths = Font.Orientation() % 3600;
  if (tenths == 0) return {};
  const double angle = tenths * M_PI / 1800.0;
  return {std::cos(angle), std::sin(angle)};
}

// Sub-pixel samples a side by which turned text is smoothed.
constexpr int kTurnSamples = 4;

// The share of the samples (0 to kTurnSamples squared) of the turned cell's pixel (TX, TY)
// that turn onto ink of the mask.
int TurnedCoverage(const TTurn& Turn, const TTextMask& Mask, int TX, int TY) {
  int hits = 0;
  for (int sy = 0; sy < kTurnSamples; ++sy)
    for (int sx = 0; sx < kTurnSamples; ++sx) {
      const double cx = TX + (sx + 0.5) / kTurnSamples, cy = TY + (sy + 0.5) / kTurnSamples;
      const int mx = static_cast<int>(std::floor(cx * Turn.Cos - cy * Turn.Sin)) + Mask.OriginX;
      const int my = static_cast<int>(std::floor(cx * Turn.Sin + cy * Turn.Cos)) + Mask.OriginY;
      hits += mx >= 0 && mx < Mask.Width && my >= 0 && my < Mask.Height &&
              Mask.Ink[static_cast<size_t>(my) * Mask.Width + mx];
    }
  return hits;
}

// Under by Over at Share of kTurnSamples squared, channel by channel.
uint32_t MixColors(uint32_t Under, uint32_t Over, int Share) {
  constexpr int whole = kTurnSamples * kTurnSamples;
  uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int under = static_cast<int>(Under >> shift & 0xFF);
    const int over = static_cast<int>(Over >> shift & 0xFF);
    mixed |= static_cast<uint32_t>(under + (over - under) * Share / whole) << shift;
  }
  return mixed;
}

bool InClip(const std::vector<TRect>& Clip, int X, int Y) {
  for (const TRect& r : Clip)
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return true;
  return false;
}

// Paints the ink of turned text: every pixel of the turned cell whose centre turns onto ink
// of the mask takes the ink; a pixel beside the strokes takes as much of it as the share of
// its area that turns onto ink, over the cell's background (Opaque) or what lies there, so
// that slanted strokes show smooth edges instead of stairs.
void PaintTurnedRun(TCanvas::TState& s, const TTurn& Turn, const std::vector<TRect>& Clip, int X,
                    int Y, const TTextMask& Mask, int CellWidth, int CellHeight, bool Opaque) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const TPoint corner :
       {TPoint{-Mask.OriginX, -Mask.OriginY}, TPoint{Mask.Width - Mask.OriginX, -Mask.OriginY},
        TPoint{-Mask.OriginX, Mask.Height - Mask.OriginY},
        TPoint{Mask.Width - Mask.OriginX, Mask.Height - Mask.OriginY}}) {
    const TPoint p = Turn.Offset(corner.X, corner.Y);
    left = std::min(left, p.X - 1);
    top = std::min(top, p.Y - 1);
    right = std::max(right, p.X + 1);
    bottom = std::max(bottom, p.Y + 1);
  }
  const uint32_t ink = RgbOf(s.TextColor), back = RgbOf(s.BkColor);
  for (int ty = top; ty < bottom; ++ty)
    for (int tx = left; tx < right; ++tx) {
      const double cx = tx + 0.5, cy = ty + 0.5;
      const double along = cx * Turn.Cos - cy * Turn.Sin;
      const double down = cx * Turn.Sin + cy * Turn.Cos;
      const int mx = static_cast<int>(std::floor(along)) + Mask.OriginX;
      const int my = static_cast<int>(std::floor(down)) + Mask.OriginY;
      const bool inMask = mx >= 0 && mx < Mask.Width && my >= 0 && my < Mask.Height;
      const int x = X + tx, y = Y + ty;
      if (inMask && Mask.Ink[static_cast<size_t>(my) * Mask.Width + mx]) {
        s.Plot(Clip, x, y, ink, pmCopy);
        continue;
      }
      const bool inCell =
          Opaque && along >= 0 && along < CellWidth && down >= 0 && down < CellHeight;
      const int share = TurnedCoverage(Turn, Mask, tx, ty);
      if (share == 0 || !InClip(Clip, x, y)) {
        if (inCell) s.Plot(Clip, x, y, back, pmCopy);
        continue;
      }
      const uint32_t under = inCell ? back : raster::ReadPixel(s.Buffer, x, y);
      s.Plot(Clip, x, y, MixColors(under, ink, share), pmCopy);
    }
}

// Paints the ink of Text with its cell's top-left at device point (X, Y), turned by the
// font's orientation about that point, within Clip; the cell is filled with the background
// colour first when Opaque.
void PaintRun(TCanvas::TState& s, const TFont& Font, const std::vector<TRect>& Clip, int X, int Y,
              const std::string& Text, bool Opaque, bool RightToLeft) {
  const TFontMetrics m = FontMetrics(Font);
  const TTurn turn = TurnOf(Font);
  if (turn.Turned()) {
    if (Text.empty()) return;
    PaintTurnedRun(s, turn, Clip, X, Y, RenderText(Font, Text, RightToLeft),
                   TextAdvance(Font, Text), m.Height, Opaque);
    return;
  }
  if (Opaque) {
    const int width = TextAdvance(Font, Text);
    const uint32_t back = RgbOf(s.BkColor);
    for (int y = Y; y < Y + m.Height; ++y) s.FillSpan(Clip, y, X, X + width, back, pmCopy);
  }
  if (Text.empty()) return;
  const TTextMask mask = RenderText(Font, Text, RightToLeft);
  const uint32_t ink = RgbOf(s.TextColor);
  for (int my = 0; my < mask.Height; ++my) {
    const uint8_t* row = mask.Ink.data() + static_cast<size_t>(my) * mask.Width;
    const int y = Y + my - mask.OriginY;
    for (int mx = 0; mx < mask.Width;) {
      if (!row[mx]) {
        ++mx;
        continue;
      }
      int end = mx;
      while (end < mask.Width && row[end]) ++end;
      s.FillSpan(Clip, y, X + mx - mask.OriginX, X + end - mask.OriginX, ink, pmCopy);
      mx = end;
    }
  }
}

// Paints Text as PaintRun does, with the justification's extra pixels after its blanks.
void PaintJustifiedRun(TCanvas::TState& s, const TFont& Font, int X, int Y, const std::string& Text,
                       bool Opaque) {
  const bool rightToLeft = s.TextFlags & ETO_RTLREADING;
  // Read right to left, the pieces between the blanks would not follow each other rightwards.
  if (s.BreakCount <= 0 || Text.find(' ') == std::string::npos || rightToLeft) {
    PaintRun(s, Font, s.Visible, X, Y, Text, Opaque, rightToLeft);
    return;
  }
  const TTurn turn = TurnOf(Font);
  int along = 0, blanks = 0;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find(' ', start);
    end = end == std::string::npos ? Text.size() : end + 1;
    const std::string piece = Text.substr(start, end - start);
    const TPoint at = turn.Offset(along, 0);
    PaintRun(s, Font, s.Visible, X + at.X, Y + at.Y, piece, Opaque, false);
    along += TextAdvance(Font, piece);
    if (piece.back() == ' ' && blanks < s.BreakCount) {
      along += s.BreakExtra / s.BreakCount + (blanks < s.BreakExtra % s.BreakCount ? 1 : 0);
      ++blanks;
    }
    start = end;
  }
}

}  // namespace

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  Require();
  TState& s = *FState;
  const int width = TextWidth(Text);
  PaintJustifiedRun(s, *FFont, s.RunToDevice(X, width), Y - s.Org.Y, Text, s.BkMode == OPAQUE);
  MoveTo(X + width, Y);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  Require();
  TState& s = *FState;
  const std::vector<TRect> clip = s.VisibleIn(s.ToDevice(R));
  if (FBrush->Style() != bsClear)
    for (const TRect& c : clip)
      for (int y = c.Top; y < c.Bottom; ++y)
        s.FillSpan(clip, y, c.Left, c.Right, RgbOf(s.BkColor), pmCopy);
  PaintRun(s, *FFont, clip, s.RunToDevice(X, TextWidth(Text)), Y - s.Org.Y, Text,
           FBrush->Style() == bsClear && s.BkMode == OPAQUE, s.TextFlags & ETO_RTLREADING);
  Changed();
}

uint32_t TCanvas::TextFlags() {
  Require();
  return FState->TextFlags;
}

void TCanvas::SetTextFlags(uint32_t Value) {
  Require();
  FState->TextFlags = Value;
}

void TCanvas::SetTextJustification(int BreakExtra, int BreakCount) {
  FState->BreakExtra = BreakCount > 0 ? BreakExtra : 0;
  FState->BreakCount = std::max(BreakCount, 0);
}

int TCanvas::TextWidth(const std::string& Text) { return TextAdvance(*FFont, Text); }

int TCanvas::TextHeight(const std::string&) { return FontMetrics(*FFont).Height; }

TSize TCanvas::TextExtent(const std::string& Text) { return {TextWidth(Text), TextHeight(Text)}; }

// ---- DrawText ----

namespace {

// One laid-out line: its text and the byte position of its accelerator mark (or npos).
struct TLine {
  std::string Text;
  size_t Accel = std::string::npos;
};

class TTextLayout {
 public:
  TTextLayout(const TFont& Font, uint32_t Format, int Width)
      : FFont(Font), FFormat(Format), FWidth(Width), FMetrics(FontMetrics(Font)) {}

  std::vector<TLine> Lay(const std::string& Text) {
    std::vector<TLine> lines;
    for (const std::string& paragraph : Paragraphs(Text)) {
      TLine line = Prefixed(Expanded(paragraph));
      if (Has(DT_WORDBREAK) && !Has(DT_SINGLELINE))
        Wrap(line, lines);
      else
        lines.push_back(line);
    }
    if (Has(DT_END_ELLIPSIS))
      for (TLine& line : lines) Ellipsize(line);
    return lines;
  }

  int Width(const std::string& Text) const { return TextAdvance(FFont, Text); }

 private:
  bool Has(uint32_t Flag) const { return (FFormat & Flag) != 0; }

  std::vector<std::string> Paragraphs(const std::string& Text) const {
    std::vector<std::string> result(1);
    for (size_t i = 0; i < Text.size(); ++i) {
      const char c = Text[i];
      if (c != '\r' && c != '\n') {
        result.back() += c;
        continue;
      }
      if (Has(DT_SINGLELINE)) continue;
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      result.emplace_back();
    }
    return result;
  }

  // Tabs move to the next multiple of eight average character widths.
  std::string Expanded(const std::string& Text) const {
    if (!Has(DT_EXPANDTABS) || Text.find('\t') == std::string::npos) return Text;
    const int stop = std::max(1, 8 * FMetrics.AveCharWidth);
    const int space = std::max(1, Width(" "));
    std::string result;
    for (char c : Text) {
      if (c != '\t') {
        result += c;
        continue;
      }
      const int x = Width(result);
      const int next = (x / stop + 1) * stop;
      result.append(static_cast<size_t>(std::max(1, (next - x + space - 1) / space)), ' ');
    }
    return result;
  }

  // "&&" is a single "&"; a single "&" marks the next character as the accelerator.
  TLine Prefixed(const std::string& Text) const {
    TLine line;
    if (Has(DT_NOPREFIX)) {
      line.Text = Text;
      return line;
    }
    for (size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] != '&') {
        line.Text += Text[i];
        continue;
      }
      if (i + 1 < Text.size() && Text[i + 1] == '&') {
        line.Text += '&';
        ++i;
      } else if (i + 1 < Text.size()) {
        line.Accel = line.Text.size();
      }
    }
    return line;
  }

  static size_t CharEnd(const std::string& Text, size_t Pos) {
    ++Pos;
    while (Pos < Text.size() && (static_cast<unsigned char>(Text[Pos]) & 0xC0) == 0x80) ++Pos;
    return Pos;
  }

  // Greedy breaking at blanks, word by word; a word wider than the rectangle stays whole, or
  // with DT_EDITCONTROL is broken between characters.
  void Wrap(const TLine& Line, std::vector<TLine>& Lines) const {
    const std::string& t = Line.Text;
    size_t start = 0;
    do {
      size_t end = start;
      while (end < t.size()) {
        size_t wordEnd = end;
        while (wordEnd < t.size() && t[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < t.size() && t[wordEnd] != ' ') ++wordEnd;
        if (Width(t.substr(start, wordEnd - start)) <= FWidth) {
          end = wordEnd;
          continue;
        }
        if (end == start) end = Has(DT_EDITCONTROL) ? FittingPrefix(t, start, wordEnd) : wordEnd;
        break;
      }
      TLine piece{t.substr(start, end - start), std::string::npos};
      if (Line.Accel != std::string::npos && Line.Accel >= start && Line.Accel < end)
        piece.Accel = Line.Accel - start;
      Lines.push_back(piece);
      start = end;
      while (start < t.size() && t[start] == ' ') ++start;
    } while (start < t.size());
  }

  // The end of the longest run of whole characters from Start that fits (at least one).
  size_t FittingPrefix(const std::string& Text, size_t Start, size_t Limit) const {
    size_t end = CharEnd(Text, Start);
    while (end < Limit) {
      const size_t next = CharEnd(Text, end);
      if (Width(Text.substr(Start, next - Start)) > FWidth) break;
      end = next;
    }
    return end;
  }

  // The longest run of whole characters that fits with "..." after it, found by halving:
  // a long text (a caption of thousands of characters) is measured a dozen times, not once
  // per character.
  void Ellipsize(TLine& Line) const {
    if (Width(Line.Text) <= FWidth) return;
    std::vector<size_t> ends{0};
    for (size_t at = 0; at < Line.Text.size();) ends.push_back(at = CharEnd(Line.Text, at));
    size_t fits = 0, fails = ends.size() - 1;
    while (fails - fits > 1) {
      const size_t middle = (fits + fails) / 2;
      if (Width(Line.Text.substr(0, ends[middle]) + "...") <= FWidth)
        fits = middle;
      else
        fails = middle;
    }
    const size_t kept = ends[fits];
    if (Line.Accel != std::string::npos && Line.Accel >= kept) Line.Accel = std::string::npos;
    Line.Text = Line.Text.substr(0, kept) + "...";
  }

  const TFont& FFont;
  uint32_t FFormat;
  int FWidth;
  TFontMetrics FMetrics;
};

}  // namespace

int TCanvas::DrawText(const std::string& Text, TRect& R, uint32_t Format) {
  Require();
  TState& s = *FState;
  TTextLayout layout(*FFont, Format, R.Width());
  std::vector<TLine> lines = layout.Lay(Text);
  int widest = 0;
  for (const TLine& line : lines) widest = std::max(widest, layout.Width(line.Text));
  // A word wider than the rectangle widens the calculated rectangle; the lines are laid out
  // again at that width, so that drawing into the returned rectangle gives the same lines.
  if ((Format & DT_CALCRECT) && widest > R.Width()) {
    TTextLayout wider(*FFont, Format, widest);
    lines = wider.Lay(Text);
  }
  const TFontMetrics m = FontMetrics(*FFont);
  const int height = m.Height * static_cast<int>(lines.size());

  if (Format & DT_CALCRECT) {
    R.Right = R.Left + widest;
    R.Bottom = R.Top + height;
    return height;
  }

  int top = R.Top;
  if (Format & DT_SINGLELINE) {
    if (Format & DT_VCENTER)
      top = R.Top + (R.Height() - m.Height) / 2;
    else if (Format & DT_BOTTOM)
      top = R.Bottom - m.Height;
  }
  const TRect device = s.ToDevice(R);
  const std::vector<TRect> clip = (Format & DT_NOCLIP) ? s.Visible : s.VisibleIn(device);
  const bool opaque = s.BkMode == OPAQUE;
  const uint32_t ink = RgbOf(s.TextColor);
  const TTurn turn = TurnOf(*FFont);
  const bool rightToLeft = (Format & DT_RTLREADING) || (s.TextFlags & ETO_RTLREADING);
  int y = top;
  for (const TLine& line : lines) {
    // An edit control shows no partly visible last line.
    if ((Format & DT_EDITCONTROL) && y + m.Height > R.Bottom && y > R.Top) break;
    const int width = layout.Width(line.Text);
    int x = R.Left;
    if (Format & DT_CENTER)
      x = R.Left + (R.Width() - width) / 2;
    else if (Format & DT_RIGHT)
      x = R.Right - width;
    // Turned text turns about the rectangle's corner, line positions and all.
    const TPoint at = turn.Offset(x - R.Left, y - R.Top);
    const int runLeft = s.RunToDevice(R.Left + at.X, turn.Turned() ? 0 : width);
    PaintRun(s, *FFont, clip, runLeft, R.Top + at.Y - s.Org.Y, line.Text, opaque, rightToLeft);
    // Read right to left, the marked character need not lie where its place in the text says.
    if (line.Accel != std::string::npos && !turn.Turned() && !rightToLeft) {
      const int from = layout.Width(line.Text.substr(0, line.Accel));
      size_t end = line.Accel + 1;
      while (end < line.Text.size() && (static_cast<unsigned char>(line.Text[end]) & 0xC0) == 0x80)
        ++end;
      const int to = layout.Width(line.Text.substr(0, end));
      s.FillSpan(clip, y - s.Org.Y + m.Ascent + 1, runLeft + from, runLeft + to, ink, pmCopy);
    }
    y += m.Height;
  }
  Changed();
  return (Format & DT_SINGLELINE) ? top - R.Top + height : height;
}
