#include "framework/FontDialog.h"

#include <algorithm>
#include <cstdlib>

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Dialogs.h"
#include "framework/FontFamilies.h"
#include "framework/GraphicsObjects.h"
#include "framework/internal/FontWindow.h"
#include "framework/internal/QtApplication.h"
#include "framework/internal/QtColor.h"

namespace {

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
  return font;
}

void FromDialogFont(const QFont& Chosen, TFont* Font) {
  // The chooser names a family with its foundry ("Nimbus Sans [urw]"); the family is meant.
  QString family = Chosen.family();
  if (family.endsWith(']') && family.contains(" [")) family.truncate(family.lastIndexOf(" ["));
  Font->SetName(family.toStdString());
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
  auto* chooser = new QFontDialog(ToDialogFont(Font), &window);
  chooser->setWindowFlags(Qt::Widget);
  chooser->setOption(QFontDialog::NoButtons);
  // The chooser is a dialog of its own: Escape in it rejects it, which cancels the window.
  QObject::connect(chooser, &QDialog::rejected, &window, &QDialog::reject);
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
  if (window.exec() != QDialog::Accepted) return false;
  FromDialogFont(chooser->currentFont(), Font);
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
