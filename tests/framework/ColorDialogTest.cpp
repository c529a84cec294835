/*
 * Runs the colour dialog against a scripted answerer in place of a user, once accepting and once
 * cancelling.
 */
#include <gtest/gtest.h>

#include "framework/ColorDialog.h"
#include "framework/Dialogs.h"

namespace {

TEST(ColorDialogTest, ExecuteOffersTheColourAndTakesTheAnswer) {
  std::string offered;
  // The answerer is global state, so the previous one is kept here and put back at the end.
  TDialogAnswerer saved = SetDialogAnswerer([&](const TDialogRequest& Request) {
    EXPECT_EQ(Request.Kind, dkColorDialog);
    offered = *Request.Value;
    *Request.Value = "$00FF80";
    return IDOK;
  });
  TColorDialog dialog(nullptr);
  dialog.SetColor(clWindow);  // a system colour is offered as its current RGB value
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(offered, "$" + std::string("FFFFFF"));
  // The digits run blue, green, red: "$00FF80" is blue 0, green 0xFF, red 0x80.
  EXPECT_EQ(dialog.Color(), RGB(0x80, 0xFF, 0x00));
  SetDialogAnswerer([](const TDialogRequest&) { return IDCANCEL; });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), RGB(0x80, 0xFF, 0x00));
  SetDialogAnswerer(saved);
}

}  // namespace
