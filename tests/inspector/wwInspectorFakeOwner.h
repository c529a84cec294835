/*
 * Stands in for the inspector so that an item tree can be tested without a window. The tree's
 * requests for layout, repaint and change reports are appended to Log as short texts, which a test
 * compares in order and clears between steps. The queries answer from plain fields a test can set.
 */
#pragma once
// An inspector stand-in that records what the item tree asks of it.

#include <string>
#include <vector>

#include "framework/Component.h"
#include "inspector/wwInspectorOwner.h"

class TFakeInspectorOwner : public IwwInspectorOwner {
 public:
  TFakeInspectorOwner() { Component.SetName("InspectorOptions"); }

  // The pointer serves for comparison alone, as there is no real inspector behind it to call.
  TwwDataInspector* Inspector() override { return reinterpret_cast<TwwDataInspector*>(this); }
  TComponent* OwnerComponent() override { return &Component; }
  void RowsChanged() override { Log.push_back("rows changed"); }
  void RebuildRows() override { Log.push_back("rebuild rows"); }
  void RecalcRowHeight(TwwInspectorItem*) override { Log.push_back("row height"); }
  void Invalidate() override { Log.push_back("invalidate"); }
  bool IsInspectorControl(TWinControl* Control) override { return Control == SelfControl(); }
  void CustomControlChanged(TwwInspectorItem*, TWinControl*) override {
    Log.push_back("custom control");
  }
  bool Showing() override { return IsShowing; }
  void SetRedrawLocked(bool Locked) override { Log.push_back(Locked ? "redraw off" : "redraw on"); }
  bool IndicatorRowEnabled() override { return Indicator; }
  void DoInspectorItemChanged(TwwInspectorItem*, const std::string& NewValue) override {
    Log.push_back("inspector changed " + NewValue);
  }

  // An opaque stand-in for the control itself; the tree never looks inside it.
  TWinControl* SelfControl() { return reinterpret_cast<TWinControl*>(&Component); }

  // Its name begins the items' name paths, and a test can put it in the destroying state to see
  // the tree fall silent.
  TComponent Component{nullptr};
  std::vector<std::string> Log;
  bool IsShowing = true;
  bool Indicator = false;
};
