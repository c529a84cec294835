// The image-effect rows of the live group (InspectorOptions, ImageMain) and the album group
// (InspectorImageEffects, fcImagerAlbumImage): what each handler writes into its imager's
// effect properties, the gate, the blend bitmap and its chooser, and one chain run per
// apply-all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "controls/fcColorCombo.h"
#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/PageControl.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "imaging/fcChangeLink.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/JPEGImage.h"
#include "tests/pipeline/PictureChooserRun.h"
#include "tests/pipeline/PipelineFixture.h"

namespace fs = std::filesystem;

namespace {

using TGroup = TFormRozaz::TEffectGroup;
constexpr TGroup kLive = TFormRozaz::egLive;
constexpr TGroup kAlbum = TFormRozaz::egAlbum;
constexpr const char* kGate = "Enable Image Effects";

// Every effect property of the options, as text.
std::string Effects(const TfcBitmapOptions& O) {
  // The text keeps nothing of the blend bitmap but its size, so two bitmaps of equal size read the
  // same here; tests tell them apart by width. The flags stand without separators because each is
  // one digit. The braces around the blend amount turn it into an int, so that a byte-sized type
  // would print as digits and not as a character.
  std::ostringstream text;
  text << O.Embossed() << O.Inverted() << O.GrayScale() << O.HorizontallyFlipped()
       << O.VerticallyFlipped() << " " << O.Lightness() << " " << O.Saturation() << " "
       << O.Sponge() << " " << O.GaussianBlur() << " " << O.Contrast() << " " << O.Sharpen() << " "
       << O.Color() << " " << O.TintColor() << " " << O.Rotation()->Angle() << " "
       << O.Rotation()->CenterX() << " " << O.Rotation()->CenterY() << " "
       << int{O.AlphaBlend()->Amount()} << " " << O.AlphaBlend()->Bitmap()->Width() << "x"
       << O.AlphaBlend()->Bitmap()->Height() << " " << O.AlphaBlend()->Transparent() << " "
       << O.Wave()->Ratio() << " " << O.Wave()->Wrap() << " " << O.Wave()->XDiv() << " "
       << O.Wave()->YDiv();
  return text.str();
}

// Flags become "1" or "0" and colours their decimal value. The table's expected colours go through
// the same conversion as the values read back, so both sides compare as equal text.
std::string Text(int Value) { return std::to_string(Value); }

// One effect: its check row (none for a colour), the texts typed into its editors, the child
// check rows it has on, how its properties read, and what they read on and off.
struct TEffectCase {
  // Null for the two colour effects, which name a ColorRow instead. Each entry sets exactly one of
  // the two, and SwitchEffect picks its path by testing this one.
  const char* Row;
  const char* ColorRow;
  std::vector<std::pair<const char*, const char*>> Values;
  std::vector<const char*> ChildChecks;
  // A plain function pointer, so the table's lambdas must stay without captures.
  std::string (*Read)(const TfcBitmapOptions&);
  // Off is not zero throughout: saturation reads "-1" when off and "0" when on with the value 0,
  // the rotation centre goes back to -1, and both colours go back to clNone.
  std::string On, Off;
};

// Spin values 2.5 and 3.5 round to their even neighbours 2 and 4.
const TEffectCase kEffectCases[] = {
    {"Image Effects Embossed",
     nullptr,
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Embossed()); },
     "1",
     "0"},
    {"Image Effects Horizontally Flipped",
     nullptr,
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.HorizontallyFlipped()); },
     "1",
     "0"},
    {"Image Effects Vertically Flipped",
     nullptr,
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.VerticallyFlipped()); },
     "1",
     "0"},
    {"Image Effects Rotation",
     nullptr,
     {{"Rotation Angle", "2.5"}, {"Rotation Center X", "3.5"}, {"Rotation Center Y", "7"}},
     {},
     [](const TfcBitmapOptions& O) {
       return Text(O.Rotation()->Angle()) + " " + Text(O.Rotation()->CenterX()) + " " +
              Text(O.Rotation()->CenterY());
     },
     "2 4 7",
     "0 -1 -1"},
    {"Image Effects Alpha Blend",
     nullptr,
     {{"Alpha Blend Amount", "2.5"}},
     {"Alpha Blend Transparent"},
     [](const TfcBitmapOptions& O) {
       // The "4x2" expected when on is the size of the file that SetUp writes, so changing that
       // bitmap means changing this entry too.
       const TfcAlphaBlend* blend = O.AlphaBlend();
       return Text(blend->Amount()) + " " + Text(blend->Bitmap()->Width()) + "x" +
              Text(blend->Bitmap()->Height()) + " " + Text(blend->Transparent());
     },
     "2 4x2 1",
     "0 0x0 0"},
    {nullptr,
     "Image Effects Color",
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Color()); },
     Text(clRed),
     Text(clNone)},
    {nullptr,
     "Image Effects TintColor",
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.TintColor()); },
     Text(clRed),
     Text(clNone)},
    {"Image Effects Contrast",
     nullptr,
     {{"Contrast Value", "3.5"}},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Contrast()); },
     "4",
     "0"},
    {"Image Effects Gray Scale",
     nullptr,
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.GrayScale()); },
     "1",
     "0"},
    {"Image Effects Inverted",
     nullptr,
     {},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Inverted()); },
     "1",
     "0"},
    {"Image Effects Lightness",
     nullptr,
     {{"Lightness Value", "2.5"}},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Lightness()); },
     "2",
     "0"},
    {"Image Effects Saturation",
     nullptr,
     {{"Saturation Value", "0"}},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Saturation()); },
     "0",
     "-1"},
    {"Image Effects Sharpen",
     nullptr,
     {{"Sharpen Value", "3.5"}},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Sharpen()); },
     "4",
     "0"},
    {"Image Effects Sponge",
     nullptr,
     {{"Sponge Value", "2.5"}},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.Sponge()); },
     "2",
     "0"},
    {"Image Effects Gaussian Blur",
     nullptr,
     {{"Gaussian Blur Value", "3.5"}},
     {},
     [](const TfcBitmapOptions& O) { return Text(O.GaussianBlur()); },
     "4",
     "0"},
    {"Image Effects Wave",
     nullptr,
     {{"Wave Ratio", "2.5"}, {"Wave X Div", "3.5"}, {"Wave Y Div", "9"}},
     {"Wave Wrap"},
     [](const TfcBitmapOptions& O) {
       return Text(O.Wave()->Ratio()) + " " + Text(O.Wave()->Wrap()) + " " +
              Text(O.Wave()->XDiv()) + " " + Text(O.Wave()->YDiv());
     },
     "2 1 4 9",
     "0 0 0 0"},
};

