// The relay fetch's thread: the request, then the decode, each failure kept as the outcome.
#include "pipeline/core/RelayFetch.h"

#include <chrono>

#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "platform/IdHTTP.h"

TRelayFetch::TRelayFetch(TIdHTTP& Client, std::string Url, int64_t MaxPixels, int FitWidth,
                         int FitHeight)
    : FClient(Client), FMaxPixels(MaxPixels), FFitWidth(FitWidth), FFitHeight(FitHeight) {
  FThread = std::thread([this, url = std::move(Url)] { Run(url); });
}

TRelayFetch::~TRelayFetch() { Stop(); }

void TRelayFetch::Run(const std::string& Url) {
  try {
    if (FStopping) throw EIdSocketError("Cannot get " + Url + ": the connection was aborted");
    TMemoryStream body;
    FClient.Get(Url, &body);
    FOutcome = roEmpty;
    if (body.Size() > 0) {
      FPicture = DecodeJpegToFit(body.Memory(), static_cast<size_t>(body.Size()), FFitWidth,
                                 FFitHeight, FMaxPixels);
      FOutcome = roPicture;
    }
  } catch (const EIdReadTimeout& E) {
    FOutcome = roTimedOut;
    FError = E.what();
  } catch (const EIdHTTPProtocolException& E) {
    // A peer that has not composed its first frame yet says so with 503: like an empty
    // answer, that keeps the last picture and is no failure of the peer.
    FOutcome = E.ReplyErrorCode == 503 ? roEmpty : roFailed;
    FError = E.what();
    FStatus = E.ReplyErrorCode;
  } catch (const std::exception& E) {
    FOutcome = roFailed;
    FError = E.what();
  }
  FClient.Disconnect();
  std::lock_guard<std::mutex> guard(FLock);
  FDone = true;
  FFinished.notify_all();
}

void TRelayFetch::Stop() {
  FStopping = true;
  std::unique_lock<std::mutex> guard(FLock);
  // The abort is repeated: one that comes before the request has begun is not yet heard.
  while (!FDone) {
    FClient.Abort();
    FFinished.wait_for(guard, std::chrono::milliseconds(10));
  }
  guard.unlock();
  if (FThread.joinable()) FThread.join();
}
