#include "album/ImagePagePicture.h"

#include "framework/Bitmap.h"
#include "imaging/fcImager.h"
#include "shell/FormRozaz.h"

bool ImagePageHasPicture(TFormRozaz* Form) { return !Form->fcImagerAlbumImage->PictureEmpty(); }

void ShownImagePicture(TFormRozaz* Form, TBitmap& Picture) {
  Form->fcImagerAlbumImage->WorkBitmap()->SaveToBitmap(&Picture);
}

void OwnSizeImagePicture(TFormRozaz* Form, TBitmap& Picture) {
  TfcImager* imager = Form->fcImagerAlbumImage;
  imager->SetPreProcess(true);
  try {
    imager->WorkBitmap()->SaveToBitmap(&Picture);
  } catch (...) {
    imager->SetPreProcess(false);
    throw;
  }
  imager->SetPreProcess(false);
}
