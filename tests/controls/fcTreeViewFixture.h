#pragma once
// A shown form with an fc tree view on it, and helpers that build and read trees.

#include <gtest/gtest.h>

#include <string>

#include "controls/fcTreeView.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

class TreeViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 300, 260);
    Tree = new TfcTreeView(Form);
    Tree->SetBounds(10, 10, 220, 200);
    Tree->SetParent(Form);
    Form->Show();
    // A painted tree asks for no paint again, so its showing comes to an end.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    // A click of an earlier test at the same place is no first half of a double click.
    TestInput::AdvanceTime(1000);
  }
  void TearDown() override { delete Form; }

  static void Settle() { EXPECT_TRUE(TestInput::WaitUntilIdle(10000)); }

  TfcTreeNode* Add(TfcTreeNode* Parent, const std::string& Text) {
    return Tree->Items()->AddChild(Parent, Text);
  }
  // The texts of all nodes in pre-order, children in brackets: "a(b c(d)) e".
  std::string Shape() const { return ShapeOf(Tree->Items()->GetFirstNode()); }
  static std::string ShapeOf(TfcTreeNode* First) {
    std::string s;
    for (TfcTreeNode* n = First; n; n = n->GetNextSibling()) {
      if (!s.empty()) s += " ";
      s += n->Text();
      if (n->GetFirstChild()) s += "(" + ShapeOf(n->GetFirstChild()) + ")";
    }
    return s;
  }
  // A point on the node's text.
  static TPoint LabelPoint(TfcTreeNode* Node) {
    TRect r = Node->DisplayRect(true);
    return {r.Left + 3, (r.Top + r.Bottom) / 2};
  }

  TForm* Form = nullptr;
  TfcTreeView* Tree = nullptr;
};
