// Placement on the Album and Image pages: the preview or the movie beside its statistics under
// the folder tree, the Image page's picture or movie beside its statistics, and the two
// splitters.

#include <algorithm>

#include "album/AlbumTreeHeight.h"
#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/ShellCtrls.h"
#include "framework/Splitter.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "shell/FormRozaz.h"

namespace {

// Width a player's button bar takes when it reports none.
constexpr int PlayerFallbackWidth = 141;
// The folder tree keeps at least this much when a movie needs room under it.
constexpr int MinimumTreeHeight = 48;

// Whether Statistics fits left of Picture with the pair centred in a panel Width wide.
bool FitsBeside(int Width, TControl* Picture, TControl* Statistics) {
  return Width / 2 - Statistics->Width() / 2 - Picture->Width() / 2 - 10 >= 0;
}

// Puts Picture and its statistics side by side in the middle of a panel Width wide, the
// statistics to the left; in a narrow panel the statistics go to the left edge.
void PlaceBesideStatistics(int Width, TControl* Picture, TControl* Statistics) {
  const int h = Width / 2, s = Statistics->Width() / 2, j = Picture->Width() / 2;
  if (!FitsBeside(Width, Picture, Statistics)) {
    Picture->SetLeft(Statistics->Width() + 5);
    Statistics->SetLeft(0);
  } else {
    Picture->SetLeft(h + s - j + 5);
    Statistics->SetLeft(h - s - j - 10);
  }
}

void GivePlayerAWidth(TMediaPlayer* Player) {
  if (Player->Width() < 0) Player->SetWidth(PlayerFallbackWidth);
}

// What lies under the album's track bar: the player, or in a panel too narrow for the
// statistics beside the movie, the statistics and the player side by side.
int AlbumUnderBarHeight(const TFormRozaz& F) {
  const int player = F.MediaPlayerAlbum->Height();
  return FitsBeside(F.fcPanelAlbumLeft->Width(), F.fcPanelAVIPreview, F.fcPanelStatisticsAVI)
             ? player
             : std::max(player, F.fcPanelStatisticsAVI->Height());
}

// While a movie shows, the tree gives up what the movie set needs of the panel's height: the
// shown part of the movie (the panel's top down to r.Top is empty), the track bar and what
// lies under it.
void FitAlbumTreeAboveMovie(const TFormRozaz& F) {
  int height = AlbumTreeHeight;
  if (F.fcPanelAVIPreview->Visible()) {
    const int set = F.fcPanelAVIPreview->Height() - F.MediaPlayerAlbum->DisplayRect().Top +
                    F.TrackBarAlbum->Height() + AlbumUnderBarHeight(F);
    const int room = F.fcPanelAlbumLeft->Height() - F.ShellTreeView1->Top() - set;
    height = std::clamp(room, MinimumTreeHeight, AlbumTreeHeight);
  }
  if (F.ShellTreeView1->Height() != height) F.ShellTreeView1->SetHeight(height);
}

// The movie, the track bar under it and the player under that, centred in the room under the
// tree by what shows of the movie, the statistics to the left of the movie. A panel too narrow
// for the pair has the movie centred, and the statistics and the player side by side under
// the track bar.
void ArrangeAlbumMovie(const TFormRozaz& F) {
  TfcPanel* L = F.fcPanelAlbumLeft;
  TControl* panel = F.fcPanelAVIPreview;
  TControl* statistics = F.fcPanelStatisticsAVI;
  TTrackBar* bar = F.TrackBarAlbum;
  TMediaPlayer* player = F.MediaPlayerAlbum;
  const TRect r = player->DisplayRect();
  const int treeBottom = F.ShellTreeView1->Top() + F.ShellTreeView1->Height();
  const bool beside = FitsBeside(L->Width(), panel, statistics);
  GivePlayerAWidth(player);
  panel->SetLeft(beside ? L->Width() / 2 + statistics->Width() / 2 - panel->Width() / 2 + 5
                        : std::max((L->Width() - panel->Width()) / 2, 0));
  panel->SetTop(
      (L->Height() + treeBottom - panel->Height() - bar->Height() - AlbumUnderBarHeight(F)) / 2 -
      r.Top / 2);
  F.fcImagerAlbumStop->SetLeft(0);
  F.fcImagerAlbumStop->SetTop(r.Top);
  bar->SetLeft(panel->Left() - 5);
  bar->SetTop(panel->Top() + panel->Height());
  player->SetTop(bar->Top() + bar->Height());
  if (beside) {
    statistics->SetLeft(L->Width() / 2 - statistics->Width() / 2 - panel->Width() / 2 - 10);
    statistics->SetTop(r.Top / 2 + panel->Top() + panel->Height() / 2 - statistics->Height() / 2);
    player->SetLeft(L->Width() / 2 - player->Width() / 2);
  } else {
    statistics->SetLeft(panel->Left());
    statistics->SetTop(player->Top());
    player->SetLeft(statistics->Left() + statistics->Width());
  }
}

// The movie beside its statistics, bottoms level, the track bar and the player under it, the
// set centred in the page's height by what shows of the movie.
void ArrangeImageMovie(const TFormRozaz& F) {
  TfcPanel* P = F.fcPanelAlbumImage;
  TControl* panel = F.fcPanelAVIImage;
  TControl* statistics = F.fcPanelStatisticsAVIImage;
  TTrackBar* bar = F.TrackBarImage;
  TMediaPlayer* player = F.MediaPlayerImage;
  const TRect q = player->DisplayRect();
  PlaceBesideStatistics(P->Width(), panel, statistics);
  bar->SetLeft(panel->Left() - 5);
  GivePlayerAWidth(player);
  player->SetLeft(P->Width() / 2 + statistics->Width() / 2 - player->Width() / 2 + 5);
  const int v = (P->Height() - panel->Height() - bar->Height() - player->Height()) / 2 - q.Top / 2;
  panel->SetTop(std::max(v, 0));
  statistics->SetTop(panel->Top() + panel->Height() - statistics->Height());
  bar->SetTop(panel->Top() + panel->Height());
  player->SetTop(bar->Top() + bar->Height());
}

}  // namespace

