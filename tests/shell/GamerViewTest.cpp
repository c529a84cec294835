// The gamer view through the real main window, started as the program starts.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcGroupBox.h"
#include "controls/fcImageButton.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "framework/WindowWidget.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/DesktopInput.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class GamerViewTest : public StartedWindowTest {
 protected:
  void Start(const std::string& Lines = "") {
    StartedWindowTest::Start("Translucent Gamer=False\r\n" + Lines);
  }
  // As a user's check in the options tree: the value, then the row's change event. The
  // switch hides the window and shows it again; a user meets it once it is on the screen.
  static void SwitchView(bool Gamer) {
    Option("Gamer View Enable")->SetChecked(Gamer);
    FormRozaz->InspectorOptionsItems12Items0ItemChanged(nullptr, nullptr, "0");
    SettleShown();
  }
  // With VADOZE_SHOTS naming a folder, the window is saved there to look at.
  static void SaveShot(const std::string& Name) {
    const char* folder = std::getenv("VADOZE_SHOTS");
    if (!folder) return;
    std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz);
    shot->SaveToFile(std::string(folder) + "/" + Name + ".bmp");
  }
  // The window fits the picture: the video panel holds the tool bar and the picture whole,
  // beside the collapsed options panel and the splitter.
  static void ExpectGamerWindow() {
    TFormRozaz* form = FormRozaz;
    EXPECT_EQ(form->fcPanelVideo->Width(), form->FVideoWidth);
    EXPECT_EQ(form->fcPanelVideo->Height(), form->FVideoHeight + form->ActionToolBar2->Height());
    EXPECT_EQ(form->ClientWidth(),
              form->FVideoWidth + form->Splitter1->Width() + form->fcPanelInspector->Width());
    EXPECT_EQ(form->PageControl1->Top(), 0);
    EXPECT_EQ(form->PageControl1->Left(), -1);
    EXPECT_EQ(form->PageControl1->Width(), form->Width() + 2);
  }
};

TEST_F(GamerViewTest, EnteringParksTheNormalGeometryAndShrinksTheWindowAroundTheVideo) {
  Start("Translucent=False\r\nTranslucent Gamer Value=30\r\nAlways on top Gamer=True\r\n");
  TFormRozaz* form = FormRozaz;
  TDataModule1* module = DataModule1;
  form->SetBounds(40, 30, 740, 560);
  Settle();
  const int panelWidth = form->fcPanelInspector->Width();
  SaveShot("normal-view");
  SwitchView(true);
  SaveShot("gamer-view");

  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(Text("FormWidth"), "740");
  EXPECT_EQ(Text("FormHeight"), "560");
  EXPECT_EQ(Text("FormLeft"), "40");
  EXPECT_EQ(Text("FormTop"), "30");
  EXPECT_EQ(Text("BtnHideTag"), "0");
  EXPECT_EQ(Text("SplitterLeft"), std::to_string(panelWidth));
  EXPECT_FALSE(form->fcPanelTitle->Visible());
  EXPECT_FALSE(form->fcStatusBar1->Visible());
  EXPECT_FALSE(form->fcGroupBoxButtons->Visible());
  EXPECT_TRUE(module->ActionGamers->Checked());
  EXPECT_TRUE(module->ActionButtons->Visible());
  EXPECT_TRUE(module->ActionButtons->Checked());
  EXPECT_EQ(form->ActionToolBar2->Spacing(), 1);
  EXPECT_EQ(form->ActionToolBar2->HorizontalMargin(), 3);
  // The gamer value is in place, but translucency is off: the window stays opaque.
  EXPECT_EQ(form->AlphaBlendValue(), 178);
  EXPECT_FALSE(form->AlphaBlend());
  EXPECT_EQ(form->FormStyle(), fsStayOnTop);
  EXPECT_EQ(form->ImageMain->Hint(), "Double-click to restore a Normal View");
  EXPECT_EQ(form->ImageLastShot->Hint(), "Double-click to restore a Normal View");
  EXPECT_EQ(form->fcPanelInspector->Width(), 1);
  // The first entry keeps the window where it was.
  EXPECT_EQ(form->Left(), 40);
  EXPECT_EQ(form->Top(), 30);
  ExpectGamerWindow();
}

