#include "pipeline/core/PictureServerAnswer.h"

#include "framework/Color.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/HttpRequestChecks.h"
#include "pipeline/core/HttpServing.h"
#include "platform/IdHTTPServer.h"

namespace {

const char kRealm[] = "Quellor VadOze";
const char kAuthenticationPage[] =
    "<html><head><title>Error</title></head><body><h1>Authentication failed</h1>\n"
    "                                     Check the login and password.<br></body></html>";
const char kAccessDeniedPage[] =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\n"
    "You do not have sufficient priviligies to access this document.</body></html>";
const char kNoPicturePage[] =
    "<html><head><title>Error</title></head><body><h1>No picture yet</h1></body></html>";

// The file-name part of a request's document: empty for a folder.
std::string FileNameOf(const std::string& Document) {
  return Document.substr(Document.rfind('/') + 1);
}

void DenyAccess(TIdHTTPResponseInfo& Response) {
  Response.ContentText = kAccessDeniedPage;
  Response.ResponseNo = 403;
}

// Until the first frame is composed there is no picture: an empty 200 would pass for one, so
// the client is told to come back a second later, when the frame timer has run.
void AnswerNoPictureYet(TIdHTTPResponseInfo& Response) {
  Response.ResponseNo = 503;
  Response.ContentType = "text/html";
  Response.ContentText = kNoPicturePage;
  Response.CustomHeaders.emplace_back("Retry-After", "1");
}

}  // namespace

TPictureServerAnswer::TPictureServerAnswer(std::shared_ptr<THttpServing> Serving)
    : FServing(std::move(Serving)), FSettings(std::make_shared<const TPictureServerSettings>()) {}

void TPictureServerAnswer::SetSettings(TPictureServerSettings Value) {
  auto settings = std::make_shared<const TPictureServerSettings>(std::move(Value));
  std::lock_guard lock(FSettingsLock);
  FSettings = std::move(settings);
}

TPictureServerSettings TPictureServerAnswer::Settings() const {
  std::lock_guard lock(FSettingsLock);
  return *FSettings;
}

void TPictureServerAnswer::Connect(TFrameEncoder* Encoder, const std::atomic<int>* Quality,
                                   TLog Log) {
  FEncoder = Encoder;
  FQuality = Quality;
  FLog = std::move(Log);
}

void TPictureServerAnswer::Answer(const TIdHTTPRequestInfo& Request,
                                  TIdHTTPResponseInfo& Response) {
  const TPictureServerSettings settings = Settings();
  if (settings.Protected && !CredentialsPass(Request, settings.Name, settings.Password)) {
    Response.ContentText = kAuthenticationPage;
    Response.AuthRealm = kRealm;
    return;
  }
  const std::optional<std::string> path = PathInside(FServing->Folder(), Request.Document);
  if (!path) {
    DenyAccess(Response);
    return;
  }
  const std::string name = FileNameOf(Request.Document);
  if (name == "vz.jpg" && settings.PictureOn) {
    AnswerPicture(Response);
  } else if (name == "vz.jpg" || name == "vzCam.jar") {
    // Only a file that is read needs its links followed: one may lead out of the folder.
    if (const std::optional<std::string> file = FileInside(FServing->Folder(), *path))
      Response.ServeFile(*file);
    else
      DenyAccess(Response);
  } else if (name.empty()) {
    Response.ResponseNo = 200;
    Response.ContentType = "text/html";
    Response.ContentBytes = FServing->Page();
  } else {
    // A 200 for a name that is not served would tell a client the file is there.
    Response.ResponseNo = 404;
  }
}

void TPictureServerAnswer::AnswerPicture(TIdHTTPResponseInfo& Response) {
  FServing->RequestBegins();
  bool copied = false;
  try {
    Response.ContentBytes = FEncoder ? FEncoder->Jpeg(ckHttp, *FQuality, copied) : nullptr;
    if (Response.ContentBytes) {
      Response.ResponseNo = 200;
      Response.ContentType = "image/jpeg";
    } else {
      AnswerNoPictureYet(Response);
    }
  } catch (...) {
    if (!copied) {
      FServing->RequestEnds(clYellow);
      throw;
    }
    if (FLog) FLog("Assign http content stream failed");
  }
  FServing->RequestEnds(Settings().PictureOn ? clLime : kHttpOffColor);
}