// Every helper takes the group as a parameter, so one test body can run against the live and the
// album controls alike. Rows are addressed by their tag string, and handlers are run directly,
// without showing the form.
class ImageEffectSettingsTest : public PipelineTest {
 protected:
  void SetUp() override {
    // Must come first: the lines below already use the log folder and the form's inspectors.
    PipelineTest::SetUp();
    BlendFile = (LogFolder / "blend.bmp").string();
    TBitmap blend;
    // Colours are given blue first, so this is a red bitmap. Its width of 4 is what later tests
    // look for to tell whether this file has been loaded.
    FillBitmap(blend, 4, 2, {0, 0, 255});
    blend.SaveToFile(BlendFile);
    // Both groups point at the same file. The tests that expect 4x2 get it by running an alpha
    // blend handler or the gate's handler afterwards.
    for (TGroup group : {kLive, kAlbum}) Row(group, "Alpha Blend Bitmap")->SetEditText(BlendFile);
  }

  TwwDataInspector* Tree(TGroup Group) {
    return Group == kLive ? Form->InspectorOptions : Form->InspectorImageEffects;
  }
  TfcImager* Imager(TGroup Group) {
    return Group == kLive ? Form->ImageMain : Form->fcImagerAlbumImage;
  }
  TfcBitmapOptions& Options(TGroup Group) { return *Imager(Group)->BitmapOptions(); }
  TwwInspectorItem* Row(TGroup Group, const char* Key) {
    TwwInspectorItem* item = Tree(Group)->FindItemByTagString(Key);
    // A non-fatal check, because the fatal ASSERT macros need a function that returns void. The
    // key in the message names the row that was not found.
    EXPECT_NE(item, nullptr) << Key;
    return item;
  }
  template <typename TEditor>
  TEditor* Editor(TGroup Group, const char* Key) {
    // The cast also checks the kind of editor: a row whose control is of another class is reported
    // under its key.
    auto* editor = dynamic_cast<TEditor*>(Row(Group, Key)->CustomControl());
    EXPECT_NE(editor, nullptr) << Key;
    return editor;
  }
  // The row's handler, as the inspector runs it when the row is committed.
  void Commit(TGroup Group, const char* Key) {
    TwwInspectorItem* item = Row(Group, Key);
    // ASSERT leaves this helper alone and not the calling test, which goes on after the failure
    // has been recorded.
    ASSERT_TRUE(item->OnItemChanged) << Key;
    item->OnItemChanged(Tree(Group), item, "0");
  }
  void SetGate(TGroup Group, bool On) {
    // Checks the row and also runs its handler, which applies every effect of the group. Tests
    // that want a single effect's handler to find the gate in a given state set the row's check
    // directly and skip this helper.
    Row(Group, kGate)->SetChecked(On);
    Commit(Group, kGate);
  }
  // Types the case's values and switches its child rows on.
  void Prepare(TGroup Group, const TEffectCase& Case) {
    // Typing fires the editor's OnChange, so the effect's handler may already run here with the
    // main row as it stands. The child checks below are set without a commit; SwitchEffect has to
    // follow for them to be written.
    for (const auto& [key, text] : Case.Values) Editor<TwwDBSpinEdit>(Group, key)->SetText(text);
    for (const char* key : Case.ChildChecks) Row(Group, key)->SetChecked(true);
  }
  // Sets the effect's row (a colour: red or none) and runs its handler.
  void SwitchEffect(TGroup Group, const TEffectCase& Case, bool On) {
    if (Case.Row) {
      Row(Group, Case.Row)->SetChecked(On);
      Commit(Group, Case.Row);
      return;
    }
    // A colour has no check row, so choosing clNone is how it is switched off. OnChange is called
    // by hand to run the handler, as Commit does for the check rows.
    auto* combo = Editor<TfcColorCombo>(Group, Case.ColorRow);
    combo->SetSelectedColor(On ? clRed : clNone);
    combo->OnChange(combo);
  }
  // A picture of the test pattern in the group's imager.
  void ShowPattern(TGroup Group, int W, int H) {
    TBitmap picture;
    FillTestPattern(picture, W, H, 0);
    Imager(Group)->SetPicture(&picture);
  }
  std::vector<uint8_t> Shown(TGroup Group) {
    const TfcBitmap* work = Imager(Group)->WorkBitmap();
    // Copies the bytes, so the result stays as it was when a later chain run changes the work
    // bitmap.
    return {work->PixelData(), work->PixelData() + work->PixelDataSize()};
  }
  std::string Neutral() {
    // Freshly built options serve as the reference, so the defaults need not be repeated as text.
    TfcBitmapOptions fresh(nullptr);
    return Effects(fresh);
  }

