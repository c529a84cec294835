/*
 * Checks the painted bevels of a panel through grabbed pixels, and the registry that finds
 * component classes by name. The panel tests need a shown form, as they read what was really
 * painted; the registry test needs no window.
 */
#include <gtest/gtest.h>

#include "framework/ClassRegistry.h"
#include "framework/Form.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"

namespace {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 200, 120);
    Panel = new TPanel(Form);
    Panel->SetBounds(10, 10, 100, 60);
    Panel->SetParent(Form);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }
  TColor Pixel(int X, int Y) {
    TestInput::WaitUntilIdle();
    return TestInput::Grab(Panel)->Canvas()->Pixels(X, Y);
  }

  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
};

TEST_F(PanelTest, BevelsFrameTheFaceAndTheClientAreaLiesInside) {
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnHighlight)) << "raised: lit top-left";
  EXPECT_EQ(Pixel(99, 59), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(50, 30), ColorToRGB(clBtnFace));
  Panel->SetBevelOuter(bvLowered);
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnShadow));
  Panel->SetBorderWidth(3);
  Panel->SetBevelInner(bvRaised);
  // The outer bevel takes pixel 0 and the border pixels 1 to 3, so the inner bevel starts at 4 and
  // the child at 5.
  EXPECT_EQ(Pixel(4, 4), ColorToRGB(clBtnHighlight)) << "the inner bevel inside the border";
  auto* child = new TPanel(Form);
  child->SetAlign(alClient);
  child->SetParent(Panel);
  EXPECT_EQ(child->BoundsRect(), Rect(5, 5, 95, 55));
}

TEST(ClassRegistryTest, ClassesAreFoundByNameIgnoringCase) {
  // The class must be registered before it can be looked up by name.
  RegisterClass<TPanel>();
  TComponentClass found = FindClass("tpanel");
  ASSERT_EQ(found.Info, TPanel::StaticClassInfo());
  // Created without an owner, so the unique_ptr is what frees it.
  std::unique_ptr<TComponent> made(found.Create(nullptr));
  EXPECT_EQ(made->ClassName(), "TPanel");
  // GetClass answers an unknown name with an empty result, while FindClass throws.
  EXPECT_FALSE(GetClass("TNoSuchThing").Info);
  try {
    FindClass("TNoSuchThing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message, "Class TNoSuchThing not found");
  }
}

}  // namespace
