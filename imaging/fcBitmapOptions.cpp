/*
 * Keeps the effect settings of a picture and rebuilds the target bitmap from the source picture
 * when one of them changes. The setters here and in the rotation, alpha blend and wave parts store
 * the new value and call ApplyEffects, the parts through their pointer back to the options.
 * ApplyEffects first puts a fresh copy of the picture into the target, then runs the enabled
 * effects over it in a fixed order and raises OnChange, so effects do not pile up from one run to
 * the next. Several changes can be bracketed by BeginUpdate and EndUpdate to cost a single run.
 */
#include "imaging/fcBitmapOptions.h"

#include <cstring>

#include "framework/ScopeExit.h"
#include "imaging/fcDrawRoutines.h"
#include "imaging/fcImager.h"

// --- TfcRotate -------------------------------------------------------------------------------

void TfcRotate::SetCenterX(int Value) {
  // An unchanged value returns early because ApplyEffects redoes the whole picture, not just this
  // effect; the other setters follow the same rule.
  if (Value == FCenterX) return;
  FCenterX = Value;
  OwnerOptions->ApplyEffects();
}

void TfcRotate::SetCenterY(int Value) {
  if (Value == FCenterY) return;
  FCenterY = Value;
  OwnerOptions->ApplyEffects();
}

void TfcRotate::SetAngle(int Value) {
  if (Value == FAngle) return;
  FAngle = Value;
  OwnerOptions->ApplyEffects();
}

// --- TfcAlphaBlend ---------------------------------------------------------------------------

TfcAlphaBlend::TfcAlphaBlend(TfcBitmapOptions* Options)
    : OwnerOptions(Options), FBitmap(std::make_unique<TfcBitmap>()) {}

TfcAlphaBlend::~TfcAlphaBlend() = default;

void TfcAlphaBlend::SetAmount(uint8_t Value) {
  if (Value == FAmount) return;
  FAmount = Value;
  OwnerOptions->ApplyEffects();
}

void TfcAlphaBlend::BlendChanged() {
  // A call that arrives while the run started below is still going returns at once, so a
  // notification raised by that run cannot recurse.
  if (InChange) return;
  TFlagScope changing(InChange);
  OwnerOptions->ApplyEffects();
}

// --- TfcWave ---------------------------------------------------------------------------------

void TfcWave::SetXDiv(int Value) {
  if (Value == FXDiv) return;
  FXDiv = Value;
  OwnerOptions->ApplyEffects();
}

void TfcWave::SetYDiv(int Value) {
  if (Value == FYDiv) return;
  FYDiv = Value;
  OwnerOptions->ApplyEffects();
}

void TfcWave::SetRatio(int Value) {
  if (Value == FRatio) return;
  FRatio = Value;
  OwnerOptions->ApplyEffects();
}

void TfcWave::SetWrap(bool Value) {
  if (Value == FWrap) return;
  FWrap = Value;
  OwnerOptions->ApplyEffects();
}

// --- TfcBitmapOptions ------------------------------------------------------------------------

TfcBitmapOptions::TfcBitmapOptions(TControl* AOwner)
    : OwnerControl(AOwner),
      FAlphaBlend(std::make_unique<TfcAlphaBlend>(this)),
      FRotation(std::make_unique<TfcRotate>(this)),
      FWave(std::make_unique<TfcWave>(this)) {}

TfcBitmapOptions::~TfcBitmapOptions() = default;

void TfcBitmapOptions::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  ApplyEffects();
}

void TfcBitmapOptions::SetTintColor(TColor Value) {
  if (Value == FTintColor) return;
  FTintColor = Value;
  ApplyEffects();
}

void TfcBitmapOptions::SetIntEffect(int Index, int Value) {
  if (Index < 0 || Index >= static_cast<int>(FIntEffects.size())) return;
  if (FIntEffects[Index] == Value) return;
  FIntEffects[Index] = Value;
  ApplyEffects();
}

void TfcBitmapOptions::SetBoolEffect(int Index, bool Value) {
  if (Index < 0 || Index >= static_cast<int>(FBoolEffects.size())) return;
  if (FBoolEffects[Index] == Value) return;
  FBoolEffects[Index] = Value;
  ApplyEffects();
}

void TfcBitmapOptions::BeginUpdate() { ++FUpdateLevel; }

void TfcBitmapOptions::EndUpdate() {
  if (FUpdateLevel == 0) return;
  // Updates nest: after two BeginUpdate calls the first EndUpdate only lowers the level to 1, and
  // the second reaches 0 and runs the effects, whether or not a setting changed.
  if (--FUpdateLevel == 0) ApplyEffects();
}

// A refused run is not remembered. Settings changed while the owner loads or a bitmap is missing
// are stored, but show only after a later call to ApplyEffects.
bool TfcBitmapOptions::CanApply() const {
  if (OwnerControl && OwnerControl->ComponentState().Contains(csLoading)) return false;
  if (!TargetBitmap || TargetBitmap->Empty()) return false;
  if (!SourcePicture || !SourcePicture->Graphic() || SourcePicture->Graphic()->Empty())
    return false;
  return FUpdateLevel == 0;
}

