// Playing album movies: the player's buttons, the track bar, the timer that follows playback,
// and closing a playing movie when its page is left.

#include "album/AlbumMovieSet.h"
#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "framework/ShellCtrls.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "framework/WindowDC.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"

namespace {

// Each tick copies the player's position to the track bar, so handlers that set positions
// themselves stop the timer first.
void StopAlbumTimer() { DataModule1->TimerAlbum->SetEnabled(false); }

// After a step Play comes back, and Back unless the step ended on the movie's end, where
// Step goes.
void ButtonsAfterStep(TMediaPlayer* Player) {
  // With a length of 100 and the position at 100, Stop, Pause and Step go and only Play is added.
  // At 60, Stop and Pause go, and Play and Back are added.
  const bool atEnd = Player->Position() == Player->Length();
  ChangeButtons(Player, TButtonSet{btStop, btPause} + (atEnd ? TButtonSet{btStep} : TButtonSet{}),
                TButtonSet{btPlay} + (atEnd ? TButtonSet{} : TButtonSet{btBack}));
}

// After a step back the same towards the start.
void ButtonsAfterBack(TMediaPlayer* Player) {
  // Position 0 takes Back away; at any other position Step is enabled again.
  const bool atStart = Player->Position() == 0;
  ChangeButtons(Player, TButtonSet{btStop, btPause} + (atStart ? TButtonSet{btBack} : TButtonSet{}),
                TButtonSet{btPlay} + (atStart ? TButtonSet{} : TButtonSet{btStep}));
}

void CloseWhilePlaying(TMediaPlayer* Player) {
  // A paused or stopped movie is left open.
  if (Player->Mode() != mpPlaying) return;
  StopAlbumTimer();
  Player->SetWait(true);
  Player->Close();
  Player->SetNotify(false);
  Player->SetWait(false);
  ButtonsForStopped(Player);
}

}  // namespace

// Works on the page that is showing, not on the sender. Play, Pause and Stop leave DoDefault as it
// came, so the player's own action still follows; Step and Back clear it because they move the
// position themselves.
void TFormRozaz::MediaPlayerAlbumClick(TObject* /*Sender*/, TMPBtnType Button, bool& DoDefault) {
  const TMovieSet set = PageMovieSet(this);
  TMediaPlayer* player = set.Player;
  switch (Button) {
    case btPlay:
      DataModule1->TimerAlbum->SetEnabled(true);
      // With no row selected, the first one is taken.
      if (ShellListView1->ItemIndex() < 0) ShellListView1->SetItemIndex(0);
      ButtonsForPlayback(player);
      // The same row plays on in the movie already open; another row is opened first. The playback
      // buttons are set before, so OpenAlbumAvi can still adjust Next and Previous.
      if (ShellListView1->ItemIndex() != FOpenAviIndex) OpenAlbumAvi(ShellListView1->ItemIndex());
      break;
    case btPause:
      StopAlbumTimer();
      // The player is brought to the bar's position before ShowAviFrame, which reads the frame at
      // the player's position.
      player->SetPosition(set.TrackBar->Position());
      ShowAviFrame();
      ChangeButtons(player, {btPause}, {btPlay, btStop});
      break;
    case btStop:
      StopAlbumTimer();
      player->SetPosition(0);
      set.TrackBar->SetPosition(0);
      ShowAviFrame();
      ButtonsForStopped(player);
      break;
    case btStep:
      DoDefault = false;
      StopAlbumTimer();
      if (player->Position() == 0) player->SetPosition(player->Frames());
      if (player->Length() - player->Position() < player->Frames())
        player->SetPosition(player->Length());
      // Frames comes from the track bar's page size of 1, so in mid-movie a step leads from 40 to
      // 41, and a step back from 40 to 39.
      player->SetPosition(player->Position() + player->Frames());
      // Reads the position back from the player, so the bar shows where the player really stands.
      set.TrackBar->SetPosition(player->Position());
      ShowAviFrame();
      ButtonsAfterStep(player);
      break;
    case btBack:
      DoDefault = false;
      StopAlbumTimer();
      if (player->Position() == player->Length())
        player->SetPosition(player->Length() - player->Frames());
      if (player->Position() < player->Frames()) player->SetPosition(0);
      player->SetPosition(player->Position() - player->Frames());
      set.TrackBar->SetPosition(player->Position());
      ShowAviFrame();
      ButtonsAfterBack(player);
      break;
    default: break;
  }
}

void TFormRozaz::TrackBarAlbumChange(TObject* /*Sender*/) {
  const TMovieSet set = PageMovieSet(this);
  TMediaPlayer* player = set.Player;
  TTrackBar* bar = set.TrackBar;
  // Ignores changes while no movie is open or while the bar or the player is hidden.
  if (!player->DeviceOpen() || !bar->Visible() || !player->Visible()) return;
  StopAlbumTimer();
  // Wipes what a drag may have left around the bar on its parent.
  if (TCanvas* dc = GetWindowDC(bar->Parent())) {
    dc->Brush()->SetColor(bar->Parent()->Color());
    dc->FrameRect(bar->BoundsRect());
    ReleaseDC(bar->Parent(), dc);
  }
  // A bar already at the player's position, as after a timer tick has copied it, needs no new
  // still frame.
  const bool moved = player->Position() != bar->Position();
  // Read before the position is set, because it decides below whether the movie plays on.
  const bool playing = player->Mode() == mpPlaying;
  player->SetPosition(bar->Position());
  if (moved) ShowAviFrame();
  // A movie that was not playing stays at the new position, with the timer off.
  if (!playing) return;
  while (FAviFrameBusy) Application->ProcessMessages();
  DataModule1->TimerAlbum->SetEnabled(true);
  player->Play();
}

void TFormRozaz::TimerAlbumTimer(TObject* /*Sender*/) {
  const TMovieSet set = PageMovieSet(this);
  TMediaPlayer* player = set.Player;
  // The timer serves both pages, so a tick may find no open movie on the page showing.
  if (!player->DeviceOpen()) return;
  set.TrackBar->SetPosition(player->Position());
  // Only the exact end counts. There the movie goes back to its first frame, and the timer stops
  // so that the ending is handled once.
  if (player->Position() != player->Length()) return;
  StopAlbumTimer();
  player->SetPosition(0);
  set.TrackBar->SetPosition(0);
  ShowAviFrame();
  player->SetNotify(false);
  ButtonsForStopped(player);
}

// Names its player directly, since the title button may already be down for the other page:
// ShellListView1DblClick sets it before switching.
void TFormRozaz::TabSheetAlbumExit(TObject* /*Sender*/) { CloseWhilePlaying(MediaPlayerAlbum); }

void TFormRozaz::TabSheetImageExit(TObject* /*Sender*/) { CloseWhilePlaying(MediaPlayerImage); }
