/*
 * Tests single panels of the status bar: the rules for their names and widths, and what the tested
 * styles store or paint. Styles differ in where their text goes. Hint, time and date panels keep
 * it in Text(), renewed with the help of bar timers that stop once no panel needs them, whereas
 * computer name and caps lock panels take it at painting and leave Text() empty. A test therefore
 * reads Text() for the first group, and for the second looks at the picture or at what
 * OnTextChanged reports.
 */
#include <gtest/gtest.h>

#include "controls/fcStatusBar.h"
#include "fcStatusBarFixture.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/SystemNames.h"
#include "framework/TestKeyInput.h"

namespace {

using fcStatusPanelTest = StatusBarFixture;

TEST_F(fcStatusPanelTest, NewPanelsTakeTheDefaultsAndTheFirstFreeName) {
  TfcStatusPanel* a = Bar->Panels()->Add();
  TfcStatusPanel* b = Bar->Panels()->Add();
  EXPECT_EQ(a->Width(), "50");
  EXPECT_EQ(a->Bevel(), pbLowered);
  EXPECT_EQ(a->Color(), clBtnFace);
  EXPECT_EQ(a->Name(), "Panel0");
  EXPECT_EQ(b->Name(), "Panel1");
  // Renaming the first panel frees Panel0, so the next one added takes it although Panel1 is in
  // use. The lookup below tells upper from lower case.
  a->SetName("Status");
  EXPECT_EQ(Bar->Panels()->Add()->Name(), "Panel0");
  EXPECT_EQ(Bar->Panels()->PanelByName("Status"), a);
  EXPECT_EQ(Bar->Panels()->PanelByName("status"), nullptr);
}

TEST_F(fcStatusPanelTest, ANameInUseIsRefused) {
  TfcStatusPanel* a = Bar->Panels()->Add();
  Bar->Panels()->Add();
  try {
    a->SetName("Panel1");
    FAIL();
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message, "A panel named Panel1 already exists.");
  }
  EXPECT_EQ(a->Name(), "Panel0");
}

TEST_F(fcStatusPanelTest, WidthsArePixelsOrShares) {
  TfcStatusPanel* panel = Bar->Panels()->Add();
  for (const char* good : {"25%", "120", "0"}) {
    panel->SetWidth(good);
    EXPECT_EQ(panel->Width(), good);
  }
  // The loop above ends with "0", so that is the width each refused value has to leave behind.
  for (const char* bad : {"abc", "%", "-1", "-1%", "12px"}) {
    try {
      panel->SetWidth(bad);
      FAIL() << bad;
    } catch (const EInvalidOperation& E) {
      EXPECT_EQ(E.Message,
                "Width must be a valid, positive integer, or must be an integer followed by a "
                "\"%\" sign.");
    }
    EXPECT_EQ(panel->Width(), "0");
  }
}

TEST_F(fcStatusPanelTest, ATextPanelShowsItsTextInItsColourAndIndent) {
  TfcStatusPanel* a = AddPanel("150", psTextOnly, "Hello");
  TfcStatusPanel* b = AddPanel("150");
  a->SetColor(clYellow);
  b->SetColor(clAqua);
  auto shot = Shot();
  EXPECT_GT(Ink(shot.get(), PartOf(a), clYellow), 0);
  EXPECT_EQ(Ink(shot.get(), PartOf(b), clAqua), 0);
  // The text is the only ink in the part, so its leftmost column marks where drawing starts, and
  // an indent of 20 has to move that column by exactly 20.
  const int plainLeft = InkColumns(shot.get(), PartOf(a), clYellow).first;
  a->SetIndent(20);
  shot = Shot();
  EXPECT_EQ(InkColumns(shot.get(), PartOf(a), clYellow).first, plainLeft + 20);
}

TEST_F(fcStatusPanelTest, WritingTheSameTextAgainFiresNoChange) {
  TfcStatusPanel* panel = AddPanel("150");
  std::vector<std::string> texts;
  panel->OnTextChanged = [&](TObject* Sender, const std::string& Text) {
    EXPECT_EQ(Sender, panel);
    texts.push_back(Text);
  };
  panel->SetText("one");
  panel->SetText("one");
  Shot();
  EXPECT_EQ(texts, std::vector<std::string>{"one"});
}

