#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QWidget>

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

  form.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->isVisible()) << "a new window style keeps the form shown";
  form.SetBorderStyle(bsNone);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  form.SetFormStyle(fsNormal);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);

  form.SetAlphaBlendValue(51);
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0) << "the value counts only with AlphaBlend";
  form.SetAlphaBlend(true);
  EXPECT_NEAR(window->windowOpacity(), 0.2, 0.01);

  // The window system minimising the window is seen by the form.
  window->showMinimized();
  TestInput::WaitUntil([&] { return form.WindowState() == wsMinimized; }, 500);
  EXPECT_EQ(form.WindowState(), wsMinimized);
  form.SetWindowState(wsNormal);

  resizes = 0;
  form.SetBounds(40, 40, 200, 120);
  EXPECT_EQ(resizes, 0) << "a move is no resize";
  form.SetWidth(260);
  EXPECT_EQ(resizes, 1);
}

TEST(FormWindowTest, TheControlsCursorShowsOverItAndTheScreensCursorOverEverything) {
  TForm form(nullptr);
  form.SetBounds(30, 30, 200, 120);
  auto* panel = new TCustomControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 80, 50);
  panel->SetCursor(crHandPoint);
  form.Show();
  TestInput::MouseMove(panel, 5, 5);
  EXPECT_EQ(WidgetOf(panel->Window())->cursor().shape(), Qt::PointingHandCursor);

  Screen->SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
