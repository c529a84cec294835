// Component streams: properties by name, each value opened by its type mark; integers and
// lengths are 4 bytes, least significant first; names are a length byte and the bytes.

#include "framework/Filer.h"

#include <utility>

#include "framework/Component.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "framework/TypInfo.h"

// By default the reader does the work itself. ReadComponent calls nothing but ReadState for a
// streamed component, so an override that still wants the named properties has to call
// ReadProperties on its own.
void TStreamedComponent::ReadState(TReader* Reader) { Reader->ReadProperties(); }

void TStreamedComponent::WriteState(TWriter* Writer) { Writer->WriteProperties(); }

// --- TReader -------------------------------------------------------------------------------

void TReader::ReadComponent(TComponent* Instance) {
  // The previous instance comes back on every way out, exceptions included, so a ReadData
  // procedure may call ReadComponent for another component and the outer one goes on afterwards.
  TScopeExit restore(
      [this, previous = std::exchange(FInstance, Instance)] { FInstance = previous; });
  Instance->BeginLoading();
  // TStreamedComponent is no descendant of TComponent but a second base beside it, so only a
  // run-time cast finds it.
  if (auto* streamed = dynamic_cast<TStreamedComponent*>(Instance))
    streamed->ReadState(this);
  else
    ReadProperties();
  Instance->EndLoading();
}

void TReader::ReadProperties() {
  for (;;) {
    // A name of length 0 ends the loop. Bytes 3, 'T', 'a', 'g' set FPropName to "Tag" and leave
    // the stream at the value's type mark.
    uint8_t length = 0;
    Read(&length, 1);
    if (length == 0) return;
    FPropName.assign(length, '\0');
    Read(FPropName.data(), length);
    ReadProperty();
  }
}

// A value its property refuses (EConvertError, an enumeration out of range) is a read error.
void TReader::ReadProperty() {
  // Published properties come first. One that is missing, read-only or of another kind falls
  // through to DefineProperties with its value still unread.
  if (const TPropInfo* info = GetPropInfo(FInstance, FPropName); info && info->Writable()) {
    try {
      if (info->IsOrdinal()) {
        // The mark decides, not the property's type: anything but vaInt goes to ReadBoolean, which
        // refuses all marks except vaFalse and vaTrue and yields 0 or 1 here.
        const int64_t value = NextValue() == vaInt ? ReadInteger() : ReadBoolean();
        info->SetOrd(FInstance, value);
        return;
      }
      if (info->Kind == tkString && info->SetStr) {
        info->SetStr(FInstance, ReadString());
        return;
      }
    } catch (const EConvertError& E) {
      throw EReadError("Error reading " + FPropName + ": " + E.Message);
    }
  }
  // Cleared before the component offers its values; DefineProperty sets it for the one that
  // matches. If it is still false afterwards, nobody consumed the value, and its length is
  // unknown, so reading cannot go on.
  FPropRead = false;
  if (auto* streamed = dynamic_cast<TStreamedComponent*>(FInstance))
    streamed->DefineProperties(this);
  if (!FPropRead) throw EReadError("Error reading " + FPropName + ": Property does not exist");
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
  // FPropRead is tested as well as the name because ReadData may read a nested component, which
  // overwrites FPropName; the values offered after that must not match the new name.
  if (FPropRead || !ReadData || Name != FPropName) return;
  FPropRead = true;
  ReadData(this);
}

TValueType TReader::ReadValue() {
  uint8_t value = 0;
  Read(&value, 1);
  return static_cast<TValueType>(value);
}

// Peeks: the mark is read and the stream moved back one byte, so the next read sees it again.
TValueType TReader::NextValue() {
  const TValueType value = ReadValue();
  Stream()->Seek(-1, soCurrent);
  return value;
}

void TReader::CheckValue(TValueType Expected) {
  if (ReadValue() != Expected) throw EReadError("Invalid property value");
}

