#pragma once
// The image-effect settings of one imager and the chain that runs them: the picture is copied
// into the work bitmap at the work bitmap's size (copied, tiled or stretched), then every
// effect whose setting is on runs in one fixed order, and the change is reported so that the
// imager repaints. Each setting has an "off" value instead of a separate switch.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Color.h"
#include "framework/Control.h"
#include "framework/Persistent.h"
#include "framework/Picture.h"
#include "imaging/fcBitmap.h"

class TfcBitmapOptions;

// Rotation about a point; a centre of -1 is the middle of the picture, an angle of 0 is off.
class TfcRotate : public TPersistent {
  FW_CLASS(TfcRotate, TPersistent)
 public:
  explicit TfcRotate(TfcBitmapOptions* Options) : OwnerOptions(Options) {}

  int CenterX() const { return FCenterX; }
  int CenterY() const { return FCenterY; }
  int Angle() const { return FAngle; }
  void SetCenterX(int Value);
  void SetCenterY(int Value);
  // Degrees; positive turns clockwise on the screen.
  void SetAngle(int Value);

  TfcBitmapOptions* OwnerOptions;

 private:
  int FCenterX = -1;
  int FCenterY = -1;
  int FAngle = 0;
};

// A second picture blended over the work bitmap by Amount/256; an amount of 0 is off.
class TfcAlphaBlend : public TPersistent {
  FW_CLASS(TfcAlphaBlend, TPersistent)
 public:
  explicit TfcAlphaBlend(TfcBitmapOptions* Options);
  ~TfcAlphaBlend() override;

  uint8_t Amount() const { return FAmount; }
  void SetAmount(uint8_t Value);
  // The owned blend picture. The writer copies Value in (nothing empties it); neither it nor
  // the Transparent writer reruns the chain.
  TfcBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TPersistent* Value) { FBitmap->Assign(Value); }
  // Blend pixels equal to the blend picture's top-left pixel are not blended.
  bool Transparent() const { return FBitmap->Transparent(); }
  void SetTransparent(bool Value) { FBitmap->SetTransparent(Value); }

  // Reruns the owner's chain; a call made while it runs does nothing.
  virtual void BlendChanged();

  TfcBitmapOptions* OwnerOptions;
  bool InChange = false;

 private:
  uint8_t FAmount = 0;
  std::unique_ptr<TfcBitmap> FBitmap;
};

// A sine displacement of Ratio pixels; off while any of the three numbers is 0.
class TfcWave : public TPersistent {
  FW_CLASS(TfcWave, TPersistent)
 public:
  explicit TfcWave(TfcBitmapOptions* Options) : OwnerOptions(Options) {}

  int XDiv() const { return FXDiv; }
  int YDiv() const { return FYDiv; }
  int Ratio() const { return FRatio; }
  bool Wrap() const { return FWrap; }
  void SetXDiv(int Value);
  void SetYDiv(int Value);
  void SetRatio(int Value);
  void SetWrap(bool Value);

  TfcBitmapOptions* OwnerOptions;

 private:
  int FXDiv = 0;
  int FYDiv = 0;
  int FRatio = 0;
  bool FWrap = false;
};

class TfcBitmapOptions : public TPersistent {
  FW_CLASS(TfcBitmapOptions, TPersistent)
 public:
  // Indexes of the shared writers.
  enum TIntEffect { ieLightness, ieSaturation, ieSponge, ieGaussianBlur, ieContrast, ieSharpen };
  enum TBoolEffect {
    beEmbossed,
    beInverted,
    beGrayScale,
    beHorizontallyFlipped,
    beVerticallyFlipped
  };

  explicit TfcBitmapOptions(TControl* AOwner);
  ~TfcBitmapOptions() override;

  TfcAlphaBlend* AlphaBlend() const { return FAlphaBlend.get(); }
  TfcRotate* Rotation() const { return FRotation.get(); }
  TfcWave* Wave() const { return FWave.get(); }

