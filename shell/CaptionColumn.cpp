// An option inspector's caption column: the width set, and what the inspector shows of it.

#include "shell/CaptionColumn.h"

#include <algorithm>

#include "inspector/wwDataInspector.h"

void TCaptionColumn::Attach(TwwDataInspector* Inspector) {
  FInspector = Inspector;
  FWidth = FShown = Inspector->CaptionWidth();
  Inspector->OnResize = [this](TObject*) { Refit(); };
}

void TCaptionColumn::SetWidth(int Value) {
  FInspector->SetCaptionWidth(Value);
  FShown = FInspector->CaptionWidth();
  // A width below the inspector's least is shown as the least, which is then the one set.
  FWidth = std::max(Value, FShown);
}

int TCaptionColumn::Width() {
  TakeDraggedWidth();
  return FWidth;
}

void TCaptionColumn::TakeDraggedWidth() {
  if (FInspector->CaptionWidth() != FShown) FWidth = FShown = FInspector->CaptionWidth();
}

void TCaptionColumn::Refit() {
  TakeDraggedWidth();
  if (FShown >= FWidth) return;
  FInspector->SetCaptionWidth(FWidth);
  FShown = FInspector->CaptionWidth();
}
