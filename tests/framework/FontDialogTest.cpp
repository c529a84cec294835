// The font dialog's window as the user meets it.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTimer>

#include "framework/GraphicsObjects.h"
#include "framework/internal/FontWindow.h"

namespace {

// Runs Look on the font window once it is up, then presses Escape in it; a window that
// Escape leaves open is cancelled so that Execute returns, and reported.
struct TFontWindowVisit {
  std::function<void(QWidget* Window)> Look;
  bool OpenAfterEscape = false;
};

bool ExecuteVisited(TFont& Font, TFontWindowVisit& Visit) {
  std::function<void()> poll;
  poll = [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) return QTimer::singleShot(10, poll);
    if (Visit.Look) Visit.Look(window);
    // Where the user types: the family's line of the chooser.
    QWidget* focus = window->findChild<QFontDialog*>()->findChild<QLineEdit*>();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    Visit.OpenAfterEscape = window->isVisible();
    if (Visit.OpenAfterEscape) static_cast<QDialog*>(window)->reject();
  };
  QTimer::singleShot(0, poll);
  return RunFontWindow(&Font, true);
}

TEST(FontDialogTest, EscapeCancelsTheWindowAndKeepsTheFont) {
  TFont font;
  font.SetName("DejaVu Serif");
  TFontWindowVisit visit;
  EXPECT_FALSE(ExecuteVisited(font, visit));
  EXPECT_FALSE(visit.OpenAfterEscape) << "Escape left the window open";
  EXPECT_EQ(font.Name(), "DejaVu Serif");
}

// The default font names a face of the original desktop: the window offers the styles of
// the family that is drawn for it.
TEST(FontDialogTest, TheDefaultFontsFamilyOffersItsStyles) {
  TFont font;  // the default font
  TFontWindowVisit visit;
  QStringList styles;
  visit.Look = [&](QWidget* Window) {
    for (QListView* list : Window->findChild<QFontDialog*>()->findChildren<QListView*>())
      for (int row = 0; row < list->model()->rowCount(); ++row)
        styles << list->model()->index(row, 0).data().toString();
  };
  ExecuteVisited(font, visit);
  EXPECT_TRUE(styles.contains("Bold")) << styles.join(", ").toStdString();
}

}  // namespace
