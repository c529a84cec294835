#include "framework/FontDialog.h"

#include <algorithm>
#include <cstdlib>

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Dialogs.h"
#include "framework/FontFamilies.h"
#include "framework/GraphicsObjects.h"
#include "framework/internal/FontWindow.h"
#include "framework/internal/ModalOwner.h"
#include "framework/internal/QtApplication.h"
#include "framework/internal/QtColor.h"

namespace {

// The chooser names a family with its foundry ("Nimbus Sans [urw]"); the family is meant.
QString FamilyWithoutFoundry(QString Family) {
  if (Family.endsWith(']') && Family.contains(" [")) Family.truncate(Family.lastIndexOf(" ["));
  return Family;
}

// Enter typed in one of the chooser's lines reaches the chooser, which as a dialog of its own
// would look for a default button among its hidden ones: there it confirms the chooser.
class TEnterAccepts : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    static_cast<QDialog*>(Watched)->accept();
    return true;
  }
};

// A face of the original desktop is offered as the installed family drawn for it, whose
// styles the chooser then lists.
QFont ToDialogFont(const TFont* Font) {
  const std::string standIn = StandInFontFamily(Font->Name());
  QFont font(QString::fromStdString(standIn.empty() ? Font->Name() : standIn));
  font.setPointSize(std::max(1, std::abs(Font->Size())));
  font.setBold(Font->Style().Contains(fsBold));
  font.setItalic(Font->Style().Contains(fsItalic));
  font.setUnderline(Font->Style().Contains(fsUnderline));
  font.setStrikeOut(Font->Style().Contains(fsStrikeOut));
  // The chooser looks a style up by its name, and families name their upright cut
  // differently ("Book", "Roman", "Regular"): it is told the name of the cut drawn for the font.
  const QString drawn = QFontInfo(font).styleName();
  if (QFontDatabase::styles(font.family()).contains(drawn)) font.setStyleName(drawn);
  return font;
}

// The family offered stands for the font's own face: a choice left there keeps the face's name.
void FromDialogFont(const QFont& Chosen, const QFont& Offered, TFont* Font) {
  const QString family = FamilyWithoutFoundry(Chosen.family());
  if (family != FamilyWithoutFoundry(Offered.family())) Font->SetName(family.toStdString());
  if (Chosen.pointSize() > 0) Font->SetSize(Chosen.pointSize());
  TFontStyles style;
  if (Chosen.bold()) style.Include(fsBold);
  if (Chosen.italic()) style.Include(fsItalic);
  if (Chosen.underline()) style.Include(fsUnderline);
  if (Chosen.strikeOut()) style.Include(fsStrikeOut);
  Font->SetStyle(style);
}

}  // namespace

bool RunFontWindow(TFont* Font, bool WithColor) {
  EnsureQtApplication();
  QDialog window;
  window.setWindowTitle("Font");
  auto* layout = new QVBoxLayout(&window);
  const QFont offered = ToDialogFont(Font);
  auto* chooser = new QFontDialog(offered, &window);
  chooser->setWindowFlags(Qt::Widget);
  chooser->setOption(QFontDialog::NoButtons);
  // The chooser is a dialog of its own: Escape in it rejects it, which cancels the window,
  // and Enter in it accepts it, which confirms the window.
  QObject::connect(chooser, &QDialog::rejected, &window, &QDialog::reject);
  QObject::connect(chooser, &QDialog::accepted, &window, &QDialog::accept);
  chooser->installEventFilter(new TEnterAccepts(chooser));
  layout->addWidget(chooser);
  QColor color = ToQColor(Font->Color());
  if (WithColor) {
    auto* colorButton = new QPushButton("&Color...", &window);
    layout->addWidget(colorButton);
    QObject::connect(colorButton, &QPushButton::clicked, &window, [&] {
      const QColor chosen = QColorDialog::getColor(color, &window, "Color");
      if (chosen.isValid()) color = chosen;
    });
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  layout->addWidget(buttons);
  OwnModalDialog(&window);
  if (window.exec() != QDialog::Accepted) return false;
  FromDialogFont(chooser->currentFont(), offered, Font);
  if (WithColor) Font->SetColor(FromQColor(color));
  return true;
}

TFontDialog::TFontDialog(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

void TFontDialog::SetFont(TFont* Value) { FFont->Assign(Value); }

bool TFontDialog::Execute() {
  TDialogRequest request{dkFontDialog, "Font",  FFont->Name(), MB_OKCANCEL,
                         nullptr,      nullptr, nullptr,       this};
  int answer = IDCANCEL;
  if (AnswerDialog(request, answer)) return answer == IDOK;
  return RunFontWindow(FFont.get(), FOptions.Contains(fdEffects));
}
