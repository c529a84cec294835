#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/internal/ControlWindow.h"

namespace {

TEST(FormWindowTest, StyleTranslucencyStateAndSizeReachTheWindow) {
  TForm form(nullptr);
  form.SetBounds(30, 30, 200, 120);
  int resizes = 0;
  form.OnResize = [&](TObject*) { ++resizes; };
  form.SetWindowState(wsMaximized);  // kept until shown
  form.Show();
  QWidget* window = WidgetOf(form.Window());
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  form.SetWindowState(wsNormal);
  EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);

  // Staying on top is the window manager's, asked through the window's state (see
  // FormWindowOnDesktopTest); the frame stays as the border has it.
  form.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(window->isVisible()) << "a new window style keeps the form shown";
  form.SetBorderStyle(bsNone);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  form.SetFormStyle(fsNormal);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);

  form.SetAlphaBlendValue(51);
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0) << "the value counts only with AlphaBlend";
  form.SetAlphaBlend(true);
  EXPECT_NEAR(window->windowOpacity(), 0.2, 0.01);

  // The window system minimising the window is seen by the form; a window manager minimises
  // only a window it has placed.
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  window->showMinimized();
  TestInput::WaitUntil([&] { return form.WindowState() == wsMinimized; });
  EXPECT_EQ(form.WindowState(), wsMinimized);
  form.SetWindowState(wsNormal);

  resizes = 0;
  form.SetBounds(40, 40, 200, 120);
  EXPECT_EQ(resizes, 0) << "a move is no resize";
  form.SetWidth(260);
  EXPECT_EQ(resizes, 1);
}

// A dialog border (and any border but a sizeable one) holds the window at the size the
// program gives it, and a dialog's frame offers neither maximising nor minimising.
TEST(FormWindowTest, ADialogBorderHoldsTheSizeTheProgramGives) {
  TForm form(nullptr);
  form.SetBorderStyle(bsDialog);
  form.SetBounds(30, 30, 200, 120);
  form.Show();
  QWidget* window = WidgetOf(form.Window());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->minimumSize(), QSize(200, 120));
  EXPECT_EQ(window->maximumSize(), QSize(200, 120));

  form.SetBounds(50, 60, 260, 150);
  EXPECT_EQ(window->pos(), QPoint(50, 60));
  EXPECT_EQ(window->size(), QSize(260, 150));
  window->resize(400, 300);  // as a user dragging the border
  EXPECT_EQ(window->size(), QSize(260, 150));
  EXPECT_EQ(form.Width(), 260);

  form.SetBorderStyle(bsSizeable);
  window->resize(400, 300);
  TestInput::WaitUntil([&] { return form.Width() == 400; });
  EXPECT_EQ(form.Width(), 400);
  EXPECT_EQ(form.Height(), 300);
}

// A form's Left and Top place its frame, so a form at the screen's corner shows its title bar;
// its client area, where its controls and the mouse's client coordinates start, lies inside.
TEST(FormWindowTest, LeftAndTopPlaceTheFrameAndTheClientAreaLiesInside) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 120);
  form.Show();
  QWidget* window = WidgetOf(form.Window());
  TestInput::WaitUntil([&] { return window->geometry().top() > 0; });
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
  EXPECT_GT(window->geometry().top(), 0) << "the title bar is above the client area";
  const QPoint client = window->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(form.ClientToScreen(Point(5, 7)), Point(client.x() + 5, client.y() + 7));
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 0);

  window->move(40, 30);  // as a user dragging the title bar
  TestInput::WaitUntil([&] { return form.Left() == 40; });
  EXPECT_EQ(form.Left(), 40);
  EXPECT_EQ(form.Top(), 30);
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(40, 30));
}

// Hidden and shown again at once (as a view switch does), the form that had the focus is the
// active form again, as its controls expect of a form a user clicks.
TEST(FormWindowTest, AFormHiddenAndShownAgainAtOnceIsActiveAgain) {
  TForm form(nullptr);
  form.SetBounds(30, 30, 200, 120);
  form.Show();
  TestInput::WaitUntil([&] { return form.Active(); });
  ASSERT_TRUE(form.Active());
  form.Hide();
  EXPECT_FALSE(form.Active());
  form.Show();
  TestInput::WaitUntil([&] { return form.Active(); });
  EXPECT_TRUE(form.Active());
}

