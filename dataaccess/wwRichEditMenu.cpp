// The default pop-up menu of TwwCustomRichEdit: built once from the library's labels, its
// items shown, enabled and checked anew each time it opens.

#include "dataaccess/wwRichEdit.h"
#include "framework/FindDialog.h"
#include "framework/FontDialog.h"
#include "framework/Menus.h"
#include "inspector/wwCommon.h"
#include "inspector/wwIntl.h"

namespace {

// Looked up anew on each call rather than kept, so CreateDefaultPopupMenu, RefreshMenuCaptions and
// the popup handler all read the label texts as they stand at that moment.
TwwRichEditPopupMenuLabels* Labels() { return GlobalIntl()->RichEdit()->PopupMenuLabels(); }

}  // namespace

// Makes the menu and the find, replace and font dialogs, each with the control as its owner. At
// design time it makes none of them, so code that uses these fields has to allow for that.
void TwwCustomRichEdit::CreateDialogs() {
  if (ComponentState().Contains(csDesigning)) return;
  CreateDefaultPopupMenu();
  // A menu that was already assigned wins; the default one still exists then, but is not attached.
  // CreateDefaultPopupMenu must run first, since it sets the pointer handed over here.
  if (!PopupMenu()) SetPopupMenu(FDefaultPopupMenu);
  FFindDialog = new TFindDialog(this);
  FFindDialog->OnFind = [this](TObject* Sender) { FindDialogFind(Sender); };
  FFindDialog->OnClose = [this](TObject* Sender) { FindDialogClose(Sender); };
  FReplaceDialog = new TReplaceDialog(this);
  // Both dialogs share the find and close handlers, so a change to either handler affects
  // searching from the replace dialog too.
  FReplaceDialog->OnFind = [this](TObject* Sender) { FindDialogFind(Sender); };
  FReplaceDialog->OnReplace = [this](TObject* Sender) { ReplaceDialogReplace(Sender); };
  FReplaceDialog->OnClose = [this](TObject* Sender) { FindDialogClose(Sender); };
  FFontDialog = new TFontDialog(this);
}

// Appends one item to FDefaultPopupMenu, which must exist already; the order of the calls is the
// order on screen. The handler receives the item itself, which lets one function serve several
// check items. Separators pass nullptr and get no OnClick.
TMenuItem* TwwCustomRichEdit::AddMenuItem(const std::string& Caption,
                                          std::function<void(TMenuItem*)> Click) {
  auto* item = new TMenuItem(FDefaultPopupMenu);
  item->SetCaption(Caption);
  if (Click) item->OnClick = [item, Click](TObject*) { Click(item); };
  FDefaultPopupMenu->Items()->Add(item);
  return item;
}

