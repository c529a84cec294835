#include "pipeline/CurrentPicture.h"

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "framework/Stream.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/JPEGImage.h"
#include "shell/FormRozaz.h"

int CurrentJpegQuality() {
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(FormRozaz->FindComponent("wwDBSpinEditJPEGQuality"));
  return spin ? static_cast<int>(spin->Value()) : 90;
}

bool EncodeCurrentPicture(TFrameConsumer Consumer, bool Jpeg, std::string& Content) {
  TFormRozaz* form = FormRozaz;
  TMemoryStream stream;
  if (!Jpeg) {
    TFrameHold hold(*form->FCurrentFrame, Consumer);
    const_cast<TBitmap&>(hold.Picture()).SaveToStream(&stream);
  } else {
    TJPEGImage jpeg;
    try {
      {
        TFrameHold hold(*form->FCurrentFrame, Consumer);
        jpeg.Assign(const_cast<TBitmap*>(&hold.Picture()));
      }
      if (jpeg.Empty()) throw EInvalidGraphic("The current picture is empty");
      jpeg.SetCompressionQuality(CurrentJpegQuality());
    } catch (const std::exception&) {
      form->WriteErrorLog("Assign jpg failed");
      return false;
    }
    jpeg.SaveToStream(&stream);
  }
  Content.assign(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
  return true;
}

bool CopyLastShot(TFrameConsumer Consumer, const char* FailureText) {
  TFormRozaz* form = FormRozaz;
  bool copied = true;
  form->FLastShotCopying = true;
  try {
    TFrameHold hold(*form->FCurrentFrame, Consumer);
    form->ImageLastShot->Picture()->Assign(const_cast<TBitmap*>(&hold.Picture()));
  } catch (const std::exception&) {
    form->WriteErrorLog(FailureText);
    copied = false;
  }
  form->FLastShotCopying = false;
  return copied;
}
