#include "album/ImagePagePicture.h"

#include "album/AlbumMovieSet.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

bool EntryIsMovie(TFormRozaz* Form) {
  return UpperCase(ExtractFileExt(Form->FAlbumFile)) == ".AVI";
}

// Copies Imager's picture with its preprocessing on, switched off again in every case.
template <class Copy>
void WithPreProcess(TfcImager* Imager, Copy Taking) {
  Imager->SetPreProcess(true);
  try {
    Taking();
  } catch (...) {
    Imager->SetPreProcess(false);
    throw;
  }
  Imager->SetPreProcess(false);
}

// The movie stops where it is, and that frame becomes the still picture.
void StopAtStillFrame(TFormRozaz* Form) {
  TMediaPlayer* player = Form->MediaPlayerImage;
  if (player->Mode() == mpPlaying) player->Stop();
  DataModule1->TimerAlbum->SetEnabled(false);
  player->SetNotify(false);
  ButtonsForStopped(player);
  Form->ShowAviFrame();
}

// The still picture stretched into a bitmap of the still imager's size, which is the size the
// page shows the movie at.
void StillFramePicture(TfcImager* Still, TBitmap& Picture) {
  Picture.SetPixelFormat(pf24bit);
  Picture.SetSize(Still->Width(), Still->Height());
  Picture.Canvas()->StretchDraw(Rect(0, 0, Still->Width(), Still->Height()),
                                Still->Picture()->Graphic());
}

}  // namespace

bool ImagePageHasPicture(TFormRozaz* Form) {
  if (EntryIsMovie(Form)) return Form->MediaPlayerImage->DeviceOpen();
  return !Form->fcImagerAlbumImage->PictureEmpty();
}

void ShownImagePicture(TFormRozaz* Form, TBitmap& Picture) {
  if (EntryIsMovie(Form)) {
    StopAtStillFrame(Form);
    StillFramePicture(Form->fcImagerImageStop, Picture);
    return;
  }
  Form->fcImagerAlbumImage->WorkBitmap()->SaveToBitmap(&Picture);
}

void OwnSizeImagePicture(TFormRozaz* Form, TBitmap& Picture) {
  if (EntryIsMovie(Form)) {
    StopAtStillFrame(Form);
    TfcImager* still = Form->fcImagerImageStop;
    WithPreProcess(still, [&] { StillFramePicture(still, Picture); });
    return;
  }
  TfcImager* imager = Form->fcImagerAlbumImage;
  WithPreProcess(imager, [&] { imager->WorkBitmap()->SaveToBitmap(&Picture); });
}
