// Opening the rich text editor window over a control: the window is built around a second
// control of the same class, shown modally, and what the user saved goes back into the
// control or its field.

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditForm.h"
#include "dataaccess/wwRulerPanel.h"
#include "framework/Application.h"
#include "framework/ClassRegistry.h"
#include "framework/Panel.h"
#include "framework/Printers.h"
#include "framework/ScopeExit.h"
#include "framework/db/Fields.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"

namespace {

// A control of Source's own class, so that a descendant's behaviour comes along.
TwwCustomRichEdit* NewControlLike(const TwwCustomRichEdit* Source, TComponent* Owner) {
  // The registry is searched by name, so the class found is compared with Source's own before use.
  // Without a match or a creator, or if the made component is no TwwCustomRichEdit, it is deleted
  // where needed and a plain control is returned instead.
  const TComponentClass registered = GetClass(Source->ClassName());
  if (registered.Info == Source->ClassInfo() && registered.Create) {
    TComponent* made = registered.Create(Owner);
    if (auto* control = dynamic_cast<TwwCustomRichEdit*>(made)) return control;
    delete made;
  }
  return new TwwCustomRichEdit(Owner);
}

// Runs before the editor exists, because the editor is then linked to the ruler and placed by its
// height.
void CreateRuler(TwwRichEditForm* Form, TwwCustomRichEdit* Source) {
  auto* ruler = new TwwRulerPanel(Form);
  Form->FRulerPanel = ruler;
  ruler->SetParent(Form);
  ruler->SetBevelOuter(bvNone);
  ruler->SetHeight(Screen->PixelsPerInch() < 97 ? 25 : 27);
  // Aligned to the top for a moment, it takes the window's width.
  ruler->SetAlign(alTop);
  ruler->ResetRulerRect();
  // Alignment is released so that the top and width set next are not overruled by it.
  ruler->SetAlign(alNone);
  ruler->SetTop(Form->FormatBar->Top() + Form->FormatBar->Height() + 10);
  if (Source->UsesPrinterWidth())
    ruler->FitToPrinterWidth(Source);
  else
    ruler->SetWidth(Form->ClientWidth());
  // Computed again now that the width is final, before the markers are created.
  ruler->ResetRulerRect();
  ruler->CreateMarkers(Form);
}

}  // namespace

// Returns true when the window was closed with OK, even if the text was not changed.
bool TwwCustomRichEdit::EditInEditorWindow() {
  auto* form = new TwwRichEditForm(Application);
  FEditorWindow = form;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  TwwCustomRichEdit* editor = nullptr;
  // Runs on every way out, exceptions included. The editor belongs to the form, so it is cleared
  // before the form is deleted and must not be used afterwards.
  TScopeExit cleanUp([&] {
    FEditorWindow = nullptr;
    FEditorControl = nullptr;
    Screen->SetCursor(cursor);
    if (editor) editor->Lines()->Clear();
    delete form;
  });
  LoadFieldContent();
  CreateRuler(form, this);
  editor = NewControlLike(this, form);
  form->RichEdit1 = editor;
  form->FRulerPanel->RichEdit = editor;
  FEditorControl = editor;
  SetUpEditorControl(form, editor);
  PlaceEditorWindow(form);
  DoCreateDialog(form);
  const bool saved = form->ShowModal() == mrOk;
  if (saved && editor->Modified()) {
    // Comes before the write, which may assign to a bound field. DoCloseDialog follows in both
    // branches while the form still exists.
    StartEditing();
    WriteBackFromEditor(editor);
    DoCloseDialog(form);
    SetModified(true);
  } else {
    DoCloseDialog(form);
  }
  // Margins and paper size are taken over on OK even when the text is unmodified; cancelling drops
  // them.
  if (saved) {
    PrintMargins()->Assign(editor->PrintMargins());
    SetPrintPageSize(editor->PrintPageSize());
  }
  return saved;
}

