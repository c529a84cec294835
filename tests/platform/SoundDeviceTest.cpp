/*
 * Checks how sound files are decoded and how they are played by id or through TSoundDevice. The
 * tests write small wave files into a temporary folder and hand them to DecodeSoundFile,
 * OpenSoundDevice or TSoundDevice; refusals come back as ESoundError. The default output device is
 * shared between tests, so the fixture saves it before each test and puts it back afterwards.
 * Notifications of the end of playing are queued for the GUI thread, so a test sees them only once
 * it runs that queue.
 */
#include "platform/SoundDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "platform/SoundOutput.h"
#include "tests/platform/MovieFixture.h"
#include "tests/platform/SilentListener.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Appends the low Bytes bytes of Value, lowest first, the order in which RIFF stores numbers:
// Put(wave, 16, 4) adds 10 00 00 00 in hex.
void Put(std::string& Out, uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out.push_back(static_cast<char>(Value >> (8 * i)));
}

// A wave file of integer samples; Data holds them as they are stored.
void WriteWave(const fs::path& File, int Rate, int Channels, int Bits, const std::string& Data) {
  std::string wave = "RIFF";
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data chunk's head make 36, then the samples.
  Put(wave, 36 + Data.size(), 4);
  wave += "WAVEfmt ";
  Put(wave, 16, 4);
  // Format tag 1 stands for plain PCM.
  Put(wave, 1, 2);
  Put(wave, Channels, 2);
  Put(wave, Rate, 4);
  // Bytes per second, then bytes per frame: 8000 Hz stereo at 16 bits gives 32000 and 4.
  Put(wave, Rate * Channels * Bits / 8, 4);
  Put(wave, Channels * Bits / 8, 2);
  Put(wave, Bits, 2);
  wave += "data";
  Put(wave, Data.size(), 4);
  std::ofstream(File, std::ios::binary) << wave << Data;
}

// Waits, running the work handed to the GUI thread, until Done holds or a generous bound
// passes.
bool PumpUntil(const std::function<bool()>& Done) { return TestInput::WaitUntil(Done); }

class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = MakeTempFolder("sound");
    // Read before a test can change it, since the setting outlives the fixture object.
    FDefault = TSoundOutput::DefaultDevice();
  }
  void TearDown() override {
    TSoundOutput::SetDefaultDevice(FDefault);
    fs::remove_all(FFolder);
  }
  // A quarter second of a stereo 16-bit ramp at 8000 Hz.
  std::string Stereo(std::vector<int16_t>* Samples = nullptr) {
    std::string data;
    for (int i = 0; i < 2 * 2000; ++i) {
      // The ramp climbs by 37 from -10000 and wraps below 10000: sample 540 is 9980, sample 541 is
      // -9983. Left and right of a frame always differ, so swapped channels would show.
      const int16_t v = static_cast<int16_t>((i * 37) % 20000 - 10000);
      // The cast keeps the bits of a negative sample: -10000 becomes 55536 and is stored as F0 D8.
      Put(data, static_cast<uint16_t>(v), 2);
      if (Samples) Samples->push_back(v);
    }
    const fs::path file = FFolder / "stereo.wav";
    WriteWave(file, 8000, 2, 16, data);
    return file.string();
  }
  fs::path FFolder;
  std::string FDefault;
};

TEST_F(SoundDeviceTest, WaveFilesDecodeToTheirSamples) {
  std::vector<int16_t> expected;
  const TSoundClip stereo = DecodeSoundFile(Stereo(&expected));
  EXPECT_EQ(stereo.SampleRate, 8000);
  EXPECT_EQ(stereo.Channels, 2);
  EXPECT_EQ(stereo.FrameCount(), 2000);
  EXPECT_EQ(stereo.Samples, expected);

  // Eight-bit wave samples are unsigned with 0x80 as silence, so 0xff becomes 127 * 256 and 0x00
  // becomes -128 * 256. The length 4 is given because the zero byte would otherwise end the string
  // early.
  WriteWave(FFolder / "mono8.wav", 11025, 1, 8, std::string("\x80\xff\x00\x40", 4));
  const TSoundClip mono = DecodeSoundFile((FFolder / "mono8.wav").string());
  EXPECT_EQ(mono.SampleRate, 11025);
  EXPECT_EQ(mono.Channels, 1);
  EXPECT_EQ(mono.Samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8, -64 << 8}));
}

