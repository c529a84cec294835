// The font dialog's window as the user meets it.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "framework/GraphicsObjects.h"
#include "framework/internal/FontWindow.h"

namespace {

// Runs Look on the font window once it is up, then Act in it (a key pressed, a button
// clicked); a window that Act leaves open is cancelled so that Execute returns, and reported.
struct TFontWindowVisit {
  std::function<void(QWidget* Window)> Look;
  std::function<void(QWidget* Window)> Act;
  bool OpenAfterAct = false;
};

QFontDialog* Chooser(QWidget* Window) { return Window->findChild<QFontDialog*>(); }

// Presses Key where the user types it: the widget with the focus, or the chooser's family
// line where the window has not given the focus yet.
std::function<void(QWidget*)> PressKey(int Key) {
  return [Key](QWidget* Window) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !Window->isAncestorOf(focus)) focus = Chooser(Window)->findChild<QLineEdit*>();
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
  };
}

bool ExecuteVisited(TFont& Font, TFontWindowVisit& Visit) {
  std::function<void()> poll;
  poll = [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) return QTimer::singleShot(10, poll);
    if (Visit.Look) Visit.Look(window);
    (Visit.Act ? Visit.Act : PressKey(Qt::Key_Escape))(window);
    Visit.OpenAfterAct = window->isVisible();
    if (Visit.OpenAfterAct) static_cast<QDialog*>(window)->reject();
  };
  QTimer::singleShot(0, poll);
  return RunFontWindow(&Font, true);
}

// The style the chooser shows as chosen.
QString ShownStyle(QWidget* Window) {
  const QList<QListView*> lists = Chooser(Window)->findChildren<QListView*>();
  // The chooser's lists in their order: families, styles, sizes.
  EXPECT_EQ(lists.size(), 3);
  return lists.size() == 3 ? lists[1]->currentIndex().data().toString() : QString();
}

TEST(FontDialogTest, EscapeCancelsTheWindowAndKeepsTheFont) {
  TFont font;
  font.SetName("DejaVu Serif");
  TFontWindowVisit visit;
  EXPECT_FALSE(ExecuteVisited(font, visit));
  EXPECT_FALSE(visit.OpenAfterAct) << "Escape left the window open";
  EXPECT_EQ(font.Name(), "DejaVu Serif");
}

// Confirmed as it was offered, by Enter or by OK, the font comes back as it went in: the
// face of the original desktop keeps its name, and plain text stays plain.
TEST(FontDialogTest, EnterOrOkWithoutAChangeConfirmsTheFontAsItWas) {
  const std::function<void(QWidget*)> acts[] = {
      PressKey(Qt::Key_Return),
      [](QWidget* Window) {  // Enter where a style was just picked
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Chooser(Window)->findChildren<QListView*>().value(1), &press);
      },
      [](QWidget* Window) {
        Window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      }};
  for (const auto& act : acts) {
    TFont font;  // "MS Sans Serif", plain
    font.SetSize(10);
    TFontWindowVisit visit;
    visit.Act = act;
    EXPECT_TRUE(ExecuteVisited(font, visit));
    EXPECT_FALSE(visit.OpenAfterAct) << "the window stayed open";
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(font.Style(), TFontStyles{});
  }
}

// Each family names its cuts its own way ("Book", "Roman", "Regular", "Oblique", "Italic"):
// the cut shown chosen is the one of the font's own weight and slant.
TEST(FontDialogTest, TheStyleShownIsTheFontsOwn) {
  for (const char* name : {"MS Sans Serif", "DejaVu Serif", "Courier New"}) {
    for (const TFontStyles style : {TFontStyles{}, TFontStyles{fsBold}, TFontStyles{fsItalic},
                                    TFontStyles{fsBold, fsItalic}}) {
      TFont font;
      font.SetName(name);
      font.SetStyle(style);
      QString family;
      QString shown;
      TFontWindowVisit visit;
      visit.Look = [&](QWidget* Window) {
        family = Chooser(Window)->currentFont().family();
        shown = ShownStyle(Window);
      };
      ExecuteVisited(font, visit);
      const std::string what = std::string(name) + " as " + shown.toStdString();
      const QFont cut = QFontDatabase::font(family, shown, 10);
      EXPECT_EQ(cut.italic(), style.Contains(fsItalic)) << what;
      EXPECT_EQ(cut.bold(), style.Contains(fsBold)) << what;
    }
  }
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
