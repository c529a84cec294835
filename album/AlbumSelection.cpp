// The album selection: the entry chosen in the list (or the one kept in FAlbumFile) becomes
// the album's current entry. A picture is previewed on the Album page, put into the Image
// page's imager and described by the statistics; a folder empties the names and hides the
// previews; nothing chosen parks the Image page's options panel.

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "framework/ActnList.h"
#include "framework/Bitmap.h"
#include "framework/PageControl.h"
#include "framework/Picture.h"
#include "framework/ShellCtrls.h"
#include "framework/Splitter.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/JPEGImage.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The size in kilobytes, rounded up; 0 for a file whose size cannot be read.
int64_t FileKiloBytes(const std::string& FileName) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(FileName, error);
  return error ? 0 : static_cast<int64_t>((bytes + 1023) / 1024);
}

std::string SizeText(int Width, int Height) { return IntToStr(Width) + "x" + IntToStr(Height); }

// The largest album picture, in pixels: 2^26 (192 MB in 24 bits) holds the photos of the
// largest cameras people carry, about 60 million pixels.
constexpr int64_t kMaxPhotoPixels = int64_t{1} << 26;

// The picture of a ".JPG" through the JPEG decoder into a bitmap, any other by the picture's
// own loader. The decoder refuses a header that promises more pixels than a photo has.
void LoadAlbumPicture(const std::string& FileName, const std::string& Kind, TPicture& Picture) {
  if (Kind != ".JPG") {
    Picture.LoadFromFile(FileName);
    return;
  }
  TJPEGImage jpeg;
  jpeg.SetMaxPixels(kMaxPhotoPixels);
  jpeg.LoadFromFile(FileName);
  Picture.Bitmap()->Assign(&jpeg);
}

}  // namespace

void TFormRozaz::ShellListView1Click(TObject*) {
  const TShellFolder* row = ShellListView1->Selected();
  if (!FReselectAlbumFile && !row) {
    ParkImageOptionsPanel();
    return;
  }
  DataModule1->TimerAlbum->SetEnabled(false);
  TabSheetAlbumExit(TabSheetAlbum);
  DataModule1->FZoomPercentMovie = 0;
  DataModule1->FZoomPercentPicture = 0;
  std::string entry;
  if (FReselectAlbumFile) {
    entry = FAlbumFile;
    SelectAlbumFileRow();
  } else {
    entry = Trim(row->PathName);
  }
  const std::string kind = UpperCase(ExtractFileExt(entry));
  CloseAlbumPlayers();
  if (FileExists(entry) && (kind == ".JPG" || kind == ".BMP")) {
    if (!ShowAlbumPicture(entry)) return;
  } else if (kind == ".AVI") {
    // A movie that is gone still goes to the player, whose open reports it.
    DataModule1->ActionImageEffects->SetEnabled(false);
    if (!PreviewAlbumAvi(entry, FileKiloBytes(entry))) {
      ArrangePanels();  // the tree takes back the room of the movie shown before
      return;
    }
  }
  row = ShellListView1->Selected();
  ShowAlbumNames(entry, FReselectAlbumFile || (row && !row->IsFolder));
  if (!FReselectAlbumFile && row) FAlbumFile = row->PathName;
  ArrangePanels();
}

// False when the file is no picture: it is reported and the previous picture stays.
bool TFormRozaz::ShowAlbumPicture(const std::string& FileName) {
  DataModule1->ActionImageEffects->SetEnabled(true);
  fcImagerAlbumImage->SetVisible(false);
  fcImagerAlbumImage->BitmapOptions()->AlphaBlend()->SetBitmap(nullptr);
  TPicture picture;
  try {
    LoadAlbumPicture(FileName, UpperCase(ExtractFileExt(FileName)), picture);
    fcImagerAlbumPreview->SetPicture(&picture);
  } catch (const std::exception&) {
    WriteErrorLog("Load album image file failed");
    // The previous picture stays; without one there is nothing to show.
    fcImagerAlbumImage->SetVisible(!fcImagerAlbumImage->PictureEmpty());
    fcPanelStatisticsAVIImage->SetVisible(false);
    fcPanelStatisticsImageImage->SetVisible(true);
    return false;
  }
  fcImagerAlbumImage->SetBounds(fcImagerAlbumImage->Left(), fcImagerAlbumImage->Top(),
                                picture.Width(), picture.Height());
  fcImagerAlbumImage->SetPicture(&picture);
  const std::string size = SizeText(fcImagerAlbumImage->Width(), fcImagerAlbumImage->Height());
  fcLabelSize->SetCaption(size);
  fcLabelImageSize->SetCaption(size);
  // The blend bitmap was emptied above; the blend row's handler loads it again for this
  // picture.
  ApplyImageEffect(egAlbum, fxAlphaBlend);
  const std::string kiloBytes = IntToStr(FileKiloBytes(FileName)) + " Kb";
  fcLabelImageKB->SetCaption(kiloBytes);
  fcLabelKB->SetCaption(kiloBytes);
  fcLabelImageCount->SetCaption(AlbumListPosition());
  fcImagerAlbumPreview->SetVisible(true);
  for (TControl* movie :
       std::initializer_list<TControl*>{fcPanelAVIPreview, TrackBarAlbum, MediaPlayerAlbum,
                                        fcPanelAVIImage, TrackBarImage, MediaPlayerImage})
    movie->SetVisible(false);
  fcImagerAlbumImage->SetVisible(true);
  fcPanelStatisticsImage->SetVisible(true);
  fcPanelStatisticsImageImage->SetVisible(true);
  fcPanelStatisticsAVI->SetVisible(false);
  fcPanelStatisticsAVIImage->SetVisible(false);
  if (!Splitter3->Visible()) RestoreImageOptionsPanel();
  return true;
}

void TFormRozaz::ShowAlbumNames(const std::string& Entry, bool IsFile) {
  const std::string name = IsFile ? ExtractFileName(Entry) : std::string();
  for (TfcLabel* label : {fcLabelAVIName, fcLabelName, fcLabelAVIImageName, fcLabelImageName})
    label->SetCaption(name);
  DataModule1->ActionDelete->SetEnabled(IsFile);
  if (IsFile) return;
  DataModule1->ActionImageEffects->SetEnabled(false);
  HideAlbumPreviews();
}

// "3 from 12": the selected row counted from 1, and the rows of the list.
std::string TFormRozaz::AlbumListPosition() const {
  return IntToStr(ShellListView1->ItemIndex() + 1) + " from " + IntToStr(ShellListView1->Count());
}

void TFormRozaz::ParkImageOptionsPanel() {
  if (!Splitter3->Visible()) return;
  if (TwwInspectorItem* row = InspectorOptions->FindItemByTagString("PanelImageWidth"))
    row->SetEditText(IntToStr(fcPanelImage->Width()));
  fcPanelImage->SetWidth(1);
  Splitter3->SetVisible(false);
  fcImageBtnImageHide->SetVisible(false);
  Splitter3->SetCursor(crDefault);
  Splitter3Moved(nullptr);
}

void TFormRozaz::RestoreImageOptionsPanel() {
  fcPanelImage->SetWidth(StrToIntDef(Options().Text("PanelImageWidth"), fcPanelImage->Width()));
  Splitter3->SetVisible(true);
  fcImageBtnImageHide->SetVisible(true);
  Splitter3->SetCursor(crHSplit);
  Splitter3Moved(nullptr);
}