// A window manager may answer an earlier placing of a window only after the program hid it
// (letting go of the window, it puts it back where it had it). Shown again, the window is
// where the form is, not where that late answer left it.
TEST(FormWindowTest, AFormShownAgainTakesItsOwnBoundsWhateverItsWindowWasToldWhileHidden) {
  TForm form(nullptr);
  form.SetBounds(30, 40, 200, 120);
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  form.Hide();
  form.SetBounds(60, 50, 320, 240);
  QWidget* window = WidgetOf(form.Window());
  window->resize(200, 120);  // the late answer
  window->move(30, 40);
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  // The window manager frames the window shown again a little after it is exposed; where it
  // frames it where the client already lay, only the window knows its frame, not the widget.
  QWindow* handle = window->windowHandle();
  TestInput::WaitUntil([&] { return handle->framePosition() == QPoint(60, 50); });
  EXPECT_EQ(window->size(), QSize(320, 240));
  EXPECT_EQ(handle->framePosition(), QPoint(60, 50));
  EXPECT_EQ(form.BoundsRect(), Bounds(60, 50, 320, 240));
  // A user's sizing afterwards keeps the form where its frame is.
  window->resize(330, 250);
  TestInput::WaitUntil([&] { return form.Width() == 330; });
  EXPECT_EQ(form.BoundsRect(), Bounds(60, 50, 330, 250));
}

// On a desktop: the user double clicks the title bar of a window shown maximised a moment
// before. The form takes the place the window manager brings the window back to, so
// that the window comes back there when it is shown again, and the place saved is where it
// shows.
TEST(FormWindowOnDesktopTest, AWindowBroughtBackFromMaximisedAtOnceKeepsThePlaceItCameBackTo) {
  Application->Initialize();
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "the title bar is the window manager's";
  TForm form(nullptr);
  form.SetBounds(100, 100, 400, 300);
  form.SetWindowState(wsMaximized);
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  QWidget* window = WidgetOf(form.Window());
  QWindow* handle = window->windowHandle();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return window->isMaximized() && form.Width() > 400; }));
  // The user double clicks the title bar.
  const QPoint titleBar = handle->framePosition() + QPoint(window->width() / 2, 8);
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(titleBar.x()) + " " +
                         std::to_string(titleBar.y()) + " click --repeat 2 --delay 80 1")
                            .c_str()),
            0);
  const auto atItsPlace = [&] {
    return handle->framePosition() == QPoint(100, 100) && window->size() == QSize(400, 300);
  };
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !window->isMaximized() && atItsPlace(); }));
  TestInput::WaitUntilIdle();
  // Hidden and shown again at once (to the tray and back), it comes back there.
  form.Hide();
  TestInput::WaitUntil([&] { return !handle->isExposed(); });
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  TestInput::WaitUntil(atItsPlace);
  EXPECT_EQ(handle->framePosition(), QPoint(100, 100));
  EXPECT_EQ(window->size(), QSize(400, 300));
  EXPECT_EQ(form.BoundsRect(), Bounds(100, 100, 400, 300))
      << form.Left() << "," << form.Top() << " " << form.Width() << "x" << form.Height();
}

// What the X server shows of a form's window: whether it is mapped, whether a window manager's
// frame holds it and where that frame lies, the window's size and whether it is kept above the
// others, as a text ("mapped, framed at 120,110, 300x200, above").
class TServerView {
 public:
  TServerView() : FConnection(xcb_connect(nullptr, nullptr)) {}
  ~TServerView() { xcb_disconnect(FConnection); }