// Leaving restores what entering parked, and parks the gamer position for the next entry,
// which then goes back there. A panel that was hidden comes back hidden and restores to the
// width it had, not to its collapsed pixel.
TEST_F(GamerViewTest, LeavingRestoresTheNormalViewAndTheNextEntryTheGamerPosition) {
  for (bool panelHidden : {false, true}) {
    SCOPED_TRACE(panelHidden);
    Start("Translucent=True\r\nTransparency value=20\r\nAlways on top=False\r\n");
    TFormRozaz* form = FormRozaz;
    form->SetBounds(40, 30, 740, 560);
    Settle();
    if (panelHidden) form->fcImageBtnHideClick(nullptr);
    const int width = form->FOptionsPanelWidth;
    SwitchView(true);
    form->SetLeft(300);
    form->SetTop(200);
    SwitchView(false);

    EXPECT_EQ(Text("FormLeftGamer"), "300");
    EXPECT_EQ(Text("FormTopGamer"), "200");
    EXPECT_EQ(form->Width(), 740);
    EXPECT_EQ(form->Height(), 560);
    EXPECT_EQ(form->Left(), 40);
    EXPECT_EQ(form->Top(), 30);
    EXPECT_TRUE(form->fcPanelTitle->Visible());
    EXPECT_TRUE(form->fcStatusBar1->Visible());
    EXPECT_TRUE(form->fcGroupBoxButtons->Visible());
    EXPECT_FALSE(DataModule1->ActionGamers->Checked());
    EXPECT_FALSE(DataModule1->ActionButtons->Checked());
    EXPECT_FALSE(DataModule1->ActionButtons->Visible());
    EXPECT_EQ(form->ActionToolBar2->Spacing(), 3);
    EXPECT_EQ(form->ActionToolBar2->HorizontalMargin(), 5);
    EXPECT_EQ(form->ImageMain->Hint(), "Double-click to Album page");
    EXPECT_EQ(form->ImageLastShot->Hint(), "Double-click to Album page");
    EXPECT_TRUE(form->AlphaBlend());
    EXPECT_EQ(form->AlphaBlendValue(), 204);
    EXPECT_EQ(form->FormStyle(), fsNormal);
    EXPECT_EQ(form->PageControl1->Top(), 110);
    EXPECT_EQ(form->fcPanelInspector->Width(), panelHidden ? 1 : width);
    EXPECT_EQ(form->FOptionsPanelWidth, width);
    if (panelHidden) {
      form->fcImageBtnHideClick(nullptr);
      EXPECT_EQ(form->fcPanelInspector->Width(), width);
    }

    SwitchView(true);
    EXPECT_EQ(form->Left(), 300);
    EXPECT_EQ(form->Top(), 200);
    ExpectGamerWindow();
    FreeMainWindow();
  }
}

// Normal geometry that was never parked, or is no number, keeps the gamer window as it is;
// the switch still shows the window.
TEST_F(GamerViewTest, UnsetOrBrokenNormalGeometryKeepsTheGamerWindow) {
  for (const char* value : {"-1", "wide"}) {
    SCOPED_TRACE(value);
    Start("Gamer View Enable=True\r\nFormLeftGamer=120\r\nFormTopGamer=abc\r\n");
    TFormRozaz* form = FormRozaz;
    ASSERT_TRUE(DataModule1->ActionGamers->Checked()) << "start-up enters the saved view";
    EXPECT_EQ(form->Left(), 120);
    ExpectGamerWindow();
    for (const char* key : {"FormWidth", "FormHeight", "FormLeft", "FormTop"})
      Option(key)->SetEditText(value);
    form->SetTop(90);
    const int width = form->Width(), height = form->Height();
    SwitchView(false);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Width(), width);
    EXPECT_EQ(form->Height(), height);
    EXPECT_EQ(form->Left(), 120);
    EXPECT_EQ(form->Top(), 90);
    FreeMainWindow();
  }
}

// A trip to the gamer view and back leaves the tool bar's buttons where start-up put them.
TEST_F(GamerViewTest, TheToolBarComesBackFromTheGamerViewAsItStarted) {
  Start();
  TActionToolBar* bar = FormRozaz->ActionToolBar2;
  const auto buttonBounds = [bar] {
    std::vector<TRect> bounds;
    for (int i = 0; i < bar->Items()->Count(); ++i)
      if (TControl* button = bar->Items()->Items(i)->Control(); button && button->Visible())
        bounds.push_back(button->BoundsRect());
    return bounds;
  };
  const std::vector<TRect> atStart = buttonBounds();
  ASSERT_GE(atStart.size(), 2u);
  EXPECT_EQ(atStart[0].Left, 5);
  EXPECT_EQ(atStart[1].Left, atStart[0].Right + 3);
  SwitchView(true);
  SwitchView(false);
  EXPECT_EQ(buttonBounds(), atStart);
}

