#pragma once
// The picture of the album's current entry as the Image page shows it: what the print and
// wallpaper actions take.

class TBitmap;
class TFormRozaz;

// False when the Image page shows no picture.
bool ImagePageHasPicture(TFormRozaz* Form);
// The album imager's processed picture at the size it is shown (zoomed or not).
void ShownImagePicture(TFormRozaz* Form, TBitmap& Picture);
// The processed picture at the picture's own size: the imager runs its effects at that size
// for the copy and goes back to the shown size after.
void OwnSizeImagePicture(TFormRozaz* Form, TBitmap& Picture);
