#pragma once
// The controls one page plays its movie with: the Album page's set while the "Album" title
// button is down, the Image page's otherwise. The movie routines work on the set of the page
// that is showing.

#include "shell/FormRozaz.h"

class TfcPanel;
class TfcImager;
class TfcLabel;
class TMediaPlayer;
class TTrackBar;

struct TMovieSet {
  TMediaPlayer* Player;
  TTrackBar* TrackBar;
  TfcPanel* Panel;
  TfcImager* Still;
  TfcPanel* Statistics;
  TfcLabel* SizeLabel;
  TfcLabel* KBLabel;
  // The player's position and the movie's length.
  TfcLabel* PositionLabel;
  TfcLabel* LengthLabel;
  bool AlbumPage;
};

TMovieSet AlbumMovieSet(TFormRozaz* Form);
TMovieSet ImageMovieSet(TFormRozaz* Form);
TMovieSet PageMovieSet(TFormRozaz* Form);

// The player buttons of each situation, as changes of the enabled set.
void ChangeButtons(TMediaPlayer* Player, TButtonSet Removed, TButtonSet Added);
void ButtonsForPlayback(TMediaPlayer* Player);
void ButtonsForStopped(TMediaPlayer* Player);
// Plays the movie on from where it stands, with the album timer following it and the buttons
// of playback.
void PlayOn(TMediaPlayer* Player);
