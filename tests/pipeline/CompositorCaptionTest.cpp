// The captions: date and time formats, the caption texts, their character set and when they
// are drawn at all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/ActnList.h"
#include "framework/Bitmap.h"
#include "pipeline/core/Captions.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

const TDateTime kCaptionTime = EncodeDate(2003, 12, 16) + EncodeTime(21, 5, 7, 0);

TEST(CompositorCaptionTextTest, EveryFormatOfTheListAtOneTime) {
  const std::pair<const char*, const char*> cases[] = {
      {"MM/dd HH:mm:ss am/pm", "12/16 09:05:07 pm"},
      {"HH:mm", "21:05"},
      {"hh:mm am/pm", "09:05 pm"},
      {"HH:mm:ss", "21:05:07"},
      {"MM/dd/yyyy HH:mm", "12/16/2003 21:05"},
      {"M/d/yyyy hh:mm am/pm", "12/16/2003 09:05 pm"},
      {"MM/dd/yyyy hh:mm am/pm", "12/16/2003 09:05 pm"},
      {"MM/dd/yyyy HH:mm:ss", "12/16/2003 21:05:07"},
      {"MMM/dd/yyyy HH:mm", "Dec/16/2003 21:05"},
      {"MMM/dd/yyyy HH:mm am/pm", "Dec/16/2003 09:05 pm"},
      {"MMM/dd/yyyy HH:mm:ss", "Dec/16/2003 21:05:07"},
      {"MMMM/dd/yyyy HH:mm", "December/16/2003 21:05"},
      {"MMMM/dd/yyyy HH:mm am/pm", "December/16/2003 09:05 pm"},
      {"MMMM/dd/yyyy HH:mm:ss", "December/16/2003 21:05:07"},
      {"\xC2\xA9 yyyy, HH:mm:ss", "\xC2\xA9 2003, 21:05:07"},
  };
  for (const auto& [format, text] : cases)
    EXPECT_EQ(CaptionDateTime(format, kCaptionTime, 0), text) << format;
}

TEST(CompositorCaptionTextTest, WholeHoursAddedRollIntoTheNextDay) {
  EXPECT_EQ(CaptionDateTime("MM/dd HH:mm", kCaptionTime, 3.9), "12/17 00:05");
  EXPECT_EQ(CaptionDateTime("MM/dd HH:mm", kCaptionTime, -12), "12/16 09:05");
}

// The placements of the gamer view's small picture move the time caption in from the right
// edge; it must not land on the text caption, and goes on the line below it. Placed over each
// other by the user, they stay.
TEST(CompositorCaptionDrawTest, ATimeCaptionMovedInGoesBelowTheTextCaption) {
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(176, 144);
  TCaptionStyle text, time;
  text.X = 16;
  text.Y = 2;
  time.X = 104;
  time.Y = 2;
  const TRect textBox = DrawCaption(*picture.Canvas(), "Quellor Software", text, 1, 1);
  const TRect timeBox = DrawCaption(*picture.Canvas(), "12/16 09:05:07 pm", time, 1, 1, {textBox});
  ASSERT_FALSE(IsRectEmpty(textBox));
  TRect overlap;
  EXPECT_FALSE(IntersectRect(overlap, textBox, timeBox));
  EXPECT_EQ(timeBox.Top, textBox.Bottom);
  EXPECT_LE(timeBox.Right, 176);
  time.X = 20;
  EXPECT_EQ(DrawCaption(*picture.Canvas(), "09:05", time, 1, 1, {textBox}).Top, 2);
}

// The time caption with its text part is wider than the gamer view's smallest picture: it goes
// on two lines, between its parts, and its end shows whole. Its ink, shadow included, is that of
// the caption drawn on one line of a wide picture.
TEST(CompositorCaptionDrawTest, ACaptionWiderThanThePictureGoesOnMoreLinesAndEndsWhole) {
  const std::string caption = "12/16 09:05:07 pm  Quellor VadOze";
  TCaptionStyle time;
  time.Color = clWhite;
  time.ShadowColor = clRed;
  time.X = 104;
  time.Y = 20;
  const auto ink = [&](int Width, TRect& Box) {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(Width, 144);
    picture.Canvas()->Brush()->SetColor(clBlack);
    picture.Canvas()->FillRect(Rect(0, 0, Width, 144));
    Box = DrawCaption(*picture.Canvas(), caption, time, 1, 1);
    int white = 0, red = 0;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < Width; ++x) {
        const TColor c = ColorToRGB(picture.Canvas()->Pixels(x, y));
        white += c == clWhite;
        red += c == clRed;
      }
    return std::pair{white, red};
  };
  TRect wide, small;
  const auto oneLine = ink(600, wide);
  ASSERT_GT(oneLine.first, 0);
  ASSERT_GT(wide.Right - wide.Left, 160) << "the caption is wider than the small picture";
  EXPECT_EQ(ink(160, small), oneLine);
  EXPECT_LE(small.Right, 160);
  EXPECT_EQ(small.Bottom - small.Top, 2 * (wide.Bottom - wide.Top) - 1) << "two lines";
}

using CompositorCaptionTest = PipelineTest;

TEST_F(CompositorCaptionTest, TheTextCaptionIsTheTrimmedTextTwoBlanksAndTheTime) {
  SetCheck("Enable text/text stamp", true);
  SetCheck("Enable text/time stamp", true);
  SetOption("Text/Text", "  Garden  ");
  SetOption("Text Format", "HH:mm");
  EXPECT_EQ(Form->FFrameSettings.TextCaption.Says(kCaptionTime), "Garden  21:05");
  SetCheck("Enable text/text stamp", false);
  EXPECT_EQ(Form->FFrameSettings.TextCaption.Says(kCaptionTime), "21:05");
  SetCheck("Enable time/time stamp", true);
  SetCheck("Enable time/text stamp", true);
  SetOption("Text/Time", " Door ");
  SetOption("Time Format", "MM/dd");
  SetOption("GMTTime", "3");
  EXPECT_EQ(Form->FFrameSettings.TimeCaption.Says(kCaptionTime), "12/17  Door");
}

