#pragma once
// The current-frame picture: the last composed frame (captions and watermark, no effects)
// that the upload and save cycles, the picture server, e-mail and the liveness check copy.
//
// A consumer takes a hold of its kind, copies the picture and lets the hold go; it encodes
// its copy after that. The compositor replaces the picture only while no hold of any kind is
// taken, so a reader never sees a frame change under it, however many readers there are.
// The picture lives in one of two pixel stores: a new frame is copied into the other one and
// the two are swapped, so publishing a frame of the same size allocates nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

class TBitmap;

// Who reads the picture; the picture server and e-mail share one kind, of which many holds
// may be taken at once.
enum TFrameConsumer { ckUpload, ckSave, ckHttp, ckLive };

class TCurrentFrame {
 public:
  TCurrentFrame();
  ~TCurrentFrame();
  TCurrentFrame(const TCurrentFrame&) = delete;
  TCurrentFrame& operator=(const TCurrentFrame&) = delete;

  // Counts one more reader of Kind and gives the picture, which stays as it is until the
  // hold is released. Any thread.
  const TBitmap& Hold(TFrameConsumer Kind);
  void Release(TFrameConsumer Kind);

  // The holds taken now.
  bool FrameInUseFtp() const { return Holds(ckUpload) > 0; }
  bool FrameInUseSave() const { return Holds(ckSave) > 0; }
  int FrameInUseHttp() const { return Holds(ckHttp); }
  bool FrameInUseLive() const { return Holds(ckLive) > 0; }
  bool Held() const;

  // Makes a copy of Source the picture unless a hold is taken; true when it did. One
  // publishing thread at a time (the GUI thread). A failed copy raises and leaves the picture
  // as it was.
  bool Publish(TBitmap& Source);
  // Empties the picture unless a hold is taken.
  void Clear();

  // Counts the pictures published (a cleared picture counts too); read under a hold it names
  // the picture held, so a consumer can keep what it made of it for the same picture.
  uint64_t Serial() const;

  // Only for code that holds, or knows no other thread reads: the picture itself.
  const TBitmap& Picture() const { return *FFront; }

 private:
  int Holds(TFrameConsumer Kind) const;
  bool HeldLocked() const;

  mutable std::mutex FLock;
  std::array<int, 4> FHolds{};
  uint64_t FSerial = 0;
  std::unique_ptr<TBitmap> FFront;
  std::unique_ptr<TBitmap> FBack;
};

// A hold for the length of a scope.
class TFrameHold {
 public:
  TFrameHold(TCurrentFrame& Frame, TFrameConsumer Kind)
      : FFrame(Frame), FKind(Kind), FPicture(Frame.Hold(Kind)) {}
  ~TFrameHold() { FFrame.Release(FKind); }
  TFrameHold(const TFrameHold&) = delete;
  TFrameHold& operator=(const TFrameHold&) = delete;

  const TBitmap& Picture() const { return FPicture; }

 private:
  TCurrentFrame& FFrame;
  TFrameConsumer FKind;
  const TBitmap& FPicture;
};
