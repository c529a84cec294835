// Saving the album's current entry under a new name, as a JPEG or a BMP file of what the
// Image page shows (the album effects included). The file is written beside its target and
// renamed over it, so a failed write leaves an old file of that name as it was. A saved
// picture already carries the effects, so afterwards the album shows it with them off.

#include <string>

#include "album/ImagePagePicture.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/FileDialogs.h"
#include "framework/ShellCtrls.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/AtomicFile.h"
#include "platform/JPEGImage.h"
#include "shell/CurrentFolderKeeper.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr unsigned PictureFileMode = 0644;
constexpr int JpegFilter = 1;

TwwInspectorItem* AlbumEffectsGate(TFormRozaz* Form) {
  return Form->InspectorImageEffects->FindItemByTagString("Enable Image Effects");
}

std::string PictureFileContent(TFormRozaz* Form, TBitmap& Picture, bool Jpeg) {
  TMemoryStream stream;
  if (Jpeg) {
    TJPEGImage jpeg;
    jpeg.Assign(&Picture);
    jpeg.SetCompressionQuality(Form->FFrameSettings.JpegQuality);
    jpeg.SaveToStream(&stream);
  } else {
    Form->fcImagerAlbumImage->UpdateImage();
    Picture.SaveToStream(&stream);
  }
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Writes Picture to Path, after asking before an existing file is replaced; the album's
// effects go off once the file carries them. Raises when the file cannot be written.
void WritePictureFile(TFormRozaz* Form, TBitmap& Picture, const std::string& Path, bool Jpeg) {
  if (FileExists(Path) && MessageBox("Are you sure you wish to overwrite this file?",
                                     "Quellor VadOze", MB_OKCANCEL) != IDOK)
    return;
  ReplaceFileAtomically(Path, PictureFileContent(Form, Picture, Jpeg), PictureFileMode);
  if (TwwInspectorItem* gate = AlbumEffectsGate(Form)) gate->SetChecked(false);
}

}  // namespace

void TDataModule1::ActionSaveImageExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  TCurrentFolderKeeper keeper;
  const std::string entry = form->FAlbumFile;
  TBitmap picture;
  ShownImagePicture(form, picture);
  const std::string name = ExtractFileName(entry);
  SavePictureDialogImage->SetFileName(name.substr(0, name.find('.')));
  SavePictureDialogImage->SetInitialDir(ExtractFilePath(entry));
  if (SavePictureDialogImage->Execute()) {
    const bool jpeg = SavePictureDialogImage->FilterIndex() == JpegFilter;
    std::string path = SavePictureDialogImage->FileName();
    if (path.find('.') == std::string::npos) path += jpeg ? ".jpg" : ".bmp";
    try {
      WritePictureFile(form, picture, path, jpeg);
    } catch (const Exception& E) {
      form->WriteErrorLog(E.Message);
      form->ShowStatusMessage(E.Message);
      return;
    }
    form->FAlbumFile = ExtractFilePath(entry) + ExtractFileName(path);
  }
  form->FReselectAlbumFile = true;
  form->ShellListView1Click(form->ShellListView1);
  form->FReselectAlbumFile = false;
  TwwInspectorItem* gate = AlbumEffectsGate(form);
  if (gate && !gate->IsChecked())
    form->InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
  form->InspectorImageEffects->Refresh();
}
