// The album list's own events: which entries it lists, sorting by a column, opening an entry
// on the Image page, the keys that move the selection, and the double clicks that lead back
// and forth between the Album and Image pages.

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Keyboard.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The text a row shows in a column: its name, then the report view's further columns.
const std::string& ColumnText(const TShellFolder* Row, int Column) {
  static const std::string none;
  if (Column == 0) return Row->DisplayName;
  const size_t sub = static_cast<size_t>(Column - 1);
  return sub < Row->SubItems.size() ? Row->SubItems[sub] : none;
}

}  // namespace

// Pictures and movies the program writes; folders only while the Album page is chosen.
void TFormRozaz::ShellListView1AddFolder(TObject*, TShellFolder* AFolder, bool& CanAdd) {
  const std::string kind = UpperCase(ExtractFileExt(AFolder->PathName));
  CanAdd = kind == ".JPG" || kind == ".BMP" || kind == ".AVI" ||
           (fcButtonGroupTitlefcShapeBtnAlbum->Down() && AFolder->IsFolder);
}

// The shown texts are compared, so sizes and dates sort as text.
void TFormRozaz::ShellListView1ColumnClick(TObject*, int Column) {
  ShellListView1->CustomSort(
      [](const TShellFolder* Item1, const TShellFolder* Item2, int Data) {
        return AnsiCompareText(ColumnText(Item1, Data), ColumnText(Item2, Data));
      },
      Column);
}

// A file opens on the Image page; a folder is opened by the list itself.
void TFormRozaz::ShellListView1DblClick(TObject* Sender) {
  const TShellFolder* row = ShellListView1->Selected();
  if (!row) return;
  if (row->IsFolder) {
    FAlbumFile.clear();
    return;
  }
  FAlbumFile = row->PathName;
  fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  fcButtonGroupTitlefcShapeBtnImageClick(Sender);
}

void TFormRozaz::ShellListView1KeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
  if (Key == VK_DELETE) {
    if (DeleteListFile()) Key = 0;
    return;
  }
  if (Key != VK_RETURN) return;
  const TShellFolder* row = ShellListView1->Selected();
  if (row && !row->IsFolder) {
    ShellListView1DblClick(Sender);
    Key = 0;
  } else if (row) {
    FAlbumFile.clear();
  }
}

void TFormRozaz::ShellListView1KeyUp(TObject* Sender, uint16_t& Key, TShiftState) {
  switch (Key) {
    case VK_DOWN:
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: ShellListView1Click(Sender); break;
    default: break;
  }
}

// A typed character on the last row is dropped, so typing never moves past the end.
void TFormRozaz::ShellListView1KeyPress(TObject*, char& Key) {
  if (ShellListView1->Count() > 0 && ShellListView1->ItemIndex() == ShellListView1->Count() - 1)
    Key = 0;
}

void TFormRozaz::ShellListView1Exit(TObject*) { DataModule1->ActionDelete->SetEnabled(false); }

void TFormRozaz::fcImagerAlbumImageDblClick(TObject* Sender) {
  fcButtonGroupTitlefcShapeBtnAlbum->SetDown(true);
  fcButtonGroupTitlefcShapeBtnAlbumClick(Sender);
}

void TFormRozaz::fcPanelAlbumImageDblClick(TObject* Sender) { fcImagerAlbumImageDblClick(Sender); }

void TFormRozaz::fcImagerAlbumPreviewDblClick(TObject* Sender) { ShellListView1DblClick(Sender); }
