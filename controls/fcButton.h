#pragma once
// The owner-drawn button of the fc controls. Every paint is composed off screen: a face that
// the descendant paints, a glyph from a strip of images and a caption, copied to the window
// in one step. The window can carry a region, so the button takes a shape that painting and
// hit testing follow. The base holds the state machine (up, down, pressed, toggled in a group
// with mutual exclusion), the keys, the stock kinds, the region cache that is stored with the
// form, and the change links through which a button group hears its buttons.

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/fcCaptionText.h"
#include "framework/BitBtn.h"
#include "framework/Dialogs.h"
#include "framework/Region.h"
#include "framework/SpeedButton.h"
#include "framework/Stream.h"
#include "framework/WinControl.h"
#include "imaging/fcBitmap.h"
#include "imaging/fcChangeLink.h"

class TfcCustomBitBtn;

enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum TfcShadeStyle { fbsNormal, fbsRaised, fbsHighlight, fbsFlat };
enum TfcButtonOption { boFocusable, boOverrideActionGlyph, boToggleOnUp, boFocusRect, boAutoBold };
using TfcButtonOptions = TSet<TfcButtonOption>;

// Where glyph and caption move from their computed places, and how far a pressed caption
// moves.
class TfcOffsets : public TPersistent {
  FW_CLASS(TfcOffsets, TPersistent)
 public:
  explicit TfcOffsets(TfcCustomBitBtn* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;

  int GlyphX() const { return FGlyphX; }
  void SetGlyphX(int Value) { Store(FGlyphX, Value); }
  int GlyphY() const { return FGlyphY; }
  void SetGlyphY(int Value) { Store(FGlyphY, Value); }
  int TextX() const { return FTextX; }
  void SetTextX(int Value) { Store(FTextX, Value); }
  int TextY() const { return FTextY; }
  void SetTextY(int Value) { Store(FTextY, Value); }
  int TextDownX() const { return FTextDownX; }
  void SetTextDownX(int Value) { FTextDownX = Value; }
  int TextDownY() const { return FTextDownY; }
  void SetTextDownY(int Value) { FTextDownY = Value; }

 protected:
  TfcCustomBitBtn* Owner() const { return FOwner; }

 private:
  void Store(int& Field, int Value);
  TfcCustomBitBtn* FOwner;
  int FGlyphX = 0;
  int FGlyphY = 0;
  int FTextX = 0;
  int FTextY = 0;
  int FTextDownX = 1;
  int FTextDownY = 1;
};

// The colours of a button's three-dimensional edges, focus outline and shadow.
class TfcShadeColors : public TPersistent {
  FW_CLASS(TfcShadeColors, TPersistent)
 public:
  explicit TfcShadeColors(TfcCustomBitBtn* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;

  TColor BtnHighlight() const { return FBtnHighlight; }
  void SetBtnHighlight(TColor Value) { Store(FBtnHighlight, Value); }
  TColor Btn3DLight() const { return FBtn3DLight; }
  void SetBtn3DLight(TColor Value) { Store(FBtn3DLight, Value); }
  TColor BtnShadow() const { return FBtnShadow; }
  void SetBtnShadow(TColor Value) { Store(FBtnShadow, Value); }
  TColor BtnBlack() const { return FBtnBlack; }
  void SetBtnBlack(TColor Value) { Store(FBtnBlack, Value); }
  TColor BtnFocus() const { return FBtnFocus; }
  void SetBtnFocus(TColor Value) { Store(FBtnFocus, Value); }
  TColor Shadow() const { return FShadow; }
  void SetShadow(TColor Value) { Store(FShadow, Value); }

 private:
  void Store(TColor& Field, TColor Value);
  TfcCustomBitBtn* FOwner;
  TColor FBtnHighlight = clBtnHighlight;
  TColor FBtn3DLight = cl3DLight;
  TColor FBtnShadow = clBtnShadow;
  TColor FBtnBlack = clBlack;
  TColor FBtnFocus = clBlack;
  TColor FShadow = clBlack;
};

// Region data as stored with the form: a 32-byte header (its size, type 1, the rectangle
// count, the size of the rectangle part, the bounding box), then the rectangles, every
// number a 32-bit little-endian integer.
std::vector<uint8_t> fcRegionToData(const TRegion& Region);
// Nil for data that is not such a record.
std::unique_ptr<TRegion> fcRegionFromData(const std::vector<uint8_t>& Data);

class TfcCustomBitBtn : public TCustomControl {
  FW_CLASS(TfcCustomBitBtn, TCustomControl)
 public:
  explicit TfcCustomBitBtn(TComponent* AOwner);
  ~TfcCustomBitBtn() override;

