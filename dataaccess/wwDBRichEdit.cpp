// TwwDBRichEdit: construction, the bound field, and the loads and saves of its content.

#include "dataaccess/wwDBRichEdit.h"

#include <algorithm>
#include <utility>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"
#include "grid/wwBoundFieldLink.h"
#include "inspector/wwCommon.h"

namespace {

// The field's bytes, read from the start; nothing else is read from the field meanwhile.
class TFieldBytesStream : public TStream {
 public:
  // The bytes are copied out once here, so a change to the field during a load does not alter what
  // the stream delivers.
  explicit TFieldBytesStream(TField* Field) : FBytes(Field->AsString()) {}
  int64_t Read(void* Buffer, int64_t Count) override {
    // The count is cut to what is left: with 10 bytes and the position at 8, a request for 4
    // returns 2, and the next one returns 0, which ends the read.
    const int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(FBytes.size()) - FPosition);
    if (n <= 0) return 0;
    FBytes.copy(static_cast<char*>(Buffer), static_cast<size_t>(n), static_cast<size_t>(FPosition));
    FPosition += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { throw EWriteError("Stream write error"); }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    // An origin that is neither beginning nor current counts from the end. The result is clamped,
    // so with 10 bytes a seek to 5 past the end stops at 10.
    const int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : Size();
    FPosition = std::clamp<int64_t>(base + Offset, 0, Size());
    return FPosition;
  }
  int64_t Size() override { return static_cast<int64_t>(FBytes.size()); }

 private:
  std::string FBytes;
  int64_t FPosition = 0;
};

// The initializer runs during static initialization, which registers the properties without any
// explicit call; the value itself only gives the lambda something to initialize.
const bool DBRichEditPublished = [] {
  using C = TwwDBRichEdit;
  PublishDataBinding<C>();
  PublishBoolProp<C>(
      "ReadOnly", [](C* c) { return c->ReadOnly(); }, [](C* c, bool v) { c->SetReadOnly(v); });
  PublishBoolProp<C>(
      "AutoDisplay", [](C* c) { return c->AutoDisplay(); },
      [](C* c, bool v) { c->SetAutoDisplay(v); });
  PublishBoolProp<C>(
      "WantReturns", [](C* c) { return c->WantReturns(); },
      [](C* c, bool v) { c->SetWantReturns(v); });
  PublishOrdProp<C>(
      "BorderStyle", tkEnumeration, [](C* c) { return c->BorderStyle(); },
      [](C* c, int64_t v) { c->SetBorderStyle(v == bsNone ? bsNone : bsSingle); });
  return true;
}();

}  // namespace

TwwDBRichEdit::TwwDBRichEdit(TComponent* AOwner)
    : TwwCustomRichEdit(AOwner), FDataLink(std::make_unique<TFieldDataLink>()) {
  ControlStyle.Include(csReplicatable);
  // Set directly, because SetAutoDisplay returns early while no field is bound.
  FAutoDisplay = true;
  FDataLink->Control = this;
  FDataLink->OnDataChange = [this](TObject*) { FieldDataChanged(); };
  FDataLink->OnEditingChange = [this](TObject*) { FieldEditingChanged(); };
  FDataLink->OnUpdateData = [this](TObject*) { FieldUpdateData(); };
  CopyThroughFile = false;
  SetOleOptions({reoAdjustPopupMenu});
  SetGutterWidth(3);
  Workarounds.fill(false);
}

TwwDBRichEdit::~TwwDBRichEdit() {
  // The handlers capture this, so they are detached before the link goes and cannot run on a
  // half-destroyed control.
  FDataLink->OnDataChange = nullptr;
  FDataLink->OnEditingChange = nullptr;
  FDataLink->OnUpdateData = nullptr;
  FDataLink.reset();
  // The pointer is cleared before the delete, so a removal notice arriving during it no longer
  // finds the copy here.
  delete std::exchange(FPaintCopy, nullptr);
}

// --- Properties ----------------------------------------------------------------------------

TDataSource* TwwDBRichEdit::DataSource() const { return FDataLink->DataSource(); }

void TwwDBRichEdit::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  // Asks for the opRemove notice that Notification uses to drop a source destroyed before this
  // control.
  if (Value) Value->FreeNotification(this);
}

const std::string& TwwDBRichEdit::DataField() const { return FDataLink->FieldName(); }

// A field named starts read-only until its content is loaded and the record is in edit.
void TwwDBRichEdit::SetDataField(const std::string& Value) {
  // Compared before the link takes the new name. The base call sets only the window's flag; the
  // link's own ReadOnly is left alone. A name differing only in case counts as the same field.
  if (!Value.empty() && !SameText(Value, DataField())) TCustomRichEdit::SetReadOnly(true);
  FBoundMode = !Value.empty();
  if (Value.empty()) TCustomRichEdit::SetReadOnly(IsReadOnly());
  FDataLink->SetFieldName(Value);
}

void TwwDBRichEdit::SetReadOnly(bool Value) {
  // With a field bound, the window's flag is left to FieldEditingChanged, and only the link takes
  // the value.
  if (!GetBoundField()) TCustomRichEdit::SetReadOnly(Value);
  FDataLink->SetReadOnly(Value);
}

