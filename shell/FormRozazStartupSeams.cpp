// Routines that start-up and the option handlers run whose work belongs to parts of the program
// not built yet. Each body moves to its own folder when that part is built, and this file goes
// when it is empty.

#include "framework/PageControl.h"
#include "shell/FormRozaz.h"

// Filled by the folder views and the album page; until then they only show their page.
void TFormRozaz::fcButtonGroupTitlefcShapeBtnAlbumClick(TObject* /*Sender*/) {
  PageControl1->SetActivePage(TabSheetAlbum);
}
void TFormRozaz::fcButtonGroupTitlefcShapeBtnImageClick(TObject* /*Sender*/) {
  PageControl1->SetActivePage(TabSheetImage);
}
