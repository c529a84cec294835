#include "pipeline/CurrentPicture.h"

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "imaging/fcImager.h"
#include "pipeline/core/FrameEncoder.h"
#include "shell/FormRozaz.h"

namespace {

// A picture that cannot be taken or is empty is reported; a failed encoding raises.
bool EncodeCurrentJpeg(TFrameConsumer Consumer, std::string& Content) {
  TFormRozaz* form = FormRozaz;
  std::shared_ptr<const std::string> bytes;
  bool copied = false;
  try {
    bytes = form->FFrameEncoder->Jpeg(Consumer, form->FFrameSettings.JpegQuality, copied);
  } catch (const std::exception&) {
    if (copied) throw;
  }
  if (!bytes) {
    form->WriteErrorLog("Assign jpg failed");
    return false;
  }
  Content = *bytes;
  return true;
}

}  // namespace

bool EncodeCurrentPicture(TFrameConsumer Consumer, bool Jpeg, std::string& Content) {
  TFormRozaz* form = FormRozaz;
  if (Jpeg) return EncodeCurrentJpeg(Consumer, Content);
  TMemoryStream stream;
  {
    TFrameHold hold(*form->FCurrentFrame, Consumer);
    const_cast<TBitmap&>(hold.Picture()).SaveToStream(&stream);
  }
  Content.assign(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
  return true;
}

bool CopyLastShot(TFrameConsumer Consumer, const char* FailureText) {
  TFormRozaz* form = FormRozaz;
  TFlagScope copying(form->FLastShotCopying);
  try {
    TFrameHold hold(*form->FCurrentFrame, Consumer);
    form->ImageLastShot->Picture()->Assign(const_cast<TBitmap*>(&hold.Picture()));
  } catch (const std::exception&) {
    form->WriteErrorLog(FailureText);
    return false;
  }
  return true;
}
