/*
 * Hands out the current page text and a JPEG of the current frame, and reports request activity
 * through FShow in a callback queued to the main thread. Page and picture are shared immutable
 * strings, so a reader keeps its bytes while a newer string takes their place. RequestBegins and
 * RequestEnds must come in pairs, since the callback shows yellow while FRequests is above zero.
 */
#include "pipeline/HttpServing.h"

#include "framework/Stream.h"
#include "framework/Thread.h"
#include "pipeline/CurrentFrame.h"
#include "platform/JPEGImage.h"

std::shared_ptr<const std::string> THttpServing::Page() const {
  std::lock_guard lock(FPageLock);
  return FPage;
}

void THttpServing::SetPage(std::string Text) {
  auto page = std::make_shared<const std::string>(std::move(Text));
  std::lock_guard lock(FPageLock);
  FPage = std::move(page);
}

// One request encodes while the others of the same frame wait for its bytes.
std::shared_ptr<const std::string> THttpServing::Picture(TCurrentFrame& Frame, int Quality,
                                                         bool& Copied) {
  Copied = false;
  std::lock_guard lock(FPictureLock);
  TJPEGImage jpeg;
  uint64_t serial = 0;
  {
    TFrameHold hold(Frame, ckHttp);
    serial = Frame.Serial();
    if (FPicture && serial == FPictureSerial && Quality == FPictureQuality) {
      Copied = true;
      return FPicture;
    }
    jpeg.Assign(const_cast<TBitmap*>(&hold.Picture()));
  }
  // The hold has ended here, so the compression below runs without it; FPictureLock stays held to
  // the end.
  Copied = true;
  jpeg.SetCompressionQuality(Quality);
  TMemoryStream stream;
  jpeg.SaveToStream(&stream);
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(stream.Memory()),
                                                   static_cast<size_t>(stream.Size()));
  FPicture = bytes;
  FPictureSerial = serial;
  FPictureQuality = Quality;
  return bytes;
}

void THttpServing::RequestBegins() {
  ++FRequests;
  FPictureAsked = true;
  ShowLater();
}

void THttpServing::RequestEnds(TColor RestColor) {
  FRestColor = RestColor;
  --FRequests;
  ShowLater();
}

void THttpServing::ShowLater() {
  // A burst of calls queues one callback. It clears this flag before reading the state, so a later
  // change queues another.
  if (FShowPending.exchange(true)) return;
  TThread::Queue(nullptr, [weak = weak_from_this()] {
    const std::shared_ptr<THttpServing> self = weak.lock();
    if (!self) return;
    self->FShowPending = false;
    const TColor color = self->FRequests > 0 ? clYellow : self->FRestColor.load();
    if (self->FShow) self->FShow(color, self->FPictureAsked.exchange(false));
  });
}