void TFormRozaz::ArrangeAlbumPage() {
  fcImagerAlbumPreview->Repaint();
  fcImagerAlbumImage->Repaint();
  TfcPanel* L = fcPanelAlbumLeft;
  TShellTreeView* T = ShellTreeView1;
  FitAlbumTreeAboveMovie(*this);
  TControl* preview = fcImagerAlbumPreview;
  TControl* statistics = fcPanelStatisticsImage;
  preview->SetLeft(L->Width() / 2 + statistics->Width() / 2 - preview->Width() / 2 + 5);
  preview->SetTop((L->Height() + T->Top() + T->Height() - preview->Height()) / 2);
  statistics->SetLeft(L->Width() / 2 - statistics->Width() / 2 - preview->Width() / 2 - 10);
  statistics->SetTop(preview->Top() + preview->Height() / 2 - statistics->Height() / 2);
  ArrangeAlbumMovie(*this);
}

void TFormRozaz::ArrangeImagePage() {
  TfcPanel* P = fcPanelAlbumImage;
  TControl* picture = fcImagerAlbumImage;
  TControl* statistics = fcPanelStatisticsImageImage;
  picture->SetTop(std::max((P->Height() - picture->Height()) / 2, 0));
  statistics->SetTop(picture->Top() + picture->Height() - statistics->Height());
  PlaceBesideStatistics(P->Width(), picture, statistics);
  ArrangeImageMovie(*this);
  ShellComboBox1->Repaint();
}

void TFormRozaz::Splitter2Moved(TObject*) {
  ArrangePanels();
  TrackBarAlbumChange(TrackBarAlbum);
  FAlbumSplitterPos = Splitter2->Left();
  ShellListView1->Refresh();
  SelectAlbumFileRow();
}

void TFormRozaz::Splitter3Moved(TObject*) {
  fcImageBtnImageHide->SetLeft(Splitter3->Left() + Splitter3->Width() / 2 -
                               fcImageBtnImageHide->Width() / 2);
  // A resize may come before the tool bar is made.
  const int toolBar = ActionToolBarImage ? ActionToolBarImage->Height() : 0;
  fcImageBtnImageHide->SetTop((fcPanelImage->Height() + toolBar - fcImageBtnImageHide->Height()) /
                              2);
  if (fcPanelImage->Width() > 1) {
    fcImageBtnImageHide->Tag = 0;
    fcImageBtnImageHide->SetDown(false);
    fcImageBtnImageHide->SetHint("Hide Image Options F8");
    FImagePanelWidth = fcPanelImage->Width();
  }
  ArrangePanels();
  TrackBarAlbumChange(TrackBarImage);
  fcOutlookBarImage->SetWidth(fcPanelImage->Width() - fcOutlookBarImage->Left() + 1);
}
