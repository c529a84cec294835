#include "pipeline/core/Captions.h"

#include <algorithm>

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

// A caption placed past the picture's edge (a placement made for a larger video, as the gamer
// view's is smaller) is moved in so that it shows whole, shadow included, where it fits. Moved
// in, it may land on the caption drawn before (Avoid): it then goes on the line below that
// one, or above it where the picture ends below.
TRect CaptionBox(TCanvas& Canvas, const std::string& Text, int X, int Y, const TRect& Avoid) {
  const TPixelBuffer& picture = Canvas.Buffer();
  const int width = Canvas.TextWidth(Text) + 1, height = Canvas.TextHeight(Text) + 1;
  const auto inside = [&](int Left, int Top) {
    Left = std::max(0, std::min(Left, picture.Width - width));
    Top = std::max(0, std::min(Top, picture.Height - height));
    return TRect{Left, Top, Left + width, Top + height};
  };
  const TRect box = inside(X, Y);
  TRect overlap;
  // Captions placed over each other by the user stay so.
  const bool moved = box.Left != X || box.Top != Y;
  if (!moved || IsRectEmpty(Avoid) || !IntersectRect(overlap, box, Avoid)) return box;
  const int below = Avoid.Bottom, above = Avoid.Top - height;
  return inside(box.Left, below + height <= picture.Height || above < 0 ? below : above);
}

}  // namespace

TRect DrawCaption(TCanvas& Canvas, const std::string& Text, const TCaptionStyle& Style,
                  float ScaleX, float Scale, const TRect& Avoid) {
  const int size = static_cast<int>(Style.FontSize * Scale);
  if (size == 0) return {};
  TFont* font = Canvas.Font();
  if (!Style.FontName.empty()) font->SetName(Style.FontName);
  font->SetSize(size);
  font->SetCharset(Style.Charset);
  Canvas.Brush()->SetStyle(bsClear);
  const TRect box = CaptionBox(Canvas, Text, static_cast<int>(Style.X * ScaleX),
                               static_cast<int>(Style.Y * Scale), Avoid);
  if (Style.ShadowColor != clNone) {
    font->SetColor(Style.ShadowColor);
    Canvas.TextOut(box.Left + 1, box.Top + 1, Text);
  }
  font->SetColor(Style.Color);
  Canvas.TextOut(box.Left, box.Top, Text);
  return box;
}
