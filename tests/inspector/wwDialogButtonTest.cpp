// The library dialogs' OK, Cancel and Help buttons, and keys posted with a modifier.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/Application.h"
#include "framework/BitBtn.h"
#include "framework/Edit.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwCommon.h"
#include "inspector/wwIntl.h"

namespace {

class DialogButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 300, 120);
  }
  // The answerer and the international settings are global and outlive the test. A test's answerer
  // refers to its local variables, so it is dropped here, even after a failed assertion has ended
  // the test early. Deleting the form also disposes of the buttons it owns.
  void TearDown() override {
    SetDialogAnswerer(nullptr);
    GlobalIntl()->OKCancelBitmapped = true;
    delete Form;
  }
  // Shows Button at (X, 60) on the form.
  void ShowAt(TButton* Button, int X) {
    Button->SetLeft(X);
    Button->SetTop(60);
    // CreateDialogButton returns a hidden button, so placing it is not enough.
    Button->Show();
  }

  TForm* Form = nullptr;
};

struct TDialogButtonSize {
  bool Bitmapped;
  int PixelsPerInch;
  int Width;
  int Height;
};

struct TDialogButtonKind {
  int Kind;
  const char* Caption;
  TModalResult Result;
  bool Cancel;
  TBitBtnKind BitBtnKind;
};

TEST_F(DialogButtonTest, CreateDialogButtonMakesAHiddenButtonOfTheFormSizedForTheResolution) {
  // The sizes for 120 pixels per inch are those for 96 times 1.25, cut to whole pixels: 77 gives
  // 96.25 and so 96, 24 gives 30, and 27 gives 33.75 and so 33.
  const TDialogButtonSize sizes[] = {
      {false, 96, 77, 24}, {true, 96, 77, 27}, {false, 120, 96, 30}, {true, 120, 96, 33}};
  const TDialogButtonKind kinds[] = {{1, "&OK", mrOk, false, bkOK},
                                     {2, "Cancel", mrCancel, true, bkCancel},
                                     {3, "Help", mrNone, false, bkHelp}};
  // Bold differs from the empty style set again at the end, so finding it on the button proves it
  // was taken from here. TearDown does not reset this setting, hence the last line of the test.
  GlobalIntl()->DialogFontStyle = TFontStyles{fsBold};
  for (const TDialogButtonSize& size : sizes) {
    GlobalIntl()->OKCancelBitmapped = size.Bitmapped;
    for (const TDialogButtonKind& kind : kinds) {
      SCOPED_TRACE(std::to_string(size.PixelsPerInch) + (size.Bitmapped ? " glyphs" : " plain") +
                   " kind " + std::to_string(kind.Kind));
      // The screen is laid out for 96 pixels per inch; 120 is asked for.
      TButton* button = size.PixelsPerInch == Screen->PixelsPerInch()
                            ? CreateDialogButton(Form, kind.Kind)
                            : CreateDialogButton(Form, kind.Kind, size.PixelsPerInch);
      EXPECT_EQ(button->ClassName(), size.Bitmapped ? "TBitBtn" : "TButton");
      EXPECT_EQ(button->Width(), size.Width);
      EXPECT_EQ(button->Height(), size.Height);
      EXPECT_EQ(button->Caption(), kind.Caption);
      EXPECT_EQ(button->ModalResult(), kind.Result);
      EXPECT_EQ(button->Cancel(), kind.Cancel);
      EXPECT_FALSE(button->Visible());
      EXPECT_EQ(button->Owner(), Form);
      EXPECT_EQ(button->Parent(), Form);
      // The glyph properties belong to TBitBtn; for a plain TButton the cast gives null and these
      // checks are skipped.
      if (auto* glyphs = dynamic_cast<TBitBtn*>(button)) {
        EXPECT_EQ(glyphs->Kind(), kind.BitBtnKind);
        // Among the three kinds, just OK is the default button.
        EXPECT_EQ(glyphs->Default(), kind.Kind == 1);
        EXPECT_EQ(glyphs->Margin(), 2);
        EXPECT_EQ(glyphs->Spacing(), -1);
        EXPECT_EQ(glyphs->Layout(), blGlyphLeft);
        EXPECT_EQ(glyphs->NumGlyphs(), 2);
        EXPECT_EQ(glyphs->Font()->Name(), "MS Sans Serif");
        // The same height is expected at both resolutions: the button grows with the pixels per
        // inch, this font setting does not.
        EXPECT_EQ(glyphs->Font()->Height(), -11);
        EXPECT_EQ(glyphs->Font()->Color(), clWindowText);
        EXPECT_EQ(glyphs->Font()->Style(), TFontStyles{fsBold});
      }
    }
  }
  GlobalIntl()->DialogFontStyle = TFontStyles{};
}