// Back from the gamer view, the title buttons answer the first click: the window hidden and
// shown again during the switch is the active window again.
TEST_F(GamerViewTest, TheTitleButtonsAnswerAClickAfterATripToTheGamerView) {
  Start();
  TFormRozaz* form = FormRozaz;
  SwitchView(true);
  SwitchView(false);
  TfcShapeBtn* album = form->fcButtonGroupTitlefcShapeBtnAlbum;
  TestInput::MouseClick(album, album->Width() / 2, album->Height() / 2);
  Settle();
  EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheetAlbum);
}

TEST_F(GamerViewTest, TheButtonsToggleHidesElevenActionsAndShowsThoseOfTheSource) {
  Start();
  TDataModule1* m = DataModule1;
  TAction* const eleven[] = {m->ActionVideoOptions, m->ActionMark,       m->ActionCaptureImage,
                             m->ActionMovie,        m->ActionLastSaved,  m->ActionSendEmailInstant,
                             m->ActionHTTPServer,   m->ActionHangUp,     m->ActionHelp,
                             m->ActionFullScreen,   m->ActionVideoSource};
  const struct {
    const char* Source;
    std::vector<TAction*> StayHidden;
  } table[] = {
      {"Vadoze or frame grabber", {}},
      {"Desktop", {m->ActionVideoOptions, m->ActionMovie, m->ActionMark, m->ActionFullScreen}},
      {"Vadoze Relay", {m->ActionVideoOptions, m->ActionMovie, m->ActionMark}},
      {"Hard disk directory", {m->ActionVideoOptions, m->ActionMovie, m->ActionMark}},
  };
  SwitchView(true);
  for (const auto& row : table) {
    SCOPED_TRACE(row.Source);
    Option("Video Source")->SetEditText(row.Source);
    m->ActionButtons->SetChecked(true);
    FormRozaz->ActionButtonsExecute(nullptr);
    for (TAction* action : eleven) EXPECT_FALSE(action->Visible()) << action->Name();
    m->ActionButtons->SetChecked(false);
    FormRozaz->ActionButtonsExecute(nullptr);
    for (TAction* action : eleven) {
      const bool hidden =
          std::find(row.StayHidden.begin(), row.StayHidden.end(), action) != row.StayHidden.end();
      EXPECT_EQ(action->Visible(), !hidden) << action->Name();
    }
  }
  // Outside a view switch the window is fitted to the video again.
  FormRozaz->SetBounds(10, 10, 800, 600);
  FormRozaz->ActionButtonsExecute(nullptr);
  ExpectGamerWindow();
}

// The relay peer's picture is the video size, whatever the gamer size entry says: after a
// fetch the window shows all of it, and the Buttons toggle fits it to the same size. No peer
// answers here, so the picture is the 320 x 240 error picture.
TEST_F(GamerViewTest, WithTheRelaySourceTheWindowFitsThePeersPicture) {
  Start("Video Source=Vadoze Relay\r\nVadoze Relay IP Address=http://127.0.0.1:1/\r\n");
  TFormRozaz* form = FormRozaz;
  DataModule1->TimerPreview->SetEnabled(false);
  SwitchView(true);
  ASSERT_EQ(form->FVideoWidth, 176);
  DataModule1->FetchRelayFrame();
  ASSERT_TRUE(TestInput::WaitUntil([] { return DataModule1->TakeRelayFrame(); }));
  EXPECT_EQ(form->FVideoWidth, 320);
  EXPECT_EQ(form->FVideoHeight, 240);
  ExpectGamerWindow();
  DataModule1->ActionButtons->SetChecked(false);
  form->ActionButtonsExecute(nullptr);
  EXPECT_EQ(form->FVideoWidth, 320);
  ExpectGamerWindow();
}

TEST_F(GamerViewTest, TheGamerSizeHandlerSetsTheSizeAndScalesThePlacements) {
  Start();
  TFormRozaz* form = FormRozaz;
  const struct {
    const char* Case;
    bool Gamer;
    int OldWidth, OldHeight;
    const char* Size;
    int Width, Height;
    float TextX, TextY;  // from 100, 60
  } table[] = {
      {"off", false, 176, 144, "352 x 288", 176, 144, 100, 60},
      {"doubled", true, 176, 144, "352 x 288", 352, 288, 200, 120},
      {"halved", true, 640, 480, "320 x 240", 320, 240, 50, 30},
      {"no x", true, 176, 144, "352 by 288", 176, 144, 100, 60},
      {"no size before", true, 0, 0, "320 x 240", 320, 240, 100, 60},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Case);
    Option("Gamer View Enable")->SetChecked(row.Gamer);
    Option("Video Window Size Gamer")->SetEditText(row.Size);
    form->FVideoWidth = row.OldWidth;
    form->FVideoHeight = row.OldHeight;
    form->FTextPosX = form->FTimePosX = form->FPicturePosX = 100;
    form->FTextPosY = form->FTimePosY = form->FPicturePosY = 60;
    form->InspectorOptionsItems12Items2ItemChanged(nullptr, nullptr, "0");
    EXPECT_EQ(form->FVideoWidth, row.Width);
    EXPECT_EQ(form->FVideoHeight, row.Height);
    for (float x : {form->FTextPosX, form->FTimePosX, form->FPicturePosX})
      EXPECT_FLOAT_EQ(x, row.TextX);
    for (float y : {form->FTextPosY, form->FTimePosY, form->FPicturePosY})
      EXPECT_FLOAT_EQ(y, row.TextY);
  }
}