void TwwDBRichEdit::SetAutoDisplay(bool Value) {
  if (!GetBoundField() || Value == FAutoDisplay) return;
  FAutoDisplay = Value;
  // Turning it on loads a BLOB at once. Turning it off leaves the loaded content standing until a
  // later data change puts the field label there, unless the record is in edit.
  if (Value) LoadFieldContent();
}

void TwwDBRichEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  if (HandleAllocated()) UpdateEditRect();
}

TField* TwwDBRichEdit::GetBoundField() const { return FDataLink->Field(); }

bool TwwDBRichEdit::IsBlobField() const {
  return dynamic_cast<TBlobField*>(GetBoundField()) != nullptr;
}

bool TwwDBRichEdit::IsReadOnly() const {
  TField* field = GetBoundField();
  // With neither a field nor a field name, the window's own flag decides. A name that has no field
  // yet is judged by the link's ReadOnly alone.
  if (!field && DataField().empty()) return TCustomRichEdit::ReadOnly();
  if (FDataLink->ReadOnly()) return true;
  if (IsDesigning(this) || !field || !FDataLink->DataSet()) return false;
  if (!FDataLink->DataSet()->CanModify()) return true;
  return field->ReadOnly();
}

bool TwwDBRichEdit::CanStartEditing() const {
  if (IsReadOnly()) return false;
  // An unbound editor needs no dataset. A bound one must be in edit already or be able to get
  // there by AutoEdit, the same condition under which StartEditing calls Edit.
  if (!GetBoundField() || FDataLink->Editing()) return true;
  const TDataSource* source = DataSource();
  return source && source->State() == dsBrowse && source->AutoEdit;
}

void TwwDBRichEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TwwCustomRichEdit::Notification(AComponent, Operation);
  // The link is tested first because DataSource() goes through it, and it is already gone during
  // the last part of the destructor.
  if (Operation == opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
  if (Operation == opRemove && AComponent == FPaintCopy) FPaintCopy = nullptr;
}