  std::string BlendFile;
};

const char* GroupName(TGroup Group) { return Group == kLive ? "live" : "album"; }

TEST_F(ImageEffectSettingsTest, EachEffectWritesItsRowsOrItsOffValueAndLeavesTheOtherGroupAlone) {
  for (TGroup group : {kLive, kAlbum}) {
    const TGroup other = group == kLive ? kAlbum : kLive;
    for (const TEffectCase& effect : kEffectCases) {
      SCOPED_TRACE(std::string(GroupName(group)) + " " +
                   (effect.Row ? effect.Row : effect.ColorRow));
      // Taken before Prepare, since typing the values already runs handlers that might reach the
      // wrong group.
      const std::string otherBefore = Effects(Options(other));
      Prepare(group, effect);
      const struct {
        bool Row, Gate, On;
      } states[] = {{false, true, false}, {true, true, true}, {true, false, false}};
      for (const auto& state : states) {
        // The gate's own handler is left out on purpose: the effect's handler must look at the
        // gate itself.
        Row(group, kGate)->SetChecked(state.Gate);
        SwitchEffect(group, effect, state.Row);
        EXPECT_EQ(effect.Read(Options(group)), state.On ? effect.On : effect.Off)
            << "row " << state.Row << " gate " << state.Gate;
      }
      EXPECT_EQ(Effects(Options(other)), otherBefore);
    }
  }
}

TEST_F(ImageEffectSettingsTest, TheGateNeutralisesEveryEffectAndSwitchingItOnAppliesTheRows) {
  for (TGroup group : {kLive, kAlbum}) {
    SCOPED_TRACE(GroupName(group));
    TAction* toggle = group == kLive ? Module->ActionEffects : Module->ActionImageEffects;
    for (const TEffectCase& effect : kEffectCases) {
      Prepare(group, effect);
      SwitchEffect(group, effect, true);
    }
    // The effect rows stay checked and the colours red. The neutral values can therefore come from
    // the gate alone, and the later switch-on must find all settings in the rows again.
    SetGate(group, false);
    EXPECT_EQ(Effects(Options(group)), Neutral());
    // The toggle action has to follow the gate row in both directions, although this test changes
    // just the row.
    EXPECT_FALSE(toggle->Checked());
    SetGate(group, true);
    for (const TEffectCase& effect : kEffectCases)
      EXPECT_EQ(effect.Read(Options(group)), effect.On) << (effect.Row ? effect.Row : "colour");
    EXPECT_TRUE(toggle->Checked());
  }
}