// Fills every slot of FMenuItems, because the caption, popup and visibility methods use the slots
// without a null check. A new item also needs its place in the itemOption table of
// UpdateMenuVisibility, which is indexed by the same mi constants.
void TwwCustomRichEdit::CreateDefaultPopupMenu() {
  FDefaultPopupMenu = new TPopupMenu(this);
  FDefaultPopupMenu->OnPopup = [this](TObject* Sender) { DefaultPopupMenuPopup(Sender); };
  const TwwRichEditPopupMenuLabels* labels = Labels();
  // A check item sets its format to the opposite of its mark, then flips the mark.
  auto toggle = [](void (TwwCustomRichEdit::*Set)(bool), TwwCustomRichEdit* Edit) {
    // Set and Edit are captured by value because the handler runs long after this factory has
    // returned. With Bold checked, a click calls SetSelBold(false) and unchecks the item.
    return [Set, Edit](TMenuItem* Item) {
      (Edit->*Set)(!Item->Checked());
      Item->SetChecked(!Item->Checked());
    };
  };
  auto& m = FMenuItems;
  m[miEdit] = AddMenuItem(labels->EditCaption, [this](TMenuItem*) { EditInEditorWindow(); });
  m[miSep1] = AddMenuItem("-", nullptr);
  m[miCut] = AddMenuItem(labels->CutCaption, [this](TMenuItem*) { CutToClipboard(); });
  m[miCopy] = AddMenuItem(labels->CopyCaption, [this](TMenuItem*) { CopyToClipboard(); });
  m[miPaste] = AddMenuItem(labels->PasteCaption, [this](TMenuItem*) { PasteFromClipboard(); });
  m[miSep2] = AddMenuItem("-", nullptr);
  m[miBold] = AddMenuItem(labels->BoldCaption, toggle(&TwwCustomRichEdit::SetSelBold, this));
  m[miItalic] = AddMenuItem(labels->ItalicCaption, toggle(&TwwCustomRichEdit::SetSelItalic, this));
  m[miUnderline] =
      AddMenuItem(labels->UnderlineCaption, toggle(&TwwCustomRichEdit::SetSelUnderline, this));
  m[miSep3] = AddMenuItem("-", nullptr);
  m[miFont] = AddMenuItem(labels->FontCaption, [this](TMenuItem*) { ShowFontDialog(); });
  m[miBullet] =
      AddMenuItem(labels->BulletStyleCaption, toggle(&TwwCustomRichEdit::SetBullet, this));
  m[miParagraph] =
      AddMenuItem(labels->ParagraphCaption, [this](TMenuItem*) { ShowParagraphDialog(); });
  m[miTabs] = AddMenuItem(labels->TabsCaption, [this](TMenuItem*) { ShowTabsDialog(); });
  m[miSep4] = AddMenuItem("-", nullptr);
  m[miFind] = AddMenuItem(labels->FindCaption, [this](TMenuItem*) { ShowFindDialog(); });
  m[miReplace] = AddMenuItem(labels->ReplaceCaption, [this](TMenuItem*) { ShowReplaceDialog(); });
  m[miSep5] = AddMenuItem("-", nullptr);
  m[miInsertObject] =
      AddMenuItem(labels->InsertObjectCaption, [this](TMenuItem*) { InsertObjectDialog(); });
  m[miSpellCheck] = AddMenuItem(labels->SpellCheckCaption, [this](TMenuItem*) { SpellCheck(); });
}

// Texts changed after the control was made are taken up once the form has been read.
void TwwCustomRichEdit::Loaded() {
  TCustomRichEdit::Loaded();
  if (IsDesigning(this)) return;
  RefreshMenuCaptions();
}

// Rewrites the captions in place, keeping items, handlers and marks. Separators are left out, as
// their "-" is what makes them lines. A label added to CreateDefaultPopupMenu must be added here
// too, or it keeps its old text.
void TwwCustomRichEdit::RefreshMenuCaptions() {
  if (!FDefaultPopupMenu) return;
  const TwwRichEditPopupMenuLabels* labels = Labels();
  auto& m = FMenuItems;
  m[miEdit]->SetCaption(labels->EditCaption);
  m[miCut]->SetCaption(labels->CutCaption);
  m[miCopy]->SetCaption(labels->CopyCaption);
  m[miPaste]->SetCaption(labels->PasteCaption);
  m[miBold]->SetCaption(labels->BoldCaption);
  m[miItalic]->SetCaption(labels->ItalicCaption);
  m[miUnderline]->SetCaption(labels->UnderlineCaption);
  m[miFont]->SetCaption(labels->FontCaption);
  m[miBullet]->SetCaption(labels->BulletStyleCaption);
  m[miParagraph]->SetCaption(labels->ParagraphCaption);
  m[miTabs]->SetCaption(labels->TabsCaption);
  m[miFind]->SetCaption(labels->FindCaption);
  m[miReplace]->SetCaption(labels->ReplaceCaption);
  m[miInsertObject]->SetCaption(labels->InsertObjectCaption);
  m[miSpellCheck]->SetCaption(labels->SpellCheckCaption);
}

