// The look and behaviour both option inspectors share: light rows parted by dotted white
// lines, a caption column wide enough for the longest captions, hints for cut values, and
// Tab that walks only the rows a user can see.

#include "framework/Color.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDrawOptions.h"
#include "inspector/wwGridPaintOptions.h"
#include "shell/FormRozaz.h"

namespace {

constexpr TColor InspectorRowColor = 16776176;
constexpr int InspectorRowHeight = 20;

}  // namespace

void TFormRozaz::ApplyInspectorSettings(TwwDataInspector* Inspector, int CaptionWidth) {
  Inspector->SetOptions({ovColumnResize, ovRowResize, ovEnterToTab, ovHideVertDataLines,
                         ovCenterCaptionVert, ovTabToVisibleOnly, ovShowTreeLines, ovShowCellHints,
                         ovFillNonCellArea, ovAllowInsert});
  Inspector->SetDefaultRowHeight(InspectorRowHeight);
  Inspector->SetCaptionWidth(CaptionWidth);
  Inspector->SetCaptionIndent(19);
  Inspector->SetLineStyleCaption(ovDottedLine);
  Inspector->SetLineStyleData(ovDottedLine);
  Inspector->SetDottedLineColor(clWhite);
  Inspector->SetFocusTabStyle = itsResetActiveItem;
  Inspector->CaptionFont()->SetName("Tahoma");
  Inspector->CaptionFont()->SetHeight(-11);
  Inspector->SetColor(InspectorRowColor);
  Inspector->SetCaptionColor(InspectorRowColor);
  // Set as the design has it, though the row stays off.
  TwwInspectorIndicatorRow* indicator = Inspector->IndicatorRow();
  indicator->SetCaption("Options");
  indicator->SetColor(clWhite);
  indicator->SetHeight(InspectorRowHeight);
  TwwGridPaintOptions* paint = Inspector->PaintOptions();
  paint->SetAlternatingRowColor(InspectorRowColor);
  paint->SetActiveRecordColor(InspectorRowColor);
  paint->SetAlternatingRowRegions({arrActiveDataColumn});
}
