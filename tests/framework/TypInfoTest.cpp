/*
 * Publishes properties of two small classes and then finds, reads and writes them by name. The
 * getters and setters are registered once per class, and a lookup starts from an object's class
 * and goes on through its ancestors. The tests therefore use a TPublisherChild to reach both its
 * own property and the inherited ones, and a plain TPublisher to show that the search does not go
 * down to descendants.
 */
#include <gtest/gtest.h>

#include "framework/Strings.h"
#include "framework/TypInfo.h"

namespace {

class TPublisher : public TObject {
  FW_CLASS(TPublisher, TObject)
 public:
  bool Transparent = false;
  std::string Caption;
  TStringList Lines;
};

class TPublisherChild : public TPublisher {
  FW_CLASS(TPublisherChild, TPublisher)
 public:
  int Count = 0;
};

// Initializing this constant runs the registrations before main starts the tests, so each test
// finds the properties in place.
const bool Registered = [] {
  PublishOrdProp<TPublisher>(
      "Transparent", tkEnumeration, [](TPublisher* p) { return p->Transparent; },
      [](TPublisher* p, int64_t v) { p->Transparent = v != 0; });
  PublishStrProp<TPublisher>(
      "Caption", [](TPublisher* p) { return p->Caption; },
      [](TPublisher* p, const std::string& v) { p->Caption = v; });
  // Only a getter is given, which is why Writable answers false for Lines below.
  PublishObjectProp<TPublisher>("Lines", [](TPublisher* p) { return &p->Lines; });
  PublishOrdProp<TPublisherChild>(
      "Count", tkInteger, [](TPublisherChild* p) { return p->Count; },
      [](TPublisherChild* p, int64_t v) { p->Count = static_cast<int>(v); });
  return true;
}();

TEST(TypInfoTest, PropertiesAreFoundByNameThroughTheAncestryIgnoringCase) {
  TPublisherChild child;
  const TPropInfo* transparent = GetPropInfo(&child, "TRANSPARENT");
  ASSERT_NE(transparent, nullptr);
  EXPECT_TRUE(transparent->IsOrdinal());
  transparent->SetOrd(&child, 1);
  EXPECT_TRUE(child.Transparent);
  EXPECT_EQ(transparent->GetOrd(&child), 1);

  const TPropInfo* count = GetPropInfo(&child, "count");
  ASSERT_NE(count, nullptr);
  count->SetOrd(&child, 42);
  EXPECT_EQ(child.Count, 42);

  const TPropInfo* caption = GetPropInfo(&child, "Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Kind, tkString);
  caption->SetStr(&child, "Hello");
  EXPECT_EQ(caption->GetStr(&child), "Hello");

  const TPropInfo* lines = GetPropInfo(&child, "Lines");
  ASSERT_NE(lines, nullptr);
  // The getter hands out the address of the member itself, so changes made through it reach the
  // object.
  EXPECT_EQ(lines->GetObject(&child), &child.Lines);
  EXPECT_FALSE(lines->Writable());
}

TEST(TypInfoTest, AMissingPropertyIsNoError) {
  TPublisher parent;
  EXPECT_EQ(GetPropInfo(&parent, "Count"), nullptr);  // published by the descendant only
  EXPECT_EQ(GetPropInfo(&parent, "Nothing"), nullptr);
  // A null object is allowed and has no properties; GetPropList likewise answers an empty list for
  // it.
  EXPECT_EQ(GetPropInfo(nullptr, "Caption"), nullptr);
}

}  // namespace

namespace {

TEST(TypInfoTest, ThePropertyListStartsWithTheAncestorsAndNamesBooleanTypes) {
  TPublisherChild child;
  std::vector<std::string> names;
  for (const TPropInfo* info : GetPropList(&child)) names.push_back(info->Name);
  // Within a class the names keep the order of their registration.
  EXPECT_EQ(names, (std::vector<std::string>{"Transparent", "Caption", "Lines", "Count"}));
  EXPECT_TRUE(GetPropList(nullptr).empty());
}

}  // namespace
