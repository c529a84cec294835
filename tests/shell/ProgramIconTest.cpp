// The program's icon: a camera drawn at every size a desktop or tray asks for, shown as the
// windows' icon and, without an image of its own, by the tray icon.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <memory>
#include <set>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "shell/ProgramIcon.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

TEST(ProgramIconTest, TheCameraFillsTheMiddleAndLeavesTheCornersClear) {
  for (int size : {16, 32, 48}) {
    std::unique_ptr<TBitmap> icon = DrawProgramIcon(size);
    ASSERT_EQ(icon->Width(), size);
    ASSERT_EQ(icon->Height(), size);
    TCanvas* canvas = icon->Canvas();
    EXPECT_EQ(ColorToRGB(canvas->Pixels(0, 0)), ColorToRGB(clFuchsia)) << size;
    EXPECT_EQ(ColorToRGB(canvas->Pixels(0, size - 1)), ColorToRGB(clFuchsia)) << size;
    // A recognisable picture, not a plain square: body, lens ring, glass and lamp.
    std::set<TColor> colours;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) colours.insert(ColorToRGB(canvas->Pixels(x, y)));
    EXPECT_GE(colours.size(), 5u) << size;
    EXPECT_NE(ColorToRGB(canvas->Pixels(size / 2, size * 57 / 100)), ColorToRGB(clFuchsia)) << size;
  }
}

TEST(ProgramIconTest, TheMainWindowMakesItTheProgramsIconAtSeveralSizes) {
  CreateMainWindow();
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  FreeMainWindow();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(48, 48)));
}

}  // namespace
