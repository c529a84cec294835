/*
 * Checks the library's text and option settings: their initial values, how one instance passes
 * them to the global instance, and the error raised for input that fails a mask. Tests share the
 * process-wide global instance, so the fixture shuts the library down and starts it again around
 * each of them. Settings made on a separate instance reach the global one by connecting, by
 * finishing loading while connected, or by an explicit apply.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Beep.h"
#include "framework/Exceptions.h"
#include "inspector/wwIntl.h"

namespace {

// Each test gets a fresh global instance.
class wwIntlTest : public testing::Test {
 protected:
  // Shutting down first drops a global instance that may already exist, for GlobalIntl also makes
  // one on demand; start-up then makes one that belongs to Owner.
  void SetUp() override {
    wwLibraryShutDown();
    wwLibraryStartUp(&Owner);
  }
  // Runs before the fixture's members are destroyed, so the global instance goes while its owner
  // still exists.
  void TearDown() override { wwLibraryShutDown(); }
  TComponent Owner{nullptr};
};

// Looks at a separate instance, so nothing done to the global one can affect the values.
TEST_F(wwIntlTest, InitialValues) {
  TwwIntl intl(nullptr);
  EXPECT_EQ(intl.DefaultEpochYear, 1950);
  EXPECT_EQ(intl.BtnOKCaption, "&OK");
  EXPECT_EQ(intl.BtnCancelCaption, "Cancel");
  EXPECT_TRUE(intl.OKCancelBitmapped);
  EXPECT_EQ(intl.FilterMemoSize, 65536);
  EXPECT_EQ(intl.CheckBoxInGridStyle(), cbStyleAuto);
  EXPECT_EQ(intl.GridPaintStyle(), gpsDynamicDeviceContext);
  EXPECT_FALSE(intl.Connected());
  EXPECT_TRUE(intl.ADO()->UseLocateWhenFindingValue);
  EXPECT_EQ(intl.UserMessages()->MemoChangesWarning,
            "Changes have been made!  Are you sure you wish to cancel?");
  EXPECT_EQ(intl.Navigator()->ConfirmDeleteMessage, "Delete record?");
  EXPECT_EQ(intl.Navigator()->Hints()->PriorPageHint, "Move backward %d records");
  EXPECT_EQ(intl.RichEdit()->MenuLabels()->SelectallCaption, "Select A&ll");
  EXPECT_EQ(intl.RichEdit()->TabDialog()->ClearAllButtonHint, "Clear all the tabs");
  EXPECT_EQ(intl.FilterDialog()->SummaryCaption, "");
  EXPECT_EQ(intl.Version(), "3000.08.01");
}

TEST_F(wwIntlTest, TheGlobalInstanceIsOwnedByTheApplicationAndForgottenWhenFreed) {
  // Ends the fixture's own start-up, so that the next one makes an instance for this test's owner.
  wwLibraryShutDown();
  auto* application = new TComponent(nullptr);
  wwLibraryStartUp(application);
  EXPECT_EQ(GlobalIntl()->Owner(), application);
  // A mark to tell instances apart: reading 1950 again further down proves that a new one was
  // made.
  GlobalIntl()->DefaultEpochYear = 1900;
  delete application;   // frees the global instance with its owner
  wwLibraryShutDown();  // so the shutdown has nothing left to free
  EXPECT_EQ(GlobalIntl()->DefaultEpochYear, 1950);
  EXPECT_EQ(GlobalIntl()->Owner(), Application);  // made on demand for the application
}

// All values are set before connecting, so SetConnected alone has to carry them over, nested
// groups included. The name "grid" arrives with its extension added, as "grid.ini".
TEST_F(wwIntlTest, ConnectingCopiesEveryValueIntoTheGlobalInstance) {
  TwwIntl form(nullptr);
  form.DefaultEpochYear = 1930;
  form.BtnOKCaption = "&Yes";
  form.UserMessages()->LocateNoMatches = "Nothing";
  form.Navigator()->Hints()->FirstHint = "Start";
  form.RichEdit()->ParagraphDialog()->HelpContext = 7;
  form.SetGridPaintStyle(gpsBitmapCanvas);
  form.IniFileName = "grid";
  form.DialogFontStyle = {fsBold};
  form.SetConnected(true);

  TwwIntl* global = GlobalIntl();
  EXPECT_EQ(global->DefaultEpochYear, 1930);
  EXPECT_EQ(global->BtnOKCaption, "&Yes");
  EXPECT_EQ(global->UserMessages()->LocateNoMatches, "Nothing");
  EXPECT_EQ(global->Navigator()->Hints()->FirstHint, "Start");
  EXPECT_EQ(global->RichEdit()->ParagraphDialog()->HelpContext, 7);
  EXPECT_EQ(global->GridPaintStyle(), gpsBitmapCanvas);
  EXPECT_EQ(global->IniFileName, "grid.ini");
  EXPECT_EQ(global->DialogFontStyle, TFontStyles{fsBold});

  // A connected instance passes its grid styles on as they change.
  form.SetCheckBoxInGridStyle(cbStyleXmark);
  EXPECT_EQ(global->CheckBoxInGridStyle(), cbStyleXmark);

  // A name that is empty or only the extension arrives as an empty name. The name is a plain
  // field, so changing it needs an explicit apply, unlike the grid styles, whose setters pass them
  // on.
  for (const char* name : {"", ".ini"}) {
    form.IniFileName = name;
    form.ApplyToGlobalIntl();
    EXPECT_EQ(global->IniFileName, "") << name;
  }
}

// The year changes from 1900 to 1930 after connecting but before loading ends. Finding 1930 in the
// global instance shows that EndLoading copies the final values.
TEST_F(wwIntlTest, AConnectedInstanceAppliesItselfWhenLoaded) {
  TwwIntl form(nullptr);
  form.BeginLoading();
  form.DefaultEpochYear = 1900;
  form.SetConnected(true);
  form.DefaultEpochYear = 1930;
  form.EndLoading();
  EXPECT_EQ(GlobalIntl()->DefaultEpochYear, 1930);
}

TEST_F(wwIntlTest, MaskValidationErrorBeepsAndRaises) {
  // The count runs on across tests, so only the difference is checked.
  const int beeps = BeepCount();
  try {
    GlobalIntl()->RaiseMaskValidationError(nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, "Invalid input value.  Use escape key to abandon changes");
  }
  EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(wwIntlTest, MaskValidationHandlerMayChangeTheMessageOrSuppressTheError) {
  TwwIntl* intl = GlobalIntl();
  // Leaves the last argument alone, so the error is still raised, with the new text.
  intl->OnValidationErrorUsingMask = [](TObject*, TField*, std::string& Msg, bool&) {
    Msg = "Bad";
  };
  // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
  // exception and its type.
  EXPECT_THROW(
      try { intl->RaiseMaskValidationError(nullptr, nullptr); } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message, "Bad");
        throw;
      },
      EInvalidOperation);

  const int beeps = BeepCount();
  // Clearing DoDefault suppresses the beep as well as the exception.
  intl->OnValidationErrorUsingMask = [](TObject*, TField*, std::string&, bool& DoDefault) {
    DoDefault = false;
  };
  EXPECT_NO_THROW(intl->RaiseMaskValidationError(nullptr, nullptr));
  EXPECT_EQ(BeepCount(), beeps);
}

}  // namespace