TEST_F(DialogButtonTest, EnterEscapeAndAClickOnCancelCloseTheModalDialog) {
  struct TCase {
    const char* Name;
    std::function<void(TButton* Cancel)> Act;
    TModalResult Result;
  };
  const TCase cases[] = {
      {"Enter", [this](TButton*) { TestInput::KeyPress(Form, VK_RETURN); }, mrOk},
      {"Escape", [this](TButton*) { TestInput::KeyPress(Form, VK_ESCAPE); }, mrCancel},
      {"click", [](TButton* Cancel) { TestInput::MouseClick(Cancel, 10, 10); }, mrCancel},
  };
  auto* edit = new TCustomEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 10, 150, 21);
  TButton* ok = CreateDialogButton(Form, 1);
  TButton* cancel = CreateDialogButton(Form, 2);
  ShowAt(ok, 10);
  ShowAt(cancel, 100);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each round from the edit again, so Enter has to reach OK as the default button and
    // not through a button left focused by an earlier round.
    Form->SetActiveControl(edit);
    // The dialog is answered by the keys and the click; a dialog they leave open says Abort.
    SetDialogAnswerer([&](const TDialogRequest& Request) {
      // Requests other than the modal form get 0, and the action is not run for them.
      if (Request.Kind != dkModalForm) return 0;
      // A person answers the dialog once it is on the screen.
      EXPECT_TRUE(TestInput::WaitUntilShown(Form));
      edit->SetFocus();
      c.Act(cancel);
      return mrAbort;
    });
    // The answerer runs inside this call, so its reference to the current case stays valid for as
    // long as it is used. The next round installs a new one.
    EXPECT_EQ(Form->ShowModal(), c.Result);
  }
}

// The OK button is the default: a dark outline, a green tick left of its caption; the
// Cancel button shows a dark red cross.
TEST_F(DialogButtonTest, BothKindsArePaintedWithTheirGlyphsLeftOfTheCaption) {
  TButton* ok = CreateDialogButton(Form, 1);
  TButton* cancel = CreateDialogButton(Form, 2);
  ShowAt(ok, 10);
  ShowAt(cancel, 100);
  Form->Show();
  TestInput::WaitUntilShown(Form);
  // Counts pixels of one colour over the full height, in the columns from Left up to but not
  // including Right. ColorToRGB resolves system colours, which would otherwise not compare equal
  // to a painted pixel.
  auto countOf = [](TBitmap* Shot, TColor Color, int Left, int Right) {
    int count = 0;
    for (int y = 0; y < Shot->Height(); ++y)
      for (int x = Left; x < Right; ++x)
        if (Shot->Canvas()->Pixels(x, y) == ColorToRGB(Color)) ++count;
    return count;
  };
  std::unique_ptr<TBitmap> okShot = TestInput::Grab(ok);
  std::unique_ptr<TBitmap> cancelShot = TestInput::Grab(cancel);
  // The corner pixel tells the two apart: the default button's outline covers it, and Cancel has
  // none.
  EXPECT_EQ(okShot->Canvas()->Pixels(0, 0), ColorToRGB(clWindowFrame));
  EXPECT_NE(cancelShot->Canvas()->Pixels(0, 0), ColorToRGB(clWindowFrame));
  // The split at column 25 checks the position as well as the colour: the tick lies wholly to its
  // left. Asking for more than 10 pixels, not an exact count, leaves room for changes to the
  // drawing.
  EXPECT_GT(countOf(okShot.get(), clGreen, 0, 25), 10);
  EXPECT_EQ(countOf(okShot.get(), clGreen, 25, ok->Width()), 0);
  EXPECT_GT(countOf(cancelShot.get(), clMaroon, 0, 25), 10);
  EXPECT_EQ(countOf(cancelShot.get(), clGreen, 0, cancel->Width()), 0);
  // With VADOZE_SHOTS naming a folder, the form is saved there to look at.
  if (const char* folder = std::getenv("VADOZE_SHOTS"))
    TestInput::Grab(Form)->SaveToFile(std::string(folder) + "/dialog-buttons.bmp");
}

TEST_F(DialogButtonTest, APostedKeyCarriesItsModifierThoughTheKeyboardStateIsRestored) {
  auto* edit = new TCustomEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 10, 150, 21);
  struct TSeen {
    uint16_t Key;
    TShiftState Shift;
  };
  // Filled by the key handler when the message is dispatched, not when it is posted; the checks
  // below depend on that gap.
  std::vector<TSeen> seen;
  edit->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState Shift) {
    seen.push_back({Key, Shift});
  };
  Form->Show();
  edit->SetFocus();
  PostKeyWithModifier(edit, 'C', VK_CONTROL);
  // GetKeyState returns a negative value while a key is down, so zero or more means that both keys
  // are up again right after posting.
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_GE(GetKeyState('C'), 0);
  EXPECT_TRUE(seen.empty());  // posted: handled later
  // Waiting lets the queue run. This has to be an ASSERT, since seen[0] would otherwise index an
  // empty vector.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen[0].Key, 'C');
  // Ctrl is already up by now, so the handler's shift state must have come along with the posted
  // key.
  EXPECT_EQ(seen[0].Shift, TShiftState{ssCtrl});
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);

  bool raised = false;
  // Posting from a thread other than the form's is refused with an exception. It is caught inside
  // the thread, because one that escaped would terminate the program, and join finishes the thread
  // before raised is read.
  std::thread([&] {
    try {
      PostKeyWithModifier(edit, 'C', VK_CONTROL);
    } catch (const EInvalidOperation&) {
      raised = true;
    }
  }).join();
  EXPECT_TRUE(raised);
}

}  // namespace
