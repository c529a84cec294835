/*
 * Checks how fonts, pens and brushes report changes through OnChange: a write that alters a
 * setting fires it once, a repeated write stays silent, and copying a whole font counts as one
 * change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/Exceptions.h"
#include "framework/GraphicsObjects.h"

namespace {

TEST(GraphicsObjectsTest, WritersReportOnlyRealChanges) {
  TFont font;
  TPen pen;
  TBrush brush;
  int changes = 0;
  for (TGraphicsObject* o : std::initializer_list<TGraphicsObject*>{&font, &pen, &brush})
    o->OnChange = [&changes](TObject*) { ++changes; };
  // Each value must differ from the object's default, or the first write would count 0 changes
  // instead of 1.
  const std::pair<const char*, std::function<void()>> writes[] = {
      {"font colour", [&] { font.SetColor(clRed); }},
      {"font name", [&] { font.SetName("Arial"); }},
      {"font size", [&] { font.SetSize(10); }},
      {"font style",
       [&] {
         font.SetStyle({fsBold, fsUnderline});
       }},
      {"pen width", [&] { pen.SetWidth(3); }},
      {"pen mode", [&] { pen.SetMode(pmXor); }},
      {"brush style", [&] { brush.SetStyle(bsClear); }},
  };
  for (const auto& [name, write] : writes) {
    changes = 0;
    write();
    EXPECT_EQ(changes, 1) << name;
    write();
    EXPECT_EQ(changes, 1) << name << " again";
  }
}

TEST(GraphicsObjectsTest, ColouringAClearBrushMakesItSolid) {
  TBrush brush;
  brush.SetStyle(bsClear);
  // Writing the colour the brush already has still counts: it turns the style solid.
  brush.SetColor(brush.Color());
  EXPECT_EQ(brush.Style(), bsSolid);
}

TEST(GraphicsObjectsTest, AssignCopiesEverySettingWithOneChange) {
  TFont source, target;
  source.SetName("Verdana");
  source.SetHeight(-13);
  source.SetColor(clNavy);
  source.SetStyle({fsItalic});
  source.SetCharset(161);
  int changes = 0;
  // Attached before Assign, so five differing settings must arrive as one notification, not five.
  target.OnChange = [&changes](TObject*) { ++changes; };
  target.Assign(&source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.Name(), "Verdana");
  EXPECT_EQ(target.Height(), -13);
  EXPECT_EQ(target.Color(), clNavy);
  EXPECT_EQ(target.Style(), TFontStyles{fsItalic});
  EXPECT_EQ(target.Charset(), 161);
  TPen pen;
  EXPECT_THROW(target.Assign(&pen), EConvertError);
}

}  // namespace