// Each editor's OnChange and each child row run their effect's handler.
TEST_F(ImageEffectSettingsTest, EveryEditorAndChildRowRunsItsEffect) {
  const struct {
    const char* Effect;
    const char* Key;
    const char* Text;  // none for a check row
  } children[] = {
      {"Image Effects Rotation", "Rotation Angle", "45"},
      {"Image Effects Rotation", "Rotation Center X", "12"},
      {"Image Effects Rotation", "Rotation Center Y", "13"},
      {"Image Effects Alpha Blend", "Alpha Blend Amount", "50"},
      {"Image Effects Alpha Blend", "Alpha Blend Transparent", nullptr},
      {"Image Effects Contrast", "Contrast Value", "30"},
      {"Image Effects Lightness", "Lightness Value", "30"},
      {"Image Effects Saturation", "Saturation Value", "300"},
      {"Image Effects Sharpen", "Sharpen Value", "3"},
      {"Image Effects Sponge", "Sponge Value", "3"},
      {"Image Effects Gaussian Blur", "Gaussian Blur Value", "3"},
      {"Image Effects Wave", "Wave Ratio", "9"},
      {"Image Effects Wave", "Wave Wrap", nullptr},
      {"Image Effects Wave", "Wave X Div", "30"},
      {"Image Effects Wave", "Wave Y Div", "31"},
  };
  for (TGroup group : {kLive, kAlbum}) {
    Row(group, kGate)->SetChecked(true);
    for (const auto& child : children) {
      SCOPED_TRACE(std::string(GroupName(group)) + " " + child.Key);
      // The effect must be on first; with its row off, a changed child value would not show in the
      // options.
      Row(group, child.Effect)->SetChecked(true);
      Commit(group, child.Effect);
      std::string before = Effects(Options(group));
      // A check row has no text to type, so flipping it and committing it once is the whole test.
      if (!child.Text) {
        Row(group, child.Key)->SetChecked(!Row(group, child.Key)->IsChecked());
      } else {
        auto* spin = Editor<TwwDBSpinEdit>(group, child.Key);
        const TNotifyEvent change = spin->OnChange;
        // Starts from zero with OnChange attached, and the snapshot is taken again afterwards
        // because this step may itself change the options. For the angle the sequence is 0, then
        // 45 unseen, then 451 through OnChange, then 45 through the row's handler.
        spin->SetText("0");
        before = Effects(Options(group));
        // With the event detached, the new text must not reach the options. This shows that the
        // change expected next is the work of OnChange and not of the text being stored.
        spin->OnChange = nullptr;
        spin->SetText(child.Text);
        spin->OnChange = change;
        EXPECT_EQ(Effects(Options(group)), before) << "the text alone";
        // The extra digit makes a text that differs from the one already in the editor and a value
        // that differs from the zero in the snapshot.
        spin->SetText(std::string(child.Text) + "1");
        EXPECT_NE(Effects(Options(group)), before) << "the editor's OnChange";
        before = Effects(Options(group));
        // Detached again so that going back to the shorter text writes nothing. The difference
        // checked at the end then belongs to the commit of the child row.
        spin->OnChange = nullptr;
        spin->SetText(child.Text);
        spin->OnChange = change;
      }
      Commit(group, child.Key);
      EXPECT_NE(Effects(Options(group)), before) << "the child row";
    }
  }
}

