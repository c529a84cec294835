// The Album page's controls: the path combo over the folder tree, the picture preview and the
// statistics on the left; the splitter; the tool bar over the file list on the right. Also the
// statistics panels of the Image page, which the album selection fills.

#include "album/AlbumTreeHeight.h"
#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/PageControl.h"
#include "framework/ShellCtrls.h"
#include "framework/Splitter.h"
#include "imaging/fcImager.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/MakeControl.h"

namespace {

// A statistics panel is as high as its labels together: three give 48, five give 80, six give 96.
constexpr int LabelHeight = 16;
constexpr int StatisticsWidth = 88;
// The frame a previewed picture is fitted into, not the picture's own size.
constexpr int PreviewWidth = 120;
constexpr int PreviewHeight = 90;

// A panel of one label a line, the labels named in order from the top; hidden until a
// selection shows it.
TfcPanel* StatisticsPanel(TComponent* Owner, TWinControl* Parent, const char* Name,
                          std::initializer_list<TfcLabel**> Labels,
                          std::initializer_list<const char*> Names) {
  // The form owns the panel and its labels, while the labels lie on the panel and so show and hide
  // with it.
  auto* panel = Make<TfcPanel>(Owner, Parent, Name);
  panel->SetCaption("");
  panel->SetBevelOuter(bvNone);
  panel->SetParentColor(true);
  panel->SetBounds(0, 0, StatisticsWidth, LabelHeight * static_cast<int>(Labels.size()));
  panel->SetVisible(false);
  // Walks along with Labels and is never checked against its end, so Names needs at least as many
  // entries as Labels. A label added to one list must be added at the same place in the other.
  auto name = Names.begin();
  int top = 0;
  // Each entry is the address of a form member, which receives its new label here. Auto size is
  // off, so a long file name cannot widen the label beyond the panel.
  for (TfcLabel** label : Labels) {
    *label = Make<TfcLabel>(Owner, panel, *name++);
    (*label)->SetAutoSize(false);
    (*label)->SetCaption("");
    (*label)->SetBounds(0, top, StatisticsWidth, LabelHeight);
    // Puts the labels at 0, 16, 32 and so on.
    top += LabelHeight;
  }
  return panel;
}

}  // namespace

