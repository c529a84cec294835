/*
 * Owns the bitmap's pixel store and moves pictures in and out of it. To take in a picture,
 * CreateStore makes the bytes or KeepStore keeps the old ones, the pixels are filled in, and
 * SetupImage derives the row table and canvas binding from them and reports the change. FreeImage
 * undoes this without reporting, so callers that need a notification call Changed themselves.
 * FChangeCount ties the cached stretched copy to the pixels it was made from.
 */
#include "imaging/fcBitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"

namespace {

// 3 bytes a pixel, rounded up to a multiple of 4 (3W + W mod 4 is exactly that).
int64_t RowStrideFor(int Width) { return 3 * static_cast<int64_t>(Width) + Width % 4; }

// The canvas surfaces this program draws on are 24-bit.
constexpr int DisplayBitsPerPixel = 24;

}  // namespace

TfcBitmap::TfcBitmap() : FCanvas(std::make_unique<TCanvas>()) {}

// Members are destroyed in reverse order, so the explicit call also lets the canvas unbind while
// the bytes still exist.
TfcBitmap::~TfcBitmap() { FreeImage(); }

// ---- life cycle ----------------------------------------------------------------------

void TfcBitmap::CreateStore(int AWidth, int AHeight) {
  // Callers run FreeImage first, so each early return leaves a null store and zero sizes, which
  // SetupImage treats as an empty bitmap.
  if (AWidth <= 0 || AHeight <= 0) return;
  const int64_t size = RowStrideFor(AWidth) * AHeight;
  // FPixelDataSize and the stride are ints, so a store beyond the int range could not be described
  // by them.
  if (size > std::numeric_limits<int>::max()) return;
  FPixels.reset(new (std::nothrow) uint8_t[size]);
  if (!FPixels) return;
  std::memset(FPixels.get(), 255, size);
  FWidth = AWidth;
  FHeight = AHeight;
}

void TfcBitmap::SetupImage() {
  if (!FPixels) {
    FreeImage();
  } else {
    // A width of 5 gives a stride of 15 + 1 = 16 with 1 padding byte; a width of 6 gives 18 + 2 =
    // 20 with 2.
    FRowStride = static_cast<int>(RowStrideFor(FWidth));
    FRowPadding = FWidth % 4;
    FPixelDataSize = FRowStride * FHeight;
    FRowTable.resize(FHeight);
    for (int y = 0; y < FHeight; ++y)
      FRowTable[y] =
          reinterpret_cast<TfcPixel*>(FPixels.get() + static_cast<size_t>(y) * FRowStride);
    FCanvas->Bind(FPixels.get(), FWidth, FHeight, FRowStride);
  }
  Changed(this);
}

bool TfcBitmap::KeepStore(int AWidth, int AHeight) {
  if (!FPixels || AWidth != FWidth || AHeight != FHeight) return false;
  // The canvas stays unbound while the caller overwrites the bytes; SetupImage binds it again.
  FCanvas->Unbind();
  FTransparencyMask.reset();
  ++FChangeCount;
  return true;
}

void TfcBitmap::FreeImage() {
  ++FChangeCount;
  // The canvas points into FPixels, so it must let go before the bytes are released.
  FCanvas->Unbind();
  FPixels.reset();
  FRowTable.clear();
  FTransparencyMask.reset();
  // A fresh vector is assigned because clear() would keep the old capacity allocated.
  FScratch = std::vector<TfcPixel>();
  FStretched.reset();
  FWidth = FHeight = 0;
  FRowStride = FRowPadding = FPixelDataSize = 0;
}

void TfcBitmap::SetSize(int AWidth, int AHeight) {
  if (KeepStore(AWidth, AHeight)) {
    std::memset(FPixels.get(), 255, FPixelDataSize);
    SetupImage();
    return;
  }
  // From here a side of 0 or less ends with an emptied bitmap and no Changed call.
  FreeImage();
  if (AWidth <= 0 || AHeight <= 0) return;
  CreateStore(AWidth, AHeight);
  SetupImage();
}

void TfcBitmap::SetDimensions(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  SetSize(AWidth, AHeight);
}

// ---- loading and saving ----------------------------------------------------------------

void TfcBitmap::LoadFromBitmap(TBitmap* Bitmap) {
  if (KeepStore(Bitmap->Width(), Bitmap->Height())) {
    // The rows are read over the old ones; the padding becomes what a new store holds.
    for (int y = 0; y < FHeight; ++y)
      std::memset(
          FPixels.get() + static_cast<size_t>(y) * FRowStride + 3 * static_cast<size_t>(FWidth),
          255, FRowPadding);
  } else {
    FreeImage();
    CreateStore(Bitmap->Width(), Bitmap->Height());
  }
  // The stride is computed afresh because FRowStride is still 0 after FreeImage; SetupImage sets
  // it only afterwards.
  if (FPixels) Bitmap->ReadPixels24(FPixels.get(), static_cast<int>(RowStrideFor(FWidth)));
  SetupImage();
  TakeSourceFormat(Bitmap);
  const std::vector<TRGBQuad>& colors = Bitmap->ColorTable();
  // At most 256 entries are copied; with a shorter source table the entries past its end keep
  // their earlier values.
  const size_t count = std::min(colors.size(), ColorTable.size());
  std::copy_n(colors.begin(), count, ColorTable.begin());
  PaletteFlags[0] = count > 0;
}