TEST_F(ImageEffectSettingsTest, AValueChangeOfAnEffectThatIsOffLeavesThePictureAlone) {
  ShowPattern(kLive, 64, 48);
  // The gate is open, so the unchecked effect row is the one thing that holds the value back.
  Row(kLive, kGate)->SetChecked(true);
  const std::vector<uint8_t> before = Shown(kLive);
  // Typing runs the handler through OnChange and the commit runs it once more through the row;
  // neither may write 120.
  Editor<TwwDBSpinEdit>(kLive, "Lightness Value")->SetText("120");
  Commit(kLive, "Lightness Value");
  EXPECT_EQ(Options(kLive).Lightness(), 0);
  EXPECT_EQ(Shown(kLive), before);

  // Zero is a real saturation and -1 means off, so a handler that wrote the editor's value
  // regardless of the row would change the picture here.
  Editor<TwwDBSpinEdit>(kLive, "Saturation Value")->SetText("0");
  EXPECT_EQ(Options(kLive).Saturation(), -1);
  EXPECT_EQ(Shown(kLive), before);
  Row(kLive, "Image Effects Saturation")->SetChecked(true);
  Commit(kLive, "Image Effects Saturation");
  EXPECT_EQ(Options(kLive).Saturation(), 0);
  // The counterpart to the checks above: the same value does change the pixels once its row is on,
  // so the equal pictures were not just a setting without visible effect.
  EXPECT_NE(Shown(kLive), before);
}

TEST_F(ImageEffectSettingsTest, ABlendPathNamingNoFileKeepsTheBitmapLoadedBefore) {
  SetGate(kAlbum, true);
  Row(kAlbum, "Image Effects Alpha Blend")->SetChecked(true);
  Commit(kAlbum, "Image Effects Alpha Blend");
  ASSERT_EQ(Options(kAlbum).AlphaBlend()->Bitmap()->Width(), 4);
  Row(kAlbum, "Alpha Blend Bitmap")->SetEditText((LogFolder / "missing.bmp").string());
  // Typing the amount runs the alpha blend handler, which now finds a path without a file. It must
  // still write 40 and leave the 4-pixel-wide bitmap in place.
  Editor<TwwDBSpinEdit>(kAlbum, "Alpha Blend Amount")->SetText("40");
  EXPECT_EQ(Options(kAlbum).AlphaBlend()->Amount(), 40);
  EXPECT_EQ(Options(kAlbum).AlphaBlend()->Bitmap()->Width(), 4);
  // A path that names no file is passed over silently. A file that exists but cannot be loaded is
  // logged with this message, as the JPEG test expects.
  EXPECT_EQ(ErrorHistory().find("Load alpha blend bitmap failed"), std::string::npos);
}

// The blend bitmap, red on the left and blue on the right, is stretched over the picture.
TEST_F(ImageEffectSettingsTest, ABlendBitmapOfAnotherSizeCoversThePicture) {
  TBitmap blend;
  FillBitmap(blend, 2, 1, {255, 0, 0});
  // Overwrites the first of the two pixels. Bytes are in blue, green, red order, so {0, 0, 255} is
  // red. The temporary array lives until the end of the statement, which is long enough for the
  // copy.
  std::copy_n(std::array<uint8_t, 3>{0, 0, 255}.begin(), 3, blend.ScanLine(0));
  // Replaces the file from SetUp under the same name, so the path already in the rows now leads to
  // this 2x1 bitmap.
  blend.SaveToFile(BlendFile);
  TBitmap picture;
  // Grey has equal channels, so any lead of red over blue, or the reverse, must come from the
  // blend.
  FillBitmap(picture, 16, 8, {128, 128, 128});
  Form->fcImagerAlbumImage->SetPicture(&picture);
  Row(kAlbum, "Image Effects Alpha Blend")->SetChecked(true);
  Editor<TwwDBSpinEdit>(kAlbum, "Alpha Blend Amount")->SetText("100");
  // The blend row was checked without a commit; opening the gate applies all rows and loads the
  // bitmap.
  SetGate(kAlbum, true);
  TfcBitmap* shown = Form->fcImagerAlbumImage->WorkBitmap();
  // Byte offset of the last pixel's blue value at three bytes a pixel: for a width of 16 it is 45,
  // and the red value is at 47.
  const int right = 3 * (shown->Width() - 1);
  // The first and last lines are both checked. A 2x1 bitmap drawn at its own size would reach
  // neither the right edge nor the bottom.
  for (int y : {0, shown->Height() - 1}) {
    const uint8_t* row = shown->PixelData() + y * shown->RowStride();
    EXPECT_GT(row[2], row[0]) << "left is reddened " << y;
    EXPECT_GT(row[right], row[right + 2]) << "right is blued " << y;
  }
}

