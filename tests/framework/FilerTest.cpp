/*
 * Checks that a component written to a memory stream reads back equal, and that damaged or
 * mismatched data raises a read error. The test component has published properties, registered
 * once with getters and setters, and one value it streams itself through DefineProperties. Writer
 * and reader share one stream and its position, so each test rewinds the stream before reading.
 */
#include "framework/Filer.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/Component.h"
#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "framework/TypInfo.h"

namespace {

// A component with published properties of each kind and a value it streams itself.
class TStreamedThing : public TComponent, public TStreamedComponent {
  FW_CLASS(TStreamedThing, TComponent)
 public:
  using TComponent::TComponent;
  int Count = 0;
  bool Flag = false;
  std::string Caption;
  std::string Extra;
  bool WasLoaded = false;

 protected:
  void Loaded() override {
    TComponent::Loaded();
    // Shows that the reader announces the end of loading to the component.
    WasLoaded = true;
  }
  void DefineProperties(TFiler* Filer) override {
    // The last argument says whether there is anything to store. When it is false the writer
    // leaves out both name and value.
    Filer->DefineProperty(
        "Extra", [this](TReader* Reader) { Extra = Reader->ReadString(); },
        [this](TWriter* Writer) { Writer->WriteString(Extra); }, !Extra.empty());
  }
};

// The properties are registered while the program's globals are initialised, before a test runs.
// The constant exists only to run this code once.
const bool ThingPublished = [] {
  // Ordinal values travel as 64-bit integers, so the setter narrows them back to int.
  PublishOrdProp<TStreamedThing>(
      "Count", tkInteger, [](TStreamedThing* t) { return t->Count; },
      [](TStreamedThing* t, int64_t v) { t->Count = static_cast<int>(v); });
  PublishBoolProp<TStreamedThing>(
      "Flag", [](TStreamedThing* t) { return t->Flag; },
      [](TStreamedThing* t, bool v) { t->Flag = v; });
  PublishStrProp<TStreamedThing>(
      "Caption", [](TStreamedThing* t) { return t->Caption; },
      [](TStreamedThing* t, const std::string& v) { t->Caption = v; });
  return true;
}();

}  // namespace

TEST(FilerTest, AComponentReadsBackWhatItWrote) {
  TStreamedThing source(nullptr);
  // Negative and outside the 16-bit range, so both sign and width must survive.
  source.Count = -70000;
  source.Flag = true;
  source.Caption = "Grüße";
  source.Extra = "defined";
  TMemoryStream stream;
  TWriter(&stream).WriteComponent(&source);

  stream.SetPosition(0);
  TStreamedThing copy(nullptr);
  TReader(&stream).ReadComponent(&copy);
  EXPECT_EQ(copy.Count, -70000);
  EXPECT_TRUE(copy.Flag);
  EXPECT_EQ(copy.Caption, "Grüße");
  EXPECT_EQ(copy.Extra, "defined");
  EXPECT_TRUE(copy.WasLoaded);
  EXPECT_FALSE(copy.ComponentState().Contains(csLoading));
  // The reader has to consume exactly what was written, leaving no bytes over.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(FilerTest, AValueWithoutDataIsNotWritten) {
  TStreamedThing source(nullptr);
  TMemoryStream stream;
  TWriter(&stream).WriteComponent(&source);
  const std::string bytes(stream.Bytes().begin(), stream.Bytes().end());
  EXPECT_EQ(bytes.find("Extra"), std::string::npos);
  // Caption is empty too, yet its name is written. This also proves that the search can find names
  // in the raw bytes.
  EXPECT_NE(bytes.find("Caption"), std::string::npos);
}

TEST(FilerTest, AnUnknownPropertyOrAWrongValueIsAReadError) {
  TStreamedThing thing(nullptr);
  {
    TMemoryStream stream;
    // The stream is put together by hand, because a component would not write a property it does
    // not have.
    TWriter writer(&stream);
    writer.WritePropName("Missing");
    writer.WriteInteger(1);
    writer.WritePropName("");
    stream.SetPosition(0);
    EXPECT_THROW(TReader(&stream).ReadComponent(&thing), EReadError);
  }
  {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WritePropName("Caption");
    // The name is known, but an integer follows where the property needs a string.
    writer.WriteInteger(1);
    stream.SetPosition(0);
    EXPECT_THROW(TReader(&stream).ReadComponent(&thing), EReadError);
  }
  {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WritePropName("Caption");
    writer.WriteString("cut short");
    // Drops the last four bytes, so the data runs out in the middle of the string value.
    stream.SetSize(stream.Size() - 4);
    stream.SetPosition(0);
    EXPECT_THROW(TReader(&stream).ReadComponent(&thing), EReadError);
  }
}
