#pragma once
// Component streams: a component written as its published properties (integers,
// enumerations, sets, Booleans and texts) and the values it defines itself, each under its
// name, and read back by name. A component's properties follow one another and end with an
// empty name. A property the reader does not know raises EReadError, so a value a component
// defines must be read whole for the properties after it to read.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/Object.h"

class TComponent;
class TReader;
class TStream;
class TWriter;

// The type marks that open each value.
enum TValueType : uint8_t { vaNull, vaList, vaInt, vaString, vaFalse, vaTrue };

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;

class TFiler : public TObject {
  FW_CLASS(TFiler, TObject)
 public:
  explicit TFiler(TStream* Stream) : FStream(Stream) {}
  TStream* Stream() const { return FStream; }
  // A value the component streams itself: the writer writes it under Name when HasData,
  // the reader hands it to ReadData when the stream holds Name. A missing reader or writer
  // leaves that direction out.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;

 private:
  TStream* FStream;
};

// A component with values of its own beside its published properties, or with its own way
// of reading or writing itself.
class TStreamedComponent {
 public:
  virtual ~TStreamedComponent() = default;

 protected:
  friend class TReader;
  friend class TWriter;
  virtual void DefineProperties(TFiler* Filer) {}
  // Reads the properties (Reader->ReadProperties()).
  virtual void ReadState(TReader* Reader);
  // Writes the properties (Writer->WriteProperties()).
  virtual void WriteState(TWriter* Writer);
};

class TReader : public TFiler {
  FW_CLASS(TReader, TFiler)
 public:
  using TFiler::TFiler;

  // Reads Instance's properties up to their end, with Instance loading meanwhile; Loaded
  // runs at the end.
  void ReadComponent(TComponent* Instance);
  // The properties of the component being read, up to their end.
  void ReadProperties();

  TValueType NextValue();
  int ReadInteger();
  bool ReadBoolean();
  std::string ReadString();
  // A list of values: its start, whether its end is next, and its end.
  void ReadListBegin();
  bool EndOfList();
  void ReadListEnd();
  // Bytes as they stand in the stream (a value a component writes raw).
  void Read(void* Buffer, int64_t Count);
  // Moves past Count bytes of the stream.
  void Skip(int64_t Count);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;

 private:
  void ReadProperty();
  TValueType ReadValue();
  void CheckValue(TValueType Expected);

  TComponent* FInstance = nullptr;
  std::string FPropName;
  bool FPropRead = false;
};

class TWriter : public TFiler {
  FW_CLASS(TWriter, TFiler)
 public:
  using TFiler::TFiler;

  // Writes Instance's properties and their end.
  void WriteComponent(TComponent* Instance);
  // The published properties of the component being written, then those it defines.
  void WriteProperties();

  void WriteInteger(int Value);
  void WriteBoolean(bool Value);
  void WriteString(const std::string& Value);
  void WriteListBegin();
  void WriteListEnd();
  void Write(const void* Buffer, int64_t Count);
  // A property's name, before its value.
  void WritePropName(const std::string& Name);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;

 private:
  void WriteValue(TValueType Value);

  TComponent* FInstance = nullptr;
};
