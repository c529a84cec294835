/*
 * Builds the caption texts and draws them on a canvas, scaling position and font size to the
 * target picture.
 */
#include "pipeline/Captions.h"

#include "framework/Canvas.h"

std::string CaptionDateTime(const std::string& Format, TDateTime Time, double Hours) {
  // Whole hours only: the fraction is cut towards zero. Times count in days, so 0.5 (noon) with
  // Hours 2.9 gives (12 + 2) / 24, which is 14:00.
  const double hours = static_cast<int>(Hours);
  return FormatDateTime(Format, (Time * 24 + hours) / 24);
}

std::string JoinCaptionParts(bool FirstOn, const std::string& First, bool SecondOn,
                             const std::string& Second) {
  std::string text = FirstOn ? First : std::string();
  if (SecondOn) text += (FirstOn ? "  " : "") + Second;
  return text;
}

void DrawCaption(TCanvas& Canvas, const std::string& Text, const TCaptionStyle& Style,
                 float ScaleX, float Scale) {
  const int size = static_cast<int>(Style.FontSize * Scale);
  // A size scaled below 1 is cut to 0 and draws nothing, such as 10 * 0.05.
  if (size == 0) return;
  TFont* font = Canvas.Font();
  if (!Style.FontName.empty()) font->SetName(Style.FontName);
  font->SetSize(size);
  font->SetCharset(Style.Charset);
  // A clear brush keeps the text from painting a background over the picture or the shadow.
  Canvas.Brush()->SetStyle(bsClear);
  // The shadow goes first so that the text covers it; its offset is one pixel at any scale.
  if (Style.ShadowColor != clNone) {
    font->SetColor(Style.ShadowColor);
    Canvas.TextOut(static_cast<int>(Style.X * ScaleX + 1), static_cast<int>(Style.Y * Scale + 1),
                   Text);
  }
  font->SetColor(Style.Color);
  Canvas.TextOut(static_cast<int>(Style.X * ScaleX), static_cast<int>(Style.Y * Scale), Text);
}
