/*
 * Sends bitmaps, text and several formats at once through the shared clipboard and reads them
 * back. The tests use the one object Clipboard() returns, so contents outlive a test: each first
 * clears or overwrites what it relies on. The last test leaves the clipboard empty.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/Clipboard.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"

namespace {

TEST(ClipboardTest, BitmapGoesOnTheClipboardAndComesBackPixelForPixel) {
  TBitmap original;
  original.SetPixelFormat(pf8bit);
  original.SetSize(5, 3);
  original.Canvas()->SetPixels(4, 2, clRed);
  original.Canvas()->SetPixels(0, 1, clNavy);
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  Clipboard()->Assign(&original);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

  TPicture picture;
  picture.Assign(Clipboard());
  TBitmap* copy = picture.Bitmap();
  ASSERT_EQ(copy->Width(), 5);
  ASSERT_EQ(copy->Height(), 3);
  // The 8-bit source comes back as 24-bit, so the loop below compares the colours Pixels returns,
  // not the stored bytes.
  EXPECT_EQ(copy->PixelFormat(), pf24bit);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(copy->Canvas()->Pixels(x, y), original.Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST(ClipboardTest, ReadingAPictureFromATextClipboardRaises) {
  Clipboard()->SetAsText("hello");
  EXPECT_EQ(Clipboard()->AsText(), "hello");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap bitmap;
  EXPECT_THROW(bitmap.Assign(Clipboard()), EInvalidGraphic);
}

}  // namespace

TEST(ClipboardTest, SeveralFormatsGoOnTheClipboardAtOnce) {
  Clipboard()->SetFormats("plain", {{"text/html", "<b>x</b>"}, {"application/x-sylk", "ID;P"}});
  EXPECT_EQ(Clipboard()->AsText(), "plain");
  EXPECT_EQ(Clipboard()->AsFormat("text/html"), "<b>x</b>");
  EXPECT_EQ(Clipboard()->AsFormat("application/x-sylk"), "ID;P");
  // Setting plain text replaces the whole contents, so the HTML stored above now reads as an empty
  // string.
  Clipboard()->SetAsText("only text");
  EXPECT_EQ(Clipboard()->AsFormat("text/html"), "");
  Clipboard()->Clear();
}
