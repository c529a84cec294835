// The watermark load: the picture formats, the narrowing to a multiple of 4 columns, the
// alpha plane, the failures, the readers' absence and the file editor.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/Shell.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Thread.h"
#include "inspector/wwDBComboDlg.h"
#include "platform/JPEGImage.h"
#include "platform/PictureFile.h"
#include "tests/pipeline/PictureChooserRun.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/platform/GifFile.h"

namespace fs = std::filesystem;

namespace {

// Every column a colour of its own, so that a crop and a stretch differ.
TBgr ColumnColour(int X, int Y) {
  // The bytes are blue, green and red. Column 10 of row 1 gives 20, 235 and 40. Blue differs in
  // each column up to 127, enough for the widest picture here (103). The cast wraps red in tall
  // pictures: row 7 gives 280, stored as 24.
  return {static_cast<uint8_t>(X * 2), static_cast<uint8_t>(255 - X * 2),
          static_cast<uint8_t>(Y * 40)};
}

// Writes test pictures in four formats, loads them as watermarks and compares the result with the
// framework's own stretch. The helpers are public because the writers in the file table call them
// through a reference to the fixture.
class WatermarkTest : public PipelineTest {
 public:
  void TearDown() override {
    // The flag belongs to the class and not to an object, so it would otherwise stay set for later
    // tests.
    TPictureFile::SetReadersMissing(false);
    ShellExecuteHook = nullptr;
    PipelineTest::TearDown();
  }
  std::string File(const std::string& Name) { return (LogFolder / Name).string(); }
  void Picture(TBitmap& Bitmap, int W, int H) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const TBgr c = ColumnColour(x, y);
        std::copy(c.begin(), c.end(), Bitmap.ScanLine(y) + 3 * x);
      }
  }
  std::string WriteBmp(const std::string& Name, int W, int H) {
    TBitmap bitmap;
    Picture(bitmap, W, H);
    bitmap.SaveToFile(File(Name));
    return File(Name);
  }
  // JPEG compression changes the colours, so tests must compare with the decoded file and not with
  // ColumnColour.
  std::string WriteJpeg(const std::string& Name, int W, int H) {
    TBitmap bitmap;
    Picture(bitmap, W, H);
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SaveToFile(File(Name));
    return File(Name);
  }
  // Alpha(x, y) gives each pixel's opacity; none for a picture without an alpha channel.
  std::string WritePng(const std::string& Name, int W, int H,
                       const std::function<int(int, int)>& Alpha = {}) {
    QImage image(W, H, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const TBgr c = ColumnColour(x, y);
        // TBgr keeps blue first while qRgba takes red first, hence the reversed indices.
        image.setPixel(x, y, qRgba(c[2], c[1], c[0], Alpha ? Alpha(x, y) : 255));
      }
    EXPECT_TRUE(QImageWriter(QString::fromStdString(File(Name)), "png").write(image));
    return File(Name);
  }
  std::string WriteGifFile(const std::string& Name, int W, int H) {
    std::vector<uint8_t> indices(static_cast<size_t>(W) * H);
    // The value is the column modulo 4, with 2 replaced by 1, so each row repeats the indices 0,
    // 1, 1, 3.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = (i % W) % 4 == 2 ? 1 : (i % W) % 4;
    WriteGif(File(Name), W, H, indices);
    return File(Name);
  }
  // Goes the way of the user's choice: the path is stored in the option, from which LoadWatermark
  // takes it.
  void Load(const std::string& Path) {
    SetOption("Picture file", Path);
    Form->LoadWatermark();
  }
  // What the loaded watermark must be: the framework's stretch of the decoded file.
  void ExpectStretchOf(TBitmap& Original) {
    // Integer division rounds the width down: 103 / 4 * 4 gives 100. The height is kept.
    const int w = Original.Width() / 4 * 4, h = Original.Height();
    TBitmap expected;
    expected.SetPixelFormat(pf24bit);
    expected.SetSize(w, h);
    expected.Canvas()->StretchDraw(TRect{0, 0, w, h}, &Original);
    ASSERT_EQ(Form->FWatermark->Width(), w);
    ASSERT_EQ(Form->FWatermark->Height(), h);
    ASSERT_TRUE(Form->FWatermarkPixels);
    // With a width that is a multiple of 4, a row of 3-byte pixels already ends on a 4-byte
    // boundary, so the buffer has no padding and its size is exactly w * h * 3.
    ASSERT_EQ(Form->FWatermarkPixels->size(), static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(PixelAt(*Form->FWatermark, x, y), PixelAt(expected, x, y)) << x << "," << y;
        // The buffer holds the rows from the bottom up. In a picture of 100 by 5, pixel 0 of the
        // top row is at (4 * 100 + 0) * 3 = 1200.
        const uint8_t* stored = Form->FWatermarkPixels->data() + ((h - 1 - y) * w + x) * 3;
        ASSERT_EQ((TBgr{stored[0], stored[1], stored[2]}), PixelAt(expected, x, y));
      }
  }
  bool TransparencyRowVisible() {
    return Form->InspectorOptions->FindItemByTagString("Picture transperarency")->Visible();
  }
};

