// The liveness watchdog: every three seconds, when its timer runs, it reconnects a camera
// whose picture has not changed since the last check (a frozen camera) or that is chosen
// but not connected, and tells the user in the status line. Nothing in the program enables
// its timer; it is wired up so that it can be.

#include <cstring>

#include "framework/Bitmap.h"
#include "framework/ScopeExit.h"
#include "framework/Timer.h"
#include "inspector/wwDBComboBox.h"
#include "pipeline/core/CurrentFrame.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

bool LiveCheckLost = false;

namespace {

constexpr const char* kConnectedText = "Vadoze was connected";
constexpr const char* kDisconnectedText = "Vadoze was disconnected";

// The entry of the driver combo: 0 is "no driver".
int DriverEntry(TFormRozaz& Form) {
  auto* combo = dynamic_cast<TwwDBComboBox*>(Form.FindComponent("wwDBComboBoxSelectDriver"));
  return combo ? combo->ItemIndex() : 0;
}

// The picture as a 24-bit bitmap's pixel area: bottom row first, rows padded to 4 bytes.
std::vector<uint8_t> BottomUpDibPixels(const TBitmap& Picture) {
  const int stride = TFormRozaz::DibRowBytes(24 * Picture.Width());
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * Picture.Height());
  if (!pixels.empty())
    Picture.ReadPixels24(pixels.data() + static_cast<size_t>(Picture.Height() - 1) * stride,
                         -stride);
  return pixels;
}

}  // namespace

void TDataModule1::ConnectLivenessWatchdog() {
  TimerInLive->OnTimer = [this](TObject* Sender) { TimerInLiveTimer(Sender); };
}

void TDataModule1::TimerInLiveTimer(TObject*) {
  TFormRozaz* form = FormRozaz;
  if (form->FLiveCheckBusy) return;
  // A picture held still by an upload is not taken for a frozen camera.
  if (form->FFtpBusy) form->FLivePrevFrame.clear();
  form->FLiveCheckBusy = true;
  // The exit sets the flag for good.
  TScopeExit done([form] {
    if (!form->FShutDown) form->FLiveCheckBusy = false;
  });
  const int entry = DriverEntry(*form);
  if (!LiveCheckLost && form->FDriverConnected) form->CheckFrozenPicture(entry);
  if (entry > 0 && !form->FDriverConnected) form->ReconnectLostDriver();
}

void TFormRozaz::CheckFrozenPicture(int DriverEntry) {
  RefreshImageMain(true);
  // The hold lasts until the pixels are kept: a composition meanwhile (the reconnect makes
  // one) does not replace the picture being compared.
  TFrameHold hold(*FCurrentFrame, ckLive);
  const std::vector<uint8_t> pixels = BottomUpDibPixels(hold.Picture());
  const int size = static_cast<int>(pixels.size());
  const bool comparable = !FLivePrevFrame.empty() && size == FLiveFrameSize;
  if (comparable && SameFrameBytes(pixels.data(), FLivePrevFrame.data()) && DriverEntry > 0) {
    ConnectCaptureDriver();
    if (FDriverConnected) {
      ShowStatusMessage(kConnectedText);
    } else {
      LiveCheckLost = true;
      ShowStatusMessage(kDisconnectedText);
    }
  }
  FLivePrevFrame = pixels;
  FLiveFrameSize = size;
}

void TFormRozaz::ReconnectLostDriver() {
  ConnectCaptureDriver();
  if (FDriverConnected) {
    ShowStatusMessage(kConnectedText);
    LiveCheckLost = false;
  } else {
    ShowStatusMessage(kDisconnectedText);
  }
}

bool TFormRozaz::SameFrameBytes(const uint8_t* A, const uint8_t* B) const {
  return std::memcmp(A, B, static_cast<size_t>(FLiveFrameSize)) == 0;
}
