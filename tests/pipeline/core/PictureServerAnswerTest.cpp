// The picture server's answer standing alone: it follows only the settings and the encoder
// pushed to it, with no window behind it (this test program links pipeline/core alone).
#include "pipeline/core/PictureServerAnswer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/HttpServing.h"
#include "platform/IdHTTPServer.h"

namespace {

// Drives the picture server's answer directly with made-up requests, without opening a socket.
// SetUp publishes a 16 by 8 picture, and Get builds one request and returns the filled response.
// The test then pushes settings and an encoder step by step and watches the same address go from a
// missing file to unavailable, to a picture, and at last to one behind a login.
class PictureServerAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();  // the toggle's colour is shown through the GUI thread's timer
    // A folder taken not to exist, so a request that falls through to the files ends in 404.
    Serving->SetFolder("/nowhere/");
    TBitmap frame;
    frame.SetPixelFormat(pf24bit);
    frame.SetSize(16, 8);
    Frame.Publish(frame);
  }
  std::unique_ptr<TIdHTTPResponseInfo> Get(const std::string& Document,
                                           const std::string& Name = "",
                                           const std::string& Password = "") {
    TIdHTTPRequestInfo request;
    request.Command = "GET";
    request.Document = Document;
    // Without a name the request carries no credentials at all, which differs from sending wrong
    // ones.
    request.AuthExists = !Name.empty();
    request.AuthUsername = Name;
    request.AuthPassword = Password;
    auto response = std::make_unique<TIdHTTPResponseInfo>();
    Answer.Answer(request, *response);
    return response;
  }

  std::shared_ptr<THttpServing> Serving = std::make_shared<THttpServing>(nullptr);
  TPictureServerAnswer Answer{Serving};
  TCurrentFrame Frame;
  TFrameEncoder Encoder{Frame};
  std::atomic<int> Quality{75};
};

TEST_F(PictureServerAnswerTest, FollowsThePushedSettingsAndEncoder) {
  EXPECT_EQ(Get("/vz.jpg")->ResponseNo, 404)
      << "no picture asked for: the folder's own file, none here";
  TPictureServerSettings settings;
  settings.PictureOn = true;
  Answer.SetSettings(settings);
  EXPECT_EQ(Get("/vz.jpg")->ResponseNo, 503) << "no encoder yet";
  // Hands over addresses, so the encoder and the quality must outlive the requests that use them.
  Answer.Connect(&Encoder, &Quality, nullptr);
  const std::unique_ptr<TIdHTTPResponseInfo> picture = Get("/vz.jpg");
  EXPECT_EQ(picture->ResponseNo, 200);
  EXPECT_EQ(picture->ContentType, "image/jpeg");
  ASSERT_TRUE(picture->ContentBytes);
  // Asking the encoder for quality 75 again gives the reference bytes, as the picture has not
  // changed since.
  EXPECT_EQ(*picture->ContentBytes, *Encoder.Jpeg(ckHttp, 75));

  settings.Protected = true;
  settings.Name = "cam";
  settings.Password = "pw";
  Answer.SetSettings(settings);
  EXPECT_EQ(Get("/vz.jpg")->AuthRealm, "Quellor VadOze");
  EXPECT_EQ(Get("/vz.jpg", "cam", "pw")->ResponseNo, 200);
  // The right login gets past the protection, and the request then fails only for want of the
  // file.
  EXPECT_EQ(Get("/other.txt", "cam", "pw")->ResponseNo, 404);
}

}  // namespace