TEST_F(fcStatusPanelTest, NamePanelsDrawTheNameAtEachPaintingWithoutKeepingIt) {
  std::string computer;
  ASSERT_TRUE(GetComputerName(computer));
  TfcStatusPanel* panel = AddPanel("150", psComputerName);
  panel->SetColor(clYellow);
  std::vector<std::string> texts;
  panel->OnTextChanged = [&](TObject*, const std::string& Text) { texts.push_back(Text); };
  // Each painting reports the name through OnTextChanged, also when it is the same as last time,
  // so two paintings give two entries.
  auto shot = Shot();
  Bar->Invalidate();
  Shot();
  ASSERT_EQ(texts.size(), 2u);
  if (computer.size() <= 24) {
    EXPECT_EQ(texts[0], computer);
  }
  EXPECT_EQ(panel->Text(), "");
  EXPECT_EQ(Ink(shot.get(), PartOf(panel), clYellow) > 0, !texts[0].empty());
}

TEST_F(fcStatusPanelTest, ADrawTextHandlerChangesWhatIsDrawnNotTheText) {
  TfcStatusPanel* panel = AddPanel("200", psTextOnly, "i");
  panel->SetColor(clYellow);
  const auto narrow = InkColumns(Shot().get(), PartOf(panel), clYellow);
  std::vector<std::string> changed;
  panel->OnTextChanged = [&](TObject*, const std::string& Text) { changed.push_back(Text); };
  // The handler gets the text by reference and replaces only what is drawn: OnTextChanged reports
  // the replacement while Text() stays "i". The first picture was taken without the handler, so
  // Invalidate is needed to have the bar drawn again.
  panel->OnDrawText = [](TfcStatusPanel*, std::string& Text, bool&) { Text = "WWWWWWWW"; };
  Bar->Invalidate();
  const auto wide = InkColumns(Shot().get(), PartOf(panel), clYellow);
  EXPECT_GT(wide.second - wide.first, narrow.second - narrow.first + 20);
  EXPECT_EQ(panel->Text(), "i");
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), "WWWWWWWW");
}

TEST_F(fcStatusPanelTest, TheHintPanelFollowsTheApplicationsHint) {
  TfcStatusPanel* hint = AddPanel("300", psHint);
  hint->SetColor(clYellow);
  EXPECT_TRUE(Bar->TimerActive(fcHintTimer));
  EXPECT_EQ(Ink(Shot().get(), PartOf(hint), clYellow), 0);
  Application->SetHint("Saves the picture");
  ASSERT_TRUE(TestInput::WaitUntil([&] { return hint->Text() == "Saves the picture"; }));
  EXPECT_GT(Ink(Shot().get(), PartOf(hint), clYellow), 0);
  // The status line shows a message for a while, then goes back to hints.
  hint->SetStyle(psTextOnly);
  // Leaving the hint style stops the timer, so the hint set below must not replace the message.
  EXPECT_FALSE(Bar->TimerActive(fcHintTimer));
  hint->SetText("  Picture saved");
  Application->SetHint("Other");
  Settle();
  EXPECT_EQ(hint->Text(), "  Picture saved");
}

TEST_F(fcStatusPanelTest, AContainerHintPanelFollowsOnlyWhileTheMouseIsOverTheForm) {
  TfcStatusPanel* hint = AddPanel("300", psHintContainerOnly);
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Screen->ActiveForm() == Form; }));
  const TRect form = Form->BoundsRect();
  SetCursorPos(form.Left + 20, form.Top + 20);
  Application->SetHint("inside");
  ASSERT_TRUE(TestInput::WaitUntil([&] { return hint->Text() == "inside"; }));
  // Fifty pixels past the right edge is outside the form, so the hint set next must not be taken.
  SetCursorPos(form.Right + 50, form.Top + 20);
  Application->SetHint("outside");
  Settle();
  // The condition never holds, so this simply lets 250 ms pass, time for an unwanted update to
  // show.
  TestInput::WaitUntil([] { return false; }, 250);
  EXPECT_EQ(hint->Text(), "inside");
}

