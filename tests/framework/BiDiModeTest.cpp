/*
 * Checks how a reading direction passes from the application to a form and on to nested controls,
 * what each mode mirrors, and which mode a program starts in. The fixture nests a child in a panel
 * in a form, so inheritance can be followed over more than one step, and it resets the
 * application's shared mode before and after each test. The starting mode needs a fresh process,
 * so this same executable is launched again with a chosen locale or option, and its printed mode
 * is read back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Panel.h"

namespace {

class BiDiModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->SetBiDiMode(bdLeftToRight);
    Form = new TForm(nullptr);
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    // The form owns both panels, while Child's parent is Panel. Modes and flips follow the parent
    // chain; deletion follows ownership, so deleting the form frees everything.
    Child = new TPanel(Form);
    Child->SetParent(Panel);
  }
  void TearDown() override {
    // The form goes first, so the reset below no longer reaches any control of this test.
    delete Form;
    Application->SetBiDiMode(bdLeftToRight);
  }

  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
  TPanel* Child = nullptr;
};

TEST_F(BiDiModeTest, TheApplicationsModeReachesFormsAndTheirChildren) {
  Application->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Form->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(Child->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(Child->ParentBiDiMode());
  // Created after the mode was changed, so it cannot have heard of the change and must take the
  // mode over when it is given a parent.
  auto* late = new TPanel(Form);
  late->SetParent(Form);
  EXPECT_EQ(late->BiDiMode(), bdRightToLeft) << "a control placed later takes its parent's";
}

TEST_F(BiDiModeTest, AControlsOwnModeStopsFollowingUntilParentBiDiModeIsSetAgain) {
  Panel->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_FALSE(Panel->ParentBiDiMode());
  EXPECT_EQ(Child->BiDiMode(), bdRightToLeftNoAlign) << "its children follow it";
  // Panel has its own mode, so this change stops there and does not reach Child either. Setting
  // ParentBiDiMode again then takes the form's present mode at once, not the one Panel had before.
  Form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Panel->BiDiMode(), bdRightToLeftNoAlign);
  Panel->SetParentBiDiMode(true);
  EXPECT_EQ(Panel->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(Child->BiDiMode(), bdRightToLeft);
}

TEST_F(BiDiModeTest, FlipChildrenMirrorsPlacesAndTradesLeftAndRightAlignment) {
  Form->SetBounds(0, 0, 400, 300);
  Panel->SetBounds(10, 10, 300, 120);
  // Without a bevel, the aligned panel can sit at the very edge, which the expected Left() of 0
  // relies on.
  Panel->SetBevelOuter(bvNone);
  Child->SetBounds(20, 10, 60, 40);
  auto* inner = new TPanel(Form);
  inner->SetParent(Child);
  inner->SetBounds(5, 5, 10, 10);
  auto* side = new TPanel(Form);
  side->SetParent(Panel);
  side->SetWidth(40);
  side->SetAlign(alLeft);
  const int width = Panel->ClientWidth();
  Panel->FlipChildren(false);
  // A mirrored left is the client width minus the old left and the control's own width: 20 and 60
  // give width - 80.
  EXPECT_EQ(Child->Left(), width - 80);
  EXPECT_EQ(side->Align(), alRight);
  EXPECT_EQ(side->Left(), width - 40);
  EXPECT_EQ(inner->Left(), 5) << "one level only";
  // The second flip returns Child to 20, since width - (width - 80) - 60 = 20. With true it also
  // goes down the levels, so inner, at 5 and 10 wide, moves to 15 from its parent's right edge.
  Panel->FlipChildren(true);
  EXPECT_EQ(Child->Left(), 20);
  EXPECT_EQ(side->Align(), alLeft);
  EXPECT_EQ(side->Left(), 0);
  EXPECT_EQ(inner->Left(), Child->ClientWidth() - 15);
}

TEST_F(BiDiModeTest, EachModeSaysWhatItMirrors) {
  struct Case {
    TBiDiMode Mode;
    bool Alignment, Reading, ScrollBar;
  };
  for (const Case& c :
       {Case{bdLeftToRight, false, false, false}, Case{bdRightToLeft, true, true, true},
        Case{bdRightToLeftNoAlign, false, true, true},
        Case{bdRightToLeftReadingOnly, false, true, false}}) {
    // One control takes all modes in turn, so each mode must also clear what the one before it had
    // switched on.
    Child->SetBiDiMode(c.Mode);
    EXPECT_EQ(Child->UseRightToLeftAlignment(), c.Alignment) << c.Mode;
    EXPECT_EQ(Child->UseRightToLeftReading(), c.Reading) << c.Mode;
    EXPECT_EQ(Child->UseRightToLeftScrollBar(), c.ScrollBar) << c.Mode;
  }
}

// The probe runs in a process of its own, started below with the locale or option to try.
TEST(BiDiModeProbe, TellsTheApplicationsStartingMode) {
  // Only StartingMode sets this variable, so an ordinary run of all tests skips the probe.
  if (!std::getenv("VADOZE_BIDI_PROBE")) GTEST_SKIP() << "run by the start-up test";
  Application->Initialize();
  std::printf("application mode %d\n", static_cast<int>(Application->BiDiMode()));
}

// Runs the probe in a child process and returns its line, such as "application mode 1". When that
// text is missing, the whole output is returned, so the failed comparison shows what the child
// said instead.
std::string StartingMode(const std::string& Environment, const std::string& Arguments) {
  // Environment goes in front of the program name as it stands, so it may hold several assignments
  // separated by spaces. Error output is merged in to be part of a failure message.
  const std::string command = "env VADOZE_BIDI_PROBE=1 QT_QPA_PLATFORM=offscreen " + Environment +
                              " '" + Application->ExeName() + "' --gtest_filter=BiDiModeProbe.* " +
                              Arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  if (pipe) pclose(pipe);
  const size_t at = output.find("application mode ");
  // The searched text has 17 characters, so 18 takes in exactly one digit of the mode.
  return at == std::string::npos ? output : output.substr(at, 18);
}

TEST(BiDiModeStartTest, ARightToLeftLocaleOrReverseStartsTheProgramRightToLeft) {
  const std::string leftToRight = "application mode 0", rightToLeft = "application mode 1";
  EXPECT_EQ(StartingMode("LC_ALL=C LANG=C LANGUAGE=", ""), leftToRight);
  // The locale is the same as in the line above, so the option alone accounts for the change.
  EXPECT_EQ(StartingMode("LC_ALL=C LANG=C LANGUAGE=", "-reverse"), rightToLeft);
  EXPECT_EQ(StartingMode("LC_ALL=he_IL.UTF-8 LANG=he_IL.UTF-8", ""), rightToLeft);
  EXPECT_EQ(StartingMode("LC_ALL=ar_EG.UTF-8 LANG=ar_EG.UTF-8", ""), rightToLeft);
  EXPECT_EQ(StartingMode("LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8", ""), leftToRight);
}

}  // namespace
