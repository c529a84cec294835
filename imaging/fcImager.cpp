/*
 * Keeps a processed copy of the picture and paints only that copy. A picture, size or style change
 * goes to ResizeWorkBitmap, which sizes the work bitmap and runs the effect chain through
 * UpdateImage. The chain's change event comes back to BitmapOptionsChanged, which asks the parent
 * for a repaint and tells the links; Paint then places the finished bitmap by the draw style.
 * InResize and AutoSizing keep these calls, which can lead back to each other, from looping.
 */
#include "imaging/fcImager.h"

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/Thread.h"
#include "imaging/fcDrawRoutines.h"

namespace {

void CheckGuiThread() {
  if (!TThread::IsGuiThread())
    throw EInvalidOperation("An imager is used on the GUI thread only; hand frames over to it");
}

bool ScalesToControl(TfcImagerDrawStyle Style) {
  return Style == dsStretch || Style == dsTile || Style == dsProportional ||
         Style == dsProportionalCenter;
}

}  // namespace

TfcCustomImager::TfcCustomImager(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FPicture(std::make_unique<TPicture>()),
      FWorkBitmap(std::make_unique<TfcBitmap>()),
      FBitmapOptions(std::make_unique<TfcBitmapOptions>(this)) {
  ControlStyle.Include(csOpaque);
  FWorkBitmap->RespectPalette = true;
  FWorkBitmap->AllowHalftone = true;
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
  FBitmapOptions->SourcePicture = FPicture.get();
  FBitmapOptions->TargetBitmap = FWorkBitmap.get();
  FBitmapOptions->OnChange = [this](TObject* Sender) { BitmapOptionsChanged(Sender); };
  // The size comes last: changing it runs ResizeWorkBitmap, which needs the picture, the work
  // bitmap and the options in place.
  SetBounds(Left(), Top(), 100, 100);
}

TfcCustomImager::~TfcCustomImager() {
  Destroying();
  FreeFocusProxy();
  // Members are destroyed in reverse order, the options and the work bitmap before the picture, so
  // a late picture event would reach freed objects.
  FPicture->OnChange = nullptr;
  FBitmapOptions->OnChange = nullptr;
}

// --- Picture and sizing ------------------------------------------------------------------------

bool TfcCustomImager::PictureEmpty() const {
  return !FPicture || !FPicture->Graphic() || FPicture->Graphic()->Empty();
}

void TfcCustomImager::SetPicture(TPersistent* Value) {
  CheckGuiThread();
  FPicture->Assign(Value);
}

void TfcCustomImager::PictureChanged(TObject* Sender) {
  CheckGuiThread();
  ResizeWorkBitmap();
  // An emptied picture runs no chain and so gives no change event; these two calls are then what
  // clears the area and tells the links.
  InvalidateParentArea(true);
  NotifyChangeLinks();
}

void TfcCustomImager::ResizeWorkBitmap() {
  if (Loading()) return;
  // An emptied picture shows nothing: a work bitmap of the control's size would go on
  // showing the last picture it processed.
  if (PictureEmpty())
    FWorkBitmap->SetDimensions(0, 0);
  else if (!FPreProcess && ScalesToControl(FDrawStyle))
    FWorkBitmap->SetDimensions(Width(), Height());
  else if (FBitmapOptions->Rotation()->Angle() != 0) {
    // The square takes the longer side, so a 300 by 200 picture gets 300 by 300, enough for a
    // quarter turn.
    const int side = fcMax(FPicture->Width(), FPicture->Height());
    FWorkBitmap->SetDimensions(side, side);
  } else
    FWorkBitmap->SetDimensions(FPicture->Width(), FPicture->Height());
  // UpdateImage calls back here while the work bitmap is empty, and it can stay empty, as in a
  // stretched control of zero width. The nested call runs the chain directly instead of calling
  // UpdateImage again without end.
  if (InResize) {
    FBitmapOptions->ApplyEffects();
  } else {
    TFlagScope resizing(InResize);
    UpdateImage();
  }
  AdjustAutoSize();
}

void TfcCustomImager::UpdateImage() {
  CheckGuiThread();
  if (PictureEmpty() || Loading()) return;
  if (FWorkBitmap->Empty()) ResizeWorkBitmap();
  FBitmapOptions->ApplyEffects();
}

void TfcCustomImager::AdjustAutoSize() {
  if (!FAutoSize || PictureEmpty() || Loading() || Align() != alNone) return;
  // With this flag set SetBounds only passes the new size on; otherwise it would call
  // ResizeWorkBitmap, which ends by calling this method again.
  TFlagScope sizing(AutoSizing);
  if (FPicture->Width() != Width() || FPicture->Height() != Height())
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TfcCustomImager::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustAutoSize();
}

// A real size change rebuilds the work bitmap once the old area has been repainted; the
// parent is kept from erasing meanwhile and the imager's own invalidations are held back.
void TfcCustomImager::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if ((AWidth == Width() && AHeight == Height()) || AutoSizing) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  TFlagScope settingBounds(InSetBounds);
  if (TWinControl* parent = Parent()) {
    const bool wasOpaque = parent->ControlStyle.Contains(csOpaque);
    parent->ControlStyle.Include(csOpaque);
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!wasOpaque) parent->ControlStyle.Exclude(csOpaque);
  } else {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  }
  if (Visible()) Update();
  // While AutoSize is on and Align is alNone this also puts the control back to the picture's
  // size, so a different size set by a caller does not last.
  ResizeWorkBitmap();
}

void TfcCustomImager::Loaded() {
  TGraphicControl::Loaded();
  AdjustAutoSize();
  FBitmapOptions->ApplyEffects();
}

// --- Properties with side effects -----------------------------------------------------------

