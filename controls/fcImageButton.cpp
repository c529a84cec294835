/*
 * Manages the pictures behind an image button and keeps its window region in step with them. Each
 * state's picture comes either from an owned bitmap or from an external component, and GetImage
 * settles which, so other code should ask it and not read the fields. Changes in any of these
 * sources arrive at ImageChanged, which drops the cached region of the affected state, applies the
 * region again and repaints. Setters that alter the shape recreate the window instead, and
 * CreateWnd then applies the region.
 */
#include "controls/fcImageButton.h"

#include "controls/fcCommon.h"
#include "framework/ScopeExit.h"
#include "imaging/fcImager.h"

void TfcImgDownOffsets::Assign(TPersistent* Source) {
  // Another kind of source has no down offsets to give and goes straight to the base class.
  if (auto* source = dynamic_cast<TfcImgDownOffsets*>(Source)) {
    FImageDownX = source->ImageDownX();
    FImageDownY = source->ImageDownY();
  }
  TfcOffsets::Assign(Source);
}

// ---- construction ----

TfcCustomImageBtn::TfcCustomImageBtn(TComponent* AOwner)
    : TfcCustomBitBtn(AOwner),
      FImage(std::make_unique<TfcBitmap>()),
      FImageDown(std::make_unique<TfcBitmap>()),
      FExtImageLink(std::make_unique<TfcChangeLink>()) {
  HalftoneDraw = true;
  // A virtual call in a constructor does not reach classes derived further, so the base
  // constructor could not have created this class's offsets. Offsets() casts to TfcImgDownOffsets
  // and relies on this assignment.
  FOffsets = CreateOffsets();
  // All three sources share one handler, which tells them apart by Sender.
  FImage->OnChange = [this](TObject* Sender) { ImageChanged(Sender); };
  FImageDown->OnChange = [this](TObject* Sender) { ImageChanged(Sender); };
  FExtImageLink->OnChange = [this](TObject* Sender) { ImageChanged(Sender); };
  SetColor(clNone);
}

TfcCustomImageBtn::~TfcCustomImageBtn() {
  // Marks the component as being destroyed first, so that ImageChanged returns at once if the
  // steps below cause a change.
  Destroying();
  // The sources hold a raw pointer to FExtImageLink and must let go of it before that member is
  // freed.
  LinkTo(FExtImage, false);
  LinkTo(FExtImageDown, false);
  FImage->OnChange = nullptr;
  FImageDown->OnChange = nullptr;
}

std::unique_ptr<TfcOffsets> TfcCustomImageBtn::CreateOffsets() {
  return std::make_unique<TfcImgDownOffsets>(this);
}

// ---- pictures ----

void TfcCustomImageBtn::SetImage(TfcBitmap* Value) {
  if (Value) SetExtImage(nullptr);
  FImage->Assign(Value);
  // While the button is down and shows a down picture, the up picture is not visible, so the
  // window can stay.
  if (!(Down() && !GetImage(true)->Empty())) RecreateWnd();
}

void TfcCustomImageBtn::SetImageDown(TfcBitmap* Value) {
  if (Value) SetExtImageDown(nullptr);
  FImageDown->Assign(Value);
  if (Down()) RecreateWnd();
}

// The link hears an imager's image changes, or those of another image button's picture.
void TfcCustomImageBtn::LinkTo(TComponent* Source, bool Register) {
  // A null Source fails both casts and does nothing, which lets SetExternal call this for an empty
  // field.
  if (auto* imager = dynamic_cast<TfcCustomImager*>(Source)) {
    if (Register)
      imager->RegisterChanges(FExtImageLink.get());
    else
      imager->UnRegisterChanges(FExtImageLink.get());
  } else if (auto* button = dynamic_cast<TfcCustomImageBtn*>(Source)) {
    if (Register)
      button->Image()->RegisterChanges(FExtImageLink.get());
    else
      button->Image()->UnRegisterChanges(FExtImageLink.get());
  }
}

void TfcCustomImageBtn::SetExternal(TComponent*& Field, TComponent* Value, TfcBitmap* Own) {
  if (Value) Own->Clear();
  // The old source is unlinked while Field still names it; after the assignment it could no longer
  // be found.
  LinkTo(Field, false);
  Field = Value;
  LinkTo(Field, true);
  // Asks for a notice when Value is freed, even if it has another owner; Notification then clears
  // the field.
  if (Value) Value->FreeNotification(this);
  RecreateWnd();
}

void TfcCustomImageBtn::SetExtImage(TComponent* Value) {
  SetExternal(FExtImage, Value, FImage.get());
}

void TfcCustomImageBtn::SetExtImageDown(TComponent* Value) {
  SetExternal(FExtImageDown, Value, FImageDown.get());
}

void TfcCustomImageBtn::Notification(TComponent* AComponent, TOperation Operation) {
  TfcCustomBitBtn::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FExtImage) FExtImage = nullptr;
  if (AComponent == FExtImageDown) FExtImageDown = nullptr;
}

// The result is borrowed and may be an empty bitmap, so callers test Empty() before use. A source
// that is being destroyed or is of another type falls back to the own picture. From another button
// the owned bitmaps are taken directly, so that button's own external sources are not followed.
TfcBitmap* TfcCustomImageBtn::GetImage(bool Down) {
  TComponent* source = Down ? FExtImageDown : FExtImage;
  if (source && !source->ComponentState().Contains(csDestroying)) {
    if (auto* imager = dynamic_cast<TfcCustomImager*>(source)) {
      // The work bitmap may not have been built yet although the imager has a picture.
      if (imager->WorkBitmap()->Empty() && !imager->PictureEmpty()) imager->ResizeWorkBitmap();
      return imager->WorkBitmap();
    }
    if (auto* button = dynamic_cast<TfcCustomImageBtn*>(source))
      return Down ? button->FImageDown.get() : button->FImage.get();
  }
  return Down ? FImageDown.get() : FImage.get();
}

