// The rich text editor window's layout on every resize, and the refresh that makes its
// buttons, combos and menu items follow the selection.

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditForm.h"
#include "dataaccess/wwRulerPanel.h"
#include "dataaccess/wwTrackIcon.h"
#include "framework/Application.h"
#include "framework/Bevel.h"
#include "framework/Dialogs.h"
#include "framework/FontFamilies.h"
#include "framework/Keyboard.h"
#include "framework/MainMenuBar.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/ScopeExit.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwIntl.h"
#include "platform/KeyboardLocks.h"

// Stacks the editor window's parts from top to bottom and keeps its controls in step with the
// text. On a resize a running top edge passes from the menu bar through the visible bars and the
// ruler to the editor, which takes what the status bar leaves. A selection change goes the other
// way: the editor's attributes are read and pushed into buttons, combos and menu items. Both paths
// end by syncing the ruler's markers, and the status bar's first panel, sized by the layout,
// carries the hints.
int TwwRichEditForm::ClientTop() const { return MenuBar() ? MenuBar()->Height() : 0; }

void TwwRichEditForm::FormResize(TObject*) {
  if (!RichEdit1 || !FRulerPanel) return;
  ++ResizeCount;
  // The editor is drawn once, at the end, not at each size it passes through.
  RichEdit1->PaintSuppressed = true;
  // Declared outside the try, so it also runs after the catch: a failed layout still leaves the
  // editor painting again. Suppression ends before Repaint, which would otherwise come while
  // painting is held back.
  TScopeExit finish([this] {
    RichEdit1->UpdateEditRect();
    if (RichEdit1->UsesPrinterWidth()) {
      // The width ends where it began, for example 600 to 601 to 600, but the editor goes through
      // two real size changes.
      RichEdit1->SetWidth(RichEdit1->Width() + 1);
      RichEdit1->SetWidth(RichEdit1->Width() - 1);
    }
    RichEdit1->PaintSuppressed = false;
    RichEdit1->Repaint();
  });
  try {
    const int width = ClientWidth();
    if (!RichEdit1->UsesPrinterWidth()) {
      FRulerPanel->SetWidth(width);
      FRulerPanel->ResetRulerRect();
    }
    StatusBar->Panels()->Items(0)->SetWidth(width - MulDiv96(90, Screen->PixelsPerInch()));
    // With a menu of 20, two bars of 28 and a ruler of 26, top goes 20, 50, 80; the bevel sits at
    // 80, the ruler at 82 and the editor at 108. Hidden parts add nothing.
    int top = ClientTop();
    if (FormatBar->Visible()) top += FormatBar->Height() + 2;
    if (Toolbar->Visible()) top += Toolbar->Height() + 2;
    if (FRulerPanel->Visible()) {
      RulerBevel->SetTop(top);
      FRulerPanel->SetTop(top + 2);
      top += FRulerPanel->Height() + 2;
    }
    const int height = ClientHeight() - (StatusBar->Visible() ? StatusBar->Height() : 0) - top;
    RichEdit1->SetBounds(RichEdit1->Left(), top, width, height);
    TwwTrackIcon* right = FRulerPanel->RightIndentMarker;
    // Half the marker's width is taken off so that its middle, not its left edge, stops at the
    // ruler's right end. The ruler's rectangle must be up to date by now.
    right->SetMaxValue(FRulerPanel->RulerRect().Right - right->Width() / 2);
    FRulerPanel->SyncMarkers();
    if (StatusBar->Visible()) StatusBar->SetBounds(0, height + top, width, StatusBar->Height());
  } catch (const Exception&) {
    ShowMessage("Error in resize");
  }
}

// The desktop knows the locks switched on before the window opened; without it, what the
// program's own windows saw of the keys is all there is.
void TwwRichEditForm::UpdateLockIndicators() {
  TKeyboardLocks locks;
  if (!ReadKeyboardLocks(locks)) {
    locks.CapsLock = GetKeyState(VK_CAPITAL) != 0;
    locks.NumLock = GetKeyState(VK_NUMLOCK) != 0;
  }
  const TwwDBRichEditIntl* texts = GlobalIntl()->RichEdit();
  // A lock that is off writes an empty text, which clears the caption left by an earlier call.
  StatusBar->Panels()->Items(2)->SetText(locks.NumLock ? texts->NUMLockCaption : "");
  StatusBar->Panels()->Items(1)->SetText(locks.CapsLock ? texts->CAPLockCaption : "");
}