bool TwwDBRichEdit::ExecuteAction(TContainedAction* Action) {
  return TwwCustomRichEdit::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TwwDBRichEdit::UpdateAction(TContainedAction* Action) {
  return TwwCustomRichEdit::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

void TwwDBRichEdit::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return TwwCustomRichEdit::SetParent(AParent);
  {
    TFlagScope changing(FParentChanging);
    TwwCustomRichEdit::SetParent(AParent);
  }
  // LoadFieldContent returns early while this flag is set, so clearing it allows a fresh load
  // under the new parent. Until then UpdateFieldData writes nothing.
  FContentLoaded = false;
}

// --- The field -----------------------------------------------------------------------------

void TwwDBRichEdit::SetPlatformText(const std::string& Text) {
  // The earlier setting is put back rather than simply true, so a call from within
  // LoadFieldContent leaves notification off.
  const bool notify = ChangeNotify();
  SetChangeNotify(false);
  TScopeExit restore([this, notify] { SetChangeNotify(notify); });
  TCustomRichEdit::SetText(Text);
}

void TwwDBRichEdit::ShowFieldLabel(TField* Field) {
  SetPlatformText("(" + Field->DisplayLabel() + ")");
}

void TwwDBRichEdit::FieldDataChanged() {
  TField* field = GetBoundField();
  if (!field) {
    SetPlatformText(IsDesigning(this) ? Name() : std::string());
    FContentLoaded = false;
    return;
  }
  if (!IsBlobField()) {
    FContentLoaded = false;
    // The same text is not put in again, so the caret stays where the user is typing when
    // the record goes into edit.
    const std::string text =
        FHasFocus && FDataLink->CanModify() ? field->Text() : field->DisplayText();
    if (text != Text()) SetPlatformText(text);
    FContentLoaded = true;
    return;
  }
  // With AutoDisplay off, content that was already loaded is loaded again during an edit instead
  // of giving way to the label.
  if (FAutoDisplay || (FDataLink->Editing() && FContentLoaded)) {
    // StartEditing keeps the field's bytes here while it calls Edit. If the data change that
    // follows brings the same bytes, the window is left as it is, so the caret and the text stay.
    // An empty field has no such shortcut and loads again.
    if (!FSavedFieldText.empty() && FSavedFieldText == field->AsString()) return;
    FContentLoaded = false;
    if (Visible()) LoadFieldContent();
    return;
  }
  FContentLoaded = false;
  ShowFieldLabel(field);
}

// The window takes input only while the record is in edit and the content is loaded.
void TwwDBRichEdit::FieldEditingChanged() {
  if (GetBoundField()) TCustomRichEdit::SetReadOnly(!(FDataLink->Editing() && FContentLoaded));
}

void TwwDBRichEdit::FieldUpdateData() { UpdateFieldData(); }

void TwwDBRichEdit::StartEditing() {
  TField* field = GetBoundField();
  if (!field) return;
  if (!FDataLink->Editing()) {
    if (IsBlobField()) FSavedFieldText = field->AsString();
    // Cleared even when Edit throws; a leftover copy would make FieldDataChanged skip later loads
    // of equal bytes.
    TScopeExit forget([this] { FSavedFieldText.clear(); });
    TDataSource* source = DataSource();
    if (source && source->State() == dsBrowse && source->AutoEdit) FDataLink->Edit();
  }
  if (IsInGrid(this) && !IsReadOnly() && FDataLink->Editing()) FDataLink->Modified();
}

// A BLOB gets the control's rich text (plain text in PlainText mode); any other field its
// text.
void TwwDBRichEdit::UpdateFieldData() {
  TField* field = GetBoundField();
  // FContentLoaded is false while the window shows a field label, so that label cannot be written
  // into the BLOB.
  if (!field || !Modified() || !FContentLoaded) return;
  auto* blob = dynamic_cast<TBlobField*>(field);
  if (!blob) {
    field->SetAsString(Text());
    return;
  }
  TwwRichMemoryStream stream;
  TCustomRichEdit::SaveToStream(&stream);
  // Saving left the position at the end of the stream.
  stream.SetPosition(0);
  blob->LoadFromStream(&stream);
}

void TwwDBRichEdit::LoadFieldContent() {
  TField* field = GetBoundField();
  if (!IsBlobField() || FContentLoaded) return;
  const bool notify = ChangeNotify();
  SetChangeNotify(false);
  const TCursor cursor = Screen->Cursor();
  TScopeExit restore([this, notify, cursor] {
    SetChangeNotify(notify);
    Screen->SetCursor(cursor);
  });
  try {
    // Set before the load, so a nested call returns at the top. It stays set after the handler
    // below, so the failed load is not repeated until something clears the flag.
    FContentLoaded = true;
    LoadFromBlobField(field);
    if (!IsPaintCopy(ControlState) && field->AsString().empty()) StartEmptyFieldPlain();
  } catch (const EOutOfResources& E) {
    // Bytes that load neither as rich nor as plain text are shown as the reason; the field
    // keeps them, since nothing is written back until the user edits.
    SetPlatformText("(" + std::string(E.what()) + ")");
  }
  // The window's read-only state depends on FContentLoaded, so it is worked out again after the
  // load.
  FieldEditingChanged();
  // Loading is no user edit; left modified, the content would be written back by UpdateFieldData.
  SetModified(false);
}

// An empty field starts with plain formatting: left-aligned, no bullets, the font's colour.
void TwwDBRichEdit::StartEmptyFieldPlain() {
  // The window may be read-only at this point, so that is lifted for the formatting and then put
  // back. The base calls keep the link's ReadOnly out of it.
  const bool readOnly = TCustomRichEdit::ReadOnly();
  TCustomRichEdit::SetReadOnly(false);
  TScopeExit restore([this, readOnly] { TCustomRichEdit::SetReadOnly(readOnly); });
  Paragraph()->SetNumbering(nsNone);
  Paragraph()->SetAlignment(paLeftJustify);
  DefAttributes()->SetColor(Font()->Color());
}

std::unique_ptr<TStream> TwwDBRichEdit::OpenBlobStream(TField* Field) {
  return std::make_unique<TFieldBytesStream>(Field);
}

void TwwDBRichEdit::LoadFromBlobField(TField* Field) {
  TwwRichMemoryStream stream;
  try {
    std::unique_ptr<TStream> blob = OpenBlobStream(Field);
    // A count of 0 copies the whole source from its start.
    stream.CopyFrom(blob.get(), 0);
  } catch (const EReadError&) {
    // Raised as the type LoadFieldContent catches, so the user sees "(Failed to Load Stream)" in
    // place of the content.
    throw EOutOfResources("Failed to Load Stream");
  }
  stream.SetPosition(0);
  const bool notify = ChangeNotify();
  SetChangeNotify(false);
  TScopeExit restore([this, notify] { SetChangeNotify(notify); });
  TCustomRichEdit::LoadFromStream(&stream);
}

// The bytes come in as text, cut after ChunkLimit blocks, and that text is then read as
// rich text where it is rich text.
void TwwDBRichEdit::LoadPlainTextFromField(TField* Field, int ChunkLimit) {
  std::unique_ptr<TStream> blob = OpenBlobStream(Field);
  if (PlainText()) {
    StreamInContent(blob.get(), false, ChunkLimit);
  } else {
    SetPlainText(true);
    TMemoryStream text;
    {
      // Plain mode must end before the second StreamInContent, which is why this guard sits in an
      // inner block. The first pass takes any rich text markup in as characters, and the second
      // reads it as formatting.
      TScopeExit rich([this] { SetPlainText(false); });
      StreamInContent(blob.get(), false, ChunkLimit);
      TCustomRichEdit::SaveToStream(&text);
    }
    text.SetPosition(0);
    StreamInContent(&text, false, 0);
  }
  // What is shown may be cut short, so it counts as not loaded: UpdateFieldData will not save it,
  // and LoadFieldContent can still bring in the full content.
  FContentLoaded = false;
}
