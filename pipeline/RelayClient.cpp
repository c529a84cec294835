// The relay source: each preview tick takes the picture that the last fetch brought from
// another copy's picture server, fitted into the video size, into the capture bitmap for the
// compositor to show from there unchanged, and starts the next fetch on a thread of its own.
#include "pipeline/RelayClient.h"

#include <cctype>
#include <cstring>

#include "framework/ActionToolBar.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/PageControl.h"
#include "framework/Picture.h"
#include "framework/Splitter.h"
#include "framework/SysUtils.h"
#include "imaging/fcImager.h"
#include "pipeline/core/RelayFetch.h"
#include "pipeline/core/VideoSources.h"
#include "platform/IdHTTP.h"
#include "platform/JPEGImage.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// A picture of the largest video size is a few hundred kilobytes; a peer that sends far more
// is not a picture server.
constexpr int64_t kRelayMaxBody = 32 * 1024 * 1024;
constexpr const char* kRelayUserAgent = "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT; DigExt)";
constexpr const char* kRelayErrorText = "The Vadoze Relay peer cannot be reached.";
// A peer that asks for a name and password does not take the ones given: a reason the user
// can act on, unlike an outage.
constexpr const char* kRelayRefusedText = "The Vadoze Relay peer refused the name or password.";
constexpr int kHttpUnauthorized = 401;

std::string RelayUrl(TFormRozaz* Form) {
  std::string url = Trim(Form->Options().Text("Vadoze Relay IP Address"));
  if (url.empty() || url.back() != '/') url += '/';
  url += "vz.jpg?";
  if (Form->Options().Text("Relay Authentication") == "True")
    url += EncodeQueryParameter("n=" + Trim(Form->Options().Text("Relay Authentication Name"))) +
           " &" +
           EncodeQueryParameter("p=" + Trim(Form->Options().Text("Relay Authentication Password")));
  return url;
}

// The peer's picture is fitted into the video size of the view in force: the window shows
// that size, and a picture many times larger would only cost the window's thread its copies.
void RelayFitSize(TFormRozaz* Form, int& Width, int& Height) {
  const bool gamer = Form->Options().Text("Gamer View Enable") == "True";
  Width = 320;
  Height = 240;
  TFormRozaz::ReadVideoSize(Form->Options().Text(VideoSizeKey(gamer)), Width, Height);
}

void PrepareRequest(TIdHTTP& Client) {
  Client.Request = TIdHTTPRequest{};
  Client.Request.UserAgent = kRelayUserAgent;
  Client.Request.ContentType = "application/x-www-form-urlencoded";
  Client.MaxBodySize = kRelayMaxBody;
}

}  // namespace

std::string EncodeQueryParameter(const std::string& Text) {
  static const char kHex[] = "0123456789abcdef";
  std::string encoded;
  for (unsigned char c : Text) {
    if (c < 0x80 && (std::isalnum(c) || std::strchr("!$'()*-.@_", c)))
      encoded += static_cast<char>(c);
    else if (c == ' ')
      encoded += '+';
    else
      encoded += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return encoded;
}

void DrawRelayMessage(TBitmap& Picture, const std::string& Text) {
  Picture.SetPixelFormat(pf24bit);
  Picture.SetSize(320, 240);
  TCanvas* canvas = Picture.Canvas();
  canvas->Brush()->SetColor(static_cast<TColor>(0x202020));
  canvas->FillRect(Rect(0, 0, 320, 240));
  canvas->Font()->SetName("Verdana");
  canvas->Font()->SetHeight(-11);
  canvas->Font()->SetColor(clWhite);
  canvas->TextOut((320 - canvas->TextWidth(Text)) / 2, 112, Text);
}

void TFormRozaz::DrawRelayErrorPicture() {
  TBitmap picture;
  DrawRelayMessage(picture, kRelayErrorText);
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  ImagePipeMsg->Picture()->Assign(&jpeg);
}

void TDataModule1::FetchRelayFrame() {
  TakeRelayFrame();
  // A peer slower than the preview rate: its last picture stays until the fetch is done.
  if (FRelayFetch) return;
  PrepareRequest(*IdHTTPClient);
  int width = 0, height = 0;
  RelayFitSize(FormRozaz, width, height);
  FRelayFetch = std::make_unique<TRelayFetch>(*IdHTTPClient, RelayUrl(FormRozaz), kMaxVideoPixels,
                                              width, height);
}

bool TDataModule1::TakeRelayFrame() {
  if (!FRelayFetch || !FRelayFetch->Done()) return false;
  const std::unique_ptr<TRelayFetch> fetch = std::move(FRelayFetch);
  fetch->Stop();
  TFormRozaz* form = FormRozaz;
  switch (fetch->Outcome()) {
    case TRelayFetch::roPicture:
      AssignPixels24(*form->FCaptureBitmap, fetch->Picture());
      // Only a picture ends a series of failures: an empty answer leaves the error picture.
      FRelayFailing = false;
      break;
    case TRelayFetch::roEmpty:
      // A peer without a picture yet keeps the last good frame on screen.
      break;
    case TRelayFetch::roTimedOut:
      // A slow peer keeps the last good frame on screen; one that has fallen silent would
      // leave it there looking live, so the history tells that the pictures stopped.
      ReportRelayOutage(fetch->Error());
      break;
    case TRelayFetch::roFailed:
      if (fetch->Status() == kHttpUnauthorized)
        DrawRelayMessage(*form->FCaptureBitmap, kRelayRefusedText);
      else
        form->FCaptureBitmap->Assign(form->ImagePipeMsg->Picture()->Graphic());
      ReportRelayOutage(fetch->Error());
      break;
  }
  const int width = form->FCaptureBitmap->Width(), height = form->FCaptureBitmap->Height();
  if (width != form->FVideoWidth || height != form->FVideoHeight) {
    form->FVideoWidth = width;
    form->FVideoHeight = height;
    form->Splitter1Moved(nullptr);
  }
  // After the size is taken: fitted before, the gamer window would hold the size of the
  // last picture but one, and a picture of another size would show cut until the next tick.
  FitGamerViewToVideo();
  return true;
}

// One line for a whole outage: the history tells why the error picture shows, or why the
// picture stands still.
void TDataModule1::ReportRelayOutage(const std::string& Cause) {
  if (!FRelayFailing) FormRozaz->WriteErrorLog("Relay peer failed: " + Cause);
  FRelayFailing = true;
}

void TDataModule1::StopRelayFetch() {
  if (FRelayFetch) FRelayFetch->Stop();
}

void TDataModule1::FitGamerViewToVideo() {
  if (FormRozaz->Options().Text("Gamer View Enable") == "True") FormRozaz->FitWindowToVideo();
}
