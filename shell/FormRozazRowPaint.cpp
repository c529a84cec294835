// Option-row painting: a dark line above every top-level group, a light-blue bar between
// the caption and value columns and a shadow underline below the selected row's value.

#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/GraphicsObjects.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"

namespace {

// Rows are told apart by Tag alone: any other value is painted as an ordinary row.
constexpr int TopLevelGroupTag = -1;
// The light blue of the splitter and of the status-bar panels.
constexpr TColor CaptionBarColor = 0xFBDDB5;

bool IsTopLevelGroup(const TwwInspectorItem* Item) { return Item->Tag == TopLevelGroupTag; }

// The pen keeps this colour and width afterwards, so callers that draw a thick line must set the
// width back themselves.
void DrawLine(TCanvas* Canvas, TColor Color, int Width, int X1, int Y1, int X2, int Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(Width);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// Used for both inspectors. The group line lies one pixel above the cell: with Top at 40 it is
// drawn at 39.
void DrawCaptionCellLines(TwwDataInspector* Inspector, TwwInspectorItem* Item, const TRect& R) {
  TCanvas* canvas = Inspector->GetInspectorPaintCanvas();
  if (IsTopLevelGroup(Item))
    DrawLine(canvas, clBlack, 1, R.Left + 1, R.Top - 1, R.Right, R.Top - 1);
  // A pen 3 wide is centred on its line, so with Right at 100 the bar is centred on 98 and covers
  // columns 97 to 99, the last ones inside the cell.
  DrawLine(canvas, CaptionBarColor, 3, R.Right - 2, R.Top, R.Right - 2, R.Bottom);
  // The canvas belongs to the inspector and is used for further painting, which would otherwise go
  // on with the 3-pixel pen.
  canvas->Pen()->SetWidth(1);
}

// A selected ordinary row is underlined even when its value is empty, a selected group only when
// it has text, and an unselected row not at all. The underline lies at Bottom, just below the
// cell.
void DrawDataCellLines(TwwDataInspector* Inspector, TwwInspectorItem* Item, bool Selected,
                       const TRect& R) {
  TCanvas* canvas = Inspector->GetInspectorPaintCanvas();
  // An empty group row has no value to underline.
  if (Selected && (!IsTopLevelGroup(Item) || !Item->EditText().empty()))
    DrawLine(canvas, clBtnShadow, 1, R.Left - 1, R.Bottom, R.Right, R.Bottom);
  // The group line does not depend on the selection. It has the same height as the one in the
  // caption cell, so the two together run across both columns, and it starts one pixel left of the
  // cell, towards the caption.
  if (IsTopLevelGroup(Item))
    DrawLine(canvas, clBlack, 1, R.Left - 1, R.Top - 1, R.Right, R.Top - 1);
  canvas->Pen()->SetWidth(1);
}

}  // namespace

// Both inspectors must exist before this is called. The lambdas only pass the event on to the
// form's methods, and those lead to the same two drawing functions, so a change there shows in
// both inspectors.
void TFormRozaz::BindOptionRowPainting() {
  InspectorOptions->OnDrawCaptionCell = [this](TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               bool Selected, TRect Cell, TRect& Caption,
                                               bool& DefaultText) {
    InspectorOptionsDrawCaptionCell(Sender, Item, Selected, Cell, Caption, DefaultText);
  };
  InspectorImageEffects->OnDrawCaptionCell = [this](TwwDataInspector* Sender,
                                                    TwwInspectorItem* Item, bool Selected,
                                                    TRect Cell, TRect& Caption, bool& DefaultText) {
    InspectorImageEffectsDrawCaptionCell(Sender, Item, Selected, Cell, Caption, DefaultText);
  };
  InspectorOptions->OnDrawDataCell = [this](TwwDataInspector* Sender, TwwInspectorItem* Item,
                                            bool Selected, TRect Cell, bool& Default) {
    InspectorOptionsDrawDataCell(Sender, Item, Selected, Cell, Default);
  };
  InspectorImageEffects->OnDrawDataCell = [this](TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                 bool Selected, TRect Cell, bool& Default) {
    InspectorImageEffectsDrawDataCell(Sender, Item, Selected, Cell, Default);
  };
}

// Caption and DefaultText arrive as references and are left as they are, so the inspector's own
// choice about drawing the text stands and only the lines are added.
void TFormRozaz::InspectorOptionsDrawCaptionCell(TwwDataInspector* Sender,
                                                 TwwInspectorItem* ObjItem, bool, TRect ACellRect,
                                                 TRect&, bool&) {
  DrawCaptionCellLines(Sender, ObjItem, ACellRect);
}

void TFormRozaz::InspectorImageEffectsDrawCaptionCell(TwwDataInspector* Sender,
                                                      TwwInspectorItem* ObjItem, bool,
                                                      TRect ACellRect, TRect&, bool&) {
  DrawCaptionCellLines(Sender, ObjItem, ACellRect);
}

// The selection matters here, unlike in the caption cell, because it decides about the underline.
// Default is left unchanged.
void TFormRozaz::InspectorOptionsDrawDataCell(TwwDataInspector* Sender, TwwInspectorItem* ObjItem,
                                              bool ASelected, TRect ACellRect, bool&) {
  DrawDataCellLines(Sender, ObjItem, ASelected, ACellRect);
}

void TFormRozaz::InspectorImageEffectsDrawDataCell(TwwDataInspector* Sender,
                                                   TwwInspectorItem* ObjItem, bool ASelected,
                                                   TRect ACellRect, bool&) {
  DrawDataCellLines(Sender, ObjItem, ASelected, ACellRect);
}
