#pragma once
// The picture server's answer to one request, given on the server's own threads. It reads
// only what the window pushed to it: the server's options, set again whenever one of their
// rows changes, and the frame encoder with its JPEG quality, set while the server is stopped.
// The served folder and the viewer page come from THttpServing.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class THttpServing;
class TFrameEncoder;
class TIdHTTPRequestInfo;
class TIdHTTPResponseInfo;

// The options the answer follows, as their rows say them.
struct TPictureServerSettings {
  bool PictureOn = false;  // "Enable HTTP Server"
  bool Protected = false;  // "Picture Server Server Protection"
  std::string Name;        // "Picture Server Name Protection", trimmed
  std::string Password;    // "Picture Server Password  Protection", trimmed
};

class TPictureServerAnswer {
 public:
  using TLog = std::function<void(const std::string& Text)>;
  explicit TPictureServerAnswer(std::shared_ptr<THttpServing> Serving);

  // GUI thread, on every change of the options' rows; a request reads them once it starts.
  void SetSettings(TPictureServerSettings Value);
  TPictureServerSettings Settings() const;
  // While the server is stopped: the encoder of the current frame and the quality it is asked
  // for (nil: no picture yet), and where a failure is written.
  void Connect(TFrameEncoder* Encoder, const std::atomic<int>* Quality, TLog Log);

  // The answer to Request; any thread. Raises only what the encoder raised before it took the
  // picture's pixels.
  void Answer(const TIdHTTPRequestInfo& Request, TIdHTTPResponseInfo& Response);

 private:
  void AnswerPicture(TIdHTTPResponseInfo& Response);

  std::shared_ptr<THttpServing> FServing;
  mutable std::mutex FSettingsLock;
  std::shared_ptr<const TPictureServerSettings> FSettings;
  TFrameEncoder* FEncoder = nullptr;
  const std::atomic<int>* FQuality = nullptr;
  TLog FLog;
};
