// The Album and Image title buttons: the album root set up on the first visit of either page,
// the page shown with the list refreshed for it and the current entry selected again, and the
// Image page's actions enabled for what the list holds.

#include <filesystem>
#include <system_error>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/PageControl.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

std::string TFormRozaz::AlbumHomeFolder() {
  const std::string home = FSettingsFolder + "My Pictures";
  std::error_code ignored;  // a folder that cannot be made is looked for and not found
  std::filesystem::create_directories(home, ignored);
  return home;
}

void TFormRozaz::SetUpAlbumRoot() {
  if (FAlbumOpened) return;
  std::string root = Options().Text("AlbumPathName");
  if (root.empty()) root = AlbumHomeFolder();
  if (DirectoryExists(root)) {
    ShellTreeView1->SetRoot(root);
    ShellComboBox1->SetPath(root);
  }
  FAlbumOpened = true;
}

void TFormRozaz::SelectAlbumFileRow() {
  if (!FAlbumFile.empty()) ShellListView1->SetItemIndex(ShellListView1->IndexOfPath(FAlbumFile));
}

// The list is read again after the page changed, as it lists folders on the Album page only.
void TFormRozaz::fcButtonGroupTitlefcShapeBtnAlbumClick(TObject*) {
  SetUpAlbumRoot();
  ShellListView1->Refresh();
  SelectAlbumFileRow();
  PageControl1->SetActivePage(TabSheetAlbum);
  if (FStarted) FocusIfShown(ShellListView1);
  ShellListView1->Refresh();
  SelectAlbumFileRow();
  ShellListView1Click(ShellListView1);
}

void TFormRozaz::fcButtonGroupTitlefcShapeBtnImageClick(TObject*) {
  SetUpAlbumRoot();
  PageControl1->SetActivePage(TabSheetImage);
  ShellListView1->Refresh();
  SelectAlbumFileRow();
  UpdateAlbumActions();
  ShellListView1Click(ShellListView1);
}

// The Image page's actions by name, as each comes with its own part of the page.
void TFormRozaz::UpdateAlbumActions() {
  const int count = ShellListView1->Count(), at = ShellListView1->ItemIndex();
  auto enable = [](const char* Name, bool Enabled) {
    if (auto* action = dynamic_cast<TAction*>(DataModule1->FindComponent(Name)))
      action->SetEnabled(Enabled);
  };
  enable("ActionNextImage", count > 0 && at != count - 1);
  enable("ActionLastImage", count > 0 && at != count - 1);
  enable("ActionPrevImage", count > 0 && at != 0);
  enable("ActionFirstImage", count > 0 && at != 0);
  for (const char* name :
       {"ActionSlideImage", "ActionIncImage", "ActionDecImage", "ActionRealImage",
        "ActionCopyImage", "ActionSaveImage", "ActionDeleteImage", "ActionImageEffects"})
    enable(name, count > 0);
}

void TFormRozaz::ShellTreeView1Click(TObject*) { UpdateAlbumActions(); }
void TFormRozaz::ShellTreeView1DblClick(TObject*) { UpdateAlbumActions(); }

void TFormRozaz::ShellTreeView1Change(TObject*) {
  if (FAlbumFile.empty() ||
      ExtractFilePath(FAlbumFile) == IncludeTrailingPathDelimiter(ShellTreeView1->Path()))
    return;
  ShowAlbumNames(std::string(), false);
  ArrangePanels();
}
