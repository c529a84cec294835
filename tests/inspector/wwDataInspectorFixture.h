#pragma once
// A shown form holding an inspector with a small option tree:
//   Video (group, expanded): Frame rate "15", Enabled (check box, "True"), Size (mapped list)
//   Output (group, collapsed): Folder "/tmp"
//   Name "cam"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorEdit.h"

// Exposes the protected parts the tests drive.
class TTestInspector : public TwwDataInspector {
 public:
  using TCustomGrid::FixedRows;
  using TwwDataInspector::DoMaskValidationError;
  using TwwDataInspector::InplaceEditor;
  using TwwDataInspector::Loaded;
  using TwwDataInspector::TwwDataInspector;
};

class InspectorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 320, 240);
    Inspector = new TTestInspector(Form);
    Inspector->SetName("InspectorOptions");
    Inspector->SetParent(Form);
    Inspector->SetBounds(0, 0, 300, 200);
    Inspector->SetCaptionWidth(120);
    Inspector->SetDefaultRowHeight(20);
    Video = AddItem(nullptr, "Video", "");
    Video->SetExpanded(true);
    FrameRate = AddItem(Video, "Frame rate", "15");
    Enabled = AddItem(Video, "Enabled", "True");
    Enabled->PickList()->Items()->Add("True");
    Enabled->PickList()->Items()->Add("False");
    Enabled->PickList()->DisplayAsCheckbox = true;
    Size = AddItem(Video, "Size", "352 x 288");
    Size->PickList()->Items()->Add("Current\tCurrent");
    Size->PickList()->Items()->Add("Best\t352 x 288");
    Size->PickList()->MapList = true;
    Output = AddItem(nullptr, "Output", "");
    Folder = AddItem(Output, "Folder", "/tmp");
    Name = AddItem(nullptr, "Name", "cam");
    Inspector->RebuildRows();
  }
  void TearDown() override { delete Form; }

  TwwInspectorItem* AddItem(TwwInspectorItem* Parent, const std::string& Caption,
                            const std::string& Value) {
    TwwInspectorItem* item = Parent ? Parent->Items()->Add() : Inspector->Items()->Add();
    item->SetCaption(Caption);
    item->SetEditText(Value);
    item->SetTagString(Caption);
    return item;
  }

  void Show() {
    TestInput::AdvanceTime(5000);  // no click of an earlier test pairs with the next one
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void ShowFocused() {
    Show();
    Inspector->SetFocus();
    TestInput::WaitUntilIdle();
  }
  std::unique_ptr<TBitmap> Grab() { return TestInput::Grab(Inspector); }
  static bool Dark(TColor C) {
    const TColor rgb = ColorToRGB(C);
    return (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 200;
  }
  // Left and right end of the dark pixels in R; (-1, -1) for none.
  static std::pair<int, int> InkSpan(TBitmap* Image, const TRect& R) {
    int first = -1, last = -1;
    for (int x = R.Left; x < R.Right; ++x)
      for (int y = R.Top; y < R.Bottom; ++y)
        if (Dark(Image->Canvas()->Pixels(x, y))) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

  TForm* Form = nullptr;
  TTestInspector* Inspector = nullptr;
  TwwInspectorItem* Video = nullptr;
  TwwInspectorItem* FrameRate = nullptr;
  TwwInspectorItem* Enabled = nullptr;
  TwwInspectorItem* Size = nullptr;
  TwwInspectorItem* Output = nullptr;
  TwwInspectorItem* Folder = nullptr;
  TwwInspectorItem* Name = nullptr;
};

// The fixture for editing values: each item change is recorded as "Caption=NewValue".
class InspectorEditingFixture : public InspectorFixture {
 protected:
  void SetUp() override {
    InspectorFixture::SetUp();
    Inspector->OnItemChanged = [this](TwwDataInspector*, TwwInspectorItem* Item,
                                      std::string NewValue) {
      Changes.push_back(Item->Caption() + "=" + NewValue);
    };
  }
  // A click Dx pixels into the value cell of Item.
  void ClickValue(TwwInspectorItem* Item, int Dx = 30) {
    const TRect r = Inspector->CellRect(1, Inspector->GetRowOfItem(Item));
    TestInput::MouseClick(Inspector, r.Left + Dx, r.Top + r.Height() / 2);
  }

  std::vector<std::string> Changes;
};
