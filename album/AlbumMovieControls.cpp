// The movie controls of the Album and Image pages: on each page a panel holding the still
// frame, under it the track bar and the player's button bar, beside it the movie's statistics.
// All start hidden; a selected movie shows them.

#include "album/AlbumMovieSet.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/PageControl.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"
#include "shell/MakeControl.h"

namespace {

// The starting side of both movie panels, equal to the width CreateAlbumPage gives the left panel.
// The bar and the player are placed from it: the bar's top is 230, the player's 230 + 20 = 250.
constexpr int MoviePanelSize = 230;
constexpr int TrackBarHeight = 20;
constexpr int PlayerHeight = 30;

// Creates the control through Make and hides it at once, so nothing of a movie shows until
// ShowMovieControls runs.
template <class T>
T* HiddenControl(TComponent* Owner, TWinControl* Parent, const char* Name) {
  T* control = Make<T>(Owner, Parent, Name);
  control->SetVisible(false);
  return control;
}

// Without caption, bevel or a colour of its own, the panel shows nothing but the movie or its
// still frame.
TfcPanel* MoviePanel(TComponent* Owner, TWinControl* Parent, const char* Name) {
  auto* panel = HiddenControl<TfcPanel>(Owner, Parent, Name);
  panel->SetCaption("");
  panel->SetBevelOuter(bvNone);
  panel->SetParentColor(true);
  return panel;
}

// The still frame lies where the player shows the movie, so a paused movie looks the same.
TfcImager* StillImager(TComponent* Owner, TWinControl* Panel, const char* Name) {
  // Not hidden itself: it appears and disappears with the panel it lies on.
  auto* imager = new TfcImager(Owner);
  imager->SetName(Name);
  imager->SetParent(Panel);
  imager->SetPreProcess(false);
  imager->SetDrawStyle(dsStretch);
  // Takes the panel's size at this moment, so the panel needs its bounds first. FitMovie and
  // KeepNaturalSize set new bounds once a movie is open.
  imager->SetBounds(0, 0, Panel->Width(), Panel->Height());
  return imager;
}

// The bar under the movie panel, the player's buttons under the bar, until the page's layout
// places them.
TTrackBar* MovieTrackBar(TComponent* Owner, TWinControl* Parent, const char* Name) {
  auto* bar = HiddenControl<TTrackBar>(Owner, Parent, Name);
  // More than a track bar setting: opening a movie passes the page size to the player as its
  // Frames, so it is also how far Step and Back move.
  bar->SetPageSize(1);
  bar->SetFrequency(1);
  bar->SetThumbLength(10);
  bar->SetTickStyle(tsNone);
  // Ten wider than the panel, 240 for 230, the same margin KeepNaturalSize keeps.
  bar->SetBounds(0, MoviePanelSize, MoviePanelSize + 10, TrackBarHeight);
  return bar;
}

TMediaPlayer* MoviePlayer(TComponent* Owner, TWinControl* Parent, const char* Name) {
  auto* player = HiddenControl<TMediaPlayer>(Owner, Parent, Name);
  player->SetVisibleButtons(TButtonSet{btPlay, btPause, btStop, btStep, btBack});
  // Holds btNext and btPrev, which are not among the visible buttons; OpenAlbumAvi switches them
  // by the row's place in the list.
  player->SetEnabledButtons(TButtonSet{btPlay, btPause, btStop, btNext, btPrev, btStep, btBack});
  player->SetShowHint(true);
  player->SetBounds(0, MoviePanelSize + TrackBarHeight, 141, PlayerHeight);
  return player;
}

}  // namespace

