// Option hints: as the pointer moves over the rows of an option inspector, the inspector's
// hint becomes the row's explanation and shows at once.

#include "framework/Application.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"
#include "shell/OptionHints.h"

namespace {

// The pause before a tooltip shows: none while explanations follow the pointer, the usual
// one once the pointer is over a row without one.
constexpr int ImmediateHintPause = 1;
constexpr int UsualHintPause = 500;

bool OptionHintsShown(TwwDataInspector* Options) {
  TwwInspectorItem* item = Options->FindItemByTagString("Show Hints");
  return item && item->EditText() == "True";
}

}  // namespace

void TFormRozaz::BindOptionHints() {
  // The explanation shows in a tooltip as well as in the status line.
  InspectorOptions->SetShowHint(true);
  InspectorImageEffects->SetShowHint(true);
  InspectorOptions->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    InspectorOptionsMouseMove(Sender, Shift, X, Y);
  };
  InspectorImageEffects->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    InspectorImageEffectsMouseMove(Sender, Shift, X, Y);
  };
}

void TFormRozaz::InspectorOptionsMouseMove(TObject*, TShiftState, int X, int Y) {
  UpdateOptionHint(InspectorOptions, X, Y, FOptionsHintPos);
}

void TFormRozaz::InspectorImageEffectsMouseMove(TObject*, TShiftState, int X, int Y) {
  UpdateOptionHint(InspectorImageEffects, X, Y, FImageEffectsHintPos);
}

void TFormRozaz::UpdateOptionHint(TwwDataInspector* Inspector, int X, int Y, TPoint& LastPos) {
  if (!OptionHintsShown(InspectorOptions)) return;
  TwwInspectorItem* item = Inspector->GetItemAtPos(X, Y);
  if (!item) return;
  const std::string text = GetOptionHint(item->TagString());
  if (text.empty()) {
    Inspector->SetHint("");
    Application->CancelHint();
    Application->HintPause = UsualHintPause;
    return;
  }
  if (text == Inspector->Hint()) return;
  const TPoint pos{X, Y};
  if (pos != LastPos) {
    // Cancelling first makes the new text appear at once instead of the old tooltip staying.
    Application->HintPause = ImmediateHintPause;
    Application->CancelHint();
    Application->HintPause = ImmediateHintPause;
    Inspector->SetHint(text);
  }
  LastPos = pos;
}

void TFormRozaz::InspectorOptionsItems1Items11ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  if (OptionHintsShown(InspectorOptions)) return;
  InspectorOptions->SetHint("");
  InspectorImageEffects->SetHint("");
  Application->CancelHint();
}
