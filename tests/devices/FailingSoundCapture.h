#pragma once
// The failing sound capture device of FailingSoundCapture.cpp, known to the sound system for
// as long as this lives: a home folder of the test's own holds a sound configuration that
// names it, HOME points there and the sound system reads its configuration again. The former
// HOME and configuration come back at the end.

#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class TFailingSoundCapture {
 public:
  // The device's name, and the level of every sample it records before it fails.
  static constexpr const char* Device = "vadoze_failing";
  static constexpr int16_t Level = 1000;

  // A device that fails after recording Samples samples.
  TFailingSoundCapture(const std::filesystem::path& Home, long Samples) {
    std::filesystem::create_directories(Home);
    std::ofstream(Home / ".asoundrc")
        << "pcm_type." << Device << " { lib \"" << VADOZE_FAILING_SOUND_MODULE << "\" }\n"
        << "pcm." << Device << " { type " << Device << " samples " << Samples << " level " << Level
        << " }\n";
    if (const char* home = std::getenv("HOME")) FFormerHome = home;
    ::setenv("HOME", Home.c_str(), 1);
    snd_config_update_free_global();
  }
  ~TFailingSoundCapture() {
    if (FFormerHome)
      ::setenv("HOME", FFormerHome->c_str(), 1);
    else
      ::unsetenv("HOME");
    snd_config_update_free_global();
  }
  TFailingSoundCapture(const TFailingSoundCapture&) = delete;
  TFailingSoundCapture& operator=(const TFailingSoundCapture&) = delete;

 private:
  std::optional<std::string> FFormerHome;
};
