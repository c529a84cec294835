// The offer to install the picture readers that PNG, GIF, TIFF and ICO files need, made when
// an option asks for one of those formats and the readers are missing.

#include "framework/Dialogs.h"
#include "framework/Shell.h"
#include "shell/FormRozaz.h"

void TFormRozaz::OfferPictureReaders() {
  const int answer = MessageBox(
      "Reading PNG, GIF, TIFF and ICO pictures needs the Qt image format plug-ins. Install the "
      "package qt6-image-formats-plugins.",
      "VadOze", MB_OKCANCEL);
  if (answer == IDOK)
    ShellExecute(this, "open", "https://packages.debian.org/qt6-image-formats-plugins",
                 SW_SHOWNORMAL);
}
