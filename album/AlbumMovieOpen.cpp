// Opening album movies: the preview of a selected movie on the page showing, the Play
// button's re-open of the selected row, closing both players and hiding every preview.

#include "album/AlbumMovieSet.h"
#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"

namespace {

// Numerator / Denominator rounded to the nearest whole number, halves to the even one.
int RoundHalfEven(long long Numerator, long long Denominator) {
  long long quotient = Numerator / Denominator;
  const long long twice = 2 * (Numerator % Denominator);
  if (twice > Denominator || (twice == Denominator && quotient % 2 != 0)) ++quotient;
  return static_cast<int>(quotient);
}

// The movie as wide as its panel, keeping its aspect ratio, sitting on the panel's bottom; the
// panel takes the movie's height, so that no empty part of it lies over the folder tree. The
// still frame lies under the movie.
void FitMovie(const TMovieSet& Set) {
  const TRect natural = Set.Player->DisplayRect();
  if (natural.Width() <= 0) return;
  const int width = Set.Panel->Width();
  const int height =
      RoundHalfEven(static_cast<long long>(natural.Height()) * width, natural.Width());
  Set.Panel->SetHeight(height);
  const TRect shown = Rect(0, Set.Panel->Height() - height, width, Set.Panel->Height());
  Set.Player->SetDisplayRect(shown);
  Set.Still->SetBounds(shown.Left, shown.Top, shown.Width(), shown.Height());
}

// On the Image page the movie keeps its own size: the panel takes it.
void KeepNaturalSize(const TMovieSet& Set) {
  const TRect natural = Set.Player->DisplayRect();
  Set.Panel->SetBounds(Set.Panel->Left(), Set.Panel->Top(), natural.Width(), natural.Height());
  Set.Still->SetBounds(0, 0, natural.Width(), natural.Height());
  Set.TrackBar->SetWidth(Set.Panel->Width() + 10);
}

void SizeMovie(const TMovieSet& Set) {
  if (Set.AlbumPage)
    FitMovie(Set);
  else
    KeepNaturalSize(Set);
}

void ShowMovieControls(const TMovieSet& Set) {
  Set.Panel->Show();
  Set.TrackBar->Show();
  Set.Player->Show();
  Set.Statistics->Show();
}

}  // namespace

bool TFormRozaz::PreviewAlbumAvi(const std::string& FileName, long long KiloBytes) {
  const TMovieSet set = PageMovieSet(this);
  TMediaPlayer* player = set.Player;
  set.Still->Picture()->Assign(nullptr);
  player->SetFileName(FileName);
  player->SetDeviceType(dtAutoSelect);
  player->SetWait(true);
  try {
    player->Open();
  } catch (const EMCIDeviceError&) {
    WriteErrorLog("Open album avi file failed");
    player->SetWait(false);
    HideAlbumPreviews();
    return false;
  }
  player->SetWait(false);
  const TRect natural = player->DisplayRect();
  set.SizeLabel->SetCaption(IntToStr(natural.Width()) + "x" + IntToStr(natural.Height()));
  set.KBLabel->SetCaption(IntToStr(KiloBytes) + " Kb");
  player->SetFrames(set.TrackBar->PageSize());
  // The thumb of the movie shown before would otherwise stay until the first timer tick.
  set.TrackBar->SetPosition(0);
  set.TrackBar->SetMax(player->Length());
  set.TrackBar->SetFrequency(set.TrackBar->Max() / 10);
  player->SetDisplay(set.Panel);
  player->SetNotify(true);
  player->SetTimeFormat(tfFrames);
  SizeMovie(set);
  // The Play button re-opens the movie only when another row was selected since.
  FOpenAviIndex = ShellListView1->ItemIndex();
  PlayOn(player);
  if (set.AlbumPage) {
    fcImagerAlbumPreview->Hide();
    fcPanelStatisticsImage->Hide();
  } else {
    fcLabelAVIImageCount->SetCaption(AlbumListPosition());
    ParkImageOptionsPanel();
    fcImagerAlbumImage->Hide();
    fcPanelStatisticsImageImage->Hide();
  }
  ShowMovieControls(set);
  return true;
}

void TFormRozaz::OpenAlbumAvi(int Row) {
  TShellFolder* selected = ShellListView1->Selected();
  TShellFolder* row = ShellListView1->Folders(Row);
  if (!selected || !row || UpperCase(ExtractFileExt(Trim(selected->PathName))) != ".AVI") return;
  const TMovieSet set = PageMovieSet(this);
  TMediaPlayer* player = set.Player;
  player->SetNotify(false);
  if (player->Mode() == mpPlaying) player->Stop();
  player->SetFileName(row->PathName);
  player->Open();  // a failure goes to the application's error report
  player->SetFrames(set.TrackBar->PageSize());
  player->SetNotify(true);
  FOpenAviIndex = Row;
  SizeMovie(set);
  ArrangePanels();  // the movie may have another shape than the one shown before
  if (Row < ShellListView1->Count() - 1)
    ChangeButtons(player, {}, {btNext});
  else
    ChangeButtons(player, {btNext}, {});
  const std::string name = ExtractFileName(selected->PathName);
  for (TfcLabel* label : {fcLabelAVIName, fcLabelName, fcLabelAVIImageName, fcLabelImageName})
    label->SetCaption(name);
  if (Row == 0) ChangeButtons(player, {btPrev}, {});
}

void TFormRozaz::CloseAlbumPlayers() {
  for (TMediaPlayer* player : {MediaPlayerImage, MediaPlayerAlbum}) {
    player->SetWait(true);
    player->SetNotify(false);
    if (player->DeviceOpen()) player->Close();
    player->SetDisplay(nullptr);
    player->SetFileName("");
    player->SetWait(false);
  }
}

void TFormRozaz::HideAlbumPreviews() {
  ParkImageOptionsPanel();
  for (TControl* control : std::initializer_list<TControl*>{
           fcImagerAlbumPreview, fcPanelStatisticsImage, fcPanelAVIPreview, TrackBarAlbum,
           MediaPlayerAlbum, fcImagerAlbumImage, fcPanelAVIImage, TrackBarImage, MediaPlayerImage,
           fcPanelStatisticsAVI, fcPanelStatisticsAVIImage, fcPanelStatisticsImageImage})
    control->Hide();
}
