// E-mail: one sending routine for the address mail, the photo of the live picture, the album
// picture and the motion alarm, and the three actions that send the first three.
#include <filesystem>
#include <string>

#include "controls/fcImageButton.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "framework/WindowScrollBar.h"
#include "imaging/fcBitmap.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/CurrentPicture.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/HourGlass.h"
#include "pipeline/core/PipelineClock.h"
#include "platform/IdMessage.h"
#include "platform/IdSMTP.h"
#include "platform/JPEGImage.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// ";" separates addresses as well as ","; one separator at the end is dropped.
std::string RecipientList(std::string Recipients) {
  for (char& c : Recipients)
    if (c == ';') c = ',';
  if (!Recipients.empty() && Recipients.back() == ',') Recipients.pop_back();
  return Recipients;
}

// The attachment this attempt writes, removed when the attempt ends; a file of that name that
// the attempt did not write is left alone.
class TAttachmentFile {
 public:
  explicit TAttachmentFile(std::string Path) : FPath(std::move(Path)) {}
  ~TAttachmentFile() {
    std::error_code ignored;
    if (FWritten) std::filesystem::remove(FPath, ignored);
  }
  TAttachmentFile(const TAttachmentFile&) = delete;
  TAttachmentFile& operator=(const TAttachmentFile&) = delete;

  const std::string& Path() const { return FPath; }
  void Write(const std::string& Bytes) {
    TFileStream file(FPath, fmCreate);
    FWritten = true;
    file.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  }

 private:
  std::string FPath;
  bool FWritten = false;
};

// The album picture as shown, effects included, as the bytes of a JPEG file; nullptr when
// there is none.
std::shared_ptr<const std::string> AlbumPictureJpeg(TFormRozaz* Form) {
  TBitmap picture;
  Form->fcImagerAlbumImage->WorkBitmap()->SaveToBitmap(&picture);
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  if (jpeg.Empty()) return nullptr;
  jpeg.SetCompressionQuality(Form->FFrameSettings.JpegQuality);
  TMemoryStream stream;
  jpeg.SaveToStream(&stream);
  return std::make_shared<const std::string>(reinterpret_cast<const char*>(stream.Memory()),
                                             static_cast<size_t>(stream.Size()));
}

std::string ImageOption(TFormRozaz* Form, const std::string& Key) {
  TwwInspectorItem* item = Form->InspectorImageEffects->FindItemByTagString(Key);
  return item ? item->EditText() : std::string();
}

// Writes the JPEG file that Encode makes as the attachment; a picture that cannot be made or
// written leaves the mail without one.
template <typename F>
void AttachPicture(TIdMessage& Message, TAttachmentFile& File, F Encode) {
  try {
    const std::shared_ptr<const std::string> bytes = Encode();
    if (!bytes) throw EInvalidGraphic("The picture to attach is empty");
    File.Write(*bytes);
    Message.AddAttachment(File.Path());
  } catch (const std::exception&) {
    WriteErrorLog("Assign mail attachment failed");
  }
}

// A failed send may leave its connection open; the next mail starts afresh.
void CloseQuietly(TIdSMTP& Smtp) {
  try {
    if (Smtp.Connected()) Smtp.Disconnect();
  } catch (const std::exception&) {
  }
}

// The date-time text of the mails: short date, then long time.
std::string MailDateTime() { return DateTimeToStr(PipelineNow()); }

// The frame timer rests while a mail is made and sent, and runs again however that ends.
template <typename F>
void WithFrameTimerStopped(F Work) {
  DataModule1->TimerPreview->SetEnabled(false);
  FormRozaz->FPreviewPaused = true;
  TScopeExit resume([] {
    FormRozaz->FPreviewPaused = false;
    DataModule1->TimerPreview->SetEnabled(true);
  });
  Work();
}

// Opens the option panel with the group expanded and scrolled up to the top less Keep rows.
void RevealMailGroup(TwwDataInspector* Inspector, const std::string& GroupKey, int Keep) {
  TwwInspectorItem* group = Inspector->FindItemByTagString(GroupKey);
  if (!group) return;
  group->SetExpanded(true);
  Inspector->BeginUpdate();
  for (int line = Keep; line < group->Index(); ++line)
    Inspector->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  Inspector->EndUpdate(false);
}

}  // namespace

void TDataModule1::CreateEmailActions() {
  ActionSendEmail =
      AddToolBarAction("ActionSendEmail", "Send Email", "Send Email with IP address. Ctrl+A", 1,
                       &TDataModule1::ActionSendEmailExecute);
  ActionSendEmailInstant = AddToolBarAction("ActionSendEmailInstant", "Send Email",
                                            "Email|Send Email  immediately with a photo. Ctrl+N", 0,
                                            &TDataModule1::ActionSendEmailInstantExecute);
  ActionSendEmailImage =
      AddToolBarAction("ActionSendEmailImage", "Send Email", "Email|Send Email with photo Alt+M", 0,
                       &TDataModule1::ActionSendEmailImageExecute);
  ActionSendEmailImage->SetActionList(ActionManagerImage);
}

