#pragma once
// A long dataset operation shows the hourglass and keeps the dataset's controls from
// repainting until it ends; both are given back on every path out, an exception included.

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/db/DataSet.h"

class TwwBusyDataSet {
 public:
  explicit TwwBusyDataSet(TDataSet* DataSet, bool DisableControls = true)
      : FDataSet(DisableControls ? DataSet : nullptr) {
    if (Screen) Screen->SetCursor(crHourGlass);
    if (FDataSet) FDataSet->DisableControls();
  }
  // A control failing to repaint must not end the process while an exception unwinds.
  ~TwwBusyDataSet() {
    if (Screen) Screen->SetCursor(crDefault);
    try {
      if (FDataSet) FDataSet->EnableControls();
    } catch (...) {
    }
  }
  TwwBusyDataSet(const TwwBusyDataSet&) = delete;
  TwwBusyDataSet& operator=(const TwwBusyDataSet&) = delete;

 private:
  TDataSet* FDataSet;
};