void TfcCustomImager::SetDrawStyle(TfcImagerDrawStyle Value) {
  if (Value == FDrawStyle) return;
  FDrawStyle = Value;
  // Set before the resize, because the chain run it starts already reads TileMode.
  FBitmapOptions->TileMode = Value == dsTile;
  ResizeWorkBitmap();
  Invalidate();
}

void TfcCustomImager::SetPreProcess(bool Value) {
  if (Value == FPreProcess) return;
  FPreProcess = Value;
  ResizeWorkBitmap();
}

void TfcCustomImager::SetSmoothStretching(bool Value) {
  if (Value == FWorkBitmap->SmoothStretching) return;
  FWorkBitmap->SmoothStretching = Value;
  UpdateImage();
  Invalidate();
}

void TfcCustomImager::SetTransparentColor(TColor Value) {
  if (Value == FWorkBitmap->TransparentColor) return;
  FWorkBitmap->TransparentColor = Value;
  UpdateImage();
  Invalidate();
}

// The work bitmap draws transparently with the imager; the picture's graphic takes the flag
// too, so that a stretched copy leaves its key colour out as well.
void TfcCustomImager::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  FWorkBitmap->MuteChanges = true;
  FWorkBitmap->SetTransparent(Value);
  FWorkBitmap->MuteChanges = false;
  if (!PictureEmpty()) FPicture->Graphic()->SetTransparent(Value);
  Invalidate();
}

void TfcCustomImager::SetRespectPalette(bool Value) {
  if (Value == FRespectPalette) return;
  FRespectPalette = Value;
  const bool colouring = FBitmapOptions->Color() != clNone || FBitmapOptions->TintColor() != clNone;
  // A colour shift or tint turns this off in the work bitmap only; FRespectPalette keeps what the
  // caller asked for.
  FWorkBitmap->RespectPalette = Value && !colouring;
  Invalidate();
}

// --- Repaint and notification ---------------------------------------------------------------

void TfcCustomImager::InvalidateParentArea(bool Erase) {
  if (!Parent()) return;
  const TRect bounds = BoundsRect();
  Parent()->InvalidateRect(&bounds, Erase);
}

void TfcCustomImager::Invalidate() {
  if (InSetBounds) return;
  InvalidateParentArea(true);
}

void TfcCustomImager::BitmapOptionsChanged(TObject* Sender) {
  // Goes past the InSetBounds test in Invalidate, so the chain run at the end of SetBounds still
  // brings a repaint. The background is erased only for a transparent imager, where old pixels
  // would show through.
  InvalidateParentArea(FTransparent);
  NotifyChangeLinks();
}

void TfcCustomImager::NotifyChangeLinks() {
  // The count is read once; the bound check keeps a listener that unregisters from
  // sending the walk past the end.
  const size_t count = FLinkList.size();
  for (size_t i = 0; i < count && i < FLinkList.size(); ++i) {
    TfcChangeLink* link = FLinkList[i];
    link->Sender = FWorkBitmap.get();
    link->Change();
  }
}

// The list does not own its links, so a link must unregister before it is freed. One registered
// twice hears each change twice, and UnRegisterChanges removes one entry per call.
void TfcCustomImager::RegisterChanges(TfcChangeLink* Link) { FLinkList.push_back(Link); }

void TfcCustomImager::UnRegisterChanges(TfcChangeLink* Link) {
  auto it = std::find(FLinkList.begin(), FLinkList.end(), Link);
  if (it != FLinkList.end()) FLinkList.erase(it);
}

// --- Painting --------------------------------------------------------------------------------

TRect TfcCustomImager::CalcPaintRect() const {
  const TRect client = Rect(0, 0, Width(), Height());
  switch (FDrawStyle) {
    case dsNormal: return Rect(0, 0, FPicture->Width(), FPicture->Height());
    case dsCenter: {
      // A control 100 wide and a bitmap 40 wide give x = 50 - 20 = 30; a bitmap 140 wide gives
      // -20, so both edges are cut off equally.
      const int x = Width() / 2 - FWorkBitmap->Width() / 2;
      const int y = Height() / 2 - FWorkBitmap->Height() / 2;
      return Rect(x, y, Width() - x, Height() - y);
    }
    case dsStretch:
    case dsTile: return client;
    case dsProportional:
      return fcProportionalRect(client, FWorkBitmap->Width(), FWorkBitmap->Height());
    case dsProportionalCenter:
      return fcProportionalCenterRect(client, FWorkBitmap->Width(), FWorkBitmap->Height());
  }
  return client;
}

void TfcCustomImager::Paint() {
  TGraphicControl::Paint();
  if (ComponentState().Contains(csDestroying)) return;
  // The work bitmap can still be empty under a picture that is not, since ResizeWorkBitmap returns
  // early during loading; the first paint then builds it.
  if (FWorkBitmap->Empty()) {
    // The chain's change event asks for the next paint.
    if (!PictureEmpty()) UpdateImage();
    return;
  }
  PaintWorkBitmap(CalcPaintRect());
}

void TfcCustomImager::PaintWorkBitmap(const TRect& R) {
  TCanvas* canvas = Canvas();
  // With PreProcess off the work bitmap already has its painted size: a 400 by 300 picture
  // stretched to a 100 by 100 control is 100 by 100 here and is drawn unscaled. With PreProcess on
  // it is 400 by 300 and StretchDraw scales it.
  if (!FPreProcess || FDrawStyle == dsNormal || FDrawStyle == dsCenter)
    canvas->Draw(R.Left, R.Top, FWorkBitmap.get());
  else if (FDrawStyle == dsTile)
    FWorkBitmap->TileDraw(canvas, R);
  else
    canvas->StretchDraw(R, FWorkBitmap.get());
}