void TDataModule1::ActionSendEmailExecute(TObject* /*Sender*/) {
  ActionHTTPServer->Tag = 2;
  WithFrameTimerStopped([] {
    TFormRozaz* form = FormRozaz;
    form->SendEmail(form->Options().Text("Email Settings Your Email"),
                    form->Options().Text("Email Settings Your Email"),
                    form->Options().Text("HTTP Server Send Email To"),
                    form->Options().Text("HTTP Server Send Email Subject"),
                    form->Options().Text("HTTP Temp Address") + " - " + MailDateTime(), false,
                    false);
  });
}

void TDataModule1::ActionSendEmailInstantExecute(TObject* /*Sender*/) {
  WithFrameTimerStopped([] {
    TFormRozaz* form = FormRozaz;
    if (form->Options().Checked("Play  capture sound"))
      form->PlaySoundFile(form->Options().Text("Play  capture sound File name"));
    form->ForceSaveCycle();
    form->fcImageBtnExpand->Tag = 1;
    form->fcImageBtnExpandClick(form->fcImageBtnExpand);
    RevealMailGroup(form->InspectorOptions, "Send Photo Vadoze", 1);
    form->SendEmail(form->Options().Text("Email Settings Your Email"),
                    form->Options().Text("Email Settings Your Email"),
                    form->Options().Text("Send Photo Vadoze To"),
                    form->Options().Text("Send Photo Vadoze Subject"),
                    form->Options().Text("Send Photo Vadoze Body") + " - " + MailDateTime(), true,
                    false);
  });
}

void TDataModule1::ActionSendEmailImageExecute(TObject* /*Sender*/) {
  WithFrameTimerStopped([] {
    TFormRozaz* form = FormRozaz;
    if (auto* expand = dynamic_cast<TControl*>(form->FindComponent("fcImageBtnImageExpand"))) {
      expand->Tag = 1;
      if (expand->OnClick) expand->OnClick(expand);
    }
    RevealMailGroup(form->InspectorImageEffects, "Send Email Image", 0);
    form->SendEmail(
        form->Options().Text("Email Settings Your Email"),
        form->Options().Text("Email Settings Your Email"), ImageOption(form, "Send Email Image To"),
        ImageOption(form, "Send Email Image Subject"),
        ImageOption(form, "Send Email Image Body") + " - " + MailDateTime(), false, true);
  });
}

void TFormRozaz::SendEmail(const std::string& From, const std::string& ReplyTo,
                           const std::string& Recipients, const std::string& Subject,
                           const std::string& Body, bool AttachLivePicture, bool AttachAlbumImage) {
  const std::string recipients = RecipientList(Recipients);
  const std::string folder = FSettingsFolder + "My Pictures";
  std::error_code ignored;  // a folder that cannot be made fails the attachment's write
  std::filesystem::create_directory(folder, ignored);
  TAttachmentFile attachment(IncludeTrailingPathDelimiter(folder) + "attachment.jpg");
  TIdMessage& message = *DataModule1->IdMsgSend;
  message.Clear();
  if (AttachLivePicture)
    AttachPicture(message, attachment,
                  [this] { return FFrameEncoder->Jpeg(ckHttp, FFrameSettings.JpegQuality); });
  if (AttachAlbumImage)
    AttachPicture(message, attachment, [this] { return AlbumPictureJpeg(this); });
  message.Body.Add(Trim(Body));
  message.From.Address = Trim(From);
  message.From.Name = Trim(Options().Text("Email Settings Your Name"));
  message.ReplyTo.SetEMailAddresses(Trim(ReplyTo));
  message.Recipients.SetEMailAddresses(Trim(recipients));
  message.Subject = Trim(Subject);
  TIdSMTP& smtp = *DataModule1->SMTP;
  smtp.AuthenticationType = Options().Checked("SMTP Server Login") ? atLogin : atNone;
  smtp.Username = Trim(Options().Text("SMTP Server Account"));
  smtp.Password = Trim(Options().Text("SMTP Server Password"));
  smtp.Host = Trim(Options().Text("SMTP Server Server"));
  smtp.Port = StrToInt(Trim(Options().Text("SMTP Server Port")));
  if (Options().Checked("Auto Dial-Up")) DialUpAndWait();
  THourGlass hourGlass;
  try {
    smtp.Connect();
    smtp.Send(&message);
    smtp.Disconnect();
    // A mail that went out is told as plainly as one that did not.
    ShowStatusMessage("Email sent to " + message.Recipients.EMailAddresses());
    if (Options().Checked("Disconnect After Usage")) HangUp();
  } catch (const std::exception& E) {
    WriteErrorLog(E.what());
    ShowStatusMessage(E.what());
    DataModule1->FMotionMailAllowed = true;
    CloseQuietly(smtp);
  }
}