  // Colour shift; clNone is off.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Tint by half of each component; clNone is off.
  TColor TintColor() const { return FTintColor; }
  void SetTintColor(TColor Value);

  // Every writer stores and reruns the chain only when the value changes; an index outside
  // the tables does nothing.
  void SetIntEffect(int Index, int Value);
  void SetBoolEffect(int Index, bool Value);

  int Lightness() const { return FIntEffects[ieLightness]; }
  // -1 is off; 0 is full grey.
  int Saturation() const { return FIntEffects[ieSaturation]; }
  int Sponge() const { return FIntEffects[ieSponge]; }
  int GaussianBlur() const { return FIntEffects[ieGaussianBlur]; }
  int Contrast() const { return FIntEffects[ieContrast]; }
  int Sharpen() const { return FIntEffects[ieSharpen]; }
  void SetLightness(int Value) { SetIntEffect(ieLightness, Value); }
  void SetSaturation(int Value) { SetIntEffect(ieSaturation, Value); }
  void SetSponge(int Value) { SetIntEffect(ieSponge, Value); }
  void SetGaussianBlur(int Value) { SetIntEffect(ieGaussianBlur, Value); }
  void SetContrast(int Value) { SetIntEffect(ieContrast, Value); }
  void SetSharpen(int Value) { SetIntEffect(ieSharpen, Value); }

  bool Embossed() const { return FBoolEffects[beEmbossed]; }
  bool Inverted() const { return FBoolEffects[beInverted]; }
  bool GrayScale() const { return FBoolEffects[beGrayScale]; }
  bool HorizontallyFlipped() const { return FBoolEffects[beHorizontallyFlipped]; }
  bool VerticallyFlipped() const { return FBoolEffects[beVerticallyFlipped]; }
  void SetEmbossed(bool Value) { SetBoolEffect(beEmbossed, Value); }
  void SetInverted(bool Value) { SetBoolEffect(beInverted, Value); }
  void SetGrayScale(bool Value) { SetBoolEffect(beGrayScale, Value); }
  void SetHorizontallyFlipped(bool Value) { SetBoolEffect(beHorizontallyFlipped, Value); }
  void SetVerticallyFlipped(bool Value) { SetBoolEffect(beVerticallyFlipped, Value); }

  // While UpdateLevel is above 0 the chain does not run; EndUpdate lowers it and runs the
  // chain once it is back at 0.
  int UpdateLevel() const { return FUpdateLevel; }
  virtual void BeginUpdate();
  void EndUpdate();

  // Copies SourcePicture into TargetBitmap at TargetBitmap's present size, runs the effects
  // that are on and fires OnChange. Does nothing while the owner loads, while updates are
  // held, or when the target or the picture is empty.
  virtual void ApplyEffects();

  // The imager that owns these options, its picture and its work bitmap.
  TControl* OwnerControl;
  TPicture* SourcePicture = nullptr;
  TfcBitmap* TargetBitmap = nullptr;
  // Copy and paint tile the picture instead of stretching it.
  bool TileMode = false;
  std::function<void(TObject* Sender)> OnChange;

 private:
  bool CanApply() const;
  void CopyPicture(TGraphic* Graphic);
  void StretchPicture(TGraphic* Graphic);
  void RunEffects();
  // The picture as taken for stretching, kept between runs.
  std::unique_ptr<TfcBitmap> FStretchSource;

  std::unique_ptr<TfcAlphaBlend> FAlphaBlend;
  std::unique_ptr<TfcRotate> FRotation;
  std::unique_ptr<TfcWave> FWave;
  TColor FColor = clNone;
  TColor FTintColor = clNone;
  std::array<int, 6> FIntEffects{0, -1, 0, 0, 0, 0};
  std::array<bool, 5> FBoolEffects{};
  int FUpdateLevel = 0;
};
