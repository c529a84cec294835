// The rich text editor window's hints and menu captions, from the library's text table.

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditForm.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/SpeedButton.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwIntl.h"

// Hands the text table's wording to the window's controls as hints and to its menu items as hints
// and captions. Each method builds a local table that pairs a target with its text, then walks it
// once, so adding an item means adding one row. Hints reach the buttons first, because several
// menu items read theirs back from the matching button. A few texts have a built-in English
// fallback for when the table's entry is empty; the others are passed on as they are. The two
// methods share no state beyond the text table.
void TwwRichEditForm::ApplyHints() {
  const TwwDBRichEditIntl* t = GlobalIntl()->RichEdit();
  // The combos are named one by one because the loop over the bars below picks out speed buttons
  // only and would pass them by.
  for (TControl* control :
       {static_cast<TControl*>(FontNameCombo), static_cast<TControl*>(FontSizeCombo)})
    control->SetShowHint(true);
  // Walks the direct children of both bars. The cast gives null for a child that is not a speed
  // button, and that child keeps its setting.
  for (TWinControl* bar :
       {static_cast<TWinControl*>(Toolbar), static_cast<TWinControl*>(FormatBar)})
    for (int i = 0; i < bar->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TSpeedButton*>(bar->Controls(i))) button->SetShowHint(true);
  // The strings are copied into the pairs, so the choice between the Redo text and its fallback is
  // settled while the table is built. The fallback has the two-part form, a short hint before the
  // bar and a long one after it, and the long part is what the status bar shows.
  const std::pair<TControl*, std::string> controls[] = {
      {NewButton, t->NewButtonHint},
      {LoadButton1, t->LoadButtonHint},
      {SaveAsButton, t->SaveAsButtonHint},
      {PrintButton, t->PrintButtonHint},
      {FindButton, t->FindButtonHint},
      {SpellButton, t->SpellCheckHint},
      {CutButton, t->CutButtonHint},
      {CopyButton, t->CopyButtonHint},
      {PasteButton, t->PasteButtonHint},
      {UndoButton, t->UndoButtonHint},
      {RedoButton,
       t->RedoButtonHint.empty() ? "Redo | Reverses the last undo action" : t->RedoButtonHint},
      {FontNameCombo, t->FontNameComboHint},
      {FontSizeCombo, t->FontSizeComboHint},
      {BoldButton, t->BoldButtonHint},
      {ItalicButton, t->ItalicButtonHint},
      {UnderlineButton, t->UnderlineButtonHint},
      {ColorButton, t->ColorButtonHint},
      {LeftButton, t->LeftButtonHint},
      {CenterButton, t->CenterButtonHint},
      {RightButton, t->RightButtonHint},
      {JustifyButton, t->JustifyButtonHint},
      {BulletButton, t->BulletButtonHint},
      {HighlightButton, t->HighlightButtonHint}};
  // Has to run before the next table is built, since that table copies hints out of these buttons.
  for (const auto& [control, hint] : controls) control->SetHint(hint);
  // The first nine items take the hint just given to their button, so button and menu item cannot
  // drift apart. The rest read the text table directly. Building this table before the loop above
  // would copy the buttons' earlier hints.
  const std::pair<TMenuItem*, std::string> items[] = {{Load1, LoadButton1->Hint()},
                                                      {SaveAs1, SaveAsButton->Hint()},
                                                      {Print1, PrintButton->Hint()},
                                                      {Undo1, UndoButton->Hint()},
                                                      {Cut1, CutButton->Hint()},
                                                      {Copy1, CopyButton->Hint()},
                                                      {Paste1, PasteButton->Hint()},
                                                      {Find1, FindButton->Hint()},
                                                      {BulletStyle1, BulletButton->Hint()},
                                                      {SaveExit1, t->SaveExitHint},
                                                      {PageSetup1, t->PageSetupHint},
                                                      {Exit1, t->ExitHint},
                                                      {Clear1, t->ClearHint},
                                                      {SelectAll1, t->SelectAllHint},
                                                      {FindNext1, t->FindNextHint},
                                                      {Replace1, t->ReplaceHint},
                                                      {InsertObject1, t->InsertObjectHint},
                                                      {Spelling1, t->SpellCheckHint},
                                                      {Toolbar1, t->ToolbarHint},
                                                      {FormatBar1, t->FormatBarHint},
                                                      {StatusBar1, t->ViewStatusBarHint},
                                                      {Options1, t->OptionsHint},
                                                      {Font1, t->FontHint},
                                                      {Paragraph1, t->ParagraphHint},
                                                      {Tabs1, t->TabsHint}};
  for (const auto& [item, hint] : items) item->SetHint(hint);
}

// Works like the hints, with one table and one loop, but reads the menu labels kept inside the
// rich edit texts. It does not depend on the hints having been applied.
void TwwRichEditForm::ApplyMenuCaptions() {
  const TwwRichEditMenuLabels* m = GlobalIntl()->RichEdit()->MenuLabels();
  // Returns a new string in either case, so the result does not refer to the table's text. Only an
  // empty text brings in the fallback; with an empty Redo caption the item reads "&Redo", where
  // the ampersand marks the access key.
  auto orElse = [](const std::string& Text, const char* Fallback) {
    return Text.empty() ? std::string(Fallback) : Text;
  };
  const std::pair<TMenuItem*, std::string> captions[] = {
      {File1, m->FileCaption},
      {Load1, m->LoadCaption},
      {SaveAs1, m->SaveAsCaption},
      {SaveExit1, m->SaveExitCaption},
      {Print1, m->PrintCaption},
      {PageSetup1, m->PageSetupCaption},
      {Exit1, m->ExitCaption},
      {Edit1, m->EditCaption},
      {Undo1, m->UndoCaption},
      {Redo1, orElse(m->RedoCaption, "&Redo")},
      {Cut1, m->CutCaption},
      {Copy1, m->CopyCaption},
      {Paste1, m->PasteCaption},
      {Clear1, m->ClearCaption},
      {SelectAll1, m->SelectallCaption},
      {Find1, m->FindCaption},
      {FindNext1, m->FindNextCaption},
      {Replace1, m->ReplaceCaption},
      {View1, m->ViewCaption},
      {Toolbar1, m->ToolbarCaption},
      {FormatBar1, m->FormatBarCaption},
      {StatusBar1, m->ViewStatusBarCaption},
      {Ruler1, orElse(m->RulerCaption, "&Ruler")},
      {Options1, m->OptionsCaption},
      {Insert1, orElse(m->InsertCaption, "&Insert")},
      {InsertObject1, m->InsertObjectCaption},
      {Format1, m->FormatCaption},
      {Font1, m->FontCaption},
      {BulletStyle1, m->BulletStyleCaption},
      {Paragraph1, m->ParagraphCaption},
      {Tabs1, m->TabsCaption},
      {Help1, m->HelpCaption},
      {Tools1, m->ToolCaption},
      {Spelling1, m->SpellCheckCaption}};
  for (const auto& [item, caption] : captions) item->SetCaption(caption);
}
