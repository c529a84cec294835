// Placement on the Album and Image pages: the preview beside its statistics under the folder
// tree, the Image page's picture beside its statistics, and the two splitters.

#include <algorithm>

#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "framework/ShellCtrls.h"
#include "framework/Splitter.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "shell/FormRozaz.h"

namespace {

// Puts Picture and its statistics side by side in the middle of a panel Width wide, the
// statistics to the left; in a narrow panel the statistics go to the left edge.
void PlaceBesideStatistics(int Width, TControl* Picture, TControl* Statistics) {
  const int h = Width / 2, s = Statistics->Width() / 2, j = Picture->Width() / 2;
  if (h - s - j - 10 < 0) {
    Picture->SetLeft(Statistics->Width() + 5);
    Statistics->SetLeft(0);
  } else {
    Picture->SetLeft(h + s - j + 5);
    Statistics->SetLeft(h - s - j - 10);
  }
}

}  // namespace

void TFormRozaz::ArrangeAlbumPage() {
  fcImagerAlbumPreview->Repaint();
  fcImagerAlbumImage->Repaint();
  TfcPanel* L = fcPanelAlbumLeft;
  TShellTreeView* T = ShellTreeView1;
  TControl* preview = fcImagerAlbumPreview;
  TControl* statistics = fcPanelStatisticsImage;
  preview->SetLeft(L->Width() / 2 + statistics->Width() / 2 - preview->Width() / 2 + 5);
  preview->SetTop((L->Height() + T->Top() + T->Height() - preview->Height()) / 2);
  statistics->SetLeft(L->Width() / 2 - statistics->Width() / 2 - preview->Width() / 2 - 10);
  statistics->SetTop(preview->Top() + preview->Height() / 2 - statistics->Height() / 2);
}

void TFormRozaz::ArrangeImagePage() {
  TfcPanel* P = fcPanelAlbumImage;
  TControl* picture = fcImagerAlbumImage;
  TControl* statistics = fcPanelStatisticsImageImage;
  picture->SetTop(std::max((P->Height() - picture->Height()) / 2, 0));
  statistics->SetTop(picture->Top() + picture->Height() - statistics->Height());
  PlaceBesideStatistics(P->Width(), picture, statistics);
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
  fcImageBtnImageHide->SetTop((fcPanelImage->Height() - fcImageBtnImageHide->Height()) / 2);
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