void TwwRichEditForm::DisplayApplicationHint(TObject*) {
  StatusBar->Panels()->Items(0)->SetText(GetLongHint(Application->Hint()));
}

void TwwRichEditForm::RichEdit1SelectionChange(TObject*) {
  if (RichEdit1->Visible()) RefreshControlStates();
}

void TwwRichEditForm::RefreshControlStates() {
  TTextAttributes* selection = RichEdit1->SelAttributes();
  const TFontStyles style = selection->Style();
  BoldButton->SetDown(style.Contains(fsBold));
  UnderlineButton->SetDown(style.Contains(fsUnderline));
  ItalicButton->SetDown(style.Contains(fsItalic));
  const std::string name = selection->Name();
  int nameIndex = FontNameCombo->Items()->IndexOf(name);
  // A face of the original desktop (the library's default "MS Sans Serif") is drawn with its
  // installed stand-in, which the list offers.
  if (nameIndex < 0) nameIndex = FontNameCombo->Items()->IndexOf(StandInFontFamily(name));
  if (nameIndex >= 0) {
    FontNameCombo->SetItemIndex(nameIndex);
    // Puts the normal colour back after a face that was not in the list had changed it.
    FontNameCombo->Font()->SetColor(clWindowText);
  } else {
    FontNameCombo->SetText(name);
    FontNameCombo->Font()->SetColor(static_cast<TColor>(255));
  }
  const std::string size = std::to_string(selection->Size());
  const int sizeIndex = FontSizeCombo->Items()->IndexOf(size);
  if (sizeIndex >= 0)
    FontSizeCombo->SetItemIndex(sizeIndex);
  else
    FontSizeCombo->SetText(size);
  TParaAttributes* paragraph = RichEdit1->Paragraph();
  BulletButton->SetDown(paragraph->Numbering() == nsBullet);
  // Without a back colour of its own the selection reports the editor's background, so the button
  // stays up unless that equals the highlight colour.
  HighlightButton->SetDown(ColorToRGB(RichEdit1->GetSelBackColor()) ==
                           ColorToRGB(RichEdit1->HighlightColor()));
  BulletStyle1->SetChecked(BulletButton->Down());
  switch (paragraph->Alignment()) {
    case paJustify: JustifyButton->SetDown(true); break;
    case paLeftJustify: LeftButton->SetDown(true); break;
    case paRightJustify: RightButton->SetDown(true); break;
    case paCenterJustify: CenterButton->SetDown(true); break;
  }
  const bool writable = !RichEdit1->ReadOnly();
  Paste1->SetEnabled(RichEdit1->CanPaste() && writable);
  PasteButton->SetEnabled(Paste1->Enabled());
  Undo1->SetEnabled(RichEdit1->CanUndo());
  Redo1->SetEnabled(RichEdit1->CanRedo());
  UndoButton->SetEnabled(Undo1->Enabled());
  RedoButton->SetEnabled(Redo1->Enabled());
  const bool selected = !RichEdit1->SelText().empty();
  TStrings* lines = RichEdit1->Lines();
  const bool hasText = lines->Count() > 1 || (lines->Count() == 1 && !lines->Strings(0).empty());
  Cut1->SetEnabled(selected && writable);
  CutButton->SetEnabled(Cut1->Enabled());
  Copy1->SetEnabled(selected);
  CopyButton->SetEnabled(selected);
  Clear1->SetEnabled(selected && writable);
  SelectAll1->SetEnabled(hasText);
  Find1->SetEnabled(hasText);
  FindButton->SetEnabled(hasText);
  FindNext1->SetEnabled(RichEdit1->HasLastSearchText());
  Replace1->SetEnabled(hasText && writable);
  FRulerPanel->SyncMarkers();
}
