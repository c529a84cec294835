/*
 * Hands the composed frame on as file bytes or as a copy in the last-shot imager. JPEG requests go
 * through the form's frame encoder; the other two read FCurrentFrame under a TFrameHold. Content
 * is assigned only once the bytes are complete.
 */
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

// The composed picture is empty while the video source gives none (a folder without a
// readable picture) and before the first composition.
const char* const NoPicture = "the video source gives no picture";

std::string EncodeCurrentJpeg(TFrameConsumer Consumer, std::string& Content) {
  TFormRozaz* form = FormRozaz;
  std::shared_ptr<const std::string> bytes;
  bool copied = false;
  try {
    bytes = form->FFrameEncoder->Jpeg(Consumer, form->FFrameSettings.JpegQuality, copied);
  } catch (const std::exception& E) {
    // With copied set, the encoding itself failed and the caller gets the exception; before that,
    // the failure becomes a returned reason.
    if (copied) throw;
    const std::string cause = E.what();
    // An empty return means success, so a cause without text needs words of its own.
    return cause.empty() ? "the picture could not be copied" : cause;
  }
  if (!bytes) return NoPicture;
  Content = *bytes;
  return {};
}

}  // namespace

std::string EncodeCurrentPicture(TFrameConsumer Consumer, bool Jpeg, std::string& Content) {
  TFormRozaz* form = FormRozaz;
  if (Jpeg) return EncodeCurrentJpeg(Consumer, Content);
  TMemoryStream stream;
  {
    // The inner block ends the hold before Content is filled.
    TFrameHold hold(*form->FCurrentFrame, Consumer);
    if (hold.Picture().Empty()) return NoPicture;
    const_cast<TBitmap&>(hold.Picture()).SaveToStream(&stream);
  }
  Content.assign(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
  return {};
}

bool CopyLastShot(TFrameConsumer Consumer, const char* FailureText) {
  TFormRozaz* form = FormRozaz;
  // Declared outside the try, so the flag outlasts the hold, on failure too; ShowFrame returns at
  // once while it is set.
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