void TfcBitmapOptions::ApplyEffects() {
  if (!CanApply()) return;
  TGraphic* graphic = SourcePicture->Graphic();
  // Equal sizes are tested before TileMode, since a single tile would fill the target anyway.
  if (graphic->Width() == TargetBitmap->Width() && graphic->Height() == TargetBitmap->Height())
    CopyPicture(graphic);
  else if (TileMode)
    fcTileDraw(graphic, TargetBitmap->Canvas(),
               Rect(0, 0, TargetBitmap->Width(), TargetBitmap->Height()));
  else
    StretchPicture(graphic);
  RunEffects();
  if (OnChange) OnChange(this);
}

// A same-size copy takes the picture's drawing settings along with its pixels; the target
// keeps its own, which belong to the imager that shows it.
void TfcBitmapOptions::CopyPicture(TGraphic* Graphic) {
  const bool smooth = TargetBitmap->SmoothStretching;
  const TColor key = TargetBitmap->TransparentColor;
  const bool transparent = TargetBitmap->Transparent();
  TargetBitmap->Assign(Graphic);
  TargetBitmap->SmoothStretching = smooth;
  TargetBitmap->TransparentColor = key;
  if (TargetBitmap->Transparent() != transparent) {
    TargetBitmap->MuteChanges = true;
    TargetBitmap->SetTransparent(transparent);
    TargetBitmap->MuteChanges = false;
  }
}

// The copy is kept for the next picture; it starts from the settings of a new bitmap, as
// not every graphic sets them all.
void TfcBitmapOptions::StretchPicture(TGraphic* Graphic) {
  if (!FStretchSource) FStretchSource = std::make_unique<TfcBitmap>();
  TfcBitmap& source = *FStretchSource;
  source.SetTransparent(false);
  source.TransparentColor = clNone;
  source.SmoothStretching = false;
  source.Assign(Graphic);
  // Set after Assign, which may bring the graphic's own setting. The cast gives null for no owner
  // or another kind of control, and the source then keeps what Assign left.
  if (auto* imager = dynamic_cast<TfcCustomImager*>(OwnerControl))
    source.SmoothStretching = imager->SmoothStretching();
  TargetBitmap->Canvas()->StretchDraw(Rect(0, 0, TargetBitmap->Width(), TargetBitmap->Height()),
                                      &source);
}

// Each effect works on the result of the one before, so the order shows: tinting after the grey
// scale leaves a coloured picture, while the reverse would grey the tint. Rotation comes last and
// fills its uncovered corners with the top-left pixel as the other effects left it.
void TfcBitmapOptions::RunEffects() {
  TfcBitmap* target = TargetBitmap;
  if (GrayScale()) target->ApplyGrayScale();
  if (Lightness() != 0) target->ApplyLightness(Lightness());
  if (FAlphaBlend->Amount() != 0 && !FAlphaBlend->Bitmap()->Empty())
    target->ApplyAlphaBlend(FAlphaBlend->Bitmap(), FAlphaBlend->Amount(), true);
  if (FColor != clNone) {
    const TColor rgb = ColorToRGB(FColor);
    target->ApplyColorShift(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  }
  if (FTintColor != clNone) {
    const TColor rgb = ColorToRGB(FTintColor);
    // Halving limits each tint channel to 0 .. 127; 255 becomes 127.
    target->ApplyTint(GetRValue(rgb) >> 1, GetGValue(rgb) >> 1, GetBValue(rgb) >> 1);
  }
  if (Sponge() != 0) target->ApplySponge(Sponge());
  // Saturation is off at -1, not at 0 like the other numbers, so 0 is still passed on as a real
  // setting.
  if (Saturation() != -1) target->ApplySaturation(Saturation());
  if (GaussianBlur() != 0) target->ApplyGaussianBlur(GaussianBlur());
  if (Embossed()) target->ApplyEmboss();
  if (Inverted()) target->ApplyInvert();
  if (Contrast() != 0) target->ApplyContrast(Contrast());
  if (Sharpen() != 0) target->ApplySharpen(Sharpen());
  if (HorizontallyFlipped()) target->ApplyFlip(true);
  if (VerticallyFlipped()) target->ApplyFlip(false);
  if (FWave->Ratio() != 0 && FWave->XDiv() != 0 && FWave->YDiv() != 0)
    target->ApplyWave(FWave->Wrap(), FWave->XDiv(), FWave->YDiv(), FWave->Ratio());
  // A negative centre coordinate passes through unchanged; ApplyRotate replaces it with the middle
  // of the picture on that axis.
  if (FRotation->Angle() != 0)
    target->ApplyRotate(TPoint{FRotation->CenterX(), FRotation->CenterY()}, FRotation->Angle());
}