void TfcBitmap::TakeSourceFormat(TBitmap* Bitmap) {
  PaletteFlags[1] = DisplayBitsPerPixel < Bitmap->BitCount();
  SourcePixelFormat = Bitmap->PixelFormat();
  // Only pfCustom is resolved through the bit count; a depth not listed below leaves it as
  // pfCustom.
  if (SourcePixelFormat != pfCustom) return;
  switch (Bitmap->BitCount()) {
    case 1: SourcePixelFormat = pf1bit; break;
    case 4: SourcePixelFormat = pf4bit; break;
    case 8: SourcePixelFormat = pf8bit; break;
    case 16: SourcePixelFormat = pf16bit; break;
    case 24: SourcePixelFormat = pf24bit; break;
    case 32: SourcePixelFormat = pf32bit; break;
    default: break;
  }
}

void TfcBitmap::LoadFromGraphic(TGraphic* Graphic) {
  TBitmap bitmap;
  bitmap.SetSize(Graphic->Width(), Graphic->Height());
  bitmap.Canvas()->Draw(0, 0, Graphic);
  LoadFromBitmap(&bitmap);
}

void TfcBitmap::AssignGraphic(TGraphic* Graphic) { LoadFromGraphic(Graphic); }

void TfcBitmap::LoadFromStream(TStream* Stream) {
  TBitmap bitmap;
  // Reading into a temporary first means that an exception here leaves this bitmap's pixels
  // untouched.
  bitmap.LoadFromStream(Stream);
  LoadFromBitmap(&bitmap);
}

void TfcBitmap::SaveToStream(TStream* Stream) {
  TBitmap bitmap;
  SaveToBitmap(&bitmap);
  bitmap.SaveToStream(Stream);
}

void TfcBitmap::SaveToBitmap(TBitmap* Bitmap) {
  Bitmap->SetPixelFormat(SourcePixelFormat);
  Bitmap->SetSize(FWidth, FHeight);
  Bitmap->SetColorTable(0, ColorTable);
  TFlagScope copyingOut(FCopyingOut);
  Bitmap->Canvas()->Draw(0, 0, this);
}

// ---- copying between objects ------------------------------------------------------------

void TfcBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  auto* bitmap = dynamic_cast<TBitmap*>(Source);
  if (bitmap && !bitmap->Empty()) {
    // LoadFromBitmap reports its change before it takes the source format, so setting the format
    // here lets listeners already see it.
    SourcePixelFormat = bitmap->PixelFormat();
    LoadFromBitmap(bitmap);
    SetTransparent(bitmap->Transparent());
  } else if (!Source || bitmap) {
    FreeImage();
    Changed(this);
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source);
             graphic && !dynamic_cast<TfcBitmap*>(Source)) {
    AssignGraphic(graphic);
  } else {
    // Another TfcBitmap also ends up here: the base class hands the copy to the source's AssignTo,
    // which runs CopyInto.
    TGraphic::Assign(Source);
  }
}

void TfcBitmap::AssignTo(TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    bitmap->SetPixelFormat(SourcePixelFormat);
    SaveToBitmap(bitmap);
    bitmap->SetTransparent(Transparent());
    bitmap->SetTransparentColor(TransparentColor);
  } else if (auto* fc = dynamic_cast<TfcBitmap*>(Dest)) {
    CopyInto(fc);
  } else {
    TGraphic::AssignTo(Dest);
  }
}

// Copies the picture and its drawing settings into Dest, which reports one change.
void TfcBitmap::CopyInto(TfcBitmap* Dest) {
  if (Empty()) {
    Dest->FreeImage();
    Dest->Changed(Dest);
    return;
  }
  // SetSize calls Changed while the pixels are still white; muted, that only advances the count
  // and no listener sees a half-copied picture.
  Dest->MuteChanges = true;
  Dest->RespectPalette = RespectPalette;
  Dest->AllowHalftone = AllowHalftone;
  Dest->SetSize(FWidth, FHeight);
  // Equal sizes mean equal strides, so one block copy covers rows and padding. Dest stays empty if
  // its store could not be made.
  if (!Dest->Empty()) std::memcpy(Dest->FPixels.get(), FPixels.get(), FPixelDataSize);
  Dest->SetTransparent(Transparent());
  Dest->SmoothStretching = SmoothStretching;
  Dest->TransparentColor = TransparentColor;
  Dest->SourcePixelFormat = SourcePixelFormat;
  Dest->ColorTable = ColorTable;
  Dest->PaletteFlags = PaletteFlags;
  Dest->MuteChanges = false;
  Dest->Changed(Dest);
}

