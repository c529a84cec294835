// Placement of the main window's panels that alignment alone does not give; the Album and
// Image pages' share is in album/AlbumPageLayout.cpp.

#include <algorithm>

#include "controls/fcButtonGroup.h"
#include "controls/fcGroupBox.h"
#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/ActionToolBar.h"
#include "framework/Application.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "inspector/wwDataInspector.h"
#include "shell/FormRozaz.h"
#include "shell/WorkAreaPlace.h"

namespace {

// Distance of the exit button from the right edge of the title panel.
constexpr int ExitButtonMargin = 10;
// Distance of the expand-all button's left edge from the right edge of the options panel,
// so that it stays at the header's right end however wide the panel is.
constexpr int ExpandButtonOffset = 20;

}  // namespace

void TFormRozaz::ArrangePanels() {
  fcPanelVideo->Realign();
  Application->ProcessMessages();
  const int v = FVideoWidth, hv = FVideoHeight;
  const bool gamer = InspectorOptions->Tree().ReadOption("Gamer View Enable") == "True";
  fcPanel1->SetWidth(v);
  fcPanel1->SetHeight(hv);
  const int boxW = fcGroupBoxButtons->Width(), boxH = fcGroupBoxButtons->Height();
  fcPanelContain->SetWidth(boxW < v || gamer ? v : boxW);
  fcPanelContain->SetHeight(gamer ? hv : boxH + hv + 10);
  fcGroupBoxButtons->SetLeft(fcPanelContain->Width() / 2 - boxW / 2);
  // The button box sits under the picture, inside the container's extra height.
  fcGroupBoxButtons->SetTop(hv + 5);
  const int c = fcPanelVideo->Width() / 2 - fcPanelContain->Width() / 2;
  fcPanelContain->SetLeft(c >= 0 ? c : 0);
  const int t = ActionToolBar2->Height();
  if (gamer) {
    fcPanelContain->SetTop(t);
  } else {
    const int d = fcPanelVideo->Height() / 2 - fcPanelContain->Height() / 2;
    fcPanelContain->SetTop(d - t / 2 < 0 ? t : t / 2 + d);
  }
  fcPanel1->SetLeft(fcPanelContain->Width() / 2 - fcPanel1->Width() / 2);
  fcPanel1->Repaint();
  ArrangeAlbumPage();
  ArrangeImagePage();
}

// Only a size the user picks grows the window: a user who makes the window smaller
// afterwards keeps it so, the picture then cut, and start-up gives the saved size. The window
// grows as far as the work area of its screen holds it with its frame, and moves in where the
// grown frame would reach past that area's edge.
// Leaving the gamer view gives the window the geometry parked for it, or keeps the gamer
// window's where none was parked, as it is.
void TFormRozaz::GrowWindowForVideo() {
  if (FViewSwitching || WindowState() != wsNormal || BorderStyle() == bsNone ||
      InspectorOptions->Tree().ReadOption("Gamer View Enable") == "True")
    return;
  const int wider = fcPanelContain->Width() - fcPanelVideo->Width();
  const int higher = ActionToolBar2->Height() + fcPanelContain->Height() - fcPanelVideo->Height();
  if (wider <= 0 && higher <= 0) return;
  const TRect framed = FramedBoundsRect(this);
  const int frameWidth = framed.Width() - Width(), frameHeight = framed.Height() - Height();
  const TRect area = WorkAreaUnder(framed);
  const int width =
      std::max(Width(), std::min(Width() + std::max(wider, 0), area.Width() - frameWidth));
  const int height =
      std::max(Height(), std::min(Height() + std::max(higher, 0), area.Height() - frameHeight));
  const TPoint place =
      FitOnArea(Bounds(Left(), Top(), width + frameWidth, height + frameHeight), area);
  SetBounds(place.X, place.Y, width, height);
}

// The pages span the window one pixel past each side, from under the title panel down to
// the tab height above the status bar, and follow the window's size; in the gamer view,
// which hides the title panel, they fill the window.
void TFormRozaz::PlacePageControl() {
  if (!fcPanelTitle->Visible()) {
    PageControl1->SetBounds(-1, 0, Width() + 2, Height());
    return;
  }
  PageControl1->SetBounds(
      -1, fcPanelTitle->Height(), Width() + 2,
      Height() - fcPanelTitle->Height() - fcStatusBar1->Height() - PageControl1->TabHeight());
}

void TFormRozaz::FormResize(TObject*) {
  if (PageControl1->Align() == alNone) PlacePageControl();
  // A window shown maximised from the tray is told its normal size first and the screen's while
  // the pages still lay out for that one; the pages' own alignment, asked for meanwhile, is
  // dropped, so the pages take the window's size again here.
  PageControl1->Realign();
  fcStatusBarFTP->SetBoundsRect(fcStatusBar1->BoundsRect());
  fcOutlookBar1->SetHeight(fcPanelInspector->Height());
  Splitter1Moved(nullptr);
  Splitter3Moved(nullptr);
  fcShapeBtnExit->SetLeft(fcPanelTitle->Width() - fcShapeBtnExit->Width() - ExitButtonMargin);
  fcShapeBtnExit->SetVisible(fcButtonGroupTitle->Left() + fcButtonGroupTitle->Width() <
                             fcShapeBtnExit->Left());
}

void TFormRozaz::Splitter1Moved(TObject*) {
  fcImageBtnHide->SetLeft(Splitter1->Left() + Splitter1->Width() / 2 - fcImageBtnHide->Width() / 2);
  fcImageBtnHide->SetTop((fcPanelInspector->Height() - fcImageBtnHide->Height()) / 2);
  if (fcPanelInspector->Width() != 1) {
    fcImageBtnHide->Tag = 0;
    fcImageBtnHide->SetDown(false);
    fcImageBtnHide->SetHint("Hide Options F8");
    FOptionsPanelWidth = fcPanelInspector->Width();
  }
  ArrangePanels();
  fcOutlookBar1->SetWidth(fcPanelInspector->Width() - fcOutlookBar1->Left() + 1);
  fcImageBtnExpand->SetLeft(fcPanelInspector->Width() - ExpandButtonOffset);
}
