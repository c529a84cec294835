// Moving through the album list from the Image page: first, prior, next and last file, and
// the slide show that steps to the next file every 1500 ms and starts again at the top. Each
// step ends in the selection handler, which loads the new entry. Folders are stepped over,
// and a step never selects a row the list does not have: the keys reach these actions even
// while they are disabled, on an empty list too.

#include <initializer_list>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/ShellCtrls.h"
#include "framework/Timer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

bool IsFile(TShellListView* List, int Row) {
  const TShellFolder* entry = List->Folders(Row);
  return entry && !entry->IsFolder;
}

// The first file from Row on, in steps of Step (+1 or -1); -1 for none.
int FileFrom(TShellListView* List, int Row, int Step) {
  for (; Row >= 0 && Row < List->Count(); Row += Step)
    if (IsFile(List, Row)) return Row;
  return -1;
}

// The selected row, or row 0 when none is selected.
int StartRow(TShellListView* List) { return List->ItemIndex() < 0 ? 0 : List->ItemIndex(); }

// From the file at or beyond the selection one file further in Way (+1 or -1). Where none lies
// further, that file stays selected and the actions Onward end; the actions Back are enabled.
void StepToFile(int Way, std::initializer_list<TAction*> Onward,
                std::initializer_list<TAction*> Back) {
  TShellListView* list = FormRozaz->ShellListView1;
  const int from = FileFrom(list, StartRow(list), Way);
  if (from < 0) return;  // only folders lie that way: the selection stays
  const int to = FileFrom(list, from + Way, Way);
  if (to < 0)
    for (TAction* action : Onward) action->SetEnabled(false);
  list->SetItemIndex(to < 0 ? from : to);
  for (TAction* action : Back) action->SetEnabled(true);
  FormRozaz->ShellListView1Click(list);
}

}  // namespace

void TDataModule1::ActionFirstImageExecute(TObject*) {
  TShellListView* list = FormRozaz->ShellListView1;
  const int first = FileFrom(list, 0, +1);
  if (first < 0) return;  // no file to go to: the selection stays
  list->SetItemIndex(first);
  ActionFirstImage->SetEnabled(false);
  ActionPrevImage->SetEnabled(false);
  ActionLastImage->SetEnabled(true);
  ActionNextImage->SetEnabled(true);
  FormRozaz->ShellListView1Click(list);
}

void TDataModule1::ActionLastImageExecute(TObject*) {
  TShellListView* list = FormRozaz->ShellListView1;
  const int last = FileFrom(list, list->Count() - 1, -1);
  if (last < 0) return;
  list->SetItemIndex(last);
  ActionLastImage->SetEnabled(false);
  ActionNextImage->SetEnabled(false);
  ActionFirstImage->SetEnabled(true);
  ActionPrevImage->SetEnabled(true);
  FormRozaz->ShellListView1Click(list);
}

void TDataModule1::ActionNextImageExecute(TObject*) {
  StepToFile(+1, {ActionNextImage, ActionLastImage}, {ActionFirstImage, ActionPrevImage});
}

void TDataModule1::ActionPrevImageExecute(TObject*) {
  StepToFile(-1, {ActionPrevImage, ActionFirstImage}, {ActionNextImage, ActionLastImage});
}

void TDataModule1::ActionSlideImageExecute(TObject*) {
  ActionSlideImage->SetChecked(!ActionSlideImage->Checked());
  TimerImageSlide->SetEnabled(false);
  if (ActionSlideImage->Checked()) TimerImageSlide->SetEnabled(true);
}

// The show runs only while the Image page shows; leaving it ends the show at the next tick.
void TDataModule1::TimerImageSlideTimer(TObject*) {
  TFormRozaz* form = FormRozaz;
  if (!ActionSlideImage->Checked() || !form->fcButtonGroupTitlefcShapeBtnImage->Down()) {
    TimerImageSlide->SetEnabled(false);
    ActionSlideImage->SetChecked(false);
    return;
  }
  TShellListView* list = form->ShellListView1;
  if (list->Count() > 0 && list->ItemIndex() == list->Count() - 1) {
    list->SetItemIndex(0);
    form->ShellListView1Click(list);
  } else {
    ActionNextImageExecute(ActionNextImage);
  }
}
