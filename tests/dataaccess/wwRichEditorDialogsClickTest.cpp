// The rich editor's window, Format and then Paragraph or Tabs picked with the X server's own
// mouse: the dialog that comes up takes the user's first click on its OK, closes and applies
// what it holds to the editor's paragraph. On a desktop.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditForm.h"
#include "dataaccess/wwRichParagraphDialog.h"
#include "dataaccess/wwRichTabDialog.h"
#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Dialogs.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/MainMenuBar.h"
#include "framework/Menus.h"
#include "framework/TestInput.h"
#include "tests/dataaccess/wwDesktopUser.h"

// Qt's last: its X11 header names a type Display, which a parameter of the data layer shadows.
#include <QGuiApplication>

namespace {

using namespace wwDesktopUser;

class TEditedRichEdit : public TwwCustomRichEdit {
 public:
  using TwwCustomRichEdit::TwwCustomRichEdit;
};

// A dialog of the Format menu: its item's caption, what the user has typed into it before the
// click on OK (set here, not clicked, so that the click on OK is the dialog's first), and
// whether the editor's paragraph shows it applied.
struct TFormatDialog {
  const char* Item;
  std::function<bool(TForm*)> Fill;
  std::function<bool(const TwwCustomRichEdit*)> Applied;
};
void PrintTo(const TFormatDialog& Dialog, std::ostream* Out) { *Out << Dialog.Item; }

// An inch more of left indent.
bool FillParagraph(TForm* Shown) {
  auto* dialog = dynamic_cast<TwwRichParagraphDialog*>(Shown);
  if (!dialog) return false;
  dialog->LeftEdit->SetText("1");
  return true;
}
bool IndentedAnInch(const TwwCustomRichEdit* Editor) {
  int offset = 0, right = 0, start = 0;
  Editor->GetParaIndents(offset, right, start);
  return start + offset == 1440;
}

// A tab stop at an inch, still in the position's edit: OK sets it.
bool FillTabs(TForm* Shown) {
  auto* dialog = dynamic_cast<TwwRichTabDialog*>(Shown);
  if (!dialog) return false;
  dialog->Edit1->SetText("1");
  return true;
}
bool TabStopAtAnInch(const TwwCustomRichEdit* Editor) {
  const TParaAttributes* paragraph = Editor->Paragraph();
  return paragraph->TabCount() == 1 && paragraph->Tab(0) == 1440;
}

TButton* OkOf(TForm* Dialog) {
  if (!Dialog) return nullptr;
  if (auto* paragraph = dynamic_cast<TwwRichParagraphDialog*>(Dialog)) return paragraph->OKBtn;
  if (auto* tabs = dynamic_cast<TwwRichTabDialog*>(Dialog)) return tabs->OKButton;
  return nullptr;
}

class wwRichEditorDialogsClickTest : public testing::TestWithParam<TFormatDialog> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "the X server's own input needs a desktop";
    Form->SetBounds(40, 30, 420, 260);
    Source->SetParent(Form);
    Source->SetBounds(10, 10, 380, 200);
    Source->SetText("Some text");
    SetDialogAnswerer(nullptr);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  void TearDown() override { delete Form; }

  TForm* Editor() const { return Source->EditorWindow(); }
  // The dialog over the editor, on the screen and active, as the user sees it come up.
  TForm* DialogShown() const {
    TCustomForm* active = Screen->ActiveForm();
    auto* dialog = dynamic_cast<TForm*>(active);
    return dialog && dialog != Editor() && OkOf(dialog) && OnTheScreen(WindowWidgetOf(dialog))
               ? dialog
               : nullptr;
  }

  // Whether a paragraph or tab dialog is still there, shown or not.
  static bool ADialogIsUp() {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (OkOf(dynamic_cast<TForm*>(Screen->Forms(i)))) return true;
    return false;
  }

  TForm* Form = new TForm(nullptr);
  TEditedRichEdit* Source = new TEditedRichEdit(Form);
};

TEST_P(wwRichEditorDialogsClickTest, TheFirstClickOnOkClosesTheDialogAndApplies) {
  const TFormatDialog& format = GetParam();
  bool putAway = false;
  bool closedByTheClick = false;
  bool applied = false;
  std::vector<std::function<bool()>> steps{
      [this] {
        TForm* editor = Editor();
        if (!editor || Screen->ActiveForm() != editor || !TestInput::WaitUntilShown(editor))
          return false;
        TMainMenuBar* bar = editor->MenuBar();
        const TRect entry = bar->EntryRect(static_cast<TwwRichEditForm*>(editor)->Format1);
        return XDoTool(RestAndClickAt(
            OnScreen(bar, (entry.Left + entry.Right) / 2, (entry.Top + entry.Bottom) / 2)));
      },
      [&format] {
        TPoint at;
        return MenuItemShown(format.Item, at) && XDoTool(RestAndClickAt(at));
      },
      [this, &format] {
        TForm* dialog = DialogShown();
        return dialog && format.Fill(dialog) &&
               XDoTool(RestAndClickAt(MiddleOnScreen(OkOf(dialog))));
      },
      // The dialog goes; put away past the bound, the click never closed it.
      [this, &format, &putAway, &closedByTheClick, &applied] {
        if (ADialogIsUp()) return false;
        closedByTheClick = !putAway;
        applied = format.Applied(Source->EditorControl());
        return true;
      },
      [this] { return Source->EditorControl() && XDoTool("key ctrl+s"); }};
  TModalSteps user(std::move(steps), [this, &putAway] {
    putAway = true;
    CloseMenuAndBox();
    if (auto* active = dynamic_cast<TForm*>(Screen->ActiveForm()); active && OkOf(active))
      active->SetModalResult(mrCancel);
    else if (Editor())
      Editor()->SetModalResult(mrCancel);
  });
  Source->Execute();
  EXPECT_TRUE(user.AllTaken()) << "the user's steps taken: " << user.Taken();
  EXPECT_TRUE(closedByTheClick) << "the dialog stayed up after the first click on its OK";
  EXPECT_TRUE(applied) << "the editor's paragraph is as it was";
}

INSTANTIATE_TEST_SUITE_P(ParagraphAndTabs, wwRichEditorDialogsClickTest,
                         testing::Values(TFormatDialog{"&Paragraph", FillParagraph, IndentedAnInch},
                                         TFormatDialog{"&Tabs", FillTabs, TabStopAtAnInch}),
                         [](const testing::TestParamInfo<TFormatDialog>& Info) {
                           return std::string(Info.param.Item + 1);
                         });

}  // namespace
