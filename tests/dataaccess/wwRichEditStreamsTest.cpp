// The rich edit control's content: loads in blocks, its lines, its streamed form and its
// memory stream.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichMemoryStream.h"
#include "framework/Exceptions.h"
#include "framework/Filer.h"
#include "framework/db/Field.h"
#include "tests/dataaccess/wwRichEditFixture.h"

namespace {

// Reads the text line by line through Lines(), so a comparison covers how the control splits its
// text as well as the characters.
std::vector<std::string> LinesOf(TwwCustomRichEdit* Edit) {
  std::vector<std::string> lines;
  for (int i = 0; i < Edit->Lines()->Count(); ++i) lines.push_back(Edit->Lines()->Strings(i));
  return lines;
}

// A component stream written by hand: names, then values as the reader expects them.
class TStreamBuilder {
 public:
  TStreamBuilder() : Writer(&Stream) {}
  TStreamBuilder& Data(const std::string& Content) {
    Writer.WritePropName("Data");
    const auto length = static_cast<uint32_t>(Content.size());
    // The length goes out as four raw bytes, lowest first, with no value type before it. The nine
    // characters of "{\rtf1 x}" give 9, 0, 0, 0 and then the text.
    const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(length >> 24)};
    Writer.Write(bytes, 4);
    Writer.Write(Content.data(), static_cast<int64_t>(Content.size()));
    return *this;
  }
  TStreamBuilder& Integer(const std::string& Name, int Value) {
    Writer.WritePropName(Name);
    Writer.WriteInteger(Value);
    return *this;
  }
  TStreamBuilder& Lines(const std::vector<std::string>& Lines) {
    Writer.WritePropName("Lines");
    Writer.WriteListBegin();
    for (const std::string& line : Lines) Writer.WriteString(line);
    Writer.WriteListEnd();
    return *this;
  }
  // Ends the component and rewinds the stream for reading.
  TMemoryStream* End() {
    // The empty name stands where the next property name would be and so ends the property list.
    Writer.WritePropName("");
    Stream.SetPosition(0);
    // The pointer leads into the builder itself, so the builder must outlive the reading.
    return &Stream;
  }

  // Declared before Writer, whose constructor takes its address. Members are built in this order
  // and destroyed in reverse, so the stream is there for the writer's whole life.
  TMemoryStream Stream;
  TWriter Writer;
};

// Reads from the stream's current position, so callers rewind it first. Exceptions pass through to
// the caller, which the read error test relies on.
void ReadInto(TComponent* Edit, TStream* Stream) {
  TReader reader(Stream);
  reader.ReadComponent(Edit);
}

}  // namespace

// --- Loads in blocks -----------------------------------------------------------------------

TEST_F(wwRichEditTest, TextThatIsNotRichTextShowsAsPlainText) {
  Load("plain words\r\n{not rich}");
  EXPECT_EQ(LinesOf(Edit), (std::vector<std::string>{"plain words", "{not rich}"}));
  // The plain load before it must not leave the control in a plain mode: the same control now
  // parses its input and drops the codes.
  Load("{\\rtf1 \\b bold\\b0}");
  EXPECT_EQ(Edit->Text(), "bold");
}

TEST_F(wwRichEditTest, PlainTextModeNeverParsesRichText) {
  // Set before the load. With the mode on, the bytes that read as "bold" in the test above stay as
  // they are, codes and braces included.
  Edit->SetPlainText(true);
  Load("{\\rtf1 \\b bold\\b0}");
  EXPECT_EQ(Edit->Text(), "{\\rtf1 \\b bold\\b0}");
}

TEST_F(wwRichEditTest, LongLinesReadBackWholeAndEditedLinesKeepTheirText) {
  const std::string longLine(5000, 'x');
  Load("first\r\n" + longLine + "\r\nlast");
  ASSERT_EQ(Edit->Lines()->Count(), 3);
  EXPECT_EQ(Edit->Lines()->Strings(1), longLine);
  // Putting a line back unchanged must neither cut nor split it. The shorter text set next must
  // replace all 5000 characters and leave the neighbouring lines alone.
  Edit->Lines()->SetStrings(1, Edit->Lines()->Strings(1));
  EXPECT_EQ(Edit->Lines()->Strings(1), longLine);
  Edit->Lines()->SetStrings(1, "short");
  EXPECT_EQ(LinesOf(Edit), (std::vector<std::string>{"first", "short", "last"}));
}

