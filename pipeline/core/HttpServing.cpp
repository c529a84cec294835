/*
 * Carries request activity from the server's threads to the toggle on the GUI thread.
 * RequestBegins and RequestEnds change atomics and queue an update, which runs at once or waits on
 * a timer for the rest of kShowPeriod. Show reads the state of its own moment, so changes in
 * between merge into one call.
 */
#include "pipeline/core/HttpServing.h"

#include "framework/Thread.h"
#include "framework/Timer.h"

THttpServing::THttpServing(TShow Show) : FShow(std::move(Show)) {}

THttpServing::~THttpServing() = default;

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
  // Stored before the count drops, so a Show that finds no request running also finds this colour.
  FRestColor = RestColor;
  --FRequests;
  ShowLater();
}

void THttpServing::ShowLater() {
  if (FShowPending.exchange(true)) return;
  // The weak pointer lets a queued call outlive the object. It needs a shared_ptr owner: without
  // one the lock fails and nothing is shown.
  TThread::Queue(nullptr, [weak = weak_from_this()] {
    if (const std::shared_ptr<THttpServing> self = weak.lock()) self->ShowWhenDue();
  });
}

void THttpServing::ShowWhenDue() {
  const auto early = FLastShown + kShowPeriod - std::chrono::steady_clock::now();
  if (early <= std::chrono::steady_clock::duration::zero()) {
    Show();
    return;
  }
  if (!FShowTimer) {
    FShowTimer = std::make_unique<TTimer>(nullptr);
    FShowTimer->OnTimer = [this](TObject*) { Show(); };
  }
  // Rounded up: 0.2 ms left gives an interval of 1, where truncation would give 0.
  FShowTimer->SetInterval(
      static_cast<unsigned>(std::chrono::ceil<std::chrono::milliseconds>(early).count()));
  FShowTimer->SetEnabled(true);
}

// The pending flag is cleared first, so a request that ends meanwhile asks for another show.
void THttpServing::Show() {
  if (FShowTimer) FShowTimer->SetEnabled(false);
  FShowPending = false;
  FLastShown = std::chrono::steady_clock::now();
  const TColor color = FRequests > 0 ? clYellow : FRestColor.load();
  if (FShow) FShow(color, FPictureAsked.exchange(false));
}