TEST_F(CompositorCaptionTest, TheCharsetAppliesToBothCaptions) {
  SetOption("Charset", "Cyrillic");
  EXPECT_EQ(Form->CaptionStyle("Text").Charset, 204);
  EXPECT_EQ(Form->CaptionStyle("Time").Charset, 204);
  SetOption("Charset", "Western");
  EXPECT_EQ(Form->CaptionStyle("Time").Charset, 0);
}

// Captions are left out only in the gamer view with its captions off, outside full screen.
TEST_F(CompositorCaptionTest, TheGamerViewGateLeavesCaptionsOutOnlyWithItsCaptionsOff) {
  struct Case {
    bool Gamer, GamerCaptions, FullScreen, Drawn;
  };
  const Case cases[] = {{true, false, false, false},
                        {true, true, false, true},
                        {true, false, true, true},
                        {false, false, false, true}};
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {0, 0, 0});
  SetOption("Color Text Stamp", "White");
  SetOption("Color Time Stamp", "White");
  for (const Case& c : cases) {
    Module->ActionGamers->SetChecked(c.Gamer);
    Module->ActionFullScreen->SetChecked(c.FullScreen);
    SetCheck("Enable Text/Time Captions", c.GamerCaptions);
    Form->RefreshImageMain(false);
    bool ink = false;
    for (int y = 0; y < 40 && !ink; ++y)
      for (int x = 0; x < 320 && !ink; ++x) ink = PixelAt(Current(), x, y) != TBgr{0, 0, 0};
    EXPECT_EQ(ink, c.Drawn) << c.Gamer << c.GamerCaptions << c.FullScreen;
  }
}

// The gamer view's small picture with a watermark in its top-left corner: the text caption the
// user placed over the watermark stays there, and the time caption, moved in from past the
// right edge, keeps off both and shows on the picture below them.
TEST_F(CompositorCaptionTest, ATimeCaptionMovedInKeepsOffTheWatermark) {
  Form->fcPanel1->SetBounds(0, 0, 176, 144);
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 176, 144, {0, 0, 0});
  SetCheck("Enable picture stamp", true);
  SetCheck("Enable picture transparency", false);
  SetOption("Picture vertical placement", "0");
  SetOption("Picture horisontal placement", "0");
  const int markW = 100, markH = 40;
  Form->FWatermark->SetSize(markW, markH);
  Form->FWatermarkPixels = std::make_shared<std::vector<uint8_t>>(markW * markH * 3, 200);
  SetCheck("Enable text/text stamp", true);
  SetOption("Color Text Stamp", "Red");
  SetCheck("Enable time/time stamp", true);
  SetOption("Color Time Stamp", "White");
  Form->RefreshImageMain(false);
  ASSERT_EQ(Current().Width(), 176);
  int timeInk = 0, timeOnMark = 0, textOnMark = 0;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 176; ++x) {
      const TBgr p = PixelAt(Current(), x, y);
      const bool onMark = x < markW && y < markH;
      if (p == TBgr{255, 255, 255}) ++(onMark ? timeOnMark : timeInk);
      if (p == TBgr{0, 0, 255} && onMark) ++textOnMark;
    }
  EXPECT_GT(textOnMark, 0) << "the text caption stays where the user put it";
  EXPECT_GT(timeInk, 0);
  EXPECT_EQ(timeOnMark, 0);
}

// Every form a colour row takes draws in that colour; a text that is no colour draws in the
// row's design colour, and the history says so once for as long as the row keeps that text.
TEST_F(CompositorCaptionTest, CaptionColoursReadEveryFormAndAnUnreadableOneFallsBackOnce) {
  const std::pair<const char*, TColor> readable[] = {
      {"None", clNone}, {"Red", clRed}, {"RGB: 255, 255, 255", clWhite}, {"$0000FF", clRed}};
  for (const auto& [text, color] : readable) {
    SetOption("Shadow Color Text Stamp", text);
    EXPECT_EQ(Form->CaptionStyle("Text").ShadowColor, color) << text;
  }
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {0, 0, 0});
  SetCheck("Enable text/text stamp", true);
  SetOption("Text/Text", "Garden");
  SetOption("Color Text Stamp", "RGB: 300, 0, 0");
  SetOption("Shadow Color Text Stamp", "Nonsense");
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Form->CaptionStyle("Text").Color, clAqua);
    EXPECT_EQ(Form->CaptionStyle("Text").ShadowColor, clNone);
    Form->RefreshImageMain(false);
  }
  bool aqua = false;
  for (int y = 0; y < 40 && !aqua; ++y)
    for (int x = 0; x < 320 && !aqua; ++x) {
      const TBgr p = PixelAt(Current(), x, y);
      aqua = p[0] > 200 && p[1] > 200 && p[2] < 60;
    }
  EXPECT_TRUE(aqua) << "the caption is drawn in the design colour";
  const std::string history = ErrorHistory();
  EXPECT_EQ(history.find("Refreshing main image failed"), std::string::npos) << history;
  auto count = [&](const std::string& Text) {
    size_t n = 0;
    for (size_t at = history.find(Text); at != std::string::npos; at = history.find(Text, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("\"RGB: 300, 0, 0\" is not a colour"), 1u) << history;
  EXPECT_EQ(count("\"Nonsense\" is not a colour"), 1u) << history;
}

}  // namespace
