// Zoom of what the Image page shows, a picture or a movie, in steps of percent of its own
// size: Increase and Decrease never pass through the own size (+5 % goes down to −5 %), a
// decrease that would leave a side of nothing is refused, and Real size loads the entry again.

#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "framework/ActnList.h"
#include "framework/Picture.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

bool ShowsMovie(TFormRozaz* Form) { return UpperCase(ExtractFileExt(Form->FAlbumFile)) == ".AVI"; }

// Side × (100 + Percent) / 100, rounded to the nearest whole number, halves to the even one.
int ZoomedSide(int Side, int Percent) {
  const long long scaled = static_cast<long long>(Side) * (100 + Percent);
  long long whole = scaled / 100, rest = scaled % 100;
  if (rest < 0) {
    whole -= 1;
    rest += 100;
  }
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return static_cast<int>(whole);
}

// The own size of the picture in Imager; the imager's size while it has no picture.
TSize ZoomBasis(TfcImager* Imager) {
  const int w = Imager->Picture()->Width(), h = Imager->Picture()->Height();
  if (w == 0 || h == 0) return TSize{Imager->Width(), Imager->Height()};
  return TSize{w, h};
}

TSize ZoomedSize(TFormRozaz* Form, int Percent) {
  const TSize basis =
      ZoomBasis(ShowsMovie(Form) ? Form->fcImagerImageStop : Form->fcImagerAlbumImage);
  return TSize{ZoomedSide(basis.cx, Percent), ZoomedSide(basis.cy, Percent)};
}

std::string SizeText(TSize Size) { return IntToStr(Size.cx) + "x" + IntToStr(Size.cy); }

// The imager stretches the picture to its new size; the size label follows, and the
// kilobytes, which belong to the file, no longer match what shows.
void ShowZoomedPicture(TFormRozaz* Form, TSize Size) {
  TfcImager* imager = Form->fcImagerAlbumImage;
  imager->SetBounds(imager->Left(), imager->Top(), Size.cx, Size.cy);
  Form->fcLabelImageKB->SetCaption("");
  Form->fcLabelImageSize->SetCaption(SizeText(Size));
}

// The player stretches the movie and the track bar keeps its length under the panel. The
// still imager keeps the movie's own size, the basis of every zoom step.
void ShowZoomedMovie(TFormRozaz* Form, TSize Size) {
  TMediaPlayer* player = Form->MediaPlayerImage;
  TfcPanel* panel = Form->fcPanelAVIImage;
  player->SetWait(true);
  player->SetDisplayRect(Rect(0, 0, Size.cx, Size.cy));
  panel->SetBounds(panel->Left(), panel->Top(), Size.cx, Size.cy);
  player->SetWait(false);
  Form->fcLabelAVIImageKB->SetCaption("");
  Form->fcLabelAVIImageSize->SetCaption(SizeText(Size));
  Form->TrackBarImage->SetWidth(Size.cx + 10);
}

void ShowZoomed(TFormRozaz* Form, TSize Size) {
  if (ShowsMovie(Form))
    ShowZoomedMovie(Form, Size);
  else
    ShowZoomedPicture(Form, Size);
  Form->Splitter3Moved(nullptr);
}

// The percentage and step of what shows: the movie's or the picture's.
int& ZoomPercent(TDataModule1* Module) {
  return ShowsMovie(FormRozaz) ? Module->FZoomPercentMovie : Module->FZoomPercentPicture;
}

int ZoomStep(const TDataModule1* Module) {
  return ShowsMovie(FormRozaz) ? Module->FZoomStepMovie : Module->FZoomStepPicture;
}

}  // namespace

void TDataModule1::ActionIncImageExecute(TObject*) {
  if (!ActionDecImage->Enabled()) ActionDecImage->SetEnabled(true);
  int& percent = ZoomPercent(this);
  percent += ZoomStep(this);
  ShowZoomed(FormRozaz, ZoomedSize(FormRozaz, percent));
}

void TDataModule1::ActionDecImageExecute(TObject*) {
  int& percent = ZoomPercent(this);
  const int step = ZoomStep(this);
  percent -= step;
  if (percent == 0) percent = -step;
  const TSize size = ZoomedSize(FormRozaz, percent);
  if (size.cx > 0 && size.cy > 0) {
    if (!ActionIncImage->Enabled()) ActionIncImage->SetEnabled(true);
    ShowZoomed(FormRozaz, size);
  } else {
    ActionDecImage->SetEnabled(false);
    percent += step;
  }
}

// The entry loaded again shows at its own size; a movie is left as it was, playing, paused
// or stopped, through the player button of that state.
void TDataModule1::ActionRealImageExecute(TObject*) {
  FZoomPercentMovie = FZoomPercentPicture = 0;
  ActionIncImage->SetEnabled(true);
  ActionDecImage->SetEnabled(true);
  TFormRozaz* form = FormRozaz;
  const bool movie = ShowsMovie(form);
  const TMPModes mode = form->MediaPlayerImage->Mode();
  form->FReselectAlbumFile = true;
  form->ShellListView1Click(form->ShellListView1);
  form->FReselectAlbumFile = false;
  if (!movie) return;
  const TMPBtnType button = mode == mpPlaying ? btPlay : mode == mpStopped ? btStop : btPause;
  bool doDefault = true;
  form->MediaPlayerAlbumClick(form->MediaPlayerImage, button, doDefault);
}