TColor TfcCustomImageBtn::EffectiveTransparentColor(bool Down) {
  if (FTransparentColor == fcNoTransparency) return fcNoTransparency;
  if (FTransparentColor != clNone) return FTransparentColor;
  TfcBitmap* down = GetImage(true);
  // Without a down picture the up picture is shown in both states, so its corner pixel decides for
  // both.
  TfcBitmap* image = Down && !down->Empty() ? down : GetImage(false);
  if (image->Empty()) return clNone;
  return fcPixelToColor(image->RowTable()[0][0]);
}

bool TfcCustomImageBtn::RegionChangesWhenDown() {
  const bool both = !GetImage(false)->Empty() && !GetImage(true)->Empty();
  // A raised button shifts its region by two pixels when down, so its shape changes even with a
  // single picture.
  return (both || ShadeStyle() == fbsRaised) && FTransparentColor != fcNoTransparency;
}

void TfcCustomImageBtn::ImageChanged(TObject* Sender) {
  if (ComponentState().Contains(csDestroying)) return;
  // Sender can be the bitmap or the external component. The null test keeps a null Sender from
  // matching an unset external field.
  const bool up = Sender == GetImage(false) || (Sender && Sender == FExtImage);
  const bool down = Sender == GetImage(true) || (Sender && Sender == FExtImageDown);
  if (up) FreeRegionData(FRegionData);
  if (down) FreeRegionData(FDownRegionData);
  auto* bitmap = dynamic_cast<TfcBitmap*>(Sender);
  {
    const bool muted = bitmap && bitmap->MuteChanges;
    // Muted so that work on the bitmap during ApplyRegion does not lead back here. The previous
    // value is restored, as a caller may have muted it already.
    if (bitmap) bitmap->MuteChanges = true;
    TScopeExit restore([&] {
      if (bitmap) bitmap->MuteChanges = muted;
    });
    ApplyRegion();
  }
  fcInvalidateOnParent(this, true);
  Invalidate();
}

// ---- settings ----

void TfcCustomImageBtn::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // Both cached shapes were cut with the old colour and must go before the new window applies its
  // region.
  FreeRegionData(FRegionData);
  FreeRegionData(FDownRegionData);
  RecreateWnd();
  fcInvalidateOnParent(this, true);
}

void TfcCustomImageBtn::SetDitherColor(TColor Value) {
  if (Value == FDitherColor) return;
  FDitherColor = Value;
  Invalidate();
}

void TfcCustomImageBtn::SetDitherStyle(TfcDitherStyle Value) {
  if (Value == FDitherStyle) return;
  FDitherStyle = Value;
  Invalidate();
}

bool TfcCustomImageBtn::RespectPalette() const {
  // GetImage is not const because it may build an imager's work bitmap.
  return const_cast<TfcCustomImageBtn*>(this)->GetImage(false)->RespectPalette;
}

void TfcCustomImageBtn::SetRespectPalette(bool Value) {
  GetImage(false)->RespectPalette = Value;
  GetImage(true)->RespectPalette = Value;
  Invalidate();
}

bool TfcCustomImageBtn::ParentClipping() const {
  return Parent() && Parent()->HandleAllocated() && (Parent()->WindowStyle() & WS_CLIPCHILDREN);
}

void TfcCustomImageBtn::SetParentClipping(bool Value) {
  if (!fcIsDesigning(this) && Parent()) fcRemoveClipChildren(Parent());
}

void TfcCustomImageBtn::SizeToContent() {
  TfcBitmap* image = GetImage(false);
  // Without an up picture there is no size to take, and the bounds stay as they are.
  if (image->Empty()) return;
  SetBounds(Left(), Top(), image->Width(), image->Height());
  fcInvalidateOnParent(this, true);
}

void TfcCustomImageBtn::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TfcCustomImageBtn*>(Source)) {
    SetDitherColor(source->DitherColor());
    SetDitherStyle(source->DitherStyle());
    // The source button itself becomes the external image, so its pictures are shared and later
    // changes to them show here too. From here on GetImage returns the source's bitmaps, and
    // SetRespectPalette below writes to those.
    SetExtImage(source);
    SetExtImageDown(source);
    Offsets()->Assign(source->Offsets());
    SetRespectPalette(source->RespectPalette());
    SetTransparentColor(source->TransparentColor());
  }
  TfcCustomBitBtn::Assign(Source);
}

// ---- window ----

// The picture waits in memory while there is no window; a picture assigned meanwhile wins
// over the one put away.
void TfcCustomImageBtn::CreateWnd() {
  if (FImage->HasMemoryImage()) {
    // Restoring the picture is not a change of picture, so no change handling should run. It comes
    // before ApplyRegion, which needs the pixels to cut the shape.
    FImage->MuteChanges = true;
    if (FImage->Empty())
      FImage->RestoreFromMemory();
    else
      FImage->FreeMemoryImage();
    FImage->MuteChanges = false;
  }
  TfcCustomBitBtn::CreateWnd();
  ApplyRegion();
}

void TfcCustomImageBtn::DestroyWnd() {
  TfcCustomBitBtn::DestroyWnd();
  // Only the owned up picture is put away; CreateWnd brings it back.
  FImage->MuteChanges = true;
  FImage->SaveToMemory();
  FImage->MuteChanges = false;
}