TEST_F(GamerViewTest, ADoubleClickOnEitherPictureLeavesTheGamerViewOrOpensTheAlbum) {
  Start();
  TFormRozaz* form = FormRozaz;
  for (TfcImager* picture : {form->ImageMain, form->ImageLastShot}) {
    SCOPED_TRACE(picture->Name());
    SwitchView(true);
    ASSERT_TRUE(picture->OnDblClick);
    picture->OnDblClick(picture);
    Settle();
    EXPECT_EQ(Text("Gamer View Enable"), "False");
    EXPECT_FALSE(form->fcPanelInspector->Width() == 1);
    EXPECT_TRUE(form->fcPanelTitle->Visible());
    EXPECT_EQ(form->ImageMain->Hint(), "Double-click to Album page");

    form->fcButtonGroupTitlefcShapeBtnVadOze->SetDown(true);
    form->PageControl1->SetActivePage(form->TabSheetVadOze);
    picture->OnDblClick(picture);
    EXPECT_TRUE(form->fcButtonGroupTitlefcShapeBtnAlbum->Down());
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheetAlbum);
  }
}

// The tool bar's Gamer toggle writes the option, brings its group into view and switches.
// The picture's right column, where a caption moved in from the right edge ends, and its
// bottom row show in the window as the picture has them.
TEST_F(GamerViewTest, ThePicturesLastColumnAndRowShowInTheWindow) {
  Start("Gamer View Enable=True\r\nShadow Color Time Stamp=Red\r\n");
  TFormRozaz* form = FormRozaz;
  form->RefreshImageMain(true);
  Settle();
  std::unique_ptr<TBitmap> window = TestInput::Grab(form);
  std::unique_ptr<TBitmap> picture = TestInput::Grab(form->ImageMain);
  const TPoint origin = form->ImageMain->ClientToScreen({0, 0});
  const TPoint client = form->ClientToScreen({0, 0});
  const int left = origin.X - client.X, top = origin.Y - client.Y;
  const int right = form->FVideoWidth - 1, bottom = form->FVideoHeight - 1;
  ASSERT_LT(left + right, window->Width());
  ASSERT_LT(top + bottom, window->Height());
  for (int y = 0; y <= bottom; y += 4)
    EXPECT_EQ(window->Canvas()->Pixels(left + right, top + y), picture->Canvas()->Pixels(right, y))
        << y;
  for (int x = 0; x <= right; x += 4)
    EXPECT_EQ(window->Canvas()->Pixels(left + x, top + bottom),
              picture->Canvas()->Pixels(x, bottom))
        << x;
}

TEST_F(GamerViewTest, TheGamerToggleWritesTheOptionAndSwitchesTheView) {
  Start();
  TAction* gamers = DataModule1->ActionGamers;
  ASSERT_TRUE(gamers->OnExecute);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    gamers->SetChecked(on);
    gamers->OnExecute(gamers);
    Settle();
    EXPECT_EQ(Text("Gamer View Enable"), on ? "True" : "False");
    EXPECT_TRUE(Option("Gamer View")->Expanded());
    EXPECT_EQ(FormRozaz->fcPanelTitle->Visible(), !on);
    EXPECT_EQ(gamers->Checked(), on);
  }
}

}  // namespace

