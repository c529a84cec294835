// The content of TwwCustomRichEdit: its lines, content loaded in blocks, and its streamed
// form ("RichEditVersion", "Data", and the "Lines" of older streams).

#include <utility>

#include "dataaccess/wwRichEdit.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"

namespace {

// Every CR, LF and CR LF becomes CR LF.
std::string NormalizeLineBreaks(const std::string& Text) {
  std::string result;
  result.reserve(Text.size() * 2);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      result += c;
      continue;
    }
    result += "\r\n";
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
  }
  return result;
}

// The last block of a bounded load ends with the group that opens after the first
// paragraph mark: that "{" becomes "}" and the text stops behind it.
void CutAtFirstGroupAfterPard(std::string& Text) {
  const size_t pard = Text.find("\\pard");
  if (pard == std::string::npos) return;
  const size_t brace = Text.find('{', pard);
  if (brace == std::string::npos) return;
  Text[brace] = '}';
  Text.resize(brace + 1);
}

int32_t DecodeLength(const uint8_t* Bytes) {
  return static_cast<int32_t>(Bytes[0] | (Bytes[1] << 8) | (Bytes[2] << 16) |
                              (static_cast<uint32_t>(Bytes[3]) << 24));
}

}  // namespace

// --- Content in blocks ---------------------------------------------------------------------

void TwwCustomRichEdit::StreamInContent(TStream* Stream, bool Selection, int ChunkLimit) {
  std::string content;
  int counter = 0;
  // A CR that ends a block waits for the next one, which may begin with its LF.
  bool carriedCR = false;
  try {
    char block[StreamInBlockSize];
    while (ChunkLimit <= 0 || counter < ChunkLimit) {
      const int64_t read = Stream->Read(block, StreamInBlockSize);
      if (read <= 0) break;
      std::string text = carriedCR ? "\r" : "";
      text.append(block, static_cast<size_t>(read));
      carriedCR = text.back() == '\r';
      if (carriedCR) text.pop_back();
      text = NormalizeLineBreaks(text);
      if (ChunkLimit > 0 && ++counter >= ChunkLimit) CutAtFirstGroupAfterPard(text);
      content += text;
      if (ChunkLimit > 0) ++counter;
    }
  } catch (const std::exception&) {
    throw EOutOfResources("Failed to Load Stream");
  }
  if (carriedCR) content += "\r\n";
  LoadBlocks(content, Selection);
}

void TwwCustomRichEdit::LoadBlocks(const std::string& Content, bool Selection) {
  TwwRichMemoryStream stream;
  stream.WriteBuffer(Content.data(), static_cast<int64_t>(Content.size()));
  stream.SetPosition(0);
  const bool notify = ChangeNotify();
  SetChangeNotify(false);
  TScopeExit restore([this, notify] { SetChangeNotify(notify); });
  if (Selection)
    LoadSelectionFromStream(&stream);
  else
    LoadFromStream(&stream);
}

// --- Lines ---------------------------------------------------------------------------------

TStrings* TwwRichEditStrings::PlatformLines() const { return FRichEdit->TCustomRichEdit::Lines(); }

int TwwRichEditStrings::Count() const { return PlatformLines()->Count(); }

std::string TwwRichEditStrings::Get(int Index) const { return PlatformLines()->Strings(Index); }

void TwwRichEditStrings::Put(int Index, const std::string& S) {
  if (Index < 0 || Index >= Count()) return;
  PlatformLines()->SetStrings(Index, S);
}

void TwwRichEditStrings::Insert(int Index, const std::string& S) {
  PlatformLines()->Insert(Index, S);
}

void TwwRichEditStrings::Delete(int Index) { PlatformLines()->Delete(Index); }

void TwwRichEditStrings::Clear() { FRichEdit->Clear(); }

void TwwRichEditStrings::AddStrings(TStrings* Strings) {
  TNotifyEvent selectionChange = std::exchange(FRichEdit->OnSelectionChange, nullptr);
  TScopeExit restore([&] { FRichEdit->OnSelectionChange = std::move(selectionChange); });
  TStrings::AddStrings(Strings);
}

