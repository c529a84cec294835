/*
 * Builds an outlook bar with known geometry on the button fixture's form and records its page
 * events. AddBar() hooks both change events to the Events log as text such as "change A>B", and
 * empties the log before returning. Tests then switch pages with Click() and compare ButtonAt()
 * and PanelAt() with expected rectangles in the bar's own coordinates.
 */
#pragma once
// A shown form with an outlook bar of lettered pages, and a plain control to place on them.

#include <string>
#include <vector>

#include "controls/fcOutlookBar.h"
#include "tests/controls/fcButtonFixture.h"

// A plain control that fills itself with its colour.
class TSwatch : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

class OutlookBarFixture : public ButtonFixture {
 protected:
  // A bar at (10, 10) of 120 by 200 pixels with Count pages "A", "B", ...
  TfcOutlookBar* AddBar(int Count, TfcCustomOutlookBarOptions Options = {}) {
    auto* bar = new TfcOutlookBar(Form);
    bar->SetOptions(Options);
    bar->SetColor(clBtnFace);
    // Without a border the client area is the full 120 by 200, which the expected rectangles in
    // the tests rely on.
    bar->SetBorderStyle(bsNone);
    bar->SetBounds(10, 10, 120, 200);
    bar->SetParent(Form);
    bar->OnChanging = [this](TfcCustomButtonGroup*, TfcButtonGroupItem* Old,
                             TfcButtonGroupItem* New) {
      Events.push_back("changing " + Name(Old) + ">" + Name(New));
    };
    bar->OnChange = [this](TfcCustomButtonGroup*, TfcButtonGroupItem* Old,
                           TfcButtonGroupItem* New) {
      Events.push_back("change " + Name(Old) + ">" + Name(New));
    };
    for (int i = 0; i < Count; ++i)
      bar->OutlookItems()->AddPage()->Button()->SetCaption(std::string(1, char('A' + i)));
    Settle();
    // Drops whatever building the pages logged, so a test sees its own events from the start.
    Events.clear();
    return bar;
  }
  // Gives "-" for a null item or one without a button, so the handlers can log a change that has
  // no old or new page.
  static std::string Name(TfcButtonGroupItem* Item) {
    return Item && Item->Button() ? Item->Button()->Caption() : "-";
  }
  static TfcOutlookPage* Page(TfcOutlookBar* Bar, int Index) {
    return Bar->OutlookItems()->Items(Index);
  }
  static TRect ButtonAt(TfcOutlookBar* Bar, int Index) {
    return Page(Bar, Index)->Button()->BoundsRect();
  }
  static TRect PanelAt(TfcOutlookBar* Bar, int Index) {
    return Page(Bar, Index)->Panel()->BoundsRect();
  }
  void Click(TfcOutlookBar* Bar, int Index) {
    TestInput::MouseClick(Page(Bar, Index)->Button(), 8, 8);
    TestInput::AdvanceTime(1000);
    Settle();
  }
  // The bounds matter with alNone; with alClient the panel's size replaces them.
  TSwatch* AddSwatch(TfcOutlookPage* Page, TColor Color, TAlign Align) {
    auto* swatch = new TSwatch(Form);
    swatch->SetColor(Color);
    swatch->SetBounds(5, 5, 30, 30);
    swatch->SetParent(Page->Panel());
    swatch->SetAlign(Align);
    return swatch;
  }

  std::vector<std::string> Events;
};
