/*
 * Drives the clipboard keys and the focus handling of an imager on a real form. Keys are sent to
 * the form, not to the imager, so they arrive only while the imager's focus proxy holds the focus;
 * SetUp therefore shows the form, waits for it, clicks and waits for HasFocus before a test body
 * runs. The clipboard outlives a single test and is emptied in SetUp, which lets a test take a
 * bitmap found there as the work of its own key press.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/Clipboard.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "imaging/fcImager.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

const TfcPixel Red = fcRGB(255, 0, 0), Blue = fcRGB(0, 0, 255);

// A focusable imager on a shown form, showing a 4 x 2 picture stretched to 8 x 4 without
// PreProcess, so that its processed picture differs from the picture in size. A click gives
// it the focus; keys then go through the form as typed.
class FcImagerInputTest : public ::testing::Test {
 public:
  // Public because the key tables' lambdas call it through a plain FcImagerInputTest reference,
  // which protected access from the derived test classes would not allow.
  void Press(uint16_t Key, TShiftState Shift = {}) { TestInput::KeyPress(Form, Key, Shift); }

 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 100, 60);
    Imager = new TfcImager(Form);
    Imager->SetParent(Form);
    Imager->SetBounds(0, 0, 8, 4);
    Imager->SetPreProcess(false);
    Imager->SetDrawStyle(dsStretch);
    Imager->SetFocusable(true);
    TfcBitmap picture;
    FillPixels(picture, 4, 2, {Red, Red, Blue, Blue, Red, Red, Blue, Blue});
    Imager->SetPicture(&picture);
    Clipboard()->Clear();
    Form->Show();
    // On a display server the click finds the imager only once the form is on the screen.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    TestInput::MouseClick(Imager, 2, 2);
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Imager->HasFocus; }));
  }
  void TearDown() override { delete Form; }

  // A 3 x 3 lime bitmap on the clipboard.
  static void PutLimeOnClipboard() {
    TBitmap lime;
    lime.SetPixelFormat(pf24bit);
    lime.SetSize(3, 3);
    lime.Canvas()->Brush()->SetColor(clLime);
    lime.Canvas()->FillRect(Rect(0, 0, 3, 3));
    Clipboard()->Assign(&lime);
  }

  static std::unique_ptr<TBitmap> ClipboardBitmap() {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(Clipboard());
    return bitmap;
  }

  TForm* Form = nullptr;
  TfcImager* Imager = nullptr;
};

TEST_F(FcImagerInputTest, CopyKeysPutTheProcessedPictureOnTheClipboard) {
  struct Case {
    const char* Name;
    std::function<void(FcImagerInputTest&)> Press;
  } cases[] = {
      {"Ctrl+C", [](FcImagerInputTest& t) { t.Press('C', {ssCtrl}); }},
      {"Ctrl+Insert", [](FcImagerInputTest& t) { t.Press(VK_INSERT, {ssCtrl}); }},
  };
  Imager->BitmapOptions()->SetInverted(true);
  for (const Case& c : cases) {
    // Emptied again so that the second key cannot pass on the first key's copy.
    Clipboard()->Clear();
    c.Press(*this);
    ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP)) << c.Name;
    auto copy = ClipboardBitmap();
    EXPECT_EQ(copy->Width(), 8) << c.Name;
    EXPECT_EQ(copy->Height(), 4) << c.Name;
    // Each picture column covers two columns of the copy, so 3 is the last red one and 4 the first
    // blue one.
    EXPECT_EQ(copy->Canvas()->Pixels(3, 3), clAqua) << c.Name << " (inverted red)";
    EXPECT_EQ(copy->Canvas()->Pixels(4, 0), clYellow) << c.Name << " (inverted blue)";
    EXPECT_EQ(Imager->Picture()->Width(), 4) << c.Name << " leaves the picture";
  }
}

TEST_F(FcImagerInputTest, PasteWithAnEmptyClipboardDoesNothing) {
  TfcChangeLink link;
  int changes = 0;
  link.OnChange = [&](TObject*) { ++changes; };
  Imager->RegisterChanges(&link);
  Press(VK_INSERT, {ssShift});
  Press('V', {ssCtrl});
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Imager->Picture()->Width(), 4);
  // The link is a local that dies before TearDown deletes the imager, so it leaves the list first.
  Imager->UnRegisterChanges(&link);
}

TEST_F(FcImagerInputTest, PasteKeysTakeTheClipboardBitmapWithTheImagersTransparency) {
  // The plus turns each lambda into a plain function pointer, giving both the one type that the
  // braced list needs.
  for (auto press : {+[](FcImagerInputTest& t) { t.Press(VK_INSERT, {ssShift}); },
                     +[](FcImagerInputTest& t) { t.Press('V', {ssCtrl}); }}) {
    Imager->SetTransparent(true);
    PutLimeOnClipboard();
    press(*this);
    ASSERT_EQ(Imager->Picture()->Width(), 3);
    EXPECT_TRUE(Imager->Picture()->Graphic()->Transparent());
    EXPECT_EQ(Imager->WorkBitmap()->RowTable()[0][0], fcRGB(0, 255, 0));
    Imager->SetTransparent(false);
    // Without this the second key could do nothing and still find the 3 x 3 picture of the first.
    Imager->SetPicture(nullptr);
  }
}

TEST_F(FcImagerInputTest, CutKeysCopyAndEmptyThePicture) {
  for (auto press : {+[](FcImagerInputTest& t) { t.Press(VK_DELETE, {ssShift}); },
                     +[](FcImagerInputTest& t) { t.Press('X', {ssCtrl}); }}) {
    // Each round needs a fresh picture, because the cut before it left none.
    TfcBitmap picture;
    FillPixels(picture, 1, 1, {Blue});
    Imager->SetPicture(&picture);
    Clipboard()->Clear();
    press(*this);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_TRUE(Imager->PictureEmpty());
  }
}

TEST_F(FcImagerInputTest, AKeyHandlerThatConsumesTheKeyStopsTheCommand) {
  uint16_t seen = 0;
  Imager->OnKeyDown = [&](TObject* Sender, uint16_t& Key, TShiftState) {
    EXPECT_EQ(Sender, Imager);
    seen = Key;
    // Key is a reference, so the zero reaches the imager, which then skips the copy that
    // Ctrl+Insert would start.
    Key = 0;
  };
  Press(VK_INSERT, {ssCtrl});
  EXPECT_EQ(seen, VK_INSERT);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
}

TEST_F(FcImagerInputTest, KeysWithoutTheirModifierDoNothing) {
  Press(VK_INSERT);
  Press(VK_DELETE);
  Press(VK_DELETE, {ssCtrl});
  Press('C');
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Imager->PictureEmpty());
}

TEST_F(FcImagerInputTest, AClickFocusesTheImagerThroughItsProxy) {
  EXPECT_TRUE(Imager->FocusProxy->Focused());
  EXPECT_TRUE(Imager->HasFocus);
}

TEST_F(FcImagerInputTest, EnteringAndLeavingSetHasFocusAndSwallowHandlerErrors) {
  auto* other = new TfcImager(Form);
  other->SetParent(Form);
  other->SetBounds(20, 0, 10, 10);
  other->SetFocusable(true);
  // Moves the focus away before the handlers are set, so that the later FocusImager is a real
  // entry counted once and the throwing OnExit first runs when other takes the focus back.
  other->FocusImager();
  EXPECT_FALSE(Imager->HasFocus);
  int enters = 0;
  Imager->OnEnter = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Imager);
    ++enters;
  };
  Imager->OnExit = [&](TObject*) { throw std::runtime_error("refused"); };
  Imager->FocusImager();
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(Imager->HasFocus);
  EXPECT_NO_THROW(other->FocusImager());
  EXPECT_TRUE(other->HasFocus);
  EXPECT_TRUE(Imager->HasFocus) << "the handler raised before the flag was cleared";
}

TEST_F(FcImagerInputTest, TheFocusProxyLivesWhileFocusableOrTabStopAskForIt) {
  TfcImagerWinControl* proxy = Imager->FocusProxy;
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->Parent(), Form);
  EXPECT_EQ(proxy->Owner(), Imager);
  EXPECT_EQ(proxy->Width(), 0);
  EXPECT_TRUE(proxy->ControlStyle.Contains(csReplicatable));
  // Focusable was the only setting asking for the proxy, so it goes; TabStop alone then brings one
  // back. The local proxy is not used past this point, and the test reads FocusProxy anew.
  Imager->SetFocusable(false);
  EXPECT_EQ(Imager->FocusProxy, nullptr);
  Imager->SetTabStop(true);
  ASSERT_NE(Imager->FocusProxy, nullptr);
  EXPECT_TRUE(Imager->FocusProxy->TabStop());
  Imager->SetTabStop(false);
  EXPECT_EQ(Imager->FocusProxy, nullptr);
}

TEST_F(FcImagerInputTest, AProxyMadeBeforeTheImagerWasPlacedFollowsItsParent) {
  auto* late = new TfcImager(Form);
  late->SetFocusable(true);
  // SetFocusable makes the proxy at once, even with no parent to give it; SetParent later hands
  // the form on.
  EXPECT_EQ(late->FocusProxy->Parent(), nullptr);
  late->SetParent(Form);
  EXPECT_EQ(late->FocusProxy->Parent(), Form);
}

}  // namespace
