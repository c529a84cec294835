#include "pipeline/core/Captions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/Canvas.h"

std::string CaptionDateTime(const std::string& Format, TDateTime Time, double Hours) {
  const double hours = static_cast<int>(Hours);
  return FormatDateTime(Format, (Time * 24 + hours) / 24);
}

std::string JoinCaptionParts(bool FirstOn, const std::string& First, bool SecondOn,
                             const std::string& Second) {
  std::string text = FirstOn ? First : std::string();
  if (SecondOn) text += (FirstOn ? "  " : "") + Second;
  return text;
}

namespace {

bool CaptionLineFits(TCanvas& Canvas, const std::string& Line, int Width) {
  return Canvas.TextWidth(Line) + 1 <= Width;  // the shadow's pixel included
}

// Text broken at each Blank into as few lines as fit Width, pieces kept in their order; a
// piece wider than Width alone keeps a line of its own.
std::vector<std::string> BreakCaptionAt(TCanvas& Canvas, const std::string& Text,
                                        const std::string& Blank, int Width) {
  std::vector<std::string> lines;
  for (size_t at = 0;;) {
    const size_t end = Text.find(Blank, at);
    const std::string piece = Text.substr(at, end == std::string::npos ? end : end - at);
    if (!lines.empty() && CaptionLineFits(Canvas, lines.back() + Blank + piece, Width))
      lines.back() += Blank + piece;
    else
      lines.push_back(piece);
    if (end == std::string::npos) return lines;
    at = end + Blank.size();
  }
}

// A caption wider than the picture (a small gamer-view picture, a large font) goes on more
// lines rather than losing its end: first between its two parts, then between words. Only a
// single word wider than the picture is still cut.
std::vector<std::string> CaptionLines(TCanvas& Canvas, const std::string& Text, int Width) {
  if (CaptionLineFits(Canvas, Text, Width)) return {Text};
  std::vector<std::string> lines;
  for (const std::string& part : BreakCaptionAt(Canvas, Text, "  ", Width)) {
    if (CaptionLineFits(Canvas, part, Width)) {
      lines.push_back(part);
      continue;
    }
    for (std::string& word : BreakCaptionAt(Canvas, part, " ", Width))
      lines.push_back(std::move(word));
  }
  return lines;
}

// A caption placed past the picture's edge (a placement made for a larger video, as the gamer
// view's is smaller) is moved in so that it shows whole, shadow included, where it fits. Moved
// in, it may land on the watermark or the caption drawn before (Avoid): it then takes the
// nearest place up or down, beside them and inside the picture, that is clear of all of them;
// below where both are as near. Where no such place is, it stays where moving in put it.
TRect CaptionBox(const TPixelBuffer& Picture, TSize Size, int X, int Y,
                 const std::vector<TRect>& Avoid) {
  const int width = Size.cx, height = Size.cy;
  const auto inside = [&](int Left, int Top) {
    Left = std::max(0, std::min(Left, Picture.Width - width));
    Top = std::max(0, std::min(Top, Picture.Height - height));
    return TRect{Left, Top, Left + width, Top + height};
  };
  const TRect box = inside(X, Y);
  // Captions placed over each other, or over the watermark, by the user stay so.
  if (box.Left == X && box.Top == Y) return box;
  const auto clear = [&](const TRect& Place) {
    TRect overlap;
    return std::none_of(Avoid.begin(), Avoid.end(),
                        [&](const TRect& A) { return IntersectRect(overlap, Place, A); });
  };
  if (clear(box)) return box;
  std::vector<int> tops;
  for (const TRect& avoided : Avoid) {
    if (IsRectEmpty(avoided)) continue;
    tops.push_back(avoided.Bottom);
    tops.push_back(avoided.Top - height);
  }
  std::stable_sort(tops.begin(), tops.end(), [&](int A, int B) {
    return std::abs(A - box.Top) < std::abs(B - box.Top) ||
           (std::abs(A - box.Top) == std::abs(B - box.Top) && A > B);
  });
  for (const int top : tops)
    if (top >= 0 && top + height <= Picture.Height && clear(inside(box.Left, top)))
      return inside(box.Left, top);
  return box;
}

}  // namespace

TRect DrawCaption(TCanvas& Canvas, const std::string& Text, const TCaptionStyle& Style,
                  float ScaleX, float Scale, const std::vector<TRect>& Avoid) {
  const int size = static_cast<int>(Style.FontSize * Scale);
  if (size == 0) return {};
  TFont* font = Canvas.Font();
  if (!Style.FontName.empty()) font->SetName(Style.FontName);
  font->SetSize(size);
  font->SetCharset(Style.Charset);
  Canvas.Brush()->SetStyle(bsClear);
  const std::vector<std::string> lines = CaptionLines(Canvas, Text, Canvas.Buffer().Width);
  const int lineHeight = Canvas.TextHeight(Text);
  TSize extent{0, static_cast<int>(lines.size()) * lineHeight + 1};
  for (const std::string& line : lines) extent.cx = std::max(extent.cx, Canvas.TextWidth(line) + 1);
  const TRect box = CaptionBox(Canvas.Buffer(), extent, static_cast<int>(Style.X * ScaleX),
                               static_cast<int>(Style.Y * Scale), Avoid);
  const auto drawLines = [&](int Left, int Top) {
    for (const std::string& line : lines) {
      Canvas.TextOut(Left, Top, line);
      Top += lineHeight;
    }
  };
  if (Style.ShadowColor != clNone) {
    font->SetColor(Style.ShadowColor);
    drawLines(box.Left + 1, box.Top + 1);
  }
  font->SetColor(Style.Color);
  drawLines(box.Left, box.Top);
  return box;
}
