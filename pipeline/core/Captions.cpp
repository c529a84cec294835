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
// view's is smaller) is moved in so that it shows whole, shadow included, where it fits.
TPoint InsidePicture(TCanvas& Canvas, const std::string& Text, int X, int Y) {
  const TPixelBuffer& picture = Canvas.Buffer();
  const int right = picture.Width - Canvas.TextWidth(Text) - 1;
  const int bottom = picture.Height - Canvas.TextHeight(Text) - 1;
  return {std::max(0, std::min(X, right)), std::max(0, std::min(Y, bottom))};
}

}  // namespace

void DrawCaption(TCanvas& Canvas, const std::string& Text, const TCaptionStyle& Style, float ScaleX,
                 float Scale) {
  const int size = static_cast<int>(Style.FontSize * Scale);
  if (size == 0) return;
  TFont* font = Canvas.Font();
  if (!Style.FontName.empty()) font->SetName(Style.FontName);
  font->SetSize(size);
  font->SetCharset(Style.Charset);
  Canvas.Brush()->SetStyle(bsClear);
  const TPoint at = InsidePicture(Canvas, Text, static_cast<int>(Style.X * ScaleX),
                                  static_cast<int>(Style.Y * Scale));
  if (Style.ShadowColor != clNone) {
    font->SetColor(Style.ShadowColor);
    Canvas.TextOut(at.X + 1, at.Y + 1, Text);
  }
  font->SetColor(Style.Color);
  Canvas.TextOut(at.X, at.Y, Text);
}