TEST_F(ImageEffectSettingsTest, TheChooserAsksInMyPicturesAndTakesAnExistingBitmap) {
  fs::create_directories(LogFolder / "elsewhere");
  for (TGroup group : {kLive, kAlbum}) {
    auto* editor = Editor<TwwDBComboDlg>(group, "Alpha Blend Bitmap");
    editor->SetText("old.bmp");
    // The editor and the row are set alike, because after a refused answer both must still hold
    // this text, and the dialog must open with it as its file name.
    Row(group, "Alpha Blend Bitmap")->SetEditText("old.bmp");
    SetGate(group, true);
    // Left uncommitted after the gate's run, so the blend bitmap is still empty. Taking a file
    // must run the handler by itself to bring the width from 0 to 4.
    Row(group, "Image Effects Alpha Blend")->SetChecked(true);
    const struct {
      const char* Case;
      std::string Answer;  // empty: cancelled
      bool Taken;
    } answers[] = {
        {"cancelled", "", false},
        {"missing file", (LogFolder / "missing.bmp").string(), false},
        {"existing bitmap", BlendFile, true},
    };
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(GroupName(group)) + " " + answer.Case);
      const TPictureChooserRun run =
          RunPictureChooser(editor, answer.Answer, LogFolder / "elsewhere");
      // One request for each run: a file that does not exist is refused without asking again. The
      // check is fatal because the lines below index the first request.
      ASSERT_EQ(run.Asked.size(), 1u);
      EXPECT_EQ(run.Asked[0].Caption, "Select picture");
      EXPECT_EQ(run.Asked[0].Text,
                "All supported files|*.bmp;*.jpg;*.ico;|Bitmaps (*.bmp)|*.bmp|Jpeg(*.jpg)|*.jpg|"
                "Icon(*.ico)|*.ico");
      EXPECT_EQ(run.FileName, "old.bmp");
      EXPECT_EQ(run.InitialDir, Form->FSettingsFolder + "My Pictures");
      EXPECT_EQ(run.FolderAfter, LogFolder / "elsewhere");
      const std::string expected = answer.Taken ? BlendFile : "old.bmp";
      EXPECT_EQ(editor->Text(), expected);
      EXPECT_EQ(Row(group, "Alpha Blend Bitmap")->EditText(), expected);
      EXPECT_EQ(Options(group).AlphaBlend()->Bitmap()->Width(), answer.Taken ? 4 : 0);
    }
  }
}

// A JPEG passes the chooser's own filter but is no bitmap: reported, and the other blend
// properties are written with the bitmap loaded before.
TEST_F(ImageEffectSettingsTest, AJpegChosenIsReportedAndTheOtherBlendPropertiesAreWritten) {
  SetGate(kLive, true);
  Row(kLive, "Image Effects Alpha Blend")->SetChecked(true);
  // Loads the bitmap from SetUp, so there is an earlier one that the failed load has to leave in
  // place.
  Commit(kLive, "Image Effects Alpha Blend");
  ASSERT_EQ(Options(kLive).AlphaBlend()->Bitmap()->Width(), 4);
  TBitmap bitmap;
  FillBitmap(bitmap, 8, 8, {10, 20, 30});
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  const std::string jpegFile = (LogFolder / "blend.jpg").string();
  jpeg.SaveToFile(jpegFile);
  Editor<TwwDBSpinEdit>(kLive, "Alpha Blend Amount")->SetText("33");
  // Not committed here. That it reads true at the end shows the handler goes on to the other
  // properties after the load has failed.
  Row(kLive, "Alpha Blend Transparent")->SetChecked(true);
  // The answerer refers to local variables, so the previous one has to be put back before this
  // test ends.
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
    *Request.Value = jpegFile;
    return IDOK;
  });
  auto* editor = Editor<TwwDBComboDlg>(kLive, "Alpha Blend Bitmap");
  editor->OnCustomDlg(editor);
  SetDialogAnswerer(previous);
  EXPECT_NE(ErrorHistory().find("Load alpha blend bitmap failed"), std::string::npos);
  // The row keeps the chosen path although its file could not be loaded.
  EXPECT_EQ(Row(kLive, "Alpha Blend Bitmap")->EditText(), jpegFile);
  EXPECT_EQ(Options(kLive).AlphaBlend()->Amount(), 33);
  EXPECT_TRUE(Options(kLive).AlphaBlend()->Transparent());
  EXPECT_EQ(Options(kLive).AlphaBlend()->Bitmap()->Width(), 4);
}