TEST_F(fcStatusPanelTest, AGlyphPanelDrawsItsImageBeforeItsText) {
  TCustomImageList images(nullptr);
  images.SetWidth(8);
  images.SetHeight(8);
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetSize(8, 8);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 8, 8));
  images.Add(&red, nullptr);
  Bar->SetImages(&images);
  TfcStatusPanel* glyph = AddPanel("150", psGlyph, "text");
  glyph->SetColor(clYellow);
  glyph->SetMargin(4);
  auto shot = Shot();
  const TRect part = PartOf(glyph);
  // The image is centred in the height of the part: with a height of 18, (18 - 8) / 2 puts it 5
  // pixels below the top. Margin 4 makes it run from Left + 4 to Left + 12, and its 64 pixels must
  // be red there and nowhere else in the part.
  const int top = part.Top + (part.Height() - 8) / 2;
  EXPECT_EQ(CountColor(shot.get(), Rect(part.Left + 4, top, part.Left + 12, top + 8), clRed), 64);
  EXPECT_EQ(CountColor(shot.get(), part, clRed), 64);
  EXPECT_GT(
      InkColumns(shot.get(), Rect(part.Left + 12, part.Top, part.Right, part.Bottom), clYellow)
          .first,
      part.Left + 8 + 5);
  // The list holds one image, so index 1 names none and nothing red is drawn.
  glyph->SetImageIndex(1);
  EXPECT_EQ(CountColor(Shot().get(), part, clRed), 0);
  // The list is a local that ends before TearDown deletes the bar, so the bar has to let go of it
  // first.
  Bar->SetImages(nullptr);
}

TEST_F(fcStatusPanelTest, TimePanelsShowTheTimeAndTheirTimerRunsWhileOneIsLeft) {
  TfcStatusPanel* time = AddPanel("120", psTime);
  TfcStatusPanel* date = AddPanel("120", psDate);
  time->SetColor(clYellow);
  auto shot = Shot();
  EXPECT_EQ(time->Text(), FormatDateTime("t", Now()));
  EXPECT_EQ(date->Text(), FormatDateTime("ddddd", Now()));
  EXPECT_GT(Ink(shot.get(), PartOf(time), clYellow), 0);
  EXPECT_TRUE(Bar->TimerActive(fcDateTimeTimer));
  // Both panels share one timer, which has to go on for the date panel after the time panel has
  // changed its style.
  time->SetStyle(psTextOnly);
  EXPECT_TRUE(Bar->TimerActive(fcDateTimeTimer));
  date->SetStyle(psTextOnly);
  EXPECT_FALSE(Bar->TimerActive(fcDateTimeTimer));
}

TEST_F(fcStatusPanelTest, TheClockTimerRewritesAStaleTime) {
  TfcStatusPanel* time = AddPanel("120", psTime);
  Shot();
  time->SetText("stale");
  ASSERT_TRUE(TestInput::WaitUntil([&] { return time->Text() != "stale"; }));
  EXPECT_EQ(time->Text(), FormatDateTime("t", Now()));
}

TEST_F(fcStatusPanelTest, CapsLockRepaintsTheKeyPanelsOfEveryBarDisabledWhileOff) {
  TfcStatusBar* other = new TfcStatusBar(Form);
  other->SetAlign(alTop);
  other->SetParent(Form);
  TfcStatusPanel* caps = AddPanel("80", psCapsLock);
  TfcStatusPanel* otherCaps = other->Panels()->Add();
  otherCaps->SetStyle(psCapsLock);
  caps->Font()->SetColor(clBlack);
  otherCaps->Font()->SetColor(clBlack);
  // The key may be on or off when the test starts, so its state is read and both outcomes are
  // compared with it. The double click at the end also puts it back.
  const bool wasOn = GetKeyState(VK_CAPITAL) & 1;
  // An enabled key panel draws its label in the black font colour and a disabled one does not, so
  // black pixels in the part tell the state of the key.
  auto blackIn = [&](TfcCustomStatusBar* B, TfcStatusPanel* P) {
    return CountColor(TestInput::Grab(B).get(), B->GetPartRect(P->Index()), clBlack);
  };
  const int before = blackIn(Bar, caps);
  TestInput::KeyPress(Bar, VK_CAPITAL);
  const bool isOn = GetKeyState(VK_CAPITAL) & 1;
  ASSERT_NE(isOn, wasOn);
  const int after = blackIn(Bar, caps);
  EXPECT_EQ(after > 0, isOn);
  EXPECT_EQ(before > 0, wasOn);
  EXPECT_EQ(blackIn(other, otherCaps) > 0, isOn);
  EXPECT_EQ(caps->Text(), "");
  // A double click on the panel toggles the key back.
  TestInput::MouseDblClick(Bar, PartOf(caps).Left + 5, 10);
  EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, wasOn);
  EXPECT_EQ(blackIn(Bar, caps) > 0, wasOn);
}

