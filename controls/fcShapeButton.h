#pragma once
// The shape button: an image button with a drawn face instead of a picture — a rounded
// rectangle, ellipse, triangle, arrow, diamond, rectangle, star, trapezoid or a polygon given
// as text — filled with the button colour, turned by an orientation, given a
// three-dimensional edge, and with its window region cut to the shape.

#include <memory>
#include <vector>

#include "controls/fcImageButton.h"
#include "framework/Strings.h"

enum TfcButtonShape {
  bsRoundRect,
  bsEllipse,
  bsTriangle,
  bsArrow,
  bsDiamond,
  bsRect,
  bsStar,
  bsTrapezoid,
  bsCustom
};
enum TfcShapeOrientation { soLeft, soRight, soUp, soDown };

class TfcCustomShapeBtn : public TfcCustomImageBtn {
  FW_CLASS(TfcCustomShapeBtn, TfcCustomImageBtn)
 public:
  explicit TfcCustomShapeBtn(TComponent* AOwner);
  ~TfcCustomShapeBtn() override;

  TfcButtonShape Shape() const { return FShape; }
  void SetShape(TfcButtonShape Value);
  TfcShapeOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TfcShapeOrientation Value);
  // The width and height of the corner ellipses of a rounded rectangle.
  int RoundRectBias() const { return FRoundRectBias; }
  void SetRoundRectBias(int Value);
  // The corners of a custom shape, one "x, y" line each; the expressions may use Width and
  // Height (the button's, less one) and integer arithmetic.
  TStrings* PointList() const { return FPointList.get(); }
  void SetPointList(TStrings* Value);

  virtual bool IsRoundShape() const { return FShape == bsRoundRect || FShape == bsEllipse; }
  // The polygon of the shape, closed (the first point repeated), turned by Orientation; none
  // for the round shapes. A custom list that cannot be read turns the shape into a rectangle
  // and raises.
  std::vector<TPoint> GetShapePoints();
  // The face's background outside the shape: blue for a red button, red otherwise.
  TColor KeyColor() const;
  TColor FaceColor() const;

  bool HasRegionData() const override { return false; }
  bool UseRegion() override { return true; }
  bool RegionChangesWhenDown() override { return false; }
  // Makes the button square, as large as its larger side.
  void SizeToContent() override;
  void Assign(TPersistent* Source) override;

 protected:
  std::unique_ptr<TRegion> CreateRegion(bool Force, bool Down) override;
  void DrawFace(TfcBitmap* Bitmap, bool RegionPass, bool Down, TfcShadeStyle Style) override;
  void DrawShapeEdges(TfcBitmap* Bitmap, const std::vector<TPoint>& Points, TColor Key);

 private:
  std::vector<TPoint> GetStarPoints(int W, int H) const;
  std::vector<TPoint> GetCustomPoints(int W, int H);
  void OrientPoints(std::vector<TPoint>& Points, int W, int H) const;
  void ShapeChanged();

  TfcButtonShape FShape = bsRect;
  TfcShapeOrientation FOrientation = soUp;
  int FRoundRectBias = 25;
  std::unique_ptr<TStringList> FPointList;
};

class TfcShapeBtn : public TfcCustomShapeBtn {
  FW_CLASS(TfcShapeBtn, TfcCustomShapeBtn)
 public:
  using TfcCustomShapeBtn::TfcCustomShapeBtn;
};
