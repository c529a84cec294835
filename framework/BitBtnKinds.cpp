// The stock kinds of glyph buttons: their captions, modal results and bitmaps. Each bitmap holds
// two 18-pixel cells, normal and disabled, on an olive background that the glyph drawing
// leaves out (its lower-left pixel).

#include <array>
#include <memory>

#include "framework/BitBtn.h"
#include "framework/Canvas.h"

namespace {

struct TKindInfo {
  const char* Caption;
  TModalResult Result;
};

// Indexed directly by TBitBtnKind, so the rows must stay in the order of the enum: bkYes is 4 and
// finds "&Yes". A new kind needs a row here and a colour in MakeKindBitmap.
constexpr std::array<TKindInfo, 11> kKinds{{{"", mrNone},
                                            {"OK", mrOk},
                                            {"Cancel", mrCancel},
                                            {"&Help", mrNone},
                                            {"&Yes", mrYes},
                                            {"&No", mrNo},
                                            {"&Close", mrNone},
                                            {"Abort", mrAbort},
                                            {"&Retry", mrRetry},
                                            {"&Ignore", mrIgnore},
                                            {"&All", mrAll}}};

void Lines(TCanvas* Canvas, std::initializer_list<TPoint> Points) {
  // The span only points at the list's elements, which live until the call in DrawSymbol ends.
  Canvas->Polyline(std::span<const TPoint>(Points.begin(), Points.size()));
}

// The symbol of a kind in one 18 by 18 cell whose left edge is X.
void DrawSymbol(TCanvas* Canvas, TBitBtnKind Kind, int X, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(2);
  // A clear brush leaves ellipses and rectangles as outlines, so the background stays visible
  // inside them.
  Canvas->Brush()->SetStyle(bsClear);
  switch (Kind) {
    case bkOK:
    case bkYes: Lines(Canvas, {{X + 3, 9}, {X + 7, 13}, {X + 15, 4}}); break;
    case bkAll:
      Lines(Canvas, {{X + 2, 8}, {X + 5, 11}, {X + 11, 4}});
      Lines(Canvas, {{X + 6, 12}, {X + 9, 15}, {X + 16, 7}});
      break;
    case bkCancel:
      Lines(Canvas, {{X + 4, 4}, {X + 14, 14}});
      Lines(Canvas, {{X + 14, 4}, {X + 4, 14}});
      break;
    case bkNo:
      Canvas->Ellipse(X + 3, 3, X + 15, 15);
      Lines(Canvas, {{X + 5, 13}, {X + 13, 5}});
      break;
    case bkHelp:
      Lines(Canvas, {{X + 6, 6}, {X + 9, 3}, {X + 12, 6}, {X + 9, 10}, {X + 9, 12}});
      Lines(Canvas, {{X + 9, 14}, {X + 9, 16}});
      break;
    case bkClose: Canvas->Rectangle(X + 4, 2, X + 14, 16); break;
    case bkAbort: Canvas->Ellipse(X + 3, 3, X + 15, 15); break;
    case bkRetry:
      Lines(Canvas, {{X + 14, 5}, {X + 9, 3}, {X + 4, 7}, {X + 5, 13}, {X + 13, 14}});
      break;
    case bkIgnore: Lines(Canvas, {{X + 4, 9}, {X + 14, 9}}); break;
    case bkCustom: break;
  }
}

std::unique_ptr<TBitmap> MakeKindBitmap(TBitBtnKind Kind) {
  static const std::array<TColor, 11> colors{clBlack, clGreen, clMaroon, clNavy,  clGreen, clMaroon,
                                             clTeal,  clRed,   clNavy,   clBlack, clGreen};
  // The colours above are looked up by Kind too and must follow the enum's order.
  auto bitmap = std::make_unique<TBitmap>();
  // Set while the bitmap is still empty, so there are no pixels to convert.
  bitmap->SetPixelFormat(pf4bit);
  bitmap->SetSize(36, Kind == bkAll ? 19 : 18);
  TCanvas* canvas = bitmap->Canvas();
  // The background must be filled before the symbols, as it covers both cells.
  canvas->Brush()->SetColor(clOlive);
  canvas->FillRect(Rect(0, 0, 36, bitmap->Height()));
  DrawSymbol(canvas, Kind, 0, colors[Kind]);
  // The disabled cell starts at 18. Its white copy goes in first, one pixel further right, and the
  // grey copy then covers all but a thin white edge, which gives an engraved look. In the other
  // order the white would cover the grey.
  DrawSymbol(canvas, Kind, 19, clWhite);
  DrawSymbol(canvas, Kind, 18, clGray);
  return bitmap;
}

}  // namespace

const char* BitBtnKindCaption(TBitBtnKind Kind) { return kKinds[Kind].Caption; }

TModalResult BitBtnKindModalResult(TBitBtnKind Kind) { return kKinds[Kind].Result; }

void LoadBitBtnKindGlyph(TBitBtnKind Kind, TBitmap* Glyph) {
  // Each bitmap is drawn on first request and kept until the program ends. Assign copies the
  // pixels, so a caller that later changes its glyph does not alter the cached one.
  static std::array<std::unique_ptr<TBitmap>, 11> cache;
  if (!cache[Kind]) cache[Kind] = MakeKindBitmap(Kind);
  Glyph->Assign(cache[Kind].get());
}
