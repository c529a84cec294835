#pragma once
// The picture of the album's current entry as the Image page shows it: what the print,
// wallpaper, save and copy actions take. For a movie it is the still frame at the player's
// position: the Image page's player is stopped there first, and the frame is taken at the
// still imager's size.

class TBitmap;
class TFormRozaz;

// False when the Image page shows no picture and no movie.
bool ImagePageHasPicture(TFormRozaz* Form);
// The album imager's processed picture at the size it is shown (zoomed or not), or a movie's
// still frame.
void ShownImagePicture(TFormRozaz* Form, TBitmap& Picture);
// The processed picture at the picture's own size: the imager runs its effects at that size
// for the copy and goes back to the shown size after. A movie's still frame as shown, taken
// with the still imager's effects.
void OwnSizeImagePicture(TFormRozaz* Form, TBitmap& Picture);
