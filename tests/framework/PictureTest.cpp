/*
 * Checks that a picture keeps its own copy of a graphic, passes that copy's changes on through its
 * OnChange, and still has its old graphic after a load has failed. The tests count OnChange calls
 * and reset the count after each step, so a change that is missed or reported twice shows at the
 * step that caused it. A small graphic class defined here stands beside the bitmap to show that
 * copying and drawing go through the virtual methods of TGraphic and not through knowledge of one
 * class.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/Picture.h"

namespace {

TEST(PictureTest, OnChangeFiresOncePerChangeOfItsGraphic) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&changes](TObject*) { ++changes; };
  // Sets the count back to 0 after checking it, so each call judges only the step just before it.
  auto expectOne = [&changes](const char* what) {
    EXPECT_EQ(changes, 1) << what;
    changes = 0;
  };

  TBitmap* bitmap = picture.Bitmap();
  expectOne("bitmap created on demand");
  bitmap->SetSize(4, 3);
  expectOne("resized");
  bitmap->Canvas()->FillRect(Rect(0, 0, 2, 2));
  expectOne("drawn on");
  bitmap->SetTransparent(true);
  expectOne("made transparent");
  // The bitmap is already 4 x 3 from the resize above, so setting that size again must stay
  // silent.
  bitmap->SetSize(4, 3);
  EXPECT_EQ(changes, 0) << "same size is no change";

  TBitmap other;
  other.SetSize(2, 2);
  picture.SetGraphic(&other);
  expectOne("graphic replaced");
  EXPECT_EQ(picture.Width(), 2);
  other.SetSize(5, 5);
  EXPECT_EQ(changes, 0) << "the picture holds a copy";
  picture.Graphic()->SetWidth(3);
  expectOne("held copy resized");
  picture.Assign(nullptr);
  expectOne("emptied");
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST(PictureTest, LoadsFilesByExtensionAndKeepsItsGraphicOnFailure) {
  // The extension is in capitals on purpose: finding the loader must not depend on case.
  const std::string path = ::testing::TempDir() + "picture_test.BMP";
  TBitmap bitmap;
  bitmap.SetSize(6, 4);
  bitmap.SaveToFile(path);

  TPicture picture;
  picture.LoadFromFile(path);
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 6);

  EXPECT_THROW(picture.LoadFromFile(::testing::TempDir() + "picture.xyz"), EInvalidGraphic);
  const std::string broken = ::testing::TempDir() + "broken.bmp";
  std::FILE* f = std::fopen(broken.c_str(), "wb");
  // The first two letters are those of a real bitmap file, so the failure comes from reading the
  // contents and not from an unknown extension.
  std::fputs("BMnot a bitmap", f);
  std::fclose(f);
  EXPECT_THROW(picture.LoadFromFile(broken), EInvalidGraphic);
  // Still the 6 of the first file: neither failed load has touched the graphic held before.
  EXPECT_EQ(picture.Width(), 6);
  std::remove(path.c_str());
  std::remove(broken.c_str());
}

// A graphic of a class of its own (as an effects bitmap is): one colour at a size. It copies
// itself into others of its class and into bitmaps, and records where it was drawn.
class TPlainGraphic : public TGraphic {
  FW_CLASS(TPlainGraphic, TGraphic)
 public:
  TGraphic* NewInstance() const override { return new TPlainGraphic; }
  // Copies size and colour but not Drawn, so a copy starts with an empty record of its own.
  // Changed comes once after all three fields are set, which makes one assignment one change. A
  // source of another class goes to the base, which ends in EConvertError for a bitmap.
  void Assign(TPersistent* Source) override {
    auto* plain = dynamic_cast<TPlainGraphic*>(Source);
    if (!plain) return TGraphic::Assign(Source);
    FW = plain->FW;
    FH = plain->FH;
    Color = plain->Color;
    Changed(this);
  }
  bool Empty() const override { return FW == 0 || FH == 0; }
  int Width() const override { return FW; }
  int Height() const override { return FH; }
  void SetWidth(int Value) override {
    FW = Value;
    Changed(this);
  }
  void SetHeight(int Value) override {
    FH = Value;
    Changed(this);
  }
  void Draw(TCanvas* ACanvas, const TRect& Rect) override {
    Drawn.push_back(Rect);
    ACanvas->Brush()->SetColor(Color);
    ACanvas->FillRect(Rect);
  }
  void LoadFromStream(TStream*) override {}
  void SaveToStream(TStream*) override {}

  TColor Color = clRed;
  std::vector<TRect> Drawn;

 protected:
  // Reached when a bitmap is assigned from this graphic. The bitmap gets its size first, since the
  // drawing needs pixels to land on; StretchDraw then comes back to Draw, which also adds an entry
  // to Drawn.
  void AssignTo(TPersistent* Dest) override {
    auto* bitmap = dynamic_cast<TBitmap*>(Dest);
    if (!bitmap) return TGraphic::AssignTo(Dest);
    bitmap->SetSize(FW, FH);
    bitmap->Canvas()->StretchDraw(Rect(0, 0, FW, FH), this);
  }

 private:
  int FW = 3, FH = 2;
};

TEST(PictureTest, AGraphicOfAnotherClassIsHeldDrawnAndCopiedIntoABitmap) {
  TPlainGraphic plain;
  plain.Color = clBlue;
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&changes](TObject*) { ++changes; };
  picture.Assign(&plain);
  auto* held = dynamic_cast<TPlainGraphic*>(picture.Graphic());
  ASSERT_NE(held, nullptr) << "the picture holds a copy of the graphic's own class";
  EXPECT_NE(held, &plain);
  EXPECT_EQ(held->Color, clBlue);
  EXPECT_EQ(changes, 1);
  held->SetWidth(4);
  EXPECT_EQ(changes, 2) << "changes of the held graphic reach the picture";
  EXPECT_EQ(picture.Width(), 4);

  TBitmap target;
  target.SetSize(10, 10);
  // Draw uses the graphic's own size: 4 x 2 at (1, 2) gives Rect(1, 2, 5, 4). StretchDraw passes
  // its rectangle on as it is.
  target.Canvas()->Draw(1, 2, held);
  target.Canvas()->StretchDraw(Rect(5, 5, 10, 7), held);
  EXPECT_EQ(held->Drawn, (std::vector<TRect>{Rect(1, 2, 5, 4), Rect(5, 5, 10, 7)}));
  // The last pixel inside Rect(5, 5, 10, 7), whose right and bottom edges are excluded.
  EXPECT_EQ(target.Canvas()->Pixels(9, 6), clBlue);

  TBitmap copy;
  copy.Assign(picture.Graphic());  // the bitmap does not know the class: the graphic copies itself
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.Canvas()->Pixels(3, 1), clBlue);
  EXPECT_THROW(held->Assign(&copy), EConvertError);
}

}  // namespace
