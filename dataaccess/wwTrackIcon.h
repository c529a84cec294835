#pragma once
// TwwTrackIcon: a small picture the user drags sideways between two bounds, as the indent
// markers of the rich edit's ruler. The picture is one of the library's named bitmaps
// ("wwRulerUp", "wwRulerDown"), drawn with its bottom-left colour left out.

#include <memory>
#include <string>

#include "framework/Control.h"

class TBitmap;

class TwwTrackIcon : public TGraphicControl {
  FW_CLASS(TwwTrackIcon, TGraphicControl)
 public:
  explicit TwwTrackIcon(TComponent* AOwner);
  ~TwwTrackIcon() override;

  // Loads the named bitmap and takes its size; a name the library does not have gives an
  // empty bitmap and a control of no size.
  const std::string& BitmapName() const { return FBitmapName; }
  void SetBitmapName(const std::string& Value);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  // Bounds of Left in the parent's coordinates; 0 is no bound.
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value) { FMinValue = Value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value) { FMaxValue = Value; }

  // After a drag that moved the marker, when the left button is released.
  TNotifyEvent OnEndDrag;

 protected:
  void Paint() override;
  // The left button starts a drag: the marker holds the mouse until the button is released
  // and follows the pointer sideways within its bounds.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void MoveWithinBounds(int X);

  std::unique_ptr<TBitmap> FBitmap;
  std::string FBitmapName;
  int FMinValue = 0;
  int FMaxValue = 0;
  bool FTracking = false;
  bool FMoved = false;
  int FStartX = 0;
  int FStartY = 0;
};

// Draws the library's bitmap of that name into Bitmap (sizing it); false, leaving it empty,
// for a name it does not have.
bool LoadLibraryBitmap(const std::string& Name, TBitmap* Bitmap);
