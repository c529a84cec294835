/*
 * Pins down how TfcBitmap lays out its pixels, reports changes, converts to and from other
 * graphics and streams, and holds its picture in memory. The tests share no state: each builds its
 * own bitmaps, acts on them and reads bytes, pixels or properties back. Where notifications are
 * counted, the listener is attached after the setup calls, so the count covers just the action
 * under test. Tests that read a stream rewind it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/GraphicsObjects.h"
#include "framework/Stream.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

// Counts the bitmap's OnChange events and the calls of one link registered with it.
struct TChangeCounter {
  // Both lambdas capture this and the bitmap is handed the address of Link, so a counter has to
  // stay where it was built for as long as the bitmap may notify it. Changes made before
  // construction are not counted.
  explicit TChangeCounter(TfcBitmap& Bitmap) {
    Bitmap.OnChange = [this](TObject*) { ++Events; };
    Link.OnChange = [this](TObject* Sender) {
      ++Links;
      LastSender = Sender;
    };
    Bitmap.RegisterChanges(&Link);
  }
  TfcChangeLink Link;
  int Events = 0;
  int Links = 0;
  TObject* LastSender = nullptr;
};

TEST(FcBitmapLayoutTest, RowsArePaddedToFourBytes) {
  struct Case {
    int Width, Stride, Padding;
  };
  // A pixel takes three bytes and a row is rounded up to a multiple of four. Width 5 needs 15
  // bytes, so its stride is 16 with 1 byte of padding; width 4 fills 12 bytes exactly and needs
  // none.
  for (const Case& c :
       {Case{1, 4, 1}, Case{2, 8, 2}, Case{3, 12, 3}, Case{4, 12, 0}, Case{5, 16, 1}}) {
    TfcBitmap bitmap;
    bitmap.SetSize(c.Width, 3);
    EXPECT_EQ(bitmap.RowStride(), c.Stride) << "width " << c.Width;
    EXPECT_EQ(bitmap.RowPadding(), c.Padding) << "width " << c.Width;
    EXPECT_EQ(bitmap.PixelDataSize(), 3 * c.Stride);
    // Row 0 comes first in memory and each later row starts one full stride further on, so at
    // width 3 row 1 begins at byte 12, not at byte 9.
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(reinterpret_cast<uint8_t*>(bitmap.RowTable()[y]),
                bitmap.PixelData() + y * c.Stride);
  }
}

TEST(FcBitmapLayoutTest, NewSizeMakesEveryByteWhite) {
  TfcBitmap bitmap;
  bitmap.SetSize(3, 2);
  // The black pixel makes the second SetSize visible: asking for the size the bitmap already has
  // still wipes it to white, unlike SetDimensions.
  bitmap.Canvas()->SetPixels(0, 0, clBlack);
  bitmap.SetSize(3, 2);
  EXPECT_EQ(bitmap.PixelDataSize(), 24);
  // Two rows with a stride of 12 make 24 bytes, so the comparison also covers the 3 padding bytes
  // at the end of each row.
  const std::vector<uint8_t> bytes(bitmap.PixelData(), bitmap.PixelData() + 24);
  EXPECT_EQ(bytes, std::vector<uint8_t>(24, 255));
}

TEST(FcBitmapLayoutTest, ZeroSideGivesEmptyBitmap) {
  // One side of zero or less is enough to empty the bitmap, and both sides then read 0: {0, 5}
  // does not keep its height of 5.
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
    TfcBitmap bitmap;
    // Starting from a real picture shows that the old pixel block and the canvas binding are given
    // up, not merely absent from the start.
    bitmap.SetSize(4, 4);
    bitmap.SetSize(w, h);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.PixelData(), nullptr);
    EXPECT_FALSE(bitmap.Canvas()->Bound());
  }
}

TEST(FcBitmapLayoutTest, SetDimensionsKeepsPixelsOnlyAtTheSameSize) {
  TfcBitmap bitmap;
  FillGrey(bitmap, 2, 1, {10, 20});
  bitmap.SetDimensions(2, 1);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{10, 20}));
  // A real change of width discards the old picture: 10 and 20 are not carried over, and all three
  // pixels come back white.
  bitmap.SetWidth(3);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{255, 255, 255}));
  bitmap.SetHeight(2);
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.Width(), 3);
}

TEST(FcBitmapLayoutTest, CanvasDrawsIntoTheSamePixels) {
  TfcBitmap bitmap;
  bitmap.SetSize(3, 2);
  // The canvas takes x before y while the row table is indexed by row and then column, so (2, 1)
  // here is [1][2] there. Writing once from each side shows that neither works on a copy.
  bitmap.Canvas()->SetPixels(2, 1, RGB(10, 20, 30));
  EXPECT_EQ(bitmap.RowTable()[1][2], fcRGB(10, 20, 30));
  bitmap.RowTable()[0][1] = fcRGB(1, 2, 3);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), RGB(1, 2, 3));
}

TEST(FcBitmapNotifyTest, EmptyingFiresChangedOnce) {
  TBitmap empty;
  // A null source and a framework bitmap that was given no size must have the same effect: the
  // picture goes, and listeners hear of it once.
  for (TPersistent* source : std::initializer_list<TPersistent*>{nullptr, &empty}) {
    TfcBitmap bitmap;
    bitmap.SetSize(2, 2);
    TChangeCounter counter(bitmap);
    bitmap.Assign(source);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(counter.Events, 1);
    EXPECT_EQ(counter.Links, 1);
    EXPECT_EQ(counter.LastSender, &bitmap);
  }
}

TEST(FcBitmapNotifyTest, AssignToAnotherFcBitmapCopiesEverythingWithOneChange) {
  TfcBitmap source;
  FillGrey(source, 2, 2, {1, 2, 3, 4});
  source.SetTransparent(true);
  source.SmoothStretching = true;
  source.TransparentColor = clRed;
  source.SourcePixelFormat = pf8bit;
  source.RespectPalette = true;
  source.AllowHalftone = true;
  source.ColorTable[7] = TRGBQuad{1, 2, 3, 0};
  source.PaletteFlags = {true, true};
  TfcBitmap dest;
  TChangeCounter counter(dest);
  // Pixels and settings all travel in this one call, yet listeners hear of a single change.
  // MuteChanges has to be off again afterwards, or later changes to dest would go unreported.
  dest.Assign(&source);
  EXPECT_EQ(counter.Events, 1);
  EXPECT_EQ(counter.Links, 1);
  EXPECT_EQ(ReadGrey(dest), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(dest.Transparent());
  EXPECT_TRUE(dest.SmoothStretching);
  EXPECT_EQ(dest.TransparentColor, clRed);
  EXPECT_EQ(dest.SourcePixelFormat, pf8bit);
  EXPECT_TRUE(dest.RespectPalette);
  EXPECT_TRUE(dest.AllowHalftone);
  EXPECT_EQ(dest.ColorTable, source.ColorTable);
  EXPECT_EQ(dest.PaletteFlags, (std::array<bool, 2>{true, true}));
  EXPECT_FALSE(dest.MuteChanges);
}

TEST(FcBitmapNotifyTest, AssigningAnEmptyFcBitmapEmptiesWithOneChange) {
  TfcBitmap source, dest;
  dest.SetSize(2, 2);
  TChangeCounter counter(dest);
  dest.Assign(&source);
  EXPECT_TRUE(dest.Empty());
  EXPECT_EQ(counter.Events, 1);
}

TEST(FcBitmapNotifyTest, LinkRegisteredTwiceIsCalledTwice) {
  TfcBitmap bitmap;
  TfcChangeLink link;
  int calls = 0;
  link.OnChange = [&](TObject*) { ++calls; };
  bitmap.RegisterChanges(&link);
  // A repeated registration adds a second entry instead of being ignored, so SetSize makes 2
  // calls. Each UnRegisterChanges takes out one entry: the next Changed brings the count to 3, and
  // after the second removal it stays there.
  bitmap.RegisterChanges(&link);
  bitmap.SetSize(1, 1);
  EXPECT_EQ(calls, 2);
  bitmap.UnRegisterChanges(&link);
  bitmap.Changed(&bitmap);
  EXPECT_EQ(calls, 3);
  bitmap.UnRegisterChanges(&link);
  bitmap.Changed(&bitmap);
  EXPECT_EQ(calls, 3);
}

TEST(FcBitmapNotifyTest, MuteChangesSilencesEventAndLinks) {
  TfcBitmap bitmap;
  TChangeCounter counter(bitmap);
  bitmap.MuteChanges = true;
  bitmap.SetSize(2, 2);
  bitmap.Assign(nullptr);
  EXPECT_EQ(counter.Events, 0);
  EXPECT_EQ(counter.Links, 0);
}

TEST(FcBitmapNotifyTest, ListenerUnregisteringDuringTheWalkEndsItSafely) {
  TfcBitmap bitmap;
  TfcChangeLink first, second;
  int secondCalls = 0;
  // Removes itself and the following link while SetSize is still notifying. A link taken out
  // during the walk must not be called any more, so secondCalls stays 0 although second was
  // registered when the change began.
  first.OnChange = [&](TObject*) {
    bitmap.UnRegisterChanges(&first);
    bitmap.UnRegisterChanges(&second);
  };
  second.OnChange = [&](TObject*) { ++secondCalls; };
  bitmap.RegisterChanges(&first);
  bitmap.RegisterChanges(&second);
  bitmap.SetSize(1, 1);
  EXPECT_EQ(secondCalls, 0);
}

// An 8-bit framework bitmap whose four pixels use table entries 3, 200, 77 and 255 of a
// table in which every entry differs.
void MakeIndexedBitmap(TBitmap& Bitmap) {
  Bitmap.SetPixelFormat(pf8bit);
  Bitmap.SetSize(2, 2);
  std::vector<TRGBQuad> table(256);
  // Entry 200 becomes blue 200, green 55 and red 100. Blue equals the index, so a colour from this
  // table leads back to exactly one entry.
  for (int i = 0; i < 256; ++i)
    table[i] = TRGBQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i / 2), 0};
  Bitmap.SetColorTable(0, table);
  Bitmap.ScanLine(0)[0] = 3;
  Bitmap.ScanLine(0)[1] = 200;
  Bitmap.ScanLine(1)[0] = 77;
  Bitmap.ScanLine(1)[1] = 255;
}

TEST(FcBitmapConvertTest, IndexedBitmapLoadsAndSavesBackWithItsTable) {
  TBitmap indexed;
  MakeIndexedBitmap(indexed);
  TMemoryStream file;
  indexed.SaveToStream(&file);
  // Writing leaves the position at the end of the data, so loading without this rewind would find
  // nothing to read.
  file.SetPosition(0);

  TfcBitmap bitmap;
  bitmap.LoadFromStream(&file);
  EXPECT_TRUE(bitmap.PaletteFlags[0]);
  EXPECT_EQ(bitmap.SourcePixelFormat, pf8bit);
  EXPECT_EQ(bitmap.RowTable()[0][1], (TfcPixel{200, 55, 100}));
  EXPECT_EQ(std::vector<TRGBQuad>(bitmap.ColorTable.begin(), bitmap.ColorTable.end()),
            indexed.ColorTable());

  TMemoryStream saved;
  // The picture is held as full colour pixels but goes out as pf8bit with the loaded table.
  // Comparing the scan line bytes below checks the indices themselves, not just the colours they
  // select.
  bitmap.SaveToStream(&saved);
  saved.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&saved);
  EXPECT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(back.ColorTable(), indexed.ColorTable());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(back.ScanLine(y)[x], indexed.ScanLine(y)[x]);
}

TEST(FcBitmapConvertTest, FrameworkBitmapRoundTripKeepsPixelsAndTransparency) {
  TfcBitmap bitmap;
  FillPixels(bitmap, 3, 1, {fcRGB(1, 2, 3), fcRGB(4, 5, 6), fcRGB(7, 8, 9)});
  bitmap.SetTransparent(true);
  bitmap.TransparentColor = RGB(4, 5, 6);
  TBitmap framework;
  framework.Assign(&bitmap);
  EXPECT_EQ(framework.PixelFormat(), pf24bit);
  EXPECT_TRUE(framework.Transparent());
  EXPECT_EQ(framework.TransparentColor(), RGB(4, 5, 6));
  // Saving never leaves out the key colour.
  EXPECT_EQ(framework.Canvas()->Pixels(1, 0), RGB(4, 5, 6));

  TfcBitmap back;
  back.Assign(&framework);
  EXPECT_EQ(ReadPixels(back), ReadPixels(bitmap));
  EXPECT_TRUE(back.Transparent());
  // The framework bitmap is pf24bit, so this flag stays off, whereas the 8-bit load above turns it
  // on.
  EXPECT_FALSE(back.PaletteFlags[0]);
}

TEST(FcBitmapConvertTest, AssigningABitmapToItselfKeepsThePicture) {
  TfcBitmap bitmap;
  FillGrey(bitmap, 2, 1, {10, 20});
  // Source and destination are the same pixels here, so clearing or resizing the destination
  // before reading the source would lose 10 and 20.
  bitmap.Assign(&bitmap);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{10, 20}));
}

TEST(FcBitmapConvertTest, OtherGraphicsAreDrawnIn) {
  TSolidGraphic solid(2, 3, RGB(9, 8, 7));
  TfcBitmap bitmap;
  bitmap.Assign(&solid);
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Height(), 3);
  EXPECT_EQ(ReadPixels(bitmap), std::vector<TfcPixel>(6, fcRGB(9, 8, 7)));
}

TEST(FcBitmapConvertTest, UnsupportedClassesRaiseTheConversionError) {
  TFont font;
  TfcBitmap bitmap;
  bitmap.SetSize(1, 1);
  try {
    bitmap.Assign(&font);
    // Reached when Assign returns normally; without it a missing exception would let the test pass
    // unnoticed.
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a TFont to a TfcBitmap");
  }
  EXPECT_THROW(font.Assign(&bitmap), EConvertError);
}

TEST(FcBitmapConvertTest, StreamThatIsNoBitmapRaisesAndKeepsThePicture) {
  TfcBitmap bitmap;
  FillGrey(bitmap, 2, 1, {10, 20});
  TMemoryStream stream;
  // The length 19 counts the text without its terminating null.
  stream.WriteBuffer("not a bitmap at all", 19);
  stream.SetPosition(0);
  EXPECT_THROW(bitmap.LoadFromStream(&stream), EInvalidGraphic);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{10, 20}));
}

TEST(FcBitmapMemoryTest, SaveAndRestoreRoundTripTheBytes) {
  TfcBitmap bitmap;
  bitmap.SetSize(3, 2);
  // The largest value is 23 * 7 = 161, so the cast loses nothing and all 24 bytes differ, padding
  // included. A shifted or swapped byte would therefore show.
  for (int i = 0; i < bitmap.PixelDataSize(); ++i)
    bitmap.PixelData()[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> before(bitmap.PixelData(),
                                    bitmap.PixelData() + bitmap.PixelDataSize());
  // Saving moves the picture out and leaves the bitmap empty; restoring brings it back, gives up
  // the memory image and reports one change.
  bitmap.SaveToMemory();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_TRUE(bitmap.HasMemoryImage());
  TChangeCounter counter(bitmap);
  bitmap.RestoreFromMemory();
  EXPECT_FALSE(bitmap.HasMemoryImage());
  EXPECT_EQ(counter.Events, 1);
  // These stop the test on a wrong size, before the pixel block is read for the comparison below.
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(std::vector<uint8_t>(bitmap.PixelData(), bitmap.PixelData() + bitmap.PixelDataSize()),
            before);
}

TEST(FcBitmapMemoryTest, SavingAnEmptyBitmapLeavesNothingToRestore) {
  TfcBitmap bitmap;
  bitmap.SaveToMemory();
  EXPECT_FALSE(bitmap.HasMemoryImage());
  TChangeCounter counter(bitmap);
  // With no memory image there is nothing to bring back, so the call leaves the bitmap empty and
  // reports no change.
  bitmap.RestoreFromMemory();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(counter.Events, 0);
}

TEST(FcBitmapMemoryTest, DataOfTheWrongLengthIsRefusedBeforeAnythingChanges) {
  TfcBitmap bitmap;
  FillGrey(bitmap, 2, 1, {10, 20});
  const std::vector<uint8_t> data(11, 0);  // 2 x 2 needs 16 bytes
  // At width 2 the 6 colour bytes are padded to a stride of 8, which gives the 16 bytes for two
  // rows. A refusal has to come before the resize, since resizing would already have wiped 10 and
  // 20.
  EXPECT_THROW(bitmap.LoadFromMemory(data.data(), 11, TSize{2, 2}), EInvalidGraphicOperation);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{10, 20}));
}

}  // namespace