namespace {

// Bytes 2C 01 00 00 give 44 + 256 = 300. The last byte is shifted as unsigned because 0x80 or more
// would run into the sign bit of an int.
int32_t DecodeInt32(const uint8_t* Bytes) {
  return static_cast<int32_t>(Bytes[0] | (Bytes[1] << 8) | (Bytes[2] << 16) |
                              (static_cast<uint32_t>(Bytes[3]) << 24));
}

void EncodeInt32(int32_t Value, uint8_t* Bytes) {
  const auto value = static_cast<uint32_t>(Value);
  for (int i = 0; i < 4; ++i) Bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int TReader::ReadInteger() {
  CheckValue(vaInt);
  uint8_t bytes[4];
  Read(bytes, 4);
  return DecodeInt32(bytes);
}

bool TReader::ReadBoolean() {
  const TValueType value = ReadValue();
  if (value != vaFalse && value != vaTrue) throw EReadError("Invalid property value");
  return value == vaTrue;
}

std::string TReader::ReadString() {
  CheckValue(vaString);
  uint8_t bytes[4];
  Read(bytes, 4);
  const int32_t length = DecodeInt32(bytes);
  // Checked before the string is allocated, so a damaged length cannot ask for more memory than
  // the stream has bytes left.
  if (length < 0 || length > Stream()->Size() - Stream()->Position())
    throw EReadError("Invalid property value");
  std::string text(static_cast<size_t>(length), '\0');
  Read(text.data(), length);
  return text;
}

void TReader::ReadListBegin() { CheckValue(vaList); }

// Only peeks at the end mark; ReadListEnd must still consume it once the loop over the items
// stops.
bool TReader::EndOfList() { return NextValue() == vaNull; }

void TReader::ReadListEnd() { CheckValue(vaNull); }

void TReader::Read(void* Buffer, int64_t Count) { Stream()->ReadBuffer(Buffer, Count); }

void TReader::Skip(int64_t Count) {
  if (Count < 0 || Count > Stream()->Size() - Stream()->Position())
    throw EReadError("Stream read error");
  Stream()->Seek(Count, soCurrent);
}

// --- TWriter -------------------------------------------------------------------------------

void TWriter::WriteComponent(TComponent* Instance) {
  TScopeExit restore(
      [this, previous = std::exchange(FInstance, Instance)] { FInstance = previous; });
  if (auto* streamed = dynamic_cast<TStreamedComponent*>(Instance))
    streamed->WriteState(this);
  else
    WriteProperties();
  // Writes the single zero byte that ends ReadProperties. It is written here for both branches, so
  // a WriteState override must not add its own.
  WritePropName("");
}

void TWriter::WriteProperties() {
  for (const TPropInfo* info : GetPropList(FInstance)) {
    // ReadProperty can set only writable properties, so a read-only one written here would fail on
    // reading.
    if (!info->Writable()) continue;
    if (info->IsOrdinal()) {
      WritePropName(info->Name);
      if (info->TypeName == "Boolean")
        WriteBoolean(info->GetOrd(FInstance) != 0);
      else
        WriteInteger(static_cast<int>(info->GetOrd(FInstance)));
    } else if (info->Kind == tkString && info->GetStr) {
      WritePropName(info->Name);
      WriteString(info->GetStr(FInstance));
    }
  }
  if (auto* streamed = dynamic_cast<TStreamedComponent*>(FInstance))
    streamed->DefineProperties(this);
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
  // Without data not even the name is written, so on reading ReadData is not called for it.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::WritePropName(const std::string& Name) {
  // The length has to fit one byte: 256 would be stored as 0 and read back as the end of the
  // properties.
  if (Name.size() > 255) throw EWriteError("Property name too long: " + Name.substr(0, 32));
  const auto length = static_cast<uint8_t>(Name.size());
  Write(&length, 1);
  Write(Name.data(), length);
}

void TWriter::WriteValue(TValueType Value) {
  const auto value = static_cast<uint8_t>(Value);
  Write(&value, 1);
}

void TWriter::WriteInteger(int Value) {
  WriteValue(vaInt);
  uint8_t bytes[4];
  EncodeInt32(Value, bytes);
  Write(bytes, 4);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TWriter::WriteString(const std::string& Value) {
  WriteValue(vaString);
  uint8_t bytes[4];
  EncodeInt32(static_cast<int32_t>(Value.size()), bytes);
  Write(bytes, 4);
  Write(Value.data(), static_cast<int64_t>(Value.size()));
}

// No count is stored. EndOfList looks for the vaNull mark, which is 0, so an item must not begin
// with a raw zero byte.
void TWriter::WriteListBegin() { WriteValue(vaList); }

void TWriter::WriteListEnd() { WriteValue(vaNull); }

void TWriter::Write(const void* Buffer, int64_t Count) { Stream()->WriteBuffer(Buffer, Count); }
