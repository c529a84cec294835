/*
 * Checks a tool bar whose buttons are made from the actions of a manager: where they stand, how
 * they look, what a click runs and what becomes of them when the bar is too narrow or their action
 * is freed. The tests change actions or the bar, then read positions, grabbed pixels and the list
 * of actions that ran. Menus are answered by a function put in place of the user, which reads the
 * entries and returns the command of the one to pick.
 */
#include <gtest/gtest.h>

#include "framework/ActionToolBar.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"
#include "framework/TestInput.h"

namespace {

// Two actions on a bar in a shown form. Module owns the images, the manager and the actions; the
// form owns the bar. Tests that add actions or separators continue the numbering after these two.
class ActionToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Images = new TImageList(&Module);
    // Each image is one plain colour, so a single pixel tells whose image is drawn: index 0 is
    // red, index 1 is blue.
    for (TColor colour : {clRed, clBlue}) {
      TBitmap strip;
      strip.SetSize(16, 16);
      strip.Canvas()->Brush()->SetColor(colour);
      strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
      Images->Add(&strip, nullptr);
    }
    Manager = new TActionManager(&Module);
    Manager->SetImages(Images);
    Effects = AddAction("Image Effects", 0);
    Mark = AddAction("Watermark", 1);
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 400, 200);
    Bar = new TActionToolBar(Form);
    Bar->SetHeight(51);
    Bar->SetParent(Form);
    Bar->SetActionManager(Manager);
    Bar->SetHorizontalMargin(5);
    Bar->SetSpacing(3);
    Bar->AddAction(Effects);
    Bar->AddAction(Mark);
    Form->Show();
    // Mouse input and grabbed pixels need the form on the screen.
    TestInput::WaitUntilShown(Form);
  }
  // The form takes the bar along while the manager and the actions still live; Module frees those
  // later, as a member of the fixture. The answerer refers to local variables of a test, so it
  // must not stay behind when the test ends.
  void TearDown() override {
    delete Form;
    SetDialogAnswerer(nullptr);
  }
  // An Image of -1 gives an action without an image. The handler only notes the action, so Ran
  // holds what ran, in order.
  TAction* AddAction(const char* Caption, int Image) {
    auto* action = new TAction(&Module);
    action->SetActionList(Manager);
    action->SetCaption(Caption);
    action->SetImageIndex(Image);
    action->SetAutoCheck(true);
    action->OnExecute = [this, action](TObject*) { Ran.push_back(action); };
    return action;
  }
  // Index counts the bar's entries, separators and hidden ones included, not the buttons in view.
  TControl* Button(int Index) { return Bar->Items()->Items(Index)->Control(); }
  static void Settle() { TestInput::WaitUntilIdle(); }
  // Pending events are handled first, so that the grab shows the control as it looks after the
  // last change.
  TColor Pixel(TControl* Control, int X, int Y) {
    Settle();
    return TestInput::Grab(Control)->Canvas()->Pixels(X, Y);
  }

  TComponent Module{nullptr};
  TImageList* Images = nullptr;
  TActionManager* Manager = nullptr;
  TAction* Effects = nullptr;
  TAction* Mark = nullptr;
  TForm* Form = nullptr;
  TActionToolBar* Bar = nullptr;
  std::vector<TAction*> Ran;
};

TEST_F(ActionToolBarTest, ButtonsLineUpAndInvisibleActionsLeaveNoGap) {
  TControl* first = Button(0);
  TControl* second = Button(1);
  EXPECT_EQ(first->Left(), 5);
  // The margin of 5 stands before the first button only; between two buttons it is the spacing of
  // 3.
  EXPECT_EQ(second->Left(), first->Left() + first->Width() + 3);
  EXPECT_EQ(first->Height(), 49);
  ASSERT_EQ(Manager->ActionBarCount(), 1);
  EXPECT_EQ(Manager->ActionBars(0)->ActionBar(), Bar);
  EXPECT_EQ(Manager->ActionBars(0)->Items()->Items(1)->Action(), Mark);

  // The second button moves up to the margin, with no spacing left for the hidden one.
  Effects->SetVisible(false);
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(second->Left(), 5);
  // Set while only one button shows, the new spacing is seen once the first is back.
  Bar->SetSpacing(1);
  Effects->SetVisible(true);
  EXPECT_EQ(second->Left(), first->Left() + first->Width() + 1);
}

