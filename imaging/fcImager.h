#pragma once
// The picture display control: it holds a Picture, copies it into a work bitmap at a size
// that depends on its draw style, runs the effect chain of its BitmapOptions on the work
// bitmap and paints the work bitmap by its DrawStyle. It has no window of its own; a
// zero-size windowed proxy takes the keyboard focus for it when it is Focusable. Change links
// hear when the processed picture changes.
//
// The imager is used on the GUI thread only: picture changes and UpdateImage from another
// thread raise EInvalidOperation; such callers hand their frames over (TThread::Synchronize).

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/WinControl.h"
#include "imaging/fcBitmap.h"
#include "imaging/fcBitmapOptions.h"
#include "imaging/fcChangeLink.h"

enum TfcImagerDrawStyle {
  dsNormal,
  dsCenter,
  dsStretch,
  dsTile,
  dsProportional,
  dsProportionalCenter
};

class TfcCustomImager;

// The zero-size window that takes the focus and the keys for an imager.
class TfcImagerWinControl : public TWinControl {
  FW_CLASS(TfcImagerWinControl, TWinControl)
 public:
  explicit TfcImagerWinControl(TComponent* AOwner);

  // The imager the focus and the keys go to; none while the imager is being freed.
  TfcCustomImager* Imager = nullptr;

  // The keyboard and focus hooks of the control layer, forwarded to the imager after the
  // base handling.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
};

class TfcCustomImager : public TGraphicControl {
  FW_CLASS(TfcCustomImager, TGraphicControl)
 public:
  explicit TfcCustomImager(TComponent* AOwner);
  ~TfcCustomImager() override;

  // The picture to show. The writer copies a picture or a graphic in; any change of the
  // picture resizes the work bitmap, reruns the chain and notifies the links.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPersistent* Value);
  // The processed picture, which is what the program saves, sends and prints.
  TfcBitmap* WorkBitmap() const { return FWorkBitmap.get(); }
  TfcBitmapOptions* BitmapOptions() const { return FBitmapOptions.get(); }

  TfcImagerDrawStyle DrawStyle() const { return FDrawStyle; }
  // dsTile also makes the chain tile the picture.
  void SetDrawStyle(TfcImagerDrawStyle Value);
  // On: the work bitmap has the picture's size and the paint scales it. Off: the scaling
  // styles give the work bitmap the control's size, so the effects run at that size.
  bool PreProcess() const { return FPreProcess; }
  void SetPreProcess(bool Value);
  // Sizes the control to the picture while Align is alNone.
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  bool SmoothStretching() const { return FWorkBitmap->SmoothStretching; }
  void SetSmoothStretching(bool Value);
  TColor TransparentColor() const { return FWorkBitmap->TransparentColor; }
  void SetTransparentColor(TColor Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool RespectPalette() const { return FRespectPalette; }
  void SetRespectPalette(bool Value);
  bool Focusable() const { return FFocusable; }
  void SetFocusable(bool Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);

  // The rectangle Paint draws into, in control coordinates.
  TRect CalcPaintRect() const;
  void NotifyChangeLinks();

  virtual void RegisterChanges(TfcChangeLink* Link);
  virtual void UnRegisterChanges(TfcChangeLink* Link);
  virtual bool PictureEmpty() const;
  // Sizes the work bitmap by the draw style and reruns the chain; an empty picture empties it.
  virtual void ResizeWorkBitmap();
  // Reruns the chain on the present picture (sizing an empty work bitmap first); nothing
  // while the picture is empty or the control loads.
  virtual void UpdateImage();
  virtual void CopyToClipboard();
  // Only when the clipboard holds a bitmap.
  virtual void PasteFromClipboard();
  virtual void CutToClipboard();
  virtual void FocusImager();

  void Invalidate() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;

  // The window that takes the focus for this imager while it is Focusable.
  TfcImagerWinControl* FocusProxy = nullptr;
  // Set while the focus proxy has the focus.
  bool HasFocus = false;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

 protected:
  friend class TfcImagerWinControl;

  void Loaded() override;
  // Forgets the focus proxy when its parent frees it first.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  virtual TfcImagerWinControl* CreateFocusControl();
  virtual void BitmapOptionsChanged(TObject* Sender);
  virtual void PictureChanged(TObject* Sender);
  virtual void AdjustAutoSize();
  virtual void HandleKeyUp(uint16_t& Key, TShiftState Shift);
  virtual void HandleKeyDown(uint16_t& Key, TShiftState Shift);
  virtual void HandleKeyPress(char& Key);
  virtual void HandleEnter();
  virtual void HandleExit();

  bool AutoSizing = false;
  bool InSetBounds = false;
  bool InResize = false;

 private:
  bool Loading() const { return ComponentState().Contains(csLoading); }
  void InvalidateParentArea(bool Erase);
  void EnsureFocusProxy();
  void FreeFocusProxy();
  void PaintWorkBitmap(const TRect& R);

  std::unique_ptr<TPicture> FPicture;
  std::unique_ptr<TfcBitmap> FWorkBitmap;
  std::unique_ptr<TfcBitmapOptions> FBitmapOptions;
  std::vector<TfcChangeLink*> FLinkList;
  TfcImagerDrawStyle FDrawStyle = dsNormal;
  bool FPreProcess = true;
  bool FAutoSize = false;
  bool FTransparent = false;
  bool FRespectPalette = true;
  bool FFocusable = false;
  bool FTabStop = false;
  int FTabOrder = -1;
};

// The imager as forms place it; all behaviour is the custom imager's.
class TfcImager : public TfcCustomImager {
  FW_CLASS(TfcImager, TfcCustomImager)
 public:
  using TfcCustomImager::TfcCustomImager;
};
