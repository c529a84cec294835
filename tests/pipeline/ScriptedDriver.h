#pragma once
// A capture driver that delivers test-pattern frames and misbehaves as a test's script says:
// it answers a size other than the one asked, refuses to open, raises in ReadFrame (always, or
// from a given read on), stalls in
// Open, SetFrameSize or ReadFrame until released, or repeats one frame (a frozen camera). It
// offers no sizes or controls unless told to.
// The script is shared, so a test can still release a driver the capture window has left
// running on a thread of its own.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/CaptureDriver.h"
#include "platform/TestPatternDriver.h"

struct TDriverScript {
  enum class TStall { None, Open, SetFrameSize, ReadFrame };

  // The size answered to every request, when not 0.
  std::atomic<int> AnswerWidth{0};
  std::atomic<int> AnswerHeight{0};
  std::atomic<bool> RefuseOpen{false};
  std::atomic<bool> RaiseInRead{false};
  // When not 0: the read that makes Reads this count, and every later one, raises.
  std::atomic<int> RaiseFromRead{0};
  std::atomic<bool> RepeatFrame{false};
  // Offer the test pattern's sizes and brightness (read at the connect).
  std::atomic<bool> OfferSettings{false};
  std::atomic<int> Reads{0};

  void StallIn(TStall Where) {
    std::lock_guard<std::mutex> guard(Lock);
    Stall = Where;
  }
  // Ends the stall and every later one.
  void Release() {
    std::lock_guard<std::mutex> guard(Lock);
    Stall = TStall::None;
    Changed.notify_all();
  }
  // True while a call is held in a stall.
  bool Stalled() {
    std::lock_guard<std::mutex> guard(Lock);
    return Holding;
  }
  void Pass(TStall Where) {
    std::unique_lock<std::mutex> guard(Lock);
    Holding = Stall == Where;
    Changed.wait(guard, [&] { return Stall != Where; });
    Holding = false;
  }

 private:
  std::mutex Lock;
  std::condition_variable Changed;
  TStall Stall = TStall::None;
  bool Holding = false;
};

class TScriptedDriver : public TCaptureDriver {
 public:
  explicit TScriptedDriver(std::shared_ptr<TDriverScript> Script) : FScript(std::move(Script)) {}

  void Open() override {
    FScript->Pass(TDriverScript::TStall::Open);
    if (FScript->RefuseOpen) throw ECaptureError("Scripted driver refuses to open");
    FPattern.Open();
  }
  void SetFrameSize(int& Width, int& Height) override {
    FScript->Pass(TDriverScript::TStall::SetFrameSize);
    if (FScript->AnswerWidth) Width = FScript->AnswerWidth, Height = FScript->AnswerHeight;
    FPattern.SetFrameSize(Width, Height);
    FWidth = Width, FHeight = Height;
  }
  void ReadFrame(uint8_t* Top, ptrdiff_t Stride) override {
    FScript->Pass(TDriverScript::TStall::ReadFrame);
    const int reads = ++FScript->Reads;
    if (FScript->RaiseFromRead && reads >= FScript->RaiseFromRead)
      throw ECaptureError("Scripted driver lost its frame");
    if (FScript->RaiseInRead) throw ECaptureError("Scripted driver lost its frame");
    if (FScript->RepeatFrame) {
      // A fresh pattern shows frame 0 every time.
      TTestPatternDriver frozen;
      int width = FWidth, height = FHeight;
      frozen.SetFrameSize(width, height);
      frozen.ReadFrame(Top, Stride);
      return;
    }
    FPattern.ReadFrame(Top, Stride);
  }
  std::vector<TFrameSize> FrameSizes() override {
    return FScript->OfferSettings ? FPattern.FrameSizes() : std::vector<TFrameSize>{};
  }
  std::vector<TCaptureControl> Controls() override {
    return FScript->OfferSettings ? FPattern.Controls() : std::vector<TCaptureControl>{};
  }
  void SetControl(int Id, int Value) override { FPattern.SetControl(Id, Value); }

 private:
  std::shared_ptr<TDriverScript> FScript;
  TTestPatternDriver FPattern;
  int FWidth = 320;
  int FHeight = 240;
};