  // --- published properties ---
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Down() const { return FDown; }
  // Only a button with a group index (or one being loaded) goes down; up always works.
  void SetDown(bool Value);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // A stock kind lasts only while Default, Cancel and ModalResult still match it.
  TBitBtnKind Kind();
  void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // -1 centres glyph and caption; values below -1 are ignored.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  TfcButtonOptions Options() const { return FOptions; }
  void SetOptions(TfcButtonOptions Value);
  TfcShadeColors* ShadeColors() const { return FShadeColors.get(); }
  TfcShadeStyle ShadeStyle() const { return FShadeStyle; }
  void SetShadeStyle(TfcShadeStyle Value);
  bool SmoothFont() const { return FSmoothFont; }
  void SetSmoothFont(bool Value) { FSmoothFont = Value; }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  TButtonStyle Style() const { return FStyle; }
  void SetStyle(TButtonStyle Value);
  TfcCaptionText* TextOptions() const { return FTextOptions.get(); }
  TfcOffsets* Offsets() const { return FOffsets.get(); }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnSelChange;
  // Fired after the component's name changed.
  TNotifyEvent OnNameChanged;

  // --- state the button group reads ---
  // Down as last reported by SelChange.
  bool Selected() const { return FSelected; }
  bool ShowDownAsUp() const { return FShowDownAsUp; }
  void SetShowDownAsUp(bool Value) { FShowDownAsUp = Value; }
  // The button reacts to Enter as the default button.
  bool Active() const { return FActive; }
  bool Clicking() const { return FClicking; }
  bool Tracking() const { return FTracking; }
  // The rectangles of the last paint.
  TRect GlyphRect() const { return FGlyphRect; }
  TRect TextRect() const { return FTextRect; }

  // --- operations ---
  virtual void CalcButtonLayout(TCanvas* Canvas, const TRect& Client, TSize TextSize,
                                TRect& GlyphRect, TRect& TextRect);
  virtual int GlyphWidth() const;
  virtual bool IsGlyphStored();
  virtual bool IsCaptionStored();
  // Whether the form stores the two region buffers.
  virtual bool HasRegionData() const { return false; }
  virtual void RefreshStateRegion();
  virtual void DestroyRegion();
  // Changes the state: the region follows, going down tells the change links, Broadcast
  // raises the other buttons of the group, Repaint invalidates.
  void SetDownState(bool Value, bool Repaint, bool Broadcast);
  virtual void NotifyChange();
  virtual void NotifyChanging();
  virtual void NotifyLoaded();
  // Composes the face, glyph and caption off screen and copies them to Target.
  virtual void Draw(TCanvas* Target);
  // Draws at once, outside the paint cycle.
  virtual void RepaintNow();
  virtual void ReadRegionData(TStream* Stream);
  virtual void ReadDownRegionData(TStream* Stream);
  virtual void WriteRegionData(TStream* Stream);
  virtual void WriteDownRegionData(TStream* Stream);
  // Caches the region's data for the state.
  virtual void SaveRegionData(const TRegion& Region, bool Down);
  const std::vector<uint8_t>& RegionData() const { return FRegionData; }
  const std::vector<uint8_t>& DownRegionData() const { return FDownRegionData; }
  virtual void SelChange();
  virtual void UpdateExclusive();
  // Whether the button sets a window region at all.
  virtual bool UseRegion() { return false; }
  // Builds the region of the shown state and makes it the window's.
  virtual void ApplyRegion();
  virtual void InvalidateOutsideRegion(bool Erase);
  virtual bool RegionChangesWhenDown() { return false; }
  virtual void SizeToContent() {}
  virtual void SetShadesFromColor(TColor Color);
  virtual void RegisterChanges(TfcChangeLink* Link);
  virtual void UnRegisterChanges(TfcChangeLink* Link);
  // The shown-down state: Down, except while painting a copy and for ShowDownAsUp buttons.
  bool ShownDown();
  // Whether (X, Y) of the client area ((-1, -1): the cursor) lies on the button, and, with
  // NeedTracking, whether a press is being tracked too.
  bool PointInButton(int X, int Y, bool NeedTracking);