// On a desktop, as a user meets the window: keys and clicks go through the X server to where
// the window manager shows the window, not to where the form believes it lies.
class GamerViewOnDesktopTest : public GamerViewTest {
 protected:
  void SetUp() override {
    GamerViewTest::SetUp();
    if (!OnDesktop()) GTEST_SKIP() << "the X server's own input needs a desktop";
  }
  // Ctrl+G in the active window, then the switch's window on the screen.
  static void PressCtrlG() {
    const bool gamer = DataModule1->ActionGamers->Checked();
    ASSERT_TRUE(XDoTool("key ctrl+g"));
    ASSERT_TRUE(
        TestInput::WaitUntil([&] { return DataModule1->ActionGamers->Checked() != gamer; }));
    ASSERT_TRUE(TestInput::WaitUntilShown(FormRozaz));
  }
  // Where the window's frame lies, as the windowing system last reported it.
  static QPoint FramePosition() {
    return WindowWidgetOf(FormRozaz)->windowHandle()->framePosition();
  }
  // A drag of the title bar by By, as a hand makes it: the button held while the pointer goes
  // there in many small moves, of which the window manager follows those after it took up the
  // drag.
  static void DragTitleBar(const QPoint& By) {
    const auto at = [](const QPoint& P) {
      return std::to_string(P.x()) + " " + std::to_string(P.y());
    };
    const QPoint grip = WindowWidgetOf(FormRozaz)->mapToGlobal(QPoint(60, -8));
    ASSERT_TRUE(XDoTool("mousemove --sync " + at(grip) + " mousedown 1"));
    for (int step = 1; step <= 20; ++step)
      ASSERT_TRUE(XDoTool("mousemove --sync " + at(grip + By * step / 20)));
    ASSERT_TRUE(XDoTool("mouseup 1"));
  }
  // A click at the middle of the tool bar's button of Action, where the screen shows it.
  static void ClickButtonOf(TContainedAction* Action) {
    TActionToolBar* bar = FormRozaz->ActionToolBar2;
    TControl* button = nullptr;
    for (int i = 0; i < bar->Items()->Count(); ++i)
      if (bar->Items()->Items(i)->Action() == Action) button = bar->Items()->Items(i)->Control();
    ASSERT_TRUE(button && button->Visible());
    const TPoint inForm = FormRozaz->ScreenToClient(
        button->ClientToScreen({button->Width() / 2, button->Height() / 2}));
    ASSERT_TRUE(XDoTool("mousemove --sync " + OnMainWindow(inForm.X, inForm.Y) + " click 1"));
  }
};

// A user's round trips to the gamer view leave its tool bar answering clicks: "Hide buttons"
// shows the buttons, "Gamer" goes back to the normal view.
TEST_F(GamerViewOnDesktopTest, TheToolBarAnswersClicksAfterThreeRoundTrips) {
  Start();
  TDataModule1* module = DataModule1;
  for (int trip = 0; trip < 3; ++trip) {
    PressCtrlG();
    PressCtrlG();
  }
  PressCtrlG();
  ASSERT_TRUE(module->ActionButtons->Checked());
  ClickButtonOf(module->ActionButtons);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return !module->ActionButtons->Checked(); }));
  ClickButtonOf(module->ActionGamers);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return !module->ActionGamers->Checked(); }));
  EXPECT_TRUE(FormRozaz->fcPanelTitle->Visible());
}

// A maximised window taken to the gamer view is maximised no longer: it fits the video.
TEST_F(GamerViewOnDesktopTest, CtrlGShrinksAMaximisedWindowAroundTheVideo) {
  Start();
  ASSERT_TRUE(DoubleClickTitleBar());
  ASSERT_TRUE(TestInput::WaitUntil([] { return FormRozaz->WindowState() == wsMaximized; }));
  PressCtrlG();
  EXPECT_TRUE(TestInput::WaitUntil([] { return FormRozaz->WindowState() == wsNormal; }));
  EXPECT_LT(WindowWidgetOf(FormRozaz)->width(), 400);
  ExpectGamerWindow();
}

// A user who drags the gamer window away as soon as it shows and leaves the view at once finds
// it where it was dragged at the next entry: the drag is no step of the window manager's on
// the way to the place the program gave the window.
TEST_F(GamerViewOnDesktopTest, AWindowDraggedJustAfterEnteringKeepsThePlaceItWasDraggedTo) {
  Start();
  PressCtrlG();
  const QPoint dragged = FramePosition() + QPoint(150, 100);
  DragTitleBar(QPoint(150, 100));
  // The program is told of the drag, and the user goes back to the normal view straight away.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return FramePosition() == dragged; }));
  PressCtrlG();
  EXPECT_EQ(Text("FormLeftGamer"), std::to_string(dragged.x()));
  EXPECT_EQ(Text("FormTopGamer"), std::to_string(dragged.y()));
  PressCtrlG();
  EXPECT_EQ(FormRozaz->Left(), dragged.x());
  EXPECT_EQ(FormRozaz->Top(), dragged.y());
  EXPECT_TRUE(TestInput::WaitUntil([&] { return FramePosition() == dragged; }));
}
