// Right-to-left reading in the controls that draw their texts themselves: the panel's and the
// group box's captions and the tree view's node texts. "abc 123 !" read right to left shows
// its letters and digits at the right and the "!" at the left: the same ink as "! abc 123"
// read left to right.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/fcGroupBox.h"
#include "controls/fcPanel.h"
#include "controls/fcTreeView.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

namespace {

// The pixels of colour Ink, counted from the corner of their bounding box.
std::vector<TPoint> InkShape(TBitmap* Shot, TColor Ink) {
  std::vector<TPoint> ink;
  for (int y = 0; y < Shot->Height(); ++y)
    for (int x = 0; x < Shot->Width(); ++x)
      if (Shot->Canvas()->Pixels(x, y) == Ink) ink.push_back({x, y});
  int left = Shot->Width(), top = Shot->Height();
  for (const TPoint& p : ink) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
  }
  for (TPoint& p : ink) p = {p.X - left, p.Y - top};
  return ink;
}

using TMake = std::function<TControl*(TForm* Form, const std::string& Text)>;

class ReadingOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 200);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  void TearDown() override { delete Form; }

  // The red ink of a control made with Text and shown in Mode.
  std::vector<TPoint> InkOf(const TMake& Make, const std::string& Text, TBiDiMode Mode) {
    TControl* control = Make(Form, Text);
    control->SetBiDiMode(Mode);
    std::unique_ptr<TBitmap> shot = TestInput::Grab(control);
    delete control;
    return InkShape(shot.get(), clRed);
  }

  TForm* Form = nullptr;
};

template <class T>
T* Placed(TForm* Form) {
  auto* control = new T(Form);
  control->SetParent(Form);
  control->SetBounds(10, 10, 220, 60);
  control->Font()->SetColor(clRed);
  return control;
}

TEST_F(ReadingOrderTest, CaptionsAndNodeTextsReadRightToLeft) {
  const struct {
    const char* Name;
    TMake Make;
  } cases[] = {
      {"panel",
       [](TForm* f, const std::string& t) {
         auto* panel = Placed<TfcPanel>(f);
         panel->SetAlignment(taLeftJustify);
         panel->SetCaption(t);
         return panel;
       }},
      {"group box",
       [](TForm* f, const std::string& t) {
         auto* box = Placed<TfcGroupBox>(f);
         box->SetCaption(t);
         return box;
       }},
      {"tree view",
       [](TForm* f, const std::string& t) {
         auto* tree = Placed<TfcTreeView>(f);
         tree->Items()->AddChild(nullptr, t);
         return tree;
       }},
  };
  for (const auto& c : cases) {
    const std::vector<TPoint> read = InkOf(c.Make, "abc 123 !", bdRightToLeftReadingOnly);
    EXPECT_FALSE(read.empty()) << c.Name;
    EXPECT_EQ(read, InkOf(c.Make, "! abc 123", bdLeftToRight)) << c.Name;
    EXPECT_NE(read, InkOf(c.Make, "abc 123 !", bdLeftToRight)) << c.Name;
  }
}

}  // namespace