TEST_F(ActionToolBarTest, AClickRunsTheActionAndTheCheckedStateShows) {
  TControl* button = Button(0);
  // The image is centred across the button, so 8 further right is its middle column. The point (2,
  // 2) lies outside the image and shows the button's face.
  int imageLeft = (button->Width() - 16) / 2;
  EXPECT_EQ(Pixel(button, imageLeft + 8, 10), ColorToRGB(clRed)) << "the action's image";
  EXPECT_EQ(Pixel(button, 2, 2), ColorToRGB(clBtnFace));

  TestInput::MouseClick(button, 3, 3);
  EXPECT_EQ(Ran, std::vector<TAction*>{Effects});
  EXPECT_TRUE(Effects->Checked());
  TestInput::MouseMove(Bar, Bar->Width() - 2, 2);  // off the button: no hover frame
  EXPECT_EQ(Pixel(button, 2, 2), ColorToRGB(clBtnHighlight)) << "a checked action looks pressed";
  EXPECT_EQ(Pixel(button, 0, 0), ColorToRGB(clBtnShadow));

  // Unchecking from code must repaint the button just as a click does.
  Effects->SetChecked(false);
  EXPECT_EQ(Pixel(button, 2, 2), ColorToRGB(clBtnFace));
}

TEST_F(ActionToolBarTest, APressReleasedOffTheButtonOrADisabledActionRunsNothing) {
  TControl* button = Button(1);
  TestInput::MousePress(button, mbLeft, 3, 3);
  // A y of 200 is far below the button, which is 49 high, so the press is not completed as a
  // click.
  TestInput::MouseRelease(button, mbLeft, 3, 200);
  Mark->SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
  TestInput::MouseClick(button, 3, 3);
  EXPECT_TRUE(Ran.empty());
  EXPECT_FALSE(Mark->Checked());
}

TEST_F(ActionToolBarTest, AnEntryWithEntriesOpensThemAsAMenu) {
  TAction* view = AddAction("View", -1);
  TAction* icon = AddAction("Icon", -1);
  TAction* report = AddAction("Report", -1);
  // Sharing group 1 makes the two exclude each other: running Icon takes the check from Report.
  icon->SetGroupIndex(1);
  report->SetGroupIndex(1);
  report->SetChecked(true);
  TActionClientItem* entry = Bar->AddAction(view);
  entry->Add(icon);
  entry->Add(report);
  std::vector<std::string> shown;
  // Stands in for the user at the opened menu: notes each caption, with a star when checked, and
  // picks the first entry by returning its command.
  SetDialogAnswerer([&](const TDialogRequest& Request) {
    TMenuItem* items = Request.Menu->Items();
    for (int i = 0; i < items->Count(); ++i)
      shown.push_back(items->Items(i)->Caption() + (items->Items(i)->Checked() ? "*" : ""));
    return static_cast<int>(items->Items(0)->Command());
  });
  TestInput::MouseClick(entry->Control(), 3, 3);
  Settle();
  EXPECT_EQ(shown, (std::vector<std::string>{"Icon", "Report*"}));
  EXPECT_EQ(Ran, std::vector<TAction*>{icon}) << "the entry itself does not run";
  EXPECT_TRUE(icon->Checked());
  EXPECT_FALSE(report->Checked());
}

// Buttons that do not fit make way for the chevron at the right end, which offers them as a
// menu (an entry with entries as a sub-menu); with room again they come back.
// A separator is an etched line shown only between two shown buttons: never first, never
// last and never twice in a row.
TEST_F(ActionToolBarTest, ASeparatorShowsOnlyBetweenShownButtons) {
  // The entries are now 0 and 1 for the fixture's actions, 2 and 3 for the separators and 4 for
  // Movie.
  TActionClientItem* line = Bar->AddSeparator();
  TActionClientItem* twice = Bar->AddSeparator();
  TAction* movie = AddAction("Movie", 0);
  Bar->AddAction(movie);
  TControl* separator = line->Control();
  EXPECT_TRUE(separator->Visible());
  EXPECT_FALSE(twice->Control()->Visible());
  EXPECT_EQ(separator->Left(), Button(1)->Left() + Button(1)->Width() + 3);
  // The second separator takes no room at all: one spacing of 3 lies between the shown line and
  // Movie.
  EXPECT_EQ(Button(4)->Left(), separator->Left() + separator->Width() + 3);
  // The etched line is two columns wide, the dark one just left of the middle and the light one on
  // it.
  const int middle = separator->Left() + separator->Width() / 2;
  EXPECT_EQ(Pixel(Bar, middle - 1, 20), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(Bar, middle, 20), ColorToRGB(clBtnHighlight));

  movie->SetVisible(false);
  EXPECT_FALSE(separator->Visible()) << "nothing after it";
  movie->SetVisible(true);
  Effects->SetVisible(false);
  Mark->SetVisible(false);
  EXPECT_FALSE(separator->Visible()) << "nothing before it";
  EXPECT_EQ(Button(4)->Left(), 5);
}