// Builds the page from the outside in, each parent before its children. The Image page's
// fcPanelAlbumImage must exist already, because CreateAlbumStatistics puts two panels on it.
// Events are connected separately in ConnectAlbumPage, once the movie controls exist as well.
void TFormRozaz::CreateAlbumPage() {
  fcPanelAlbumLeft = Make<TfcPanel>(this, TabSheetAlbum, "fcPanelAlbumLeft");
  fcPanelAlbumLeft->SetCaption("");
  fcPanelAlbumLeft->SetBevelOuter(bvNone);
  fcPanelAlbumLeft->SetParentColor(true);
  fcPanelAlbumLeft->SetAlign(alLeft);
  // The same 230 is used for the tree's width, the splitter's Left and the movie panel; change
  // them together.
  fcPanelAlbumLeft->SetWidth(230);
  ShellComboBox1 = Make<TShellComboBox>(this, fcPanelAlbumLeft, "ShellComboBox1");
  ShellComboBox1->SetAlign(alTop);
  // Placed under the combo before it aligns: of two top-aligned controls at the same place
  // the one aligning goes first.
  ShellTreeView1 = Make<TShellTreeView>(this, fcPanelAlbumLeft, "ShellTreeView1");
  ShellTreeView1->SetBounds(0, ShellComboBox1->Height(), 230, AlbumTreeHeight);
  ShellTreeView1->SetAlign(alTop);
  fcImagerAlbumPreview = Make<TfcImager>(this, fcPanelAlbumLeft, "fcImagerAlbumPreview");
  // Keeps the picture's proportions and centres it within the bounds.
  fcImagerAlbumPreview->SetDrawStyle(dsProportionalCenter);
  fcImagerAlbumPreview->SetBounds(0, 0, PreviewWidth, PreviewHeight);
  fcImagerAlbumPreview->SetVisible(false);
  // Needs fcPanelAlbumLeft, so it cannot move above that panel's creation.
  CreateAlbumStatistics();
  Splitter2 = Make<TSplitter>(this, TabSheetAlbum, "Splitter2");
  Splitter2->SetAlign(alLeft);
  // Splitter and panel are both left-aligned; the panel's width as Left puts the splitter at its
  // right edge, between tree and list.
  Splitter2->SetLeft(230);
  Splitter2->SetWidth(9);

  fcPanelAlbumMain = Make<TfcPanel>(this, TabSheetAlbum, "fcPanelAlbumMain");
  fcPanelAlbumMain->SetCaption("");
  fcPanelAlbumMain->SetBevelOuter(bvNone);
  fcPanelAlbumMain->SetParentColor(true);
  // Takes whatever width the left panel and the splitter leave, so moving the splitter resizes the
  // list.
  fcPanelAlbumMain->SetAlign(alClient);
  ActionToolBar3 = Make<TActionToolBar>(this, fcPanelAlbumMain, "ActionToolBar3");
  ActionToolBar3->SetAlign(alTop);
  ActionToolBar3->SetHeight(30);
  // Without a data module the tool bar stays empty and the page still works. With one,
  // CreateAlbumActions must have run, as its actions are read here.
  if (TDataModule1* module = DataModule1) {
    ActionToolBar3->SetActionManager(module->ActionManagerAlbum);
    for (TAction* action :
         {module->ActionHome, module->ActionBack, module->ActionRefresh, module->ActionDelete})
      ActionToolBar3->AddAction(action);
    // The four styles become entries below the View button, whose own handler does nothing. They
    // are left out if no item comes back for it.
    if (TActionClientItem* views = ActionToolBar3->AddAction(module->ActionViewAlbum))
      for (TAction* style :
           {module->ActionIcon, module->ActionSmallIcon, module->ActionList, module->ActionReport})
        views->Add(style);
  }
  ShellListView1 = Make<TShellListView>(this, fcPanelAlbumMain, "ShellListView1");
  // Fills the panel below the tool bar.
  ShellListView1->SetAlign(alClient);
  // Has to agree with ActionReport, which CreateAlbumActions checks at the start.
  ShellListView1->SetViewStyle(vsReport);
  // The state that ActionSortedExecute flips.
  ShellListView1->SetSorted(true);
  ShellListView1->SetHint("Double-click or Enter to Image page");
  ShellListView1->SetShowHint(true);
  // Chains combo to tree and tree to list, so it waits until all three exist. ActionHomeExecute
  // relies on the chain: it sets the path of combo and tree but not of the list.
  ShellComboBox1->SetShellTreeView(ShellTreeView1);
  ShellTreeView1->SetShellListView(ShellListView1);
}

// The order in each list is the order on the screen. Two panels belong to the Album page and two
// to the Image page, one of each pair for pictures and one for movies. PreviewAlbumAvi hides the
// picture panel of its page when it shows a movie.
void TFormRozaz::CreateAlbumStatistics() {
  fcPanelStatisticsImage = StatisticsPanel(this, fcPanelAlbumLeft, "fcPanelStatisticsImage",
                                           {&fcLabelName, &fcLabelSize, &fcLabelKB},
                                           {"fcLabelName", "fcLabelSize", "fcLabelKB"});
  fcPanelStatisticsAVI = StatisticsPanel(
      this, fcPanelAlbumLeft, "fcPanelStatisticsAVI",
      {&fcLabelAVIName, &fcLabelAVISize, &fcLabelAVILength, &fcLabelAVICurrent, &fcLabelAVIKB},
      {"fcLabelAVIName", "fcLabelAVISize", "fcLabelAVILength", "fcLabelAVICurrent",
       "fcLabelAVIKB"});
  // Only the Image page's panels have a count label; for a movie, PreviewAlbumAvi writes
  // AlbumListPosition there.
  fcPanelStatisticsImageImage = StatisticsPanel(
      this, fcPanelAlbumImage, "fcPanelStatisticsImageImage",
      {&fcLabelImageName, &fcLabelImageSize, &fcLabelImageCount, &fcLabelImageKB},
      {"fcLabelImageName", "fcLabelImageSize", "fcLabelImageCount", "fcLabelImageKB"});
  fcPanelStatisticsAVIImage =
      StatisticsPanel(this, fcPanelAlbumImage, "fcPanelStatisticsAVIImage",
                      {&fcLabelAVIImageName, &fcLabelAVIImageSize, &fcLabelAVIImageLength,
                       &fcLabelAVIImageCurrent, &fcLabelAVIImageCount, &fcLabelAVIImageKB},
                      {"fcLabelAVIImageName", "fcLabelAVIImageSize", "fcLabelAVIImageLength",
                       "fcLabelAVIImageCurrent", "fcLabelAVIImageCount", "fcLabelAVIImageKB"});
}

