#pragma once
// What the picture server's request threads share with the GUI thread: the folder they serve,
// the viewer page and the state of the HTTP toggle (the picture itself comes from the frame
// encoder). The toggle is coloured on the GUI thread: requests only note what it
// should show, and at most one update waits on the GUI thread at a time, however many
// requests come. Updates are shown at most every kShowPeriod: under a load of requests
// the GUI thread (and the request threads that would wake it) are not kept busy by a colour
// that changes faster than an eye can follow.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Color.h"

class TTimer;

// The toggle's colour while the server is off.
constexpr TColor kHttpOffColor = 0xC0DCC0;
// The option handler that starts or stops the server as its options say.
constexpr const char* kHttpServerHandler = "InspectorOptionsItems7Items0ItemChanged";

class THttpServing : public std::enable_shared_from_this<THttpServing> {
 public:
  // Show runs on the GUI thread with the colour the toggle should take and whether a picture
  // was asked for since the last run.
  using TShow = std::function<void(TColor Color, bool PictureAsked)>;
  explicit THttpServing(TShow Show);
  ~THttpServing();
  static constexpr std::chrono::milliseconds kShowPeriod{40};

  // The program folder as served: its real path with a final "/". Set while the server is
  // stopped.
  const std::string& Folder() const { return FFolder; }
  void SetFolder(std::string Value) { FFolder = std::move(Value); }

  // The viewer page's bytes; any thread.
  std::shared_ptr<const std::string> Page() const;
  void SetPage(std::string Text);

  // A picture request begins, and ends leaving the toggle RestColor.
  void RequestBegins();
  void RequestEnds(TColor RestColor);
  // The toggle's colour while no request runs, set by the GUI thread's own changes.
  void SetRestColor(TColor Value) { FRestColor = Value; }

 private:
  void ShowLater();
  // GUI thread: shows now, or when kShowPeriod has passed since the last show.
  void ShowWhenDue();
  void Show();

  TShow FShow;
  std::chrono::steady_clock::time_point FLastShown;
  std::unique_ptr<TTimer> FShowTimer;
  std::string FFolder;
  mutable std::mutex FPageLock;
  std::shared_ptr<const std::string> FPage = std::make_shared<const std::string>();

  std::atomic<int> FRequests{0};
  std::atomic<TColor> FRestColor{kHttpOffColor};
  std::atomic<bool> FPictureAsked{false};
  std::atomic<bool> FShowPending{false};
};
