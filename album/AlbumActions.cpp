// The album page's actions: home, back, refresh, delete and the list's view styles and order.
// Their tool bar is ActionToolBar3; Ctrl+Alt keys run them while the Album page shows.

#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The four view-style actions, in the order of their styles.
constexpr int ViewStyleGroup = 1;

}  // namespace

// Each member's address stands next to its texts in one table, so a single loop can create the
// action and store it in the member. CreateAlbumPage puts these members on the tool bar, so they
// have to be filled before the page is built.
void TDataModule1::CreateAlbumActions() {
  struct TDesign {
    // The address of the member, not its value: the member has no action yet when the table is
    // written.
    TAction** Action;
    const char* Name;
    const char* Caption;
    // Keys named in these texts are only shown to the user; this method binds none of them.
    const char* Hint;
  };
  const TDesign designs[] = {
      {&ActionHome, "ActionHome", "Home",
       "Home directory|Go to home directory \"My Pictures\". Ctl+Alt+H"},
      {&ActionBack, "ActionBack", "Back",
       "Back to previous directory|Back to previous directory. Ctl+Alt+B"},
      {&ActionRefresh, "ActionRefresh", "Refresh",
       "Refresh table contents|Refresh table contents. Ctl+Alt+R"},
      {&ActionDelete, "ActionDelete", "Delete",
       "Delete file or directory|Delete file or directory. Del"},
      {&ActionViewAlbum, "ActionViewAlbum", "View", "Select view style|Select view style"},
      {&ActionIcon, "ActionIcon", "Icon", "Icon table style  Ctl+Alt+C"},
      {&ActionSmallIcon, "ActionSmallIcon", "Small icon ", "Small icon table style Ctl+Alt+S"},
      {&ActionList, "ActionList", "List", "List table style Ctl+Alt+L"},
      {&ActionReport, "ActionReport", "Report", "Report table style Ctl+Alt+P"},
      {&ActionSorted, "ActionSorted", "Sorted", "Sort table content"},
  };
  // The module owns each action it creates here, so no code in this file deletes them.
  for (const TDesign& design : designs) {
    auto* action = new TAction(this);
    action->SetName(design.Name);
    action->SetActionList(ActionManagerAlbum);
    action->SetCaption(design.Caption);
    action->SetHint(design.Hint);
    *design.Action = action;
  }
  // Deleting belongs to the Image page's delete, which enables it for a file.
  ActionDelete->SetEnabled(false);
  // One pair of handlers serves all four styles and tells them apart by Tag. The shared group lets
  // one check mark replace another.
  for (TAction* style : {ActionIcon, ActionSmallIcon, ActionList, ActionReport}) {
    style->SetGroupIndex(ViewStyleGroup);
    style->SetAutoCheck(true);
    style->OnExecute = [this](TObject* Sender) { ActionIconExecute(Sender); };
    style->OnUpdate = [this](TObject* Sender) { ActionIconUpdate(Sender); };
  }
  // Matches the report style that CreateAlbumPage gives the list at the start.
  ActionReport->SetChecked(true);
  ActionHome->OnExecute = [this](TObject* Sender) { ActionHomeExecute(Sender); };
  ActionBack->OnExecute = [this](TObject* Sender) { ActionBackExecute(Sender); };
  ActionBack->OnUpdate = [this](TObject* Sender) { ActionBackUpdate(Sender); };
  ActionRefresh->OnExecute = [this](TObject* Sender) { ActionRefreshExecute(Sender); };
  ActionDelete->OnExecute = [this](TObject* Sender) { ActionDeleteExecute(Sender); };
  ActionViewAlbum->OnExecute = [this](TObject* Sender) { ActionViewAlbumExecute(Sender); };
  ActionSorted->OnExecute = [this](TObject* Sender) { ActionSortedExecute(Sender); };
  // The style actions get their Tag values only when this event fires; ActionIconExecute and
  // ActionIconUpdate depend on them.
  OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
}

// Tag holds the TViewStyle that ActionIconExecute casts back and ActionIconUpdate compares with
// the list's style. A further style action needs its Tag set here too.
void TDataModule1::DataModuleCreate(TObject*) {
  ActionIcon->Tag = vsIcon;
  ActionSmallIcon->Tag = vsSmallIcon;
  ActionList->Tag = vsList;
  ActionReport->Tag = vsReport;
}

// A home folder that does not exist leaves combo and tree where they are; the album actions are
// updated either way.
void TDataModule1::ActionHomeExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  const std::string home = form->AlbumHomeFolder();
  if (DirectoryExists(home)) {
    form->ShellComboBox1->SetPath(home);
    form->ShellTreeView1->SetPath(home);
  }
  form->UpdateAlbumActions();
}

void TDataModule1::ActionBackExecute(TObject*) {
  FormRozaz->ShellListView1->Back();
  FormRozaz->UpdateAlbumActions();
}

// Back is enabled below the tree's top level: level 0 disables it, level 1 enables it. The form is
// tested first, so without one the action is simply disabled.
void TDataModule1::ActionBackUpdate(TObject*) {
  ActionBack->SetEnabled(FormRozaz && FormRozaz->ShellTreeView1->SelectedLevel() > 0);
}

// The actions are updated after the list, so that they follow its refreshed state.
void TDataModule1::ActionRefreshExecute(TObject*) {
  FormRozaz->ShellListView1->Refresh();
  FormRozaz->UpdateAlbumActions();
}

// The tool bar's entry that opens the four styles; it does nothing itself.
void TDataModule1::ActionViewAlbumExecute(TObject*) {}

// A sender that is not an action changes nothing.
void TDataModule1::ActionIconExecute(TObject* Sender) {
  if (auto* action = dynamic_cast<TAction*>(Sender))
    FormRozaz->ShellListView1->SetViewStyle(static_cast<TViewStyle>(action->Tag));
}

// Takes the check mark from the list, so a style set by other code shows too. It only ever checks
// an action; the group clears the one checked before.
void TDataModule1::ActionIconUpdate(TObject* Sender) {
  auto* action = dynamic_cast<TAction*>(Sender);
  if (action && FormRozaz && action->Tag == FormRozaz->ShellListView1->ViewStyle())
    action->SetChecked(true);
}

// The list's own state is flipped and then read back for the check mark, so the two agree
// afterwards. CreateAlbumPage starts the list sorted, so a first run turns sorting off.
void TDataModule1::ActionSortedExecute(TObject*) {
  TShellListView* list = FormRozaz->ShellListView1;
  list->SetSorted(!list->Sorted());
  ActionSorted->SetChecked(list->Sorted());
}