  std::string Shown(xcb_window_t Window) {
    auto* attributes = xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, Window), nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    const xcb_window_t frame = FrameOf(Window);
    auto* frameGeometry =
        xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, frame), nullptr);
    auto* geometry =
        xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, Window), nullptr);
    std::string shown = mapped ? "mapped" : "not mapped";
    shown += frame == Window ? ", unframed at " : ", framed at ";
    if (frameGeometry && geometry)
      shown += std::to_string(frameGeometry->x) + "," + std::to_string(frameGeometry->y) + ", " +
               std::to_string(geometry->width) + "x" + std::to_string(geometry->height);
    free(frameGeometry);
    free(geometry);
    return shown + (KeptAbove(Window) ? ", above" : "");
  }

 private:
  // The window's ancestor right under the root: the window manager's frame around it.
  xcb_window_t FrameOf(xcb_window_t Window) {
    for (;;) {
      auto* tree = xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, Window), nullptr);
      if (!tree) return Window;
      const bool top = tree->parent == tree->root;
      const xcb_window_t parent = tree->parent;
      free(tree);
      if (top) return Window;
      Window = parent;
    }
  }

  xcb_atom_t Atom(const char* Name) {
    auto* reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, std::strlen(Name), Name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
  }

  bool KeptAbove(xcb_window_t Window) {
    const xcb_atom_t above = Atom("_NET_WM_STATE_ABOVE");
    auto* reply = xcb_get_property_reply(
        FConnection,
        xcb_get_property(FConnection, 0, Window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    bool found = false;
    if (reply) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      const int count = xcb_get_property_value_length(reply) / 4;
      found = std::find(atoms, atoms + count, above) != atoms + count;
    }
    free(reply);
    return found;
  }

  xcb_connection_t* FConnection;
};

// A change of a form's look, made for the Time-th time: odd times switch it on, even times off.
struct TLookChange {
  const char* Name;
  std::function<void(TForm&, int Time)> Make;
};

// The same change made while the form is hidden, and the form shown again, as a view switch
// does where the steps in between are not to be seen.
TLookChange WhileHidden(const char* Name, std::function<void(TForm&, int)> Make) {
  return {Name, [Make](TForm& Form, int Time) {
            Form.Hide();
            Make(Form, Time);
            Form.Show();
          }};
}

// On a desktop: a shown form whose look changes, over and over as a user flips the option,
// stays on the screen in the window it had, framed, where the form is, and keeps its bounds.
TEST(FormWindowOnDesktopTest, ALookChangedWhileShownKeepsTheWindowFramedWhereTheFormIs) {
  Application->Initialize();
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "mapping and framing are the window manager's";
  const auto border = [](TForm& Form, int Time) {
    Form.SetBorderStyle(Time % 2 ? bsSizeable : bsDialog);
  };
  const auto stayOnTop = [](TForm& Form, int Time) {
    Form.SetFormStyle(Time % 2 ? fsStayOnTop : fsNormal);
  };
  const auto seeThrough = [](TForm& Form, int Time) { Form.SetTransparentColor(Time % 2); };
  const TLookChange changes[] = {
      {"border", border},
      {"stay on top", stayOnTop},
      {"see-through colour", seeThrough},
      WhileHidden("border while hidden", border),
      WhileHidden("stay on top while hidden", stayOnTop),
      WhileHidden("see-through colour while hidden", seeThrough),
  };
  TForm form(nullptr);
  form.SetBorderStyle(bsDialog);
  form.SetBounds(120, 110, 300, 200);
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  // The window the form was shown in: a window made anew would not be this one.
  const xcb_window_t window = WidgetOf(form.Window())->winId();
  TServerView server;
  // Each step waits until the window is back, as a user flips the option again only then.
  const auto expectShownWhereTheFormIs = [&](const std::string& Step) {
    const std::string expected = std::string("mapped, framed at 120,110, 300x200") +
                                 (form.FormStyle() == fsStayOnTop ? ", above" : "");
    TestInput::WaitUntil([&] { return server.Shown(window) == expected; }, 5000);
    ASSERT_EQ(server.Shown(window), expected) << Step;
    EXPECT_EQ(form.BoundsRect(), Bounds(120, 110, 300, 200)) << Step;
  };
  expectShownWhereTheFormIs("shown");
  for (const TLookChange& change : changes)
    for (int time = 1; time <= 20 && !HasFatalFailure(); ++time) {
      change.Make(form, time);
      expectShownWhereTheFormIs(std::string(change.Name) + ", time " + std::to_string(time));
    }
}

TEST(FormWindowTest, TheControlsCursorShowsOverItAndTheScreensCursorOverEverything) {
  TForm form(nullptr);
  form.SetBounds(30, 30, 200, 120);
  auto* panel = new TCustomControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 80, 50);
  panel->SetCursor(crHandPoint);
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  TestInput::MouseMove(panel, 5, 5);
  EXPECT_EQ(WidgetOf(panel->Window())->cursor().shape(), Qt::PointingHandCursor);

  Screen->SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
