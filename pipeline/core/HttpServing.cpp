#include "pipeline/core/HttpServing.h"

#include "framework/Thread.h"

std::shared_ptr<const std::string> THttpServing::Page() const {
  std::lock_guard lock(FPageLock);
  return FPage;
}

void THttpServing::SetPage(std::string Text) {
  auto page = std::make_shared<const std::string>(std::move(Text));
  std::lock_guard lock(FPageLock);
  FPage = std::move(page);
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
  if (FShowPending.exchange(true)) return;
  TThread::Queue(nullptr, [weak = weak_from_this()] {
    const std::shared_ptr<THttpServing> self = weak.lock();
    if (!self) return;
    self->FShowPending = false;
    const TColor color = self->FRequests > 0 ? clYellow : self->FRestColor.load();
    if (self->FShow) self->FShow(color, self->FPictureAsked.exchange(false));
  });
}
