// Copying the album's current entry to the clipboard as the Image page shows it: the
// processed picture, with the album effects, at its present size.

#include "framework/Bitmap.h"
#include "framework/Clipboard.h"
#include "framework/SysUtils.h"
#include "imaging/fcImager.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

void TDataModule1::ActionCopyImageExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  const std::string kind = UpperCase(ExtractFileExt(form->FAlbumFile));
  if (kind != ".JPG" && kind != ".BMP") return;
  TBitmap picture;
  form->fcImagerAlbumImage->WorkBitmap()->SaveToBitmap(&picture);
  Clipboard()->Assign(&picture);
}
