// The text-like fields (strings, Booleans, BLOBs) and the field class for each column type.

#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/db/Fields.h"
#include "framework/db/TypedText.h"

// String and BLOB fields turn any value but null into text, while Boolean fields go through the
// shared typed conversion. CreateField at the end picks the class for a column type. A string
// field starts with size 20.
TStringField::TStringField(TComponent* AOwner) : TField(AOwner, ftString) { SetSize(20); }

Variant TStringField::ConvertValue(const Variant& Value) const {
  // Null is passed on as it is, so it stays distinct from an empty string.
  return Value.IsNull() ? Value : Variant(Value.AsString());
}

Variant TBooleanField::ConvertValue(const Variant& Value) const {
  return ConvertToFieldType(Value, DataType());
}

void TBlobField::LoadFromStream(TStream* Stream) {
  // Takes the stream from its current position to its end: with size 100 and position 40, the last
  // 60 bytes. A caller who wants everything must rewind first.
  std::string content(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
  Stream->ReadBuffer(content.data(), static_cast<int64_t>(content.size()));
  SetAsString(content);
}

void TBlobField::SaveToStream(TStream* Stream) const {
  std::string content = AsString();
  // The bytes go out with no length before them, so LoadFromStream would also take in whatever
  // follows them in the stream.
  Stream->WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
}

void TBlobField::Assign(TPersistent* Source) {
  if (auto* lines = dynamic_cast<TStrings*>(Source)) {
    SetAsString(lines->Text());
  } else if (auto* blob = dynamic_cast<TBlobField*>(Source)) {
    // Copies the value rather than its text, so a null source is handed over as null.
    SetValue(blob->Value());
  } else {
    TField::Assign(Source);
  }
}

Variant TBlobField::ConvertValue(const Variant& Value) const {
  return Value.IsNull() ? Value : Variant(Value.AsString());
}

std::string TBlobField::GetText(bool Display) const {
  // Editors get the content; a grid or label gets only a marker. Its case tells whether there is
  // content: "(Memo)" for an empty memo, "(MEMO)" for a filled one.
  if (!Display) return AsString();
  bool empty = AsString().empty();
  switch (DataType()) {
    case ftMemo:
    case ftOraClob: return empty ? "(Memo)" : "(MEMO)";
    case ftGraphic: return empty ? "(Graphic)" : "(GRAPHIC)";
    default: return empty ? "(Blob)" : "(BLOB)";
  }
}

TField* CreateField(TComponent* AOwner, TFieldType DataType) {
  switch (DataType) {
    case ftSmallint: return new TSmallintField(AOwner);
    case ftInteger: return new TIntegerField(AOwner);
    case ftWord: return new TWordField(AOwner);
    case ftAutoInc: return new TAutoIncField(AOwner);
    case ftLargeint: return new TLargeintField(AOwner);
    case ftBoolean: return new TBooleanField(AOwner);
    case ftFloat: return new TFloatField(AOwner);
    case ftCurrency: return new TCurrencyField(AOwner);
    case ftBCD: return new TBCDField(AOwner);
    case ftFMTBcd: return new TFMTBCDField(AOwner);
    case ftDate: return new TDateField(AOwner);
    case ftTime: return new TTimeField(AOwner);
    case ftDateTime: return new TDateTimeField(AOwner);
    case ftTimeStamp: return new TSQLTimeStampField(AOwner);
    case ftMemo: return new TMemoField(AOwner);
    case ftBlob:
    case ftGraphic:
    case ftOraBlob:
    // These types share one class, so the type is passed along; GetText needs it to choose the
    // marker.
    case ftOraClob: return new TBlobField(AOwner, DataType);
    // Types not listed above, ftString among them, become string fields, so the result is never
    // null.
    default: return new TStringField(AOwner);
  }
}
