// The options panel's expand-all button, its page switch and the VadOze title button.

#include "controls/fcButtonGroup.h"
#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/ImageList.h"
#include "framework/PageControl.h"
#include "imaging/fcBitmap.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

// The white behind the glyph is see-through on the button.
void TFormRozaz::ShowTriangle(TfcImageBtn* Button, int Index) {
  // Without the data module or its image list the button keeps the picture it has.
  TImageList* list = DataModule1 ? DataModule1->ImageListTriangle : nullptr;
  if (!list) return;
  TBitmap glyph;
  glyph.SetSize(list->Width(), list->Height());
  // CLR_NONE draws the image without a background of its own, so the bitmap must be filled first;
  // the white left around the glyph is what SetTransparentColor then removes.
  glyph.Canvas()->Brush()->SetColor(clWhite);
  glyph.Canvas()->FillRect(TRect{0, 0, list->Width(), list->Height()});
  list->DrawImage(glyph.Canvas(), Index, 0, 0, 0, 0, CLR_NONE, ILD_NORMAL);
  Button->SetTransparentColor(clWhite);
  Button->Image()->LoadFromBitmap(&glyph);
  Button->Invalidate();
}

void TFormRozaz::fcImageBtnExpandClick(TObject*) {
  if (!fcPanelTitle->Visible()) return;
  // This comes before BeginUpdate and before any row is collapsed, so the edit is committed while
  // its row is still open.
  if (FStarted && fcOutlookBar1fcShapeBtnVadoze->Down()) {
    // Passing the focus through the title panel commits an open row editor.
    FocusIfShown(fcPanelTitle);
    FocusIfShown(InspectorOptions);
  }
  InspectorOptions->BeginUpdate();
  // Tag 1 means expanded; from 0 the first click sets 1, expands the rows, offers "Collapse
  // Options F9" and shows image 1.
  fcImageBtnExpand->Tag = fcImageBtnExpand->Tag == 1 ? 0 : 1;
  const bool expand = fcImageBtnExpand->Tag == 1;
  TwwInspectorTree& tree = InspectorOptions->Tree();
  for (TwwInspectorItem* item = tree.GetFirstItem(true); item;
       item = tree.GetNextItem(item, true, false))
    item->SetExpanded(expand);
  fcImageBtnExpand->SetHint(expand ? "Collapse Options F9" : "Expand Options F9");
  ShowTriangle(fcImageBtnExpand, expand ? 1 : 0);
  InspectorOptions->EndUpdate(true);
}

// The expand button belongs to one page only; with nothing selected it is hidden as well.
void TFormRozaz::fcOutlookBar1Change(TfcCustomButtonGroup*, TfcButtonGroupItem*,
                                     TfcButtonGroupItem* Selected) {
  fcImageBtnExpand->SetVisible(Selected &&
                               Selected->Button() ==
                                   static_cast<TfcCustomBitBtn*>(fcOutlookBar1fcShapeBtnVadoze));
}

void TFormRozaz::fcButtonGroupTitlefcShapeBtnVadOzeClick(TObject*) {
  PageControl1->SetActivePage(TabSheetVadOze);
}

// Draws the glyph for the present Tag without switching it, so it can be called at any time
// without touching the rows.
void TFormRozaz::ShowExpandGlyph() {
  ShowTriangle(fcImageBtnExpand, fcImageBtnExpand->Tag == 1 ? 1 : 0);
}