// The copy is drawn with the bitmap's Transparent flag off, so that every pixel arrives.
const TfcBitmap& TfcBitmap::StretchedCopy(int AWidth, int AHeight) {
  // The cached copy is reused only if size, change count and stretch mode all match. The returned
  // reference lasts until the next rebuild or FreeImage.
  if (FStretched && FStretched->FWidth == AWidth && FStretched->FHeight == AHeight &&
      FStretchedAt == FChangeCount && FStretchedSmooth == SmoothStretching)
    return *FStretched;
  auto stretched = std::make_unique<TfcBitmap>();
  stretched->SetSize(AWidth, AHeight);
  // SetSize signals failure by staying empty, and ApplyAlphaBlend reads the first pixel of the
  // result without checking.
  if (stretched->Empty()) throw std::bad_alloc();
  const bool transparent = Transparent();
  SetTransparent(false);
  try {
    stretched->Canvas()->StretchDraw(TRect{0, 0, AWidth, AHeight}, this);
  } catch (...) {
    // The flag is put back on the failure path too, or the bitmap would stay opaque after an
    // exception.
    SetTransparent(transparent);
    throw;
  }
  SetTransparent(transparent);
  FStretched = std::move(stretched);
  // The count is read after the flag is restored, so changes reported by switching it do not make
  // the new copy stale.
  FStretchedAt = FChangeCount;
  FStretchedSmooth = SmoothStretching;
  return *FStretched;
}

// ---- heap copy ------------------------------------------------------------------------

void TfcBitmap::SaveToMemory() {
  FreeMemoryImage();
  // Size and dimensions are noted before FreeImage sets them to 0. An empty bitmap saves no
  // pixels, and RestoreFromMemory then does nothing.
  FSavedSize = FPixelDataSize;
  FSavedDimensions = TSize{FWidth, FHeight};
  if (FPixelDataSize > 0) {
    FSavedPixels = std::make_unique<uint8_t[]>(FPixelDataSize);
    std::memcpy(FSavedPixels.get(), FPixels.get(), FPixelDataSize);
  }
  FreeImage();
}

void TfcBitmap::RestoreFromMemory() {
  if (!FSavedPixels || FSavedSize == 0) return;
  LoadFromMemory(FSavedPixels.get(), FSavedSize, FSavedDimensions);
  FreeMemoryImage();
}

void TfcBitmap::LoadFromMemory(const uint8_t* Data, int Size, TSize Dimensions) {
  // A 5 x 2 picture needs 16 * 2 = 32 bytes. A side of 0 or less expects 0 bytes, so null Data
  // with Size 0 passes and empties the bitmap.
  const int64_t expected =
      Dimensions.cx > 0 && Dimensions.cy > 0 ? RowStrideFor(Dimensions.cx) * Dimensions.cy : 0;
  if (Size != expected || (Size > 0 && !Data))
    throw EInvalidGraphicOperation("Pixel data does not match the bitmap size");
  // FreeImage does not touch FSavedPixels, which is why RestoreFromMemory can pass that buffer as
  // Data and release it afterwards.
  FreeImage();
  CreateStore(Dimensions.cx, Dimensions.cy);
  if (FPixels) std::memcpy(FPixels.get(), Data, Size);
  SetupImage();
}

void TfcBitmap::FreeMemoryImage() {
  FSavedPixels.reset();
  FSavedDimensions = TSize{};
  FSavedSize = 0;
}

// ---- change notification ----------------------------------------------------------------

void TfcBitmap::Changed(TObject* Sender) {
  // Counting comes before the mute test so that StretchedCopy also notices changes made while
  // muted.
  ++FChangeCount;
  if (MuteChanges) return;
  TGraphic::Changed(Sender);
  NotifyChangeLinks();
}

void TfcBitmap::NotifyChangeLinks() {
  // The count is read once; the bound check keeps a listener that unregisters from
  // sending the walk past the end.
  const size_t count = FLinkList.size();
  for (size_t i = 0; i < count && i < FLinkList.size(); ++i) {
    TfcChangeLink* link = FLinkList[i];
    link->Sender = this;
    link->Change();
  }
}

// The list holds plain pointers and does not own the links, so a link must be unregistered before
// it is destroyed.
void TfcBitmap::RegisterChanges(TfcChangeLink* Link) { FLinkList.push_back(Link); }

void TfcBitmap::UnRegisterChanges(TfcChangeLink* Link) {
  // The first matching registration goes, and a link that is not in the list is ignored.
  auto it = std::find(FLinkList.begin(), FLinkList.end(), Link);
  if (it != FLinkList.end()) FLinkList.erase(it);
}
