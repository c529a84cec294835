// The still frame of a paused or stopped movie: the frame at the player's position, read from
// the movie file on its own, shown in the page's still imager. Saving, copying and printing
// a movie take its picture from there.

#include "album/AlbumMovieSet.h"
#include "framework/Bitmap.h"
#include "imaging/fcImager.h"
#include "platform/AviStillFrames.h"
#include "platform/MediaPlayer.h"

void TFormRozaz::ShowAviFrame() {
  if (FAviFrameBusy) return;
  FAviFrameBusy = true;
  const TMovieSet set = PageMovieSet(this);
  try {
    TAviStillFrames movie(set.Player->FileName());
    TBitmap frame;
    if (movie.GetFrame(set.Player->Position(), frame)) {
      set.Still->Picture()->SetBitmap(&frame);
      set.Still->Invalidate();
    }
  } catch (const EAviFileError&) {
    // A frame that cannot be read leaves the still picture as it was.
  }
  FAviFrameBusy = false;
}
