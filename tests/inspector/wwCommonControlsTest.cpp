/*
 * Tests the helper routines that ask where a control sits and what it publishes, using real
 * controls on a form. The routines recognise a grid or an inspector by class name, so small local
 * classes bearing those names are enough to stand for them. A fresh form is built for each test,
 * and the controls made by the fixture take it as their owner. Published properties are registered
 * once, before the tests run.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TypInfo.h"
#include "inspector/wwCommon.h"

namespace {

// Stand-ins named like the parents the routines look for: a grid, and an inspector that
// descends from it (as the library's inspector does).
class TCustomGrid : public TCustomControl {
  FW_CLASS(TCustomGrid, TCustomControl)
 public:
  using TCustomControl::TCustomControl;
};

class TwwDataInspector : public TCustomGrid {
  FW_CLASS(TwwDataInspector, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
};

// A windowed control that publishes DataField.
class TFieldEdit : public TCustomControl {
  FW_CLASS(TFieldEdit, TCustomControl)
 public:
  using TCustomControl::TCustomControl;
  std::string DataField;
};

// The registration runs while the program's static objects are initialised, so DataField can be
// found by name before the first test starts.
const bool Published = [] {
  PublishStrProp<TFieldEdit>(
      "DataField", [](TFieldEdit* e) { return e->DataField; },
      [](TFieldEdit* e, const std::string& v) { e->DataField = v; });
  return true;
}();

class wwCommonControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 200, 120);
  }
  void TearDown() override { delete Form; }

  // Form is the owner whatever the parent is, so a control nested in another still belongs to the
  // form and the tests do not delete it.
  template <class T>
  T* Make(TWinControl* Parent, int Left, int Top) {
    T* control = new T(Form);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, 30, 20);
    return control;
  }
  TForm* Form = nullptr;
};

TEST_F(wwCommonControlsTest, ParentTestsFollowTheParentsClass) {
  auto* inspector = Make<TwwDataInspector>(Form, 0, 0);
  auto* inInspector = Make<TCustomControl>(inspector, 0, 0);
  auto* onForm = Make<TCustomControl>(Form, 0, 0);

  EXPECT_TRUE(ClassNameInherits(inspector->ClassInfo(), "tcustomgrid"));
  EXPECT_TRUE(IsInGrid(inInspector));
  EXPECT_TRUE(IsInInspector(inInspector));
  EXPECT_FALSE(IsInGrid(onForm));
  EXPECT_FALSE(IsInGrid(nullptr));

  // Two conditions have to meet: csPaintCopy in the control's state and a grid as its parent. Here
  // the parent is right but the flag is missing; further down, onForm has the flag but no grid.
  EXPECT_FALSE(IsPaintCopyInGrid(inInspector));
  inInspector->ControlState.Include(csPaintCopy);
  onForm->ControlState.Include(csPaintCopy);
  EXPECT_TRUE(IsPaintCopyInGrid(inInspector));
  EXPECT_TRUE(IsPaintCopyInInspector(inInspector));
  EXPECT_FALSE(IsPaintCopyInDBGrid(inInspector));
  EXPECT_FALSE(IsPaintCopyInGrid(onForm));
  EXPECT_FALSE(IsDesigning(inInspector));
}

TEST_F(wwCommonControlsTest, ChildOutsideClientCountsOnlyShownWindows) {
  auto* panel = Make<TCustomControl>(Form, 10, 10);
  panel->SetBounds(10, 10, 100, 80);
  auto* child = Make<TCustomControl>(panel, 5, 5);
  Form->Show();
  EXPECT_FALSE(HasChildOutsideClient(panel));
  // The child is 30 wide in a panel of 100. At 5 it fits, at -3 it sticks out on the left, and at
  // 100 it would reach 130.
  child->SetLeft(-3);
  EXPECT_TRUE(HasChildOutsideClient(panel));
  child->SetLeft(100);  // the right side is outside too
  EXPECT_TRUE(HasChildOutsideClient(panel));
  child->Hide();
  EXPECT_FALSE(HasChildOutsideClient(panel));
  EXPECT_FALSE(HasChildOutsideClient(nullptr));
}

TEST_F(wwCommonControlsTest, DataFieldOfWindowedControls) {
  auto* edit = Make<TFieldEdit>(Form, 0, 0);
  EXPECT_TRUE(SetDataFieldProp(edit, "Price"));
  EXPECT_EQ(GetDataFieldProp(edit), "Price");
  EXPECT_FALSE(SetDataFieldProp(Form, "Price"));  // windowed, but without the property
}

TEST_F(wwCommonControlsTest, OwnerFormOrFrame) {
  auto* control = Make<TCustomControl>(Form, 0, 0);
  // Without an owner there is no form to find, so the answer is null.
  TComponent loose(nullptr);
  EXPECT_EQ(GetOwnerFormOrFrame(control), Form);
  EXPECT_EQ(GetOwnerFormOrFrame(Form), Form);
  EXPECT_EQ(GetOwnerFormOrFrame(&loose), nullptr);
  EXPECT_EQ(GetOwnerFormOrFrame(nullptr), nullptr);
}

TEST_F(wwCommonControlsTest, WindowAndKeyHelpers) {
  auto* control = Make<TCustomControl>(Form, 0, 0);
  control->SetWindowStyle(WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE);
  RemoveClipChildren(control);
  // Just the one bit goes; the other style bits must survive.
  EXPECT_EQ(control->WindowStyle(), WS_CHILD | WS_VISIBLE);

  TRect area;
  GetWorkArea(area);
  EXPECT_EQ(area, Screen->WorkAreaRect());

  EXPECT_EQ(ShiftStateToHotKeyFlags({}), 0);
  EXPECT_EQ(ShiftStateToHotKeyFlags({ssShift}), 1);
  EXPECT_EQ(ShiftStateToHotKeyFlags({ssAlt}), 4);
  EXPECT_EQ(ShiftStateToHotKeyFlags({ssCtrl}), 2);
  // The bits add up: Shift 1, Ctrl 2, Alt 4. The mouse button state ssLeft contributes nothing.
  EXPECT_EQ(ShiftStateToHotKeyFlags({ssShift, ssCtrl, ssAlt, ssLeft}), 7);
}

}  // namespace