TEST_F(ActionToolBarTest, ButtonsPastTheRightEdgeAreOfferedByTheChevron) {
  TAction* view = AddAction("View", -1);
  TAction* icon = AddAction("Icon", -1);
  TActionClientItem* entry = Bar->AddAction(view);
  entry->Add(icon);
  EXPECT_EQ(Bar->Chevron(), nullptr) << "all fit";
  // Kept to give the bar its room back at the end.
  const int wide = Bar->Width();
  // Room for the first button and the chevron only.
  Bar->SetAlign(alNone);
  // The width ends 2 past the first button plus the chevron, so the second button cannot fit.
  Bar->SetWidth(Button(0)->Left() + Button(0)->Width() + 2 + TActionToolBarChevron::kWidth);
  EXPECT_TRUE(Button(0)->Visible());
  EXPECT_FALSE(Button(1)->Visible());
  EXPECT_FALSE(entry->Control()->Visible());
  // The hidden entries keep the order they have on the bar, and the menu below lists them in that
  // order.
  EXPECT_EQ(Bar->HiddenItems(), (std::vector<TActionClientItem*>{Bar->Items()->Items(1), entry}));
  ASSERT_NE(Bar->Chevron(), nullptr);
  EXPECT_TRUE(Bar->Chevron()->Visible());
  EXPECT_EQ(Bar->Chevron()->Left() + Bar->Chevron()->Width(), Bar->ClientWidth());
  EXPECT_GE(Bar->Chevron()->Left(), Button(0)->Left() + Button(0)->Width());

  std::vector<std::string> shown;
  // Sub-menu captions are noted with two leading spaces, to tell them from the top level.
  SetDialogAnswerer([&](const TDialogRequest& Request) {
    TMenuItem* items = Request.Menu->Items();
    for (int i = 0; i < items->Count(); ++i) {
      shown.push_back(items->Items(i)->Caption());
      for (int j = 0; j < items->Items(i)->Count(); ++j)
        shown.push_back("  " + items->Items(i)->Items(j)->Caption());
    }
    // Entry 1 is View and its entry 0 is Icon, so the pick is made inside the sub-menu.
    return static_cast<int>(items->Items(1)->Items(0)->Command());
  });
  TestInput::MouseClick(Bar->Chevron(), 3, 3);
  Settle();
  EXPECT_EQ(shown, (std::vector<std::string>{"Watermark", "View", "  Icon"}));
  EXPECT_EQ(Ran, std::vector<TAction*>{icon});

  Bar->SetWidth(wide);
  EXPECT_TRUE(Button(1)->Visible());
  EXPECT_TRUE(entry->Control()->Visible());
  EXPECT_TRUE(Bar->HiddenItems().empty());
  // Before the bar was first too narrow there was no chevron; once made, it stays and is only
  // hidden.
  EXPECT_FALSE(Bar->Chevron()->Visible());
}

// In a right-to-left form the buttons run from the right edge leftwards, the first action's
// red image nearest the right, and a bar too narrow for them offers the rest at its left end.
TEST_F(ActionToolBarTest, InARightToLeftFormTheButtonsRunFromTheRight) {
  Form->SetBiDiMode(bdRightToLeft);
  Settle();
  const int right = Bar->ClientWidth() - 5;
  EXPECT_EQ(Button(0)->Left() + Button(0)->Width(), right);
  EXPECT_EQ(Button(1)->Left() + Button(1)->Width(), Button(0)->Left() - 3);
  auto shot = TestInput::Grab(Bar);
  // The leftmost column of row 10 that has the colour, or -1 when there is none. One grab serves
  // both colours, so their places can be compared.
  auto imageAt = [&](TColor Colour) {
    for (int x = 0; x < Bar->Width(); ++x)
      if (shot->Canvas()->Pixels(x, 10) == ColorToRGB(Colour)) return x;
    return -1;
  };
  EXPECT_GT(imageAt(clRed), imageAt(clBlue));
  EXPECT_GT(imageAt(clRed), right - Button(0)->Width());

  Bar->SetAlign(alNone);
  // The 7 is the margin of 5 and the same 2 spare pixels as in the left-to-right test.
  Bar->SetWidth(Button(0)->Width() + 7 + TActionToolBarChevron::kWidth);
  EXPECT_TRUE(Button(0)->Visible());
  EXPECT_FALSE(Button(1)->Visible());
  ASSERT_NE(Bar->Chevron(), nullptr);
  EXPECT_EQ(Bar->Chevron()->Left(), 0);
  EXPECT_LE(Bar->Chevron()->Left() + Bar->Chevron()->Width(), Button(0)->Left());

  Form->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(Button(0)->Left(), 5) << "and back";
}

TEST_F(ActionToolBarTest, FreeingAnActionOrTheManagerTakesTheButtonsAlong) {
  // The entry outlives its action: it stays on the bar with no action and a hidden button.
  delete Mark;
  EXPECT_FALSE(Button(1)->Visible());
  EXPECT_EQ(Bar->Items()->Items(1)->Action(), nullptr);
  int before = Bar->ControlCount();
  // The count was taken with the hidden button still there, so freeing the manager removes both.
  delete Manager;
  EXPECT_EQ(Bar->ActionManager(), nullptr);
  EXPECT_EQ(Bar->ControlCount(), before - 2);
}

}  // namespace