TEST_F(fcStatusPanelTest, AKeyPanelShowsTheLabelOfTheBar) {
  TfcStatusPanel* num = AddPanel("120", psNumLock);
  num->SetColor(clYellow);
  const auto shortLabel = InkColumns(Shot().get(), PartOf(num), clYellow);
  Bar->StatusBarText()->SetNumLock("NUMBER LOCK");
  const auto longLabel = InkColumns(Shot().get(), PartOf(num), clYellow);
  EXPECT_GT(longLabel.second, shortLabel.second + 20);
}

TEST_F(fcStatusPanelTest, AControlPanelHoldsItsControlBesideTheText) {
  TWinControl* gauge = new TCustomControl(Form);
  gauge->SetParent(Form);
  TfcStatusPanel* text = AddPanel("100");
  TfcStatusPanel* holder = AddPanel("150", psTextOnly, "ab");
  holder->SetMargin(1);
  holder->SetComponent(gauge);
  EXPECT_EQ(holder->Style(), psControl);
  // A painting comes before each reading of the control's position. Margin 1 puts its right edge
  // one pixel inside the part, and longer text pushes its left edge to the right.
  Shot();
  EXPECT_EQ(gauge->Parent(), Bar);
  EXPECT_GT(gauge->Left(), PartOf(holder).Left + 4);
  EXPECT_EQ(gauge->BoundsRect().Right, PartOf(holder).Right - 1);
  const int besideShortText = gauge->Left();
  holder->SetText("abcdef");
  Shot();
  EXPECT_GT(gauge->Left(), besideShortText + 10);
  // A text panel of another bar that claims the control takes it away from this one.
  TfcStatusBar* other = new TfcStatusBar(Form);
  other->SetParent(Form);
  TfcStatusPanel* claimer = other->Panels()->Add();
  claimer->SetComponent(gauge);
  EXPECT_EQ(holder->Component(), nullptr);
  EXPECT_EQ(holder->Style(), psTextOnly);
  EXPECT_EQ(claimer->Style(), psControl);
  EXPECT_EQ(text->Component(), nullptr);
  claimer->SetComponent(nullptr);
  EXPECT_EQ(claimer->Style(), psTextOnly);
  EXPECT_THROW(text->SetComponent(Bar), EInvalidOperation);
}

TEST_F(fcStatusPanelTest, AFreedControlLeavesItsPanel) {
  TWinControl* gauge = new TCustomControl(Form);
  TfcStatusPanel* holder = AddPanel("150");
  holder->SetComponent(gauge);
  // Deleting the control must clear the panel's pointer to it, or the panel would keep one to
  // freed memory.
  delete gauge;
  EXPECT_EQ(holder->Component(), nullptr);
  EXPECT_EQ(holder->Style(), psTextOnly);
}

TEST_F(fcStatusPanelTest, AssignCopiesTheSettingsButNotTheName) {
  TfcStatusPanel* a = AddPanel("25%", psHint, "x");
  a->SetColor(clRed);
  a->SetIndent(3);
  TfcStatusBar* other = new TfcStatusBar(Form);
  other->SetParent(Form);
  TfcStatusPanel* b = other->Panels()->Add();
  b->SetName("Mine");
  // The name identifies a panel within its bar, so Assign leaves it alone, while width, style,
  // colour, indent and text are taken over, here from a panel of another bar.
  b->Assign(a);
  EXPECT_EQ(b->Width(), "25%");
  EXPECT_EQ(b->Style(), psHint);
  EXPECT_EQ(b->Color(), clRed);
  EXPECT_EQ(b->Indent(), 3);
  EXPECT_EQ(b->Text(), "x");
  EXPECT_EQ(b->Name(), "Mine");
}

}  // namespace
