// The photo-now mail of the running program: Ctrl+N in the window sends the live picture to
// both recipients through the mail server, saves the picture as a capture does and leaves no
// attachment file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/platform/MailPeerScript.h"
#include "tests/platform/PythonPeer.h"

namespace {

std::string Read(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EmailRunTest, CtrlNMailsTheLivePictureToBothRecipients) {
  TXDisplay display;
  TProgramRun run("email");
  run.SetDisplay(&display);
  const std::filesystem::path mailbox = run.Folder().parent_path() / "mailbox";
  std::filesystem::create_directories(mailbox);
  TPythonPeer server(kSmtpServer, {mailbox.string()});
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "SMTP Server Server", "127.0.0.1"},
                     {"Options", "SMTP Server Port", std::to_string(server.Port)},
                     {"Options", "Email Settings Your Email", "cam@example.com"},
                     {"Options", "Send Photo Vadoze To", "ann@example.com;bob@example.com"},
                     {"Options", "Enable Save number", "False"},
                     {"Options", "Enable text/text stamp", "True"},
                     {"Options", "Show VadOze icon in system tray", "False"}});
  run.Start();
  // The caption (aqua by default) shows once a frame has been composed.
  ASSERT_TRUE(run.WaitFor("a composed frame on the screen",
                          [&] { return display.CountPixels(0, 255, 255) > 0; }));
  ASSERT_TRUE(run.PressKeys({"ctrl+n"}));
  ASSERT_TRUE(run.WaitFor("the mail", [&] {
    return std::filesystem::exists(mailbox / "mail1" / "attachment-attachment.jpg");
  }));
  ASSERT_TRUE(run.WaitForFile("My Pictures/vz.jpg"));
  run.StopCleanly();

  EXPECT_EQ(Read(mailbox / "mail1" / "envelope"),
            "cam@example.com\nann@example.com\nbob@example.com\n");
  const std::string headers = Read(mailbox / "mail1" / "headers");
  EXPECT_NE(headers.find("Subject: Quellor Vadoze Photo\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find("X-Mailer: Quellor Software Mail Agent\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(mailbox / "mail2"));
  const std::string attached = Read(mailbox / "mail1" / "attachment-attachment.jpg");
  const TPixels24 picture =
      DecodeJpeg(reinterpret_cast<const uint8_t*>(attached.data()), attached.size());
  EXPECT_EQ(picture.Width, 320);
  EXPECT_EQ(picture.Height, 240);
  // The pattern's red channel is x xor y in every frame; the caption covers little of it.
  double difference = 0;
  for (int y = 16; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      difference += std::abs(picture.Row(y)[3 * x + 2] - ((x ^ y) & 255));
  EXPECT_LT(difference / (224 * 320), 12);
  EXPECT_FALSE(std::filesystem::exists(run.Folder() / "My Pictures" / "attachment.jpg"));
}

}  // namespace