// Line breaks that meet the end of a block: a CR LF split across it is one break, and a CR
// alone there is a break of its own.
TEST_F(wwRichEditTest, LineBreaksAtABlockBoundaryLoadAsOneBreakEach) {
  // One character short of a block, so the first character of each break is the last of the first
  // block and the rest opens the second.
  const std::string head(TwwCustomRichEdit::StreamInBlockSize - 1, 'a');
  struct Case {
    std::string Break;
    std::vector<std::string> Lines;
  };
  // In the last case the first CR closes the block and is a break by itself, while the CR LF in
  // the next block is another, hence the empty line between head and "b".
  const std::vector<Case> cases = {
      {"\r\n", {head, "b"}},
      {"\r", {head, "b"}},
      {"\n", {head, "b"}},
      {"\r\r\n", {head, "", "b"}},
  };
  for (const Case& c : cases) {
    Load(head + c.Break + "b");
    EXPECT_EQ(LinesOf(Edit), c.Lines) << c.Break.size();
  }
  // Here no block follows to settle whether an LF belongs to the CR. It must still count as a
  // break, and Text() gives it as CR LF.
  Load(head + "\r");
  EXPECT_EQ(Edit->Text(), head + "\r\n");
}

// A bounded load stops after its blocks (the grid shows the start of long texts so).
TEST_F(wwRichEditTest, ABoundedLoadReadsOnlyItsFirstBlocks) {
  // The text comes out one block shorter than the bound: a bound of 2 shows one block, a bound of
  // 3 shows two, out of the three supplied.
  const int block = TwwCustomRichEdit::StreamInBlockSize;
  Load(std::string(3 * block, 'q'), 2);
  EXPECT_EQ(Edit->GetTextLen(), block);
  Load(std::string(3 * block, 'q'), 3);
  EXPECT_EQ(Edit->GetTextLen(), 2 * block);
}

TEST_F(wwRichEditTest, ANotBoundedLoadReadsEverything) {
  const int block = TwwCustomRichEdit::StreamInBlockSize;
  // The seven characters after the fifth block check that a last, partly filled block is loaded
  // too.
  Load(std::string(5 * block + 7, 'q'));
  EXPECT_EQ(Edit->GetTextLen(), 5 * block + 7);
}

TEST_F(wwRichEditTest, LinesInsertedPastTheEndOrPutOnMissingLinesChangeNothing) {
  // With two lines, 0 and 1 can be replaced, and Insert also takes 2, the count, which appends.
  // The indexes 5, 7 and -1 are ignored without an exception.
  Edit->Lines()->SetText("one\r\ntwo");
  Edit->Lines()->Insert(5, "far");
  Edit->Lines()->SetStrings(7, "far");
  Edit->Lines()->SetStrings(-1, "far");
  EXPECT_EQ(LinesOf(Edit), (std::vector<std::string>{"one", "two"}));
  Edit->Lines()->Insert(2, "three");
  Edit->Lines()->Insert(0, "zero");
  EXPECT_EQ(LinesOf(Edit), (std::vector<std::string>{"zero", "one", "two", "three"}));
}

TEST_F(wwRichEditTest, AddingLinesHoldsBackSelectionChanges) {
  int changes = 0;
  Edit->OnSelectionChange = [&](TObject*) { ++changes; };
  TStringList more;
  more.Add("a");
  more.Add("b");
  Edit->Lines()->AddStrings(&more);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(LinesOf(Edit), (std::vector<std::string>{"a", "b"}));
  // Moving the caret afterwards must raise the event again, which shows that the holding back
  // ended with AddStrings.
  Edit->SetSelStart(1);
  EXPECT_EQ(changes, 1);
}

// --- Streamed form -------------------------------------------------------------------------

TEST_F(wwRichEditTest, AStreamWithoutAVersionIsVersionOneAndIsWrittenBackAsVersionTwo) {
  TStreamBuilder old;
  ReadInto(Edit, old.Lines({"plain text"}).End());
  EXPECT_EQ(Edit->RichEditVersion(), 1);
  EXPECT_EQ(Edit->Text(), "plain text");
  EXPECT_FALSE(Edit->PlainText());

  TMemoryStream written;
  // Writing also changes the control that is written: its version goes from 1 to 2, as the next
  // line checks.
  TWriter(&written).WriteComponent(Edit);
  EXPECT_EQ(Edit->RichEditVersion(), 2);
  written.SetPosition(0);
  auto* copy = new TTestRichEdit(Form);
  ReadInto(copy, &written);
  EXPECT_EQ(copy->RichEditVersion(), 2);
  EXPECT_EQ(copy->Text(), "plain text");
}