// Comes last: besides this page's controls it uses the still imagers of CreateMovieControls, and
// Splitter3 and fcImagerAlbumImage, which are not created in CreateAlbumPage. None of these
// pointers is tested. The handlers hold the form itself, so they must not be called once it is
// gone.
void TFormRozaz::ConnectAlbumPage() {
  ShellListView1->OnClick = [this](TObject* Sender) { ShellListView1Click(Sender); };
  // CanAdd is passed on by reference and carries the answer back to the list. Entries added before
  // this is connected would not go through the filter.
  ShellListView1->OnAddFolder = [this](TObject* Sender, TShellFolder* Folder, bool& CanAdd) {
    ShellListView1AddFolder(Sender, Folder, CanAdd);
  };
  ShellListView1->OnColumnClick = [this](TObject* Sender, int Column) {
    ShellListView1ColumnClick(Sender, Column);
  };
  ShellListView1->OnDblClick = [this](TObject* Sender) { ShellListView1DblClick(Sender); };
  // Key is a reference as well: the handler sets it to 0 for a key it has dealt with, such as
  // Enter on a file.
  ShellListView1->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    ShellListView1KeyDown(Sender, Key, Shift);
  };
  // Selection by keyboard is followed here, on release, by running the click handler. Holding an
  // arrow key down therefore loads one preview at the end rather than one for each row passed.
  ShellListView1->OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    ShellListView1KeyUp(Sender, Key, Shift);
  };
  ShellListView1->OnKeyPress = [this](TObject* Sender, char& Key) {
    ShellListView1KeyPress(Sender, Key);
  };
  // Leaving the list disables Delete.
  ShellListView1->OnExit = [this](TObject* Sender) { ShellListView1Exit(Sender); };
  // Tree and list share one reporter, which logs the message and drops the sender.
  auto report = [this](TObject*, const std::string& Message) { WriteErrorLog(Message); };
  ShellTreeView1->OnError = report;
  ShellListView1->OnError = report;
  ShellTreeView1->OnClick = [this](TObject* Sender) { ShellTreeView1Click(Sender); };
  ShellTreeView1->OnDblClick = [this](TObject* Sender) { ShellTreeView1DblClick(Sender); };
  ShellTreeView1->OnChange = [this](TObject* Sender) { ShellTreeView1Change(Sender); };
  Splitter2->OnMoved = [this](TObject* Sender) { Splitter2Moved(Sender); };
  Splitter3->OnMoved = [this](TObject* Sender) { Splitter3Moved(Sender); };
  // A double click on the picture or on the panel around it leads back to the Album page.
  fcImagerAlbumImage->OnDblClick = [this](TObject* Sender) { fcImagerAlbumImageDblClick(Sender); };
  fcPanelAlbumImage->OnDblClick = [this](TObject* Sender) { fcPanelAlbumImageDblClick(Sender); };
  // Leads the other way, through the list's own double click, so it opens the selected row and
  // does nothing without one.
  fcImagerAlbumPreview->OnDblClick = [this](TObject* Sender) {
    fcImagerAlbumPreviewDblClick(Sender);
  };
  // The still frames lead the same ways as the pictures they stand in for.
  fcImagerAlbumStop->OnDblClick = [this](TObject* Sender) { fcImagerAlbumPreviewDblClick(Sender); };
  fcImagerImageStop->OnDblClick = [this](TObject* Sender) { fcImagerAlbumImageDblClick(Sender); };
}