void TwwRichEditStrings::SetText(const std::string& Value) { PlatformLines()->SetText(Value); }

void TwwRichEditStrings::LoadFromFile(const std::string& FileName) {
  PlatformLines()->LoadFromFile(FileName);
}

void TwwRichEditStrings::SaveToFile(const std::string& FileName) {
  PlatformLines()->SaveToFile(FileName);
}

void TwwRichEditStrings::LoadFromStream(TStream* Stream) {
  PlatformLines()->LoadFromStream(Stream);
}

void TwwRichEditStrings::SaveToStream(TStream* Stream) { PlatformLines()->SaveToStream(Stream); }

void TwwRichEditStrings::SetUpdateState(bool Updating) {
  if (FRichEdit->Showing()) FRichEdit->Perform(WM_SETREDRAW, Updating ? 0 : 1, 0);
  if (Updating) return;
  FRichEdit->Invalidate();
  FRichEdit->Perform(CM_TEXTCHANGED, 0, 0);
}

// --- Streamed form -------------------------------------------------------------------------

void TwwCustomRichEdit::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      "RichEditVersion", [this](TReader* Reader) { SetRichEditVersion(Reader->ReadInteger()); },
      [this](TWriter* Writer) {
        FRichEditVersion = 2;
        Writer->WriteInteger(2);
      },
      true);
  Filer->DefineProperty(
      "Data", [this](TReader* Reader) { ReadData(Reader); },
      [this](TWriter* Writer) { WriteData(Writer); }, GetBoundField() == nullptr);
  // Older streams hold the content as lines of text; it is never written so.
  Filer->DefineProperty(
      "Lines", [this](TReader* Reader) { ReadLines(Reader); }, nullptr, false);
}

// A 4-byte length, then the content as the lines object saves it. A control bound to a
// field takes its content from the field: the bytes are passed over, so that the
// properties after them still read.
void TwwCustomRichEdit::ReadData(TReader* Reader) {
  SetPlainText(false);
  uint8_t bytes[4];
  Reader->Read(bytes, 4);
  const int32_t length = DecodeLength(bytes);
  if (length > 0) {
    if (GetBoundField()) {
      Reader->Skip(length);
    } else {
      if (length > Reader->Stream()->Size() - Reader->Stream()->Position())
        throw EReadError("Stream read error");
      TwwRichMemoryStream content;
      content.SetSize(length);
      Reader->Read(content.Memory(), length);
      content.SetPosition(0);
      TCustomRichEdit::LoadFromStream(&content);
    }
  }
  FDataRead = true;
}

void TwwCustomRichEdit::WriteData(TWriter* Writer) {
  TwwRichMemoryStream content;
  TCustomRichEdit::SaveToStream(&content);
  const auto length = static_cast<uint32_t>(content.Size());
  const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  Writer->Write(bytes, 4);
  Writer->Write(content.Memory(), content.Size());
}

void TwwCustomRichEdit::ReadLines(TReader* Reader) {
  std::string text;
  Reader->ReadListBegin();
  for (bool first = true; !Reader->EndOfList(); first = false) {
    if (!first) text += "\r\n";
    text += Reader->ReadString();
  }
  Reader->ReadListEnd();
  TCustomRichEdit::SetText(text);
}

// A stream that does not name its version is a version-1 stream. Content that came as
// lines (no "Data") may be rich text written out as lines: it is loaded again as such.
void TwwCustomRichEdit::ReadState(TReader* Reader) {
  FRichEditVersion = 1;
  if (FBoundMode) {
    TStreamedComponent::ReadState(Reader);
    return;
  }
  const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  TScopeExit restore([this, cursor] {
    SetPlainText(false);
    if (Screen) Screen->SetCursor(cursor);
  });
  FDataRead = false;
  SetPlainText(true);
  TStreamedComponent::ReadState(Reader);
  if (FDataRead) return;
  TwwRichMemoryStream content;
  TCustomRichEdit::SaveToStream(&content);
  SetPlainText(false);
  content.SetPosition(0);
  TCustomRichEdit::LoadFromStream(&content);
}
