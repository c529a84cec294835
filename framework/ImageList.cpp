/*
 * Cuts bitmap strips into equal cells, stores a colour bitmap and a mask for each, and draws them
 * by index. Add and AddMasked work out one transparency flag per strip pixel and leave the cutting
 * to AddImages; DrawImage later combines the pair with the canvas. Changes to the stored images
 * end in Change, which tells the registered links. List and link point at each other, and
 * registering, unregistering and both destructors keep the two sides in step.
 */
#include "framework/ImageList.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"

// An image whose transparent pixels are black, so that it can be ORed over a masked area,
// and its one-bit mask (white where transparent).
struct TCustomImageList::TImage {
  TBitmap Image;
  TBitmap Mask;
};

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  // A link may outlive the list; with its sender cleared, its own destructor does not call back
  // into a freed list.
  for (TChangeLink* link : FLinks) link->FSender = nullptr;
}

TChangeLink::~TChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (Value->FSender == this) return;
  if (Value->FSender) Value->FSender->UnRegisterChanges(Value);
  Value->FSender = this;
  FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  if (Value->FSender != this) return;
  Value->FSender = nullptr;
  std::erase(FLinks, Value);
}

// A link may leave while the change is told.
void TCustomImageList::Change() {
  // The copy keeps the loop valid when a handler alters FLinks. A link registered during the round
  // waits for the next change.
  std::vector<TChangeLink*> links = FLinks;
  for (TChangeLink* link : links)
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->Change();
}

void TCustomImageList::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Clear();
}

void TCustomImageList::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Clear();
}

void TCustomImageList::Clear() {
  FImages.clear();
  Change();
}

void TCustomImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  // Later images move down: after deleting image 1 of 4, the former image 2 answers to index 1.
  FImages.erase(FImages.begin() + Index);
  Change();
}

int TCustomImageList::AddImages(TBitmap* Image, const std::vector<bool>& Transparent) {
  if (!HandleAllocated() || !Image || Image->Width() < FWidth) return -1;
  const int first = Count();
  const int strip = Image->Width();
  // Takes whole cells: a strip 50 wide with FWidth 16 gives cells at 0, 16 and 32, and the last 2
  // columns are left out.
  for (int left = 0; left + FWidth <= strip; left += FWidth) {
    auto image = std::make_unique<TImage>();
    image->Image.SetPixelFormat(pf24bit);
    image->Image.SetSize(FWidth, FHeight);
    image->Mask.SetMonochrome(true);
    image->Mask.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x) {
        // Rows below a strip lower than FHeight become transparent; this test comes first because
        // Transparent has no entries for them.
        const bool inside = y < Image->Height();
        const bool clear = !inside || Transparent[static_cast<size_t>(y) * strip + left + x];
        image->Image.Canvas()->SetPixels(x, y,
                                         clear ? clBlack : Image->Canvas()->Pixels(left + x, y));
        image->Mask.Canvas()->SetPixels(x, y, clear ? clWhite : clBlack);
      }
    FImages.push_back(std::move(image));
  }
  Change();
  return first;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image) return -1;
  std::vector<bool> transparent(static_cast<size_t>(Image->Width()) * Image->Height(), false);
  if (Mask)
    for (int y = 0; y < Image->Height(); ++y)
      for (int x = 0; x < Image->Width(); ++x)
        transparent[static_cast<size_t>(y) * Image->Width() + x] =
            Mask->Canvas()->Pixels(x, y) == clWhite;
  return AddImages(Image, transparent);
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  const TColor key = MaskColor == clDefault ? Image->Canvas()->Pixels(0, Image->Height() - 1)
                                            : ColorToRGB(MaskColor);
  std::vector<bool> transparent(static_cast<size_t>(Image->Width()) * Image->Height());
  for (int y = 0; y < Image->Height(); ++y)
    for (int x = 0; x < Image->Width(); ++x)
      transparent[static_cast<size_t>(y) * Image->Width() + x] =
          Image->Canvas()->Pixels(x, y) == key;
  return AddImages(Image, transparent);
}

bool TCustomImageList::DrawImage(TCanvas* Canvas, int Index, int X, int Y, int DX, int DY,
                                 uint32_t Bk, uint32_t Style) {
  if (!Canvas || Index < 0 || Index >= Count()) return false;
  TImage& image = *FImages[Index];
  // Limits rather than stretches: with FWidth 16, a DX of 10 draws 10 columns, and 40 or 0 draws
  // 16.
  const int w = DX > 0 ? std::min(DX, FWidth) : FWidth;
  const int h = DY > 0 ? std::min(DY, FHeight) : FHeight;
  Canvas->SaveDC();
  // A one-bit source takes the text colour for its black pixels and the background colour for its
  // white ones; with other colours set, the mask would no longer act as a mask.
  Canvas->SetTextColor(clBlack);
  Canvas->SetBkColor(clWhite);
  if (Style & ILD_MASK) {
    Canvas->BitBlt(X, Y, w, h, image.Mask.Canvas(), 0, 0, SRCCOPY);
  } else {
    const TColor fill = Bk == CLR_DEFAULT ? BkColor : static_cast<TColor>(Bk);
    if (!(Style & ILD_TRANSPARENT) && Bk != CLR_NONE && fill != clNone) {
      TBitmap back;
      back.SetPixelFormat(pf24bit);
      back.SetSize(w, h);
      back.Canvas()->Brush()->SetColor(fill);
      back.Canvas()->FillRect(Rect(0, 0, w, h));
      Canvas->BitBlt(X, Y, w, h, back.Canvas(), 0, 0, SRCCOPY);
    }
    // The mask keeps the target where it is white and clears it where the image is; the
    // image, black where transparent, is then merged in.
    Canvas->BitBlt(X, Y, w, h, image.Mask.Canvas(), 0, 0, SRCAND);
    // Must follow the AND: an opaque pixel over 0x808080 is first cleared to 0 and then takes the
    // image's colour. In the other order the AND would clear the image again.
    Canvas->BitBlt(X, Y, w, h, image.Image.Canvas(), 0, 0, SRCPAINT);
  }
  Canvas->RestoreDC(-1);
  return true;
}

bool ImageList_DrawEx(TCustomImageList* List, int Index, TCanvas* Canvas, int X, int Y, int DX,
                      int DY, uint32_t Bk, uint32_t Fg, uint32_t Style) {
  return List && List->DrawImage(Canvas, Index, X, Y, DX, DY, Bk, Style);
}
