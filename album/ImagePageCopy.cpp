// Copying the album's current entry to the clipboard as the Image page shows it: the
// processed picture, with the album effects, at its present size, or a movie's still frame
// at the still imager's size. A playing movie stops for the frame and goes on from there.

#include "album/AlbumMovieSet.h"
#include "album/ImagePagePicture.h"
#include "framework/Bitmap.h"
#include "framework/Clipboard.h"
#include "framework/SysUtils.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

void TDataModule1::ActionCopyImageExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  const std::string kind = UpperCase(ExtractFileExt(form->FAlbumFile));
  const bool movie = kind == ".AVI";
  if ((!movie && kind != ".JPG" && kind != ".BMP") || !ImagePageHasPicture(form)) return;
  TMediaPlayer* player = form->MediaPlayerImage;
  const bool playing = movie && player->Mode() == mpPlaying;
  TBitmap picture;
  ShownImagePicture(form, picture);
  Clipboard()->Assign(&picture);
  if (playing) PlayOn(player);
}