// A picture file to be written, the fixture method that writes it, and whether the load must find
// an alpha channel in it.
struct TFileCase {
  const char* Name;
  std::function<std::string(WatermarkTest&, const std::string&)> Write;
  bool HasAlpha;
};

// Loads the same 103 by 5 picture from each format. Only the PNG with an alpha channel may yield
// an alpha plane, and only for that one is the transparency row hidden.
TEST_F(WatermarkTest, EachFormatIsNarrowedToAMultipleOf4ColumnsByStretching) {
  // Columns 0 to 51 are opaque, the rest are clear.
  const auto opaqueLeft = [](int x, int) { return x < 52 ? 255 : 0; };
  const TFileCase files[] = {
      {"mark.bmp", [](WatermarkTest& T, const std::string& N) { return T.WriteBmp(N, 103, 5); },
       false},
      {"mark.jpg", [](WatermarkTest& T, const std::string& N) { return T.WriteJpeg(N, 103, 5); },
       false},
      {"plain.png", [](WatermarkTest& T, const std::string& N) { return T.WritePng(N, 103, 5); },
       false},
      {"alpha.png",
       [&](WatermarkTest& T, const std::string& N) { return T.WritePng(N, 103, 5, opaqueLeft); },
       true},
      {"mark.gif", [](WatermarkTest& T, const std::string& N) { return T.WriteGifFile(N, 103, 5); },
       false},
  };
  SetCheck("Enable picture transparency", true);
  for (const TFileCase& row : files) {
    SCOPED_TRACE(row.Name);
    const std::string path = row.Write(*this, row.Name);
    Load(path);
    EXPECT_FALSE(Form->FWatermarkLoading);
    EXPECT_EQ(Form->FWatermarkHasAlpha, row.HasAlpha);
    EXPECT_EQ(Form->FWatermarkAlpha != nullptr, row.HasAlpha);
    EXPECT_EQ(TransparencyRowVisible(), !row.HasAlpha);
    // The reference is decoded from the same file by the reader for its format, so losses of the
    // format are in both pictures and only the narrowing is compared.
    TBitmap original;
    const std::string name = row.Name;
    if (name == "mark.bmp") {
      original.LoadFromFile(path);
    } else if (name == "mark.jpg") {
      TJPEGImage jpeg;
      jpeg.LoadFromFile(path);
      original.Assign(&jpeg);
    } else {
      TPictureFile file;
      file.LoadFromFile(path);
      original.Assign(&file.Bitmap());
    }
    ExpectStretchOf(original);
  }
}

// The alpha plane goes through the same column mapping as the colours: where the picture
// turns clear (black, as it is drawn over black), its alpha turns 0 at the same column.
TEST_F(WatermarkTest, ThePngAlphaIsNarrowedWithTheColours) {
  // Both widths narrow to 100 columns, but they drop 1 and 3 columns, so the edge between opaque
  // and clear is mapped differently.
  for (int width : {101, 103}) {
    SCOPED_TRACE(width);
    Load(WritePng("half.png", width, 3, [](int x, int) { return x < 52 ? 255 : 0; }));
    const int w = Form->FWatermark->Width();
    ASSERT_EQ(w, width / 4 * 4);
    ASSERT_TRUE(Form->FWatermarkAlpha);
    for (int x = 0; x < w; ++x) {
      // Black can only come from a clear pixel: in the opaque columns green is at least 255 - 51 *
      // 2 = 153.
      const bool clear = PixelAt(*Form->FWatermark, x, 0) == TBgr{0, 0, 0};
      // Only the first w alpha values are read. The opacity depends on the column alone, so the
      // order of the rows does not matter.
      EXPECT_EQ((*Form->FWatermarkAlpha)[x] == 0, clear) << x;
    }
  }
}

