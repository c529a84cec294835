#include <gtest/gtest.h>

#include <cstdio>

#include "framework/Exceptions.h"
#include "framework/Picture.h"

namespace {

TEST(PictureTest, OnChangeFiresOncePerChangeOfItsGraphic) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&changes](TObject*) { ++changes; };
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
  std::fputs("BMnot a bitmap", f);
  std::fclose(f);
  EXPECT_THROW(picture.LoadFromFile(broken), EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 6);
  std::remove(path.c_str());
  std::remove(broken.c_str());
}

}  // namespace
