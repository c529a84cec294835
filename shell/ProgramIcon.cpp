/*
 * Paints a small camera at a given pixel size and hands a set of such pictures to the application
 * as its icon. Shapes are placed by percentages of the size, so one routine serves every size.
 * They are painted back to front, so their order matters.
 */
#include "shell/ProgramIcon.h"

#include <algorithm>
#include <vector>

#include "framework/ApplicationIcon.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"

namespace {

constexpr TColor BodyColor = 0x303030;
constexpr TColor LensRingColor = 0xC0C0C0;
constexpr TColor LensColor = 0xB05010;    // a deep blue glass
constexpr TColor LampColor = 0x0000E0;    // the red recording lamp
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64};

// A share of the icon's size, in pixels.
int Part(int Size, int Percent) { return Size * Percent / 100; }

// The pen is set too, since RoundRect and Ellipse outline with it and would otherwise keep the
// previous colour at their edge.
void Fill(TCanvas* Canvas, TColor Color) {
  Canvas->Brush()->SetColor(Color);
  Canvas->Pen()->SetColor(Color);
}

}  // namespace

std::unique_ptr<TBitmap> DrawProgramIcon(int Size) {
  auto icon = std::make_unique<TBitmap>();
  icon->SetSize(Size, Size);
  TCanvas* canvas = icon->Canvas();
  Fill(canvas, clFuchsia);
  canvas->FillRect(Rect(0, 0, Size, Size));
  // The body with the viewfinder on top.
  Fill(canvas, BodyColor);
  canvas->FillRect(Rect(Part(Size, 30), Part(Size, 14), Part(Size, 62), Part(Size, 30)));
  canvas->RoundRect(Part(Size, 4), Part(Size, 26), Size - Part(Size, 4), Part(Size, 88), Part(Size, 20),
                    Part(Size, 20));
  // The lens: a silver ring round blue glass with a glint.
  const int cx = Size / 2, cy = Part(Size, 57), ring = Part(Size, 25), glass = Part(Size, 16);
  Fill(canvas, LensRingColor);
  // The extra 1 centres the box on cx: at size 32, ring is 8 and the box runs from 8 to 25.
  canvas->Ellipse(cx - ring, cy - ring, cx + ring + 1, cy + ring + 1);
  Fill(canvas, LensColor);
  canvas->Ellipse(cx - glass, cy - glass, cx + glass + 1, cy + glass + 1);
  Fill(canvas, clWhite);
  // Part rounds down, giving 0 at size 16, so the minimum keeps one pixel of glint.
  const int glint = std::max(1, Part(Size, 5));
  canvas->FillRect(Rect(cx - glass / 2, cy - glass / 2, cx - glass / 2 + glint, cy - glass / 2 + glint));
  // The recording lamp.
  Fill(canvas, LampColor);
  canvas->FillRect(Rect(Part(Size, 76), Part(Size, 33), Part(Size, 76) + std::max(2, Part(Size, 10)),
                        Part(Size, 33) + std::max(2, Part(Size, 10))));
  return icon;
}

void InstallProgramIcon() {
  std::vector<std::unique_ptr<TBitmap>> images;
  std::vector<const TBitmap*> sizes;
  for (int size : IconSizes) {
    images.push_back(DrawProgramIcon(size));
    // These pointers survive growth of images, which moves only the owning unique_ptrs.
    sizes.push_back(images.back().get());
  }
  SetApplicationIcon(sizes);
}