// 3 / 4 * 4 is 0, so nothing is left of the picture. The load still counts as finished, and
// composing with the stamp enabled must leave the grey background untouched.
TEST_F(WatermarkTest, AWatermarkThreeColumnsWideBecomesEmptyAndDrawsNothing) {
  CaptionsOff();
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {100, 100, 100});
  SetCheck("Enable picture stamp", true);
  Load(WriteBmp("narrow.bmp", 3, 8));
  EXPECT_TRUE(Form->FWatermark->Empty());
  EXPECT_FALSE(Form->FWatermarkLoading);
  Form->RefreshImageMain(false);
  EXPECT_EQ(PixelAt(Current(), 1, 1), (TBgr{100, 100, 100}));
}

TEST_F(WatermarkTest, AnUndecodableFileIsReportedAndLeavesNoWatermark) {
  // A good watermark is loaded first, so the empty result below shows that the failed load
  // discards the earlier picture and its pixel buffer.
  Load(WriteBmp("good.bmp", 8, 8));
  std::ofstream(File("broken.png"), std::ios::binary) << "not a picture";
  Load(File("broken.png"));
  EXPECT_NE(ErrorHistory().find("Load watermark file failed"), std::string::npos);
  EXPECT_TRUE(Form->FWatermark->Empty());
  EXPECT_FALSE(Form->FWatermarkPixels);
  EXPECT_FALSE(Form->FWatermarkLoading);
}

// Runs the same load twice, once agreeing to the offer and once declining. The question comes once
// per load, and the page is opened only after IDOK.
TEST_F(WatermarkTest, WithoutTheReadersTheUserIsOfferedThePackagePageAndNothingIsDrawn) {
  CaptionsOff();
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {100, 100, 100});
  SetCheck("Enable picture stamp", true);
  // The file itself is a valid PNG, so what the test sees comes from the missing readers alone.
  const std::string png = WritePng("mark.png", 8, 8);
  TPictureFile::SetReadersMissing(true);
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    std::vector<TDialogRequest> asked;
    std::vector<std::string> opened;
    ShellExecuteHook = [&](const std::string& Verb, const std::string& Target) {
      opened.push_back(Verb + " " + Target);
      return true;
    };
    TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
      asked.push_back(Request);
      return answer;
    });
    Load(png);
    // The answerer refers to variables of this pass of the loop and must be replaced before they
    // are gone.
    SetDialogAnswerer(previous);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Caption, "VadOze");
    EXPECT_EQ(asked[0].Text,
              "Reading PNG, GIF, TIFF and ICO pictures needs the Qt image format plug-ins. "
              "Install the package qt6-image-formats-plugins.");
    // The low four bits of message box flags hold the set of buttons; icon and other bits are
    // masked off.
    EXPECT_EQ(asked[0].Flags & 0xF, MB_OKCANCEL);
    EXPECT_EQ(opened, answer == IDOK ? std::vector<std::string>{"open https://packages.debian.org/"
                                                                "qt6-image-formats-plugins"}
                                     : std::vector<std::string>{});
    // Unlike after a broken file, the loading flag stays set whichever answer was given, and the
    // composition below draws no stamp.
    EXPECT_TRUE(Form->FWatermarkLoading);
    Form->RefreshImageMain(false);
    EXPECT_EQ(PixelAt(Current(), 1, 1), (TBgr{100, 100, 100}));
  }
}

// A load that runs from the message processing of a composition's blend replaces the
// buffers; the blend goes on with the ones it started with.
TEST_F(WatermarkTest, ALoadDuringACompositionLeavesTheBlendItsOwnBuffers) {
  CaptionsOff();
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {0, 0, 0});
  SetCheck("Enable picture stamp", true);
  Load(WriteBmp("tall.bmp", 8, 40));
  // Written beforehand, so that the queued call only has to load it.
  const std::string small = WriteBmp("small.bmp", 4, 2);
  bool loaded = false;
  // The call is queued from a second thread, and join makes sure that it is waiting before the
  // composition starts. It then runs on the main thread when that thread processes its messages.
  std::thread([&] {
    TThread::Queue(nullptr, [&] {
      Load(small);
      loaded = true;
    });
  }).join();
  Form->RefreshImageMain(false);
  // Shows that the load ran inside RefreshImageMain; otherwise the checks below would prove
  // nothing.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Form->FWatermark->Width(), 4);
  // Column 7 lies outside the new 4-column picture, and 40 rows are more than its 2. The right
  // colours down the whole column can only come from the tall picture, whose 8 columns needed no
  // narrowing.
  for (int y = 0; y < 40; ++y) EXPECT_EQ(PixelAt(Current(), 7, y), ColumnColour(7, y)) << y;
}