// The live editor takes its path from the chooser only; the album editor takes typing, and
// the committed path counts at the album handler's next run.
TEST_F(ImageEffectSettingsTest, OnlyTheAlbumBlendEditorTakesATypedPath) {
  TBitmap other;
  FillBitmap(other, 6, 3, {1, 2, 3});
  // Saved under another name, so that "a.bmp" does not exist while its path is being typed. It is
  // renamed later, before the handler that must load it.
  other.SaveToFile((LogFolder / "b.bmp").string());
  Form->Show();
  for (TGroup group : {kLive, kAlbum}) {
    SCOPED_TRACE(GroupName(group));
    // The group's page has to be in front, or its editor would not become visible and could not
    // take the typed keys.
    Form->PageControl1->SetActivePage(group == kLive ? Form->TabSheetVadOze : Form->TabSheetImage);
    TwwInspectorItem* row = Row(group, "Alpha Blend Bitmap");
    row->SetEditText((LogFolder / "a").string());
    Tree(group)->SetFocus();
    Tree(group)->SetActiveItem(row);
    auto* editor = Editor<TwwDBComboDlg>(group, "Alpha Blend Bitmap");
    TestInput::WaitUntil([editor] { return editor->Visible(); });
    ASSERT_TRUE(editor->Visible());
    editor->SetFocus();
    editor->SetText(row->EditText());
    // Puts the caret at the end so that the typed text is appended: "a" becomes "a.bmp" where
    // typing is accepted.
    editor->SetSelStart(static_cast<int>(editor->Text().size()));
    TestInput::TypeText(editor, ".bmp");
    TestInput::WaitUntilIdle();
    // Moving to another row makes the inspector leave the editor, which is when a typed path would
    // be committed to the row.
    Tree(group)->SetActiveItem(Row(group, "Alpha Blend Transparent"));
    const std::string expected = (LogFolder / (group == kLive ? "a" : "a.bmp")).string();
    EXPECT_EQ(editor->Text(), expected);
    EXPECT_EQ(row->EditText(), expected);
  }
  fs::rename(LogFolder / "b.bmp", LogFolder / "a.bmp");
  Row(kAlbum, "Image Effects Alpha Blend")->SetChecked(true);
  SetGate(kAlbum, true);
  // A width of 6 is that of the renamed file, so the typed path was used and not the one from
  // SetUp.
  EXPECT_EQ(Options(kAlbum).AlphaBlend()->Bitmap()->Width(), 6);
}

TEST_F(ImageEffectSettingsTest, TheAlbumSpongeStopsAtTenAndTheLiveOneAtFiveHundred) {
  for (auto [group, top] : {std::pair{kLive, 500}, std::pair{kAlbum, 10}}) {
    SCOPED_TRACE(GroupName(group));
    auto* spin = Editor<TwwDBSpinEdit>(group, "Sponge Value");
    EXPECT_EQ(spin->Value(), 10);
    // One step below the limit and two clicks up: 499 goes to 500 and stays there, 9 goes to 10
    // and stays there. The last check covers a value set directly above the limit.
    spin->SetValue(top - 1);
    spin->UpClick(spin);
    spin->UpClick(spin);
    EXPECT_EQ(spin->Value(), top);
    spin->SetValue(top + 1);
    EXPECT_EQ(spin->Value(), top);
  }
}

TEST_F(ImageEffectSettingsTest, AnEmptyAlbumPictureTakesThePropertiesWithoutAChainRun) {
  int runs = 0;
  TfcChangeLink link;
  // The link is told of the imager's changes, so its count stands for chain runs. It is
  // unregistered before it goes out of scope.
  link.OnChange = [&runs](TObject*) { ++runs; };
  Form->fcImagerAlbumImage->RegisterChanges(&link);
  Row(kAlbum, "Image Effects Alpha Blend")->SetChecked(true);
  SetGate(kAlbum, true);
  Editor<TwwDBSpinEdit>(kAlbum, "Alpha Blend Amount")->SetText("33");
  Form->fcImagerAlbumImage->UnRegisterChanges(&link);
  EXPECT_EQ(Options(kAlbum).AlphaBlend()->Amount(), 33);
  EXPECT_EQ(runs, 0);
}