TEST_F(wwRichEditTest, TheWrittenFormKeepsTheFormatsAndThePublishedProperties) {
  Load("{\\rtf1 a \\b b\\b0  c}");
  Edit->SetScrollBars(ssVertical);
  TMemoryStream written;
  TWriter(&written).WriteComponent(Edit);
  written.SetPosition(0);
  auto* copy = new TTestRichEdit(Form);
  ReadInto(copy, &written);
  EXPECT_EQ(copy->Text(), "a b c");
  EXPECT_EQ(copy->ScrollBars(), ssVertical);
  // A caret without a selection reports the format of the character before it. In "a b c" position
  // 3 follows the bold "b".
  copy->SetSelStart(3);
  EXPECT_TRUE(copy->SelAttributes()->Style().Contains(fsBold));
}

// Rich text written out as lines by older versions is read as rich text again.
TEST_F(wwRichEditTest, RichTextThatCameAsLinesIsReadAsRichText) {
  TStreamBuilder old;
  // The group opens on the first line and closes on the second, so the lines must be joined before
  // parsing. A bare line break in rich text is no paragraph, so the result stays one line.
  ReadInto(Edit, old.Lines({"{\\rtf1 one \\b two\\b0", "}"}).End());
  EXPECT_EQ(Edit->Text(), "one two");
}

TEST_F(wwRichEditTest, ADataBlockMetWithAFieldBoundIsSkippedAndTheRestReads) {
  TField field(nullptr, ftMemo);
  Edit->BoundField = &field;
  Edit->SetText("from the field");
  TStreamBuilder stream;
  // The block comes first on purpose: the reader has to step over exactly its stated length, or
  // the names and values after it would be misread.
  ReadInto(Edit, stream.Data("{\\rtf1 from the stream}")
                     .Integer("ScrollBars", ssBoth)
                     .Integer("RichEditVersion", 2)
                     .End());
  EXPECT_EQ(Edit->Text(), "from the field");
  EXPECT_EQ(Edit->ScrollBars(), ssBoth);
  EXPECT_EQ(Edit->RichEditVersion(), 2);

  TMemoryStream written;
  TWriter(&written).WriteComponent(Edit);
  // While a field is bound the content belongs to the field, so the written form carries no Data
  // property.
  EXPECT_EQ(StreamBytes(written).find("Data"), std::string::npos);
}

TEST_F(wwRichEditTest, ADataBlockLoadsIntoAControlWithoutAField) {
  TStreamBuilder stream;
  ReadInto(Edit, stream.Data("{\\rtf1 from the stream}").Integer("ScrollBars", ssBoth).End());
  EXPECT_EQ(Edit->Text(), "from the stream");
  EXPECT_EQ(Edit->ScrollBars(), ssBoth);
}

TEST_F(wwRichEditTest, ADataBlockLongerThanTheStreamOrAValueOutOfRangeIsAReadError) {
  TStreamBuilder truncated;
  truncated.Data("{\\rtf1 x}");
  // The stated length is 9 but 6 bytes of content remain. End() is not used here, so the stream is
  // rewound by hand.
  truncated.Stream.SetSize(truncated.Stream.Size() - 3);
  truncated.Stream.SetPosition(0);
  EXPECT_THROW(ReadInto(Edit, &truncated.Stream), EReadError);
  // A load that fails halfway must still leave the control in rich text mode.
  EXPECT_FALSE(Edit->PlainText());
  TStreamBuilder outOfRange;
  // The value 99 lies outside the scroll bar choices. It must be refused before it is stored, so
  // the property keeps ssNone.
  EXPECT_THROW(ReadInto(Edit, outOfRange.Integer("ScrollBars", 99).End()), EReadError);
  EXPECT_EQ(Edit->ScrollBars(), ssNone);
}

// --- The content stream --------------------------------------------------------------------

TEST(wwRichMemoryStreamTest, GrowsInSteps) {
  TwwRichMemoryStream stream;
  const char byte = 'x';
  stream.WriteBuffer(&byte, 1);
  // Capacity grows by whole steps: one byte takes a full step, and one more step of data makes
  // GrowthStep + 1 bytes, which need two. Setting the size to zero gives the memory back.
  EXPECT_EQ(stream.Capacity(), TwwRichMemoryStream::GrowthStep);
  const std::string block(TwwRichMemoryStream::GrowthStep, 'y');
  stream.WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
  EXPECT_EQ(stream.Capacity(), 2 * TwwRichMemoryStream::GrowthStep);
  EXPECT_EQ(stream.Size(), TwwRichMemoryStream::GrowthStep + 1);
  stream.SetSize(0);
  EXPECT_EQ(stream.Capacity(), 0);
}
