// A data grid for the inspector's tests, made where the inspector's header is not included
// (the grid and the inspector name their drawing events alike).

#include "framework/db/DataSource.h"
#include "grid/wwDBGrid.h"

TWinControl* MakeDBGrid(TWinControl* Parent, TDataSource* Source) {
  auto* grid = new TwwDBGrid(Parent->Owner());
  grid->SetParent(Parent);
  grid->SetDataSource(Source);
  return grid;
}

TRect DBGridCellRect(TWinControl* Grid, int ACol, int ARow) {
  return static_cast<TwwDBGrid*>(Grid)->CellRect(ACol, ARow);
}