TEST_F(SoundDeviceTest, FilesThatAreNoSoundAreRefusedWithTheirName) {
  // A complete header with no samples behind it; missing.wav in the list below is never written.
  WriteWave(FFolder / "silent.wav", 8000, 1, 16, "");
  std::ofstream(FFolder / "noise.wav", std::ios::binary) << std::string(500, '\x13');
  std::ofstream(FFolder / "empty.wav", std::ios::binary);
  for (const char* name : {"missing.wav", "silent.wav", "noise.wav", "empty.wav"}) {
    const std::string file = (FFolder / name).string();
    try {
      OpenSoundDevice(file);
      ADD_FAILURE() << name << " opened";
    } catch (const ESoundError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

// A sound named by a URL, or a playlist beside the options naming one, would be fetched
// from wherever it points: each is refused, and nothing reaches the peer on loopback.
TEST_F(SoundDeviceTest, OnlyLocalFilesAreDecodedAndNothingIsFetched) {
  TSilentListener listener;
  const std::string peer = "http://127.0.0.1:" + std::to_string(listener.Port);
  // The playlist has a .wav name, so a decoder that goes by the content would follow the address
  // inside.
  std::ofstream(FFolder / "list.wav") << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                      << peer << "/a.ts\n#EXT-X-ENDLIST\n";
  const std::string names[] = {
      peer + "/a.wav",
      "tcp://127.0.0.1:" + std::to_string(listener.Port),
      "concat:" + peer + "/a.wav|" + Stereo(),
      "subfile,,start,0,end,0,,:" + peer + "/a.wav",
      (FFolder / "list.wav").string(),
  };
  for (const std::string& name : names) {
    // A fetch from the silent peer would block, so decoding runs on a thread of its own and is
    // waited for with a bound. The future's destructor joins that thread, which is why a stuck
    // fetch must be broken before FAIL leaves the test.
    auto decoding = std::async(std::launch::async, [&name] {
      try {
        DecodeSoundFile(name);
      } catch (const ESoundError& e) {
        return std::string(e.what());
      }
      return std::string("decoded");
    });
    if (decoding.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      listener.Close();  // resets the waiting fetch, so that the test can end
      FAIL() << name << ": still fetching after 5 s";
    }
    const std::string outcome = decoding.get();
    // The refusal must name the sound; the word "decoded" holds none of the names, so a success
    // fails here too.
    EXPECT_NE(outcome.find(name), std::string::npos) << outcome;
    EXPECT_FALSE(listener.Contacted()) << name << ": something connected to the peer";
  }
}

TEST_F(SoundDeviceTest, PlayWithoutASoundDeviceReportsItAtOnce) {
  TSoundOutput::SetDefaultDevice("vadoze_no_such_device");
  // Opening stands outside the try block: it must succeed without the output device, which matters
  // only for playing.
  const TSoundDeviceID id = OpenSoundDevice(Stereo());
  bool notified = false;
  try {
    PlaySoundDevice(id, [&](TSoundNotify) { notified = true; });
    ADD_FAILURE() << "played";
  } catch (const ESoundError& e) {
    EXPECT_NE(std::string(e.what()).find("vadoze_no_such_device"), std::string::npos) << e.what();
  }
  CloseSoundDevice(id);
  // Runs whatever was queued for the GUI thread, so that a wrongly sent notification would be
  // counted before the check.
  CheckSynchronize();
  EXPECT_FALSE(notified);
  EXPECT_THROW(PlaySoundDevice(id, nullptr), ESoundError);  // closed
  CloseSoundDevice(id);                                     // closing again is harmless
  CloseSoundDevice(0);
}

TEST_F(SoundDeviceTest, TheMachinesOwnDeviceEitherPlaysOrRefusesWithoutHanging) {
  // Uses the default device as found, so the test passes on machines with and without sound. Stop
  // must work after a refused Play as well as during a running one.
  TSoundDevice device(Stereo());
  try {
    device.Play(nullptr);
  } catch (const ESoundError& e) {
    EXPECT_NE(std::string(e.what()).find(FDefault), std::string::npos) << e.what();
  }
  device.Stop();
  EXPECT_FALSE(device.Playing());
}

// The sound system's null device takes samples without sounding them.
TEST_F(SoundDeviceTest, PlayReturnsAtOnceAndNotifiesOnTheGuiThreadAtTheEnd) {
  TSoundOutput::SetDefaultDevice("null");
  const TSoundDeviceID id = OpenSoundDevice(Stereo());
  int notifications = 0;
  // Starts as a failure, so that the check for success can't pass on an untouched value.
  TSoundNotify how = snFailure;
  bool onGuiThread = false;
  PlaySoundDevice(id, [&](TSoundNotify How) {
    ++notifications;
    how = How;
    onGuiThread = TThread::IsGuiThread();
  });
  ASSERT_TRUE(PumpUntil([&] { return notifications > 0; }));
  EXPECT_EQ(how, snSuccessful);
  EXPECT_TRUE(onGuiThread);
  // Played again from the start, then closed before the notification is handled: silence.
  PlaySoundDevice(id, [&](TSoundNotify) { ++notifications; });
  CloseSoundDevice(id);
  // Gives a notification time to be queued before CheckSynchronize runs the queue; the count must
  // stay at 1.
  std::this_thread::sleep_for(20ms);
  CheckSynchronize();
  EXPECT_EQ(notifications, 1);
}

}  // namespace