  void Click() override;
  // From another fc button: its look (colour, offsets, layout, margin, glyph count,
  // options, shade colours, spacing, tab stop, caption options).
  void Assign(TPersistent* Source) override;
  void SetName(const std::string& NewName) override;

 protected:
  virtual std::unique_ptr<TfcOffsets> CreateOffsets();
  // A region for the state, or nil; the base has only the cached data.
  virtual std::unique_ptr<TRegion> CreateRegion(bool Force, bool Down);
  virtual void FreeRegionData(std::vector<uint8_t>& Buffer) { Buffer.clear(); }
  virtual void DrawGlyph(TCanvas* Canvas, const TRect& GlyphRect);
  virtual void DrawCaption(TCanvas* Canvas, const TRect& TextRect);
  // The paint request: nothing while destroying or without a size.
  virtual void DrawItem(TCanvas* Canvas);
  // Sizes the bitmap to the button and paints the face; nothing in the base.
  virtual void DrawFace(TfcBitmap* Bitmap, bool RegionPass, bool Down, TfcShadeStyle Style) {}
  virtual void GlyphChanged(TObject* Sender) { Invalidate(); }
  virtual void DrawContent(TCanvas* Canvas, TRect& TextRect);
  virtual bool GetCaptionEnabled() { return Enabled(); }
  virtual void AdjustBounds() {}
  // The start of a press: goes down unless it toggles on release.
  void PressDown();
  // The end of a press over (Inside) or off the button.
  void ReleaseButton(bool Inside);

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void WMSize(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  virtual void CMButtonPressed(TMessage& Message);
  virtual void CMFocusChanged(TMessage& Message);
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;

  // Copied into the off-screen bitmap's halftone flag.
  bool HalftoneDraw = false;
  std::unique_ptr<TRegion> FWindowRegion;
  std::unique_ptr<TRegion> FLastRegion;
  std::vector<uint8_t> FRegionData;
  std::vector<uint8_t> FDownRegionData;
  TBitBtnKind FKind = bkCustom;
  // Made by the constructor; a descendant with its own offsets class replaces it.
  std::unique_ptr<TfcOffsets> FOffsets;

 private:
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
  void NotifyLinks(void (TfcChangeLink::*Operation)());
  void ApplyBold();
  bool IsDialogKey(uint16_t Key, TShiftState Shift);

  bool FAllowAllUp = false;
  bool FCancel = false;
  bool FDefault = false;
  bool FDown = false;
  std::unique_ptr<TBitmap> FGlyph;
  int FGroupIndex = 0;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  TModalResult FModalResult = mrNone;
  int FNumGlyphs = 0;
  TfcButtonOptions FOptions;
  std::unique_ptr<TfcShadeColors> FShadeColors;
  TfcShadeStyle FShadeStyle = fbsNormal;
  bool FSmoothFont = false;
  int FSpacing = 4;
  TButtonStyle FStyle = bsAutoDetect;
  std::unique_ptr<TfcCaptionText> FTextOptions;

  bool FTracking = false;
  bool FDownAtPress = false;
  bool FSelected = false;
  bool FShowDownAsUp = false;
  bool FActive = false;
  bool FClicking = false;
  std::vector<TfcChangeLink*> FChangeLinks;
  TRect FGlyphRect;
  TRect FTextRect;
};
