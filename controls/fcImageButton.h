#pragma once
// The image button: an fc button whose face and shape come from a picture. The picture (or a
// separate one for the down state) is stretched to the button, tinted, dithered when a toggle
// is down, given a three-dimensional edge that follows its outline, and the window region is
// cut to its pixels that are not of the transparent colour.

#include <memory>

#include "controls/fcButton.h"

class TfcCustomImager;

enum TfcDitherStyle { dsDither, dsBlendDither, dsFill };

// The TransparentColor that turns transparency off: the button keeps its rectangle.
constexpr TColor fcNoTransparency = 0x0FFFFFFF;

// Where the up picture is drawn while the button is down without a picture of its own.
class TfcImgDownOffsets : public TfcOffsets {
  FW_CLASS(TfcImgDownOffsets, TfcOffsets)
 public:
  using TfcOffsets::TfcOffsets;
  void Assign(TPersistent* Source) override;

  int ImageDownX() const { return FImageDownX; }
  void SetImageDownX(int Value) { FImageDownX = Value; }
  int ImageDownY() const { return FImageDownY; }
  void SetImageDownY(int Value) { FImageDownY = Value; }

 private:
  int FImageDownX = 2;
  int FImageDownY = 2;
};

class TfcCustomImageBtn : public TfcCustomBitBtn {
  FW_CLASS(TfcCustomImageBtn, TfcCustomBitBtn)
 public:
  explicit TfcCustomImageBtn(TComponent* AOwner);
  ~TfcCustomImageBtn() override;

  TfcBitmap* Image() const { return FImage.get(); }
  // A picture clears ExtImage first.
  void SetImage(TfcBitmap* Value);
  TfcBitmap* ImageDown() const { return FImageDown.get(); }
  void SetImageDown(TfcBitmap* Value);
  // An imager (its processed picture) or another image button (its pictures) to show
  // instead of the own pictures; cleared when that component is freed.
  TComponent* ExtImage() const { return FExtImage; }
  void SetExtImage(TComponent* Value);
  TComponent* ExtImageDown() const { return FExtImageDown; }
  void SetExtImageDown(TComponent* Value);
  // clNone: the top-left pixel's colour; fcNoTransparency: none.
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value);
  TColor DitherColor() const { return FDitherColor; }
  void SetDitherColor(TColor Value);
  TfcDitherStyle DitherStyle() const { return FDitherStyle; }
  void SetDitherStyle(TfcDitherStyle Value);
  bool RespectPalette() const;
  void SetRespectPalette(bool Value);
  // Whether the parent's window clips its children; any write outside design mode turns
  // that clipping off.
  bool ParentClipping() const;
  void SetParentClipping(bool Value);
  TfcImgDownOffsets* Offsets() const { return static_cast<TfcImgDownOffsets*>(FOffsets.get()); }

  // The picture shown for a state.
  virtual TfcBitmap* GetImage(bool Down);
  // The colour cut from the state's picture; fcNoTransparency when none is.
  TColor EffectiveTransparentColor(bool Down);
  virtual void DrawImage(TfcBitmap* Source, TfcBitmap* Target, bool Down, bool RegionOnly,
                         TfcShadeStyle Style);
  virtual void ImageChanged(TObject* Sender);
  virtual TColor GetFacePixel(TPoint Point);
  // Makes the highlighted up and down faces the pictures themselves.
  virtual void BakeShading();
  // A two-pixel edge at both ends of every run of opaque pixels along the diagonals: light
  // at the upper left and dark at the lower right when up, the reverse when down.
  // TransparentColor -1 means the top-left pixel's colour.
  void DrawShapeBevel(TfcBitmap* Source, TfcBitmap* Target, bool Down, TColor TransparentColor);

  bool HasRegionData() const override { return true; }
  bool UseRegion() override { return FTransparentColor != fcNoTransparency; }
  bool RegionChangesWhenDown() override;
  void SizeToContent() override;
  // From another image button: its look, and its pictures through ExtImage and ExtImageDown.
  void Assign(TPersistent* Source) override;

 protected:
  std::unique_ptr<TfcOffsets> CreateOffsets() override;
  std::unique_ptr<TRegion> CreateRegion(bool Force, bool Down) override;
  void DrawFace(TfcBitmap* Bitmap, bool RegionPass, bool Down, TfcShadeStyle Style) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void LinkTo(TComponent* Source, bool Register);
  void SetExternal(TComponent*& Field, TComponent* Value, TfcBitmap* Own);

  std::unique_ptr<TfcBitmap> FImage;
  std::unique_ptr<TfcBitmap> FImageDown;
  TComponent* FExtImage = nullptr;
  TComponent* FExtImageDown = nullptr;
  std::unique_ptr<TfcChangeLink> FExtImageLink;
  TColor FTransparentColor = clNone;
  TColor FDitherColor = clWhite;
  TfcDitherStyle FDitherStyle = dsDither;
};

class TfcImageBtn : public TfcCustomImageBtn {
  FW_CLASS(TfcImageBtn, TfcCustomImageBtn)
 public:
  using TfcCustomImageBtn::TfcCustomImageBtn;
};