// The menu shows what the options ask for and the control allows: a read-only control
// offers viewing, the clipboard and finding; the spell check needs a control that has one;
// no object can be inserted where objects cannot be embedded.
void TwwCustomRichEdit::DefaultPopupMenuPopup(TObject* Sender) {
  // MouseDown sets this flag for a press; opening the menu uses it up.
  FPopupPending = false;
  // A copy, so the reductions below last for this opening only and FPopupOptions keeps what was
  // asked for.
  TwwRichEditPopupOptions options = FPopupOptions;
  // The class is tested by name, which spares this file a dependency on its header.
  if (!ClassNameInherits(ClassInfo(), "TwwDBRichEditMSWord"))
    options.Exclude(rpoPopupMSWordSpellCheck);
  const bool readOnly = IsReadOnly();
  // An intersection can only take options away: {Edit, Cut, Bold} becomes {Edit, Cut}. Cut and
  // Paste may thus stay visible on a read-only control, but are disabled below.
  if (readOnly)
    options = options * TwwRichEditPopupOptions{rpoPopupEdit, rpoPopupCut, rpoPopupCopy,
                                                rpoPopupPaste, rpoPopupFind};
  auto& m = FMenuItems;
  // Set at every opening, since the control may have become read-only or editable since the last
  // one.
  m[miEdit]->SetCaption(readOnly ? Labels()->ViewCaption : Labels()->EditCaption);
  UpdateMenuVisibility(options);
  m[miCut]->SetEnabled(HasSelection() && !readOnly);
  m[miCopy]->SetEnabled(HasSelection());
  m[miPaste]->SetEnabled(CanPaste() && !readOnly);
  // Any numbering style counts as a bullet here. These marks must follow the selection before a
  // click arrives, because the toggle handlers derive the new format from them.
  m[miBullet]->SetChecked(Paragraph()->Numbering() != nsNone);
  const TFontStyles style = SelAttributes()->Style();
  m[miBold]->SetChecked(style.Contains(fsBold));
  m[miItalic]->SetChecked(style.Contains(fsItalic));
  m[miUnderline]->SetChecked(style.Contains(fsUnderline));
}

// Shows each item by its option, then each separator only where there is something to divide. The
// items come first, since some separators depend on their resulting visibility.
void TwwCustomRichEdit::UpdateMenuVisibility(TwwRichEditPopupOptions Options) {
  auto has = [&](TwwRichEditPopupOption Option) { return Options.Contains(Option); };
  // Any option from First on.
  auto anyFrom = [&](TwwRichEditPopupOption First) {
    // Relies on the order of the option enumeration, with the spell check as its last value;
    // reordering it changes which separators appear.
    for (int o = First; o <= rpoPopupMSWordSpellCheck; ++o)
      if (has(static_cast<TwwRichEditPopupOption>(o))) return true;
    return false;
  };
  auto& m = FMenuItems;
  // One entry per FMenuItems slot, in slot order. The rpoPopupEdit entries at separator positions
  // only fill the gap; the loop skips lines.
  const TwwRichEditPopupOption itemOption[] = {
      rpoPopupEdit,      rpoPopupEdit, rpoPopupCut,          rpoPopupCopy,
      rpoPopupPaste,     rpoPopupEdit, rpoPopupBold,         rpoPopupItalic,
      rpoPopupUnderline, rpoPopupEdit, rpoPopupFont,         rpoPopupBullet,
      rpoPopupParagraph, rpoPopupTabs, rpoPopupEdit,         rpoPopupFind,
      rpoPopupReplace,   rpoPopupEdit, rpoPopupInsertObject, rpoPopupMSWordSpellCheck};
  for (int i = 0; i < miCount; ++i)
    if (!m[i]->IsLine()) m[i]->SetVisible(has(itemOption[i]));
  // Overrides what the loop set: the option alone is not enough, OLE must also be available and
  // not disabled.
  m[miInsertObject]->SetVisible(has(rpoPopupInsertObject) && !FOleOptions.Contains(reoDisableOLE) &&
                                FOleAvailable);
  const bool clipboard = has(rpoPopupCut) || has(rpoPopupCopy) || has(rpoPopupPaste);
  const bool styles = has(rpoPopupBold) || has(rpoPopupItalic) || has(rpoPopupUnderline);
  const bool formats =
      has(rpoPopupFont) || has(rpoPopupBullet) || has(rpoPopupParagraph) || has(rpoPopupTabs);
  const bool finding = has(rpoPopupFind) || has(rpoPopupReplace);
  const bool insertObject = m[miInsertObject]->Visible();
  TwwRichEditPopupOptions others = Options;
  others.Exclude(rpoPopupEdit);
  // With Edit as the sole option, others is empty and no line trails below it.
  m[miSep1]->SetVisible(m[miEdit]->Visible() && !others.Empty());
  m[miSep2]->SetVisible(clipboard && anyFrom(rpoPopupBold));
  m[miSep3]->SetVisible(styles && anyFrom(rpoPopupFont));
  // Uses the real visibility of the insert item, not its option. With Font and Find shown but no
  // object insertion, this line appears and the fifth does not.
  m[miSep4]->SetVisible(formats && (finding || insertObject || has(rpoPopupMSWordSpellCheck)));
  m[miSep5]->SetVisible(finding && insertObject);
}
