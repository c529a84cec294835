// One frame from the driver to every consumer: the effect chain runs once per shown frame, and
// the picture server, the save cycle and the upload cycle get the bytes of one encoding.
#include <gtest/gtest.h>

#include <string>

#include "imaging/fcBitmapOptions.h"
#include "pipeline/CurrentPicture.h"
#include "pipeline/core/FrameEncoder.h"
#include "tests/pipeline/HttpServerFixture.h"

namespace {

class FramePathTest : public HttpServerTest {
 protected:
  void SetUp() override {
    HttpServerTest::SetUp();
    TfcBitmapOptions* options = Form->ImageMain->BitmapOptions();
    options->SetLightness(40);
    // The handler already in place is kept and called from the counting one, so frames are still
    // shown while ChainRuns grows by one per run.
    ShownOnChange = options->OnChange;
    options->OnChange = [this](TObject* Sender) {
      ++ChainRuns;
      ShownOnChange(Sender);
    };
    SetCheck("Enable Picture", true);
    SetCheck("EnableFTP", true);
    Form->FDriverConnected = true;
  }
  void TearDown() override {
    Form->FDriverConnected = false;
    // Put back before the base class tears down, because the counting handler captures this
    // fixture.
    Form->ImageMain->BitmapOptions()->OnChange = ShownOnChange;
    HttpServerTest::TearDown();
  }

  std::function<void(TObject*)> ShownOnChange;
  int ChainRuns = 0;
};

TEST_F(FramePathTest, EachShownFrameRunsTheEffectsOnceAndIsEncodedOnceForAllConsumers) {
  ASSERT_NE(Start(), 0);
  // Earlier encodings are left out of the count. After frame 3 the difference has to be 3,
  // although three consumers took each frame; one encoding per consumer would give 9.
  const uint64_t encodingsBefore = Form->FFrameEncoder->Encodings();
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    FillTestPattern(*Form->FCaptureBitmap, 320, 240, frame);
    const int runsBefore = ChainRuns;
    Form->RefreshImageMain(true);
    EXPECT_EQ(ChainRuns - runsBefore, 1);
    const std::string served = BodyOf(Get("/vz.jpg"));
    std::string saved, uploaded;
    ASSERT_EQ(EncodeCurrentPicture(ckSave, true, saved), "");
    ASSERT_EQ(EncodeCurrentPicture(ckUpload, true, uploaded), "");
    // EncodedNow uses a TJPEGImage of its own, so this comparison does not add to the frame
    // encoder's count.
    EXPECT_TRUE(served == EncodedNow(90));
    EXPECT_TRUE(saved == served);
    EXPECT_TRUE(uploaded == served);
    EXPECT_EQ(Form->FFrameEncoder->Encodings() - encodingsBefore, static_cast<uint64_t>(frame));
  }
}

}  // namespace
