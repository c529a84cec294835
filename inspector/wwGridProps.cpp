/*
 * Looks up a grid's option bits and cell-colour event through run-time type information; a missing
 * property or one of another kind gives false or an empty handler.
 */
#include "inspector/wwGridProps.h"

#include <any>

#include "framework/TypInfo.h"

bool GetGridOptionsByName(TObject* Grid, int Bit) {
  const TPropInfo* info = Grid ? GetPropInfo(Grid, "Options") : nullptr;
  if (!info || info->Kind != tkSet || !info->GetOrd) return false;
  // The 64-bit one keeps high positions valid; bit 6 tests mask 64.
  return (info->GetOrd(Grid) & (int64_t{1} << Bit)) != 0;
}

bool CalcGridRowLines(TObject* Grid) {
  if (!Grid || !IsClassByName(Grid, "TwwDBGrid")) return false;
  return GetGridOptionsByName(Grid, GridOptionRowLines) ||
         !GetGridOptionsByName(Grid, GridOptionRowLinesDisableFixed);
}

TCalcCellColorsEvent GetOnCalcCellColorsEvent(TObject* Control) {
  const TPropInfo* info = Control ? GetPropInfo(Control, "OnCalcCellColors") : nullptr;
  if (!info || info->Kind != tkMethod || !info->GetMethod) return {};
  std::any method = info->GetMethod(Control);
  // The pointer form gives null on a type mismatch instead of throwing.
  const auto* event = std::any_cast<TCalcCellColorsEvent>(&method);
  return event ? *event : TCalcCellColorsEvent();
}
