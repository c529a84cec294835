#pragma once
// A movie file as ffprobe (of the system's FFmpeg) sees it: an outside reader's view of what
// the capture layer wrote.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// What ffprobe reports of a movie.
struct TMovieProbe {
  std::string Codec;
  int Width = 0;
  int Height = 0;
  int Frames = 0;
  // Frame slots the header counts: a slot the recording skipped under load is counted too.
  int Length = 0;
  int AudioStreams = 0;
  double Duration = 0;
};

// What Command writes on its standard output.
inline std::string MovieToolOutput(const std::string& Command) {
  std::string out;
  if (FILE* pipe = ::popen((Command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

inline TMovieProbe ProbeMovie(const std::filesystem::path& File) {
  const std::string out = MovieToolOutput(
      "ffprobe -v error -count_frames -show_entries "
      "stream=codec_type,codec_name,width,height,nb_frames,nb_read_frames:format=duration "
      "-of default '" +
      File.string() + "'");
  // One [STREAM] block after the other, then the [FORMAT] block.
  TMovieProbe probe;
  std::map<std::string, std::string> block;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
      block[line.substr(0, eq)] = line.substr(eq + 1);
    } else if (line == "[/STREAM]") {
      probe.AudioStreams += block["codec_type"] == "audio";
      if (block["codec_type"] == "video") {
        probe.Codec = block["codec_name"];
        probe.Width = std::stoi(block["width"]);
        probe.Height = std::stoi(block["height"]);
        probe.Frames = std::stoi(block["nb_read_frames"]);
        const std::string& length = block["nb_frames"];
        probe.Length = length.empty() || length == "N/A" ? 0 : std::stoi(length);
      }
      block.clear();
    } else if (line == "[/FORMAT]" && block["duration"] != "N/A") {
      probe.Duration = std::stod(block["duration"]);
    }
  }
  return probe;
}

// The samples of a movie's sound track, 16-bit mono, as ffmpeg decodes them.
inline std::vector<int16_t> MovieSound(const std::filesystem::path& File) {
  const std::string bytes =
      MovieToolOutput("ffmpeg -v error -i '" + File.string() + "' -map 0:a:0 -ac 1 -f s16le -");
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}