// Needs both parent panels, both tab sheets and the data module with its timer to exist already.
// Each panel gets its bounds before its still imager is made, because the imager copies them.
// ConnectAlbumPage uses the still imagers, so it has to come later.
void TFormRozaz::CreateMovieControls() {
  fcPanelAVIPreview = MoviePanel(this, fcPanelAlbumLeft, "fcPanelAVIPreview");
  fcPanelAVIPreview->SetBounds(0, 0, MoviePanelSize, MoviePanelSize);
  fcImagerAlbumStop = StillImager(this, fcPanelAVIPreview, "fcImagerAlbumStop");
  TrackBarAlbum = MovieTrackBar(this, fcPanelAlbumLeft, "TrackBarAlbum");
  MediaPlayerAlbum = MoviePlayer(this, fcPanelAlbumLeft, "MediaPlayerAlbum");

  fcPanelAVIImage = MoviePanel(this, fcPanelAlbumImage, "fcPanelAVIImage");
  fcPanelAVIImage->SetBounds(0, 0, MoviePanelSize, MoviePanelSize);
  fcImagerImageStop = StillImager(this, fcPanelAVIImage, "fcImagerImageStop");
  TrackBarImage = MovieTrackBar(this, fcPanelAlbumImage, "TrackBarImage");
  MediaPlayerImage = MoviePlayer(this, fcPanelAlbumImage, "MediaPlayerImage");

  // Both players share the handlers. A click works on the page that is showing, while a notice is
  // matched to the player that sent it.
  for (TMediaPlayer* player : {MediaPlayerAlbum, MediaPlayerImage}) {
    player->OnClick = [this](TObject* Sender, TMPBtnType Button, bool& DoDefault) {
      MediaPlayerAlbumClick(Sender, Button, DoDefault);
    };
    player->OnNotify = [this](TObject* Sender) { MediaPlayerAlbumNotify(Sender); };
  }
  for (TTrackBar* bar : {TrackBarAlbum, TrackBarImage})
    bar->OnChange = [this](TObject* Sender) { TrackBarAlbumChange(Sender); };
  DataModule1->TimerAlbum->OnTimer = [this](TObject* Sender) { TimerAlbumTimer(Sender); };
  TabSheetAlbum->OnExit = [this](TObject* Sender) { TabSheetAlbumExit(Sender); };
  TabSheetImage->OnExit = [this](TObject* Sender) { TabSheetImageExit(Sender); };
}

// The values fill TMovieSet by position, so a field added or moved there must be followed here and
// in ImageMovieSet. The set only points at the form's controls and owns none of them.
TMovieSet AlbumMovieSet(TFormRozaz* Form) {
  return {Form->MediaPlayerAlbum,     Form->TrackBarAlbum,
          Form->fcPanelAVIPreview,    Form->fcImagerAlbumStop,
          Form->fcPanelStatisticsAVI, Form->fcLabelAVISize,
          Form->fcLabelAVIKB,         Form->fcLabelAVILength,
          Form->fcLabelAVICurrent,    true};
}

// The false at the end makes SizeMovie keep the movie's natural size instead of fitting it to the
// panel.
TMovieSet ImageMovieSet(TFormRozaz* Form) {
  return {Form->MediaPlayerImage,          Form->TrackBarImage,
          Form->fcPanelAVIImage,           Form->fcImagerImageStop,
          Form->fcPanelStatisticsAVIImage, Form->fcLabelAVIImageSize,
          Form->fcLabelAVIImageKB,         Form->fcLabelAVIImageLength,
          Form->fcLabelAVIImageCurrent,    false};
}

// Decided anew at each call from the title button, so a set kept across a change of page would
// still point at the page left behind.
TMovieSet PageMovieSet(TFormRozaz* Form) {
  return Form->fcButtonGroupTitlefcShapeBtnAlbum->Down() ? AlbumMovieSet(Form)
                                                         : ImageMovieSet(Form);
}

// Removes first and adds second, so a button named in both ends up enabled, and one named in
// neither keeps its state. From {btPlay, btNext}, ButtonsForPlayback makes {btNext, btStop,
// btBack, btStep, btPause}.
void ChangeButtons(TMediaPlayer* Player, TButtonSet Removed, TButtonSet Added) {
  Player->SetEnabledButtons(Player->EnabledButtons() - Removed + Added);
}

void ButtonsForPlayback(TMediaPlayer* Player) {
  ChangeButtons(Player, {btPlay}, {btStop, btBack, btStep, btPause});
}

// btStep is not named, so it stays as it was.
void ButtonsForStopped(TMediaPlayer* Player) {
  ChangeButtons(Player, {btStop, btPause, btBack}, {btPlay});
}

// Expects a player whose movie is already open, as PreviewAlbumAvi leaves it.
void PlayOn(TMediaPlayer* Player) {
  DataModule1->TimerAlbum->SetEnabled(true);
  Player->Play();
  ButtonsForPlayback(Player);
}