// Copies the source control's settings to the editor. The ruler must exist already, as its height
// fixes the editor's top: 25 gives 87, 27 gives 89.
void TwwCustomRichEdit::SetUpEditorControl(TwwRichEditForm* Form, TwwCustomRichEdit* Editor) {
  Editor->SetOleOptions(FOleOptions);
  Editor->SetScrollBars(ssVertical);
  Editor->SetWordWrap(WordWrap());
  Editor->SetParent(Form);
  Editor->SetBounds(0, Form->FRulerPanel->Height() + 62, 595, 330);
  // Keeps the selection visible while the focus is on another control of the window.
  Editor->SetHideSelection(false);
  Editor->SetWantTabs(true);
  Editor->OnSelectionChange = [Form](TObject* Sender) { Form->RichEdit1SelectionChange(Sender); };
  // Without rpoPopupEdit, the editor's own menu does not offer to open a further editor window.
  Editor->SetPopupOptions(
      {rpoPopupCut, rpoPopupCopy, rpoPopupPaste, rpoPopupFont, rpoPopupBullet, rpoPopupParagraph});
  Editor->SetEditorCaption("Edit Rich Text");
  Editor->SetName("RichEdit1");
  Form->SetActiveControl(Editor);
  Form->SetCaption(FEditorCaption);
  Editor->Font()->Assign(Font());
  TTextAttributes* defaults = Editor->DefAttributes();
  defaults->SetName(Font()->Name());
  defaults->SetStyle(Font()->Style());
  defaults->SetColor(Font()->Color());
  defaults->SetSize(Font()->Size());
  defaults->SetPitch(Font()->Pitch());
  Form->FSourceRichEdit = this;
  Editor->SetWantReturns(true);
  Editor->SetMeasurementUnits(FMeasurementUnits);
  Editor->OnInitDialog = OnInitDialog;
  Editor->SetPrintMargins(PrintMargins());
  Editor->SetEditWidth(FEditWidth);
  Editor->SetPrintPageSize(FPrintPageSize);
  Editor->SetHighlightColor(FHighlightColor);
  if (FEditorOptions.Contains(reoUseBackColor)) Editor->SetColor(Color());
  // At design time the editor gets the options of all 16 low bits and is always writable; at run
  // time it is read-only if the source cannot start editing.
  if (ComponentState().Contains(csDesigning)) {
    Editor->SetEditorOptions(SetFromBits<TwwRichEditOption>(0xFFFF));
    Editor->SetReadOnly(false);
  } else {
    Editor->SetEditorOptions(FEditorOptions);
    Editor->SetReadOnly(!CanStartEditing());
  }
  Editor->SetMaxLength(MaxLength());
  Editor->SetSelStart(SelStart());
  Editor->SetAutoURLDetect(AutoURLDetect());
  Editor->OnURLOpen = OnURLOpen;
}

// Sizes come first, because centring uses the form's final width and height. A stored size of 0 or
// less keeps the form's own, and a Left or Top below 1 means centred: in a work area 1920 wide
// starting at 0, a scaled width of 600 gives Left 660.
void TwwCustomRichEdit::PlaceEditorWindow(TForm* Form) {
  const TwwFormPosition* position = FEditorPosition.get();
  if (position->Width > 0) Form->SetWidth(position->Width);
  if (position->Height > 0) Form->SetHeight(position->Height);
  TRect workArea;
  GetWorkArea(workArea);
  const int ppi = Screen->PixelsPerInch();
  Form->SetLeft(position->Left >= 1
                    ? position->Left
                    : workArea.Left + (workArea.Width() - MulDiv96(Form->Width(), ppi)) / 2);
  Form->SetTop(position->Top >= 1
                   ? position->Top
                   : workArea.Top + (workArea.Height() - MulDiv96(Form->Height(), ppi)) / 2);
}

// An unbound control receives the content directly; a bound one is changed through its field.
void TwwCustomRichEdit::WriteBackFromEditor(TwwCustomRichEdit* Editor) {
  TField* field = GetBoundField();
  if (!field) {
    CopyRichContent(Editor, this);
    return;
  }
  // A BLOB keeps the rich text; any other field takes the plain text, as the data-aware
  // control itself stores it.
  if (auto* blob = dynamic_cast<TBlobField*>(field)) {
    TwwRichMemoryStream stream;
    Editor->TCustomRichEdit::SaveToStream(&stream);
    // Rewound after the save, so that the field reads from the first byte.
    stream.SetPosition(0);
    blob->LoadFromStream(&stream);
  } else {
    field->SetAsString(Editor->Text());
  }
}