TEST_F(ImageEffectSettingsTest, AnApplyAllWithEveryEffectOnRunsTheChainOnce) {
  for (TGroup group : {kLive, kAlbum}) {
    SCOPED_TRACE(GroupName(group));
    // A picture is needed for the count, because an imager without one takes the properties and
    // runs no chain.
    ShowPattern(group, 64, 48);
    for (const TEffectCase& effect : kEffectCases) {
      Prepare(group, effect);
      SwitchEffect(group, effect, true);
    }
    // Brings all effects back to neutral before the link is registered. The runs caused by
    // preparing the rows are not counted, and the next opening of the gate has every property to
    // write.
    SetGate(group, false);
    // The live apply-all also composes a frame for the watermark switch; its picture is kept
    // out of the live imager here, so that only the effects' runs count.
    Form->FLastShotCopying = true;
    int runs = 0;
    TfcChangeLink link;
    link.OnChange = [&runs](TObject*) { ++runs; };
    Imager(group)->RegisterChanges(&link);
    SetGate(group, true);
    Imager(group)->UnRegisterChanges(&link);
    Form->FLastShotCopying = false;
    // Wave is the table's last entry, and its value shows that the apply-all did write the rows.
    // All 16 effects together may cause one run.
    EXPECT_EQ(Options(group).Wave()->YDiv(), 9);
    EXPECT_EQ(runs, 1);
  }
}

// Gray scale and a quarter turn show in the live imager as they do in an imager of its own;
// the published picture stays as the source gave it.
TEST_F(ImageEffectSettingsTest, TheLiveImagerShowsTheEffectsAndTheCurrentFrameNone) {
  CaptionsOff();
  TBitmap pattern;
  FillTestPattern(pattern, 320, 240, 0);
  Form->FNoVideoPicture->Bitmap()->Assign(&pattern);
  Form->Show();
  // Set up by hand with the effects the rows will ask for. Its bounds and drawing settings must
  // match those of the live imager, since the two work bitmaps are compared byte by byte.
  TfcImager reference(nullptr);
  reference.SetBounds(0, 0, 320, 240);
  reference.SetPreProcess(false);
  reference.SetDrawStyle(dsProportional);
  reference.SetSmoothStretching(true);
  reference.BitmapOptions()->SetGrayScale(true);
  reference.BitmapOptions()->Rotation()->SetAngle(90);
  reference.SetPicture(&pattern);

  Row(kLive, "Image Effects Gray Scale")->SetChecked(true);
  Row(kLive, "Image Effects Rotation")->SetChecked(true);
  Editor<TwwDBSpinEdit>(kLive, "Rotation Angle")->SetText("90");
  // Sets the gate, composes a frame and checks sample pixels of the current picture against the
  // plain pattern. The same check runs with the gate open and closed, so effects must not leak
  // into the published picture either way.
  auto show = [this](bool Gate) {
    SetGate(kLive, Gate);
    Form->RefreshImageMain(false);
    for (int y : {30, 120, 200})
      for (int x : {40, 160, 300}) {
        const auto p = TTestPatternDriver::Pixel(x, y, 320, 0);
        EXPECT_EQ(PixelAt(Current(), x, y), (TBgr{p[0], p[1], p[2]})) << x << "," << y;
      }
    return TestInput::Grab(Form->ImageMain);
  };
  const auto turned = show(true);
  // Compared while the gate is still open; the later call with false redraws the live imager
  // without effects.
  const TfcBitmap* work = Form->ImageMain->WorkBitmap();
  const TfcBitmap* expected = reference.WorkBitmap();
  // Fatal, because the comparison below reads as many bytes from the reference as the live bitmap
  // has.
  ASSERT_EQ(work->PixelDataSize(), expected->PixelDataSize());
  EXPECT_TRUE(std::equal(work->PixelData(), work->PixelData() + work->PixelDataSize(),
                         expected->PixelData()));
  const auto plain = show(false);
  ASSERT_EQ(turned->Width(), 320);
  ASSERT_EQ(turned->Height(), 240);
  int turnedAway = 0;
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 320; x += 7) {
      // Equal red, green and blue show that the gray scale reached the screen as well as the work
      // bitmap.
      const TColor shown = turned->Canvas()->Pixels(x, y);
      EXPECT_EQ(GetRValue(shown), GetGValue(shown));
      EXPECT_EQ(GetGValue(shown), GetBValue(shown));
      const auto p = TTestPatternDriver::Pixel(x, y, 320, 0);
      // The pattern's bytes are blue first, so they are turned round for RGB. Fatal, so that a
      // wrong picture reports its first bad pixel and not hundreds.
      ASSERT_EQ(plain->Canvas()->Pixels(x, y), RGB(p[2], p[1], p[0])) << x << "," << y;
      turnedAway += shown != plain->Canvas()->Pixels(x, y);
    }
  // Steps of 7 give 35 lines of 46 samples, 1610 in all. Some may match by chance, so the test
  // asks for more than 1000 that differ.
  EXPECT_GT(turnedAway, 1000);
}

}  // namespace