// Adds the file editor of the picture row. A missing editor is a fatal failure in SetUp, so the
// test body does not run with a null pointer.
class WatermarkEditorTest : public WatermarkTest {
 protected:
  void SetUp() override {
    WatermarkTest::SetUp();
    Editor = dynamic_cast<TwwDBComboDlg*>(Form->FindComponent("wwDBComboDlgPictureStamp"));
    ASSERT_NE(Editor, nullptr);
  }
  TwwDBComboDlg* Editor = nullptr;
};

// The two rows that must change nothing come first, since the last one writes the option and would
// leave its path behind. The cancelled and the missing file have to leave option, editor and
// watermark empty.
TEST_F(WatermarkEditorTest, TheDialogWritesAnExistingChoiceAndLoadsIt) {
  const std::string chosen = WriteBmp("chosen.bmp", 12, 4);
  fs::create_directories(LogFolder / "elsewhere");
  const struct {
    const char* Case;
    std::string Answer;  // empty: cancelled
    bool Taken;
  } table[] = {
      {"cancelled", "", false},
      {"missing file", File("missing.bmp"), false},
      {"existing file", chosen, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Case);
    const TPictureChooserRun run = RunPictureChooser(Editor, row.Answer, LogFolder / "elsewhere");
    ASSERT_EQ(run.Asked.size(), 1u);
    EXPECT_EQ(run.Asked[0].Caption, "Select picture");
    EXPECT_EQ(run.Asked[0].Text,
              "All supported files|*.bmp;*.jpg;*.gif;*.png;*.tif;*.ico|Bitmaps (*.bmp)|*.bmp|"
              "Jpeg(*.jpg)|*.jpg|Gif(*.gif)|*.gif|Png(*.png)|*.png|Tiff(*.tif)|*.tif|Icon(*.ico)|"
              "*.ico");
    // No picture has been chosen before any of these runs, so the dialog opens in the settings
    // folder each time.
    EXPECT_EQ(run.InitialDir, Form->FSettingsFolder);
    // The working folder after the dialog must be the one handed to the run.
    EXPECT_EQ(run.FolderAfter, LogFolder / "elsewhere");
    EXPECT_EQ(Form->Options().Text("Picture file"), row.Taken ? chosen : "");
    EXPECT_EQ(Editor->Text(), row.Taken ? chosen : "");
    // 12 is already a multiple of 4, so the loaded width equals the file's.
    EXPECT_EQ(Form->FWatermark->Width(), row.Taken ? 12 : 0);
  }
}

// The first run takes a picture from a subfolder. The second is cancelled and serves only to read
// which folder and file name the dialog started with.
TEST_F(WatermarkEditorTest, TheDialogOpensWhereTheCurrentPictureLies) {
  fs::create_directories(LogFolder / "stamps");
  const std::string chosen = (LogFolder / "stamps" / "logo.bmp").string();
  fs::copy_file(WriteBmp("logo.bmp", 12, 4), chosen);
  RunPictureChooser(Editor, chosen, LogFolder);
  const TPictureChooserRun again = RunPictureChooser(Editor, "", LogFolder);
  // Appending an empty part gives the expected path a final separator, and a path comparison tells
  // "stamps/" from "stamps".
  EXPECT_EQ(fs::path(again.InitialDir), fs::path(LogFolder / "stamps" / ""));
  EXPECT_EQ(again.FileName, "logo.bmp");
}

TEST_F(WatermarkEditorTest, TypingIntoTheFileEditorChangesNothing) {
  const std::string chosen = WriteBmp("chosen.bmp", 12, 4);
  TwwInspectorItem* row = Form->InspectorOptions->FindItemByTagString("Picture file");
  row->SetEditText(chosen);
  // Row and editor are filled directly, without the dialog, so both have a known text that typing
  // could spoil.
  Editor->SetText(chosen);
  Form->Show();
  Form->InspectorOptions->SetFocus();
  Form->InspectorOptions->SetActiveItem(row);
  // The editor appears once its row is active in the shown form. The result of the wait is not
  // used, as the assertion after it reports a failure.
  TestInput::WaitUntil([this] { return Editor->Visible(); });
  ASSERT_TRUE(Editor->Visible());
  Editor->SetFocus();
  TestInput::TypeText(Editor, "ab");
  // Lets the typed keys be handled first; an earlier check could pass before they arrive.
  TestInput::WaitUntilIdle();
  EXPECT_EQ(Editor->Text(), chosen);
  EXPECT_EQ(row->EditText(), chosen);
}

}  // namespace
