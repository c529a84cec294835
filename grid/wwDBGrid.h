#pragma once
// The published data grid: the base data grid with its properties published, so that the
// library's routines and the controls placed in its cells find them by name and class.

#include "grid/wwCustomDBGrid.h"

class TwwDBGrid : public TwwCustomDBGrid {
  FW_CLASS(TwwDBGrid, TwwCustomDBGrid)
 public:
  explicit TwwDBGrid(TComponent* AOwner);
};
