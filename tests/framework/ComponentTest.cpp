/*
 * Checks ownership, naming, free notifications and the loading state of components. TProbe objects
 * write what they hear, and their own destruction, into a log shared by all probes of a test, so
 * one list shows who was told what and in which order. Creating and inserting probes can add
 * entries too, so tests clear the log before the step under test where that matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Component.h"
#include "framework/Exceptions.h"

namespace {

// Records what it hears and when it is freed, into a log the test keeps. A component
// being freed is only a TComponent by the time others hear of it, so the log names it.
class TProbe : public TComponent {
  FW_CLASS(TProbe, TComponent)
 public:
  TProbe(TComponent* AOwner, const std::string& label, std::vector<std::string>* log)
      : TComponent(AOwner), FLog(log) {
    SetName(label);
  }
  // Runs before the TComponent destructor, so "a freed" comes ahead of the notices sent from
  // there. The suffix appears when an owner being freed deletes this component; one deleted
  // directly logs without it.
  ~TProbe() override {
    FLog->push_back(Name() + " freed" +
                    (ComponentState().Contains(csDestroying) ? " (destroying)" : ""));
  }
  using TComponent::Loaded;
  int LoadedCalls = 0;

 protected:
  void Loaded() override {
    ++LoadedCalls;
    TComponent::Loaded();
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    FLog->push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name());
    TComponent::Notification(AComponent, Operation);
  }

 private:
  // Not owned, and written to even in the destructor, so the log must outlive the probe. Tests
  // therefore declare it before any probe on the stack.
  std::vector<std::string>* FLog;
};

TEST(ComponentTest, OwnerFreesOwnedComponentsAndForgetsFreedOnes) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, "owner", &log);
  auto* a = new TProbe(owner, "a", &log);
  auto* b = new TProbe(owner, "b", &log);
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_THROW(owner->Components(2), EListError);

  log.clear();
  delete a;  // freed alone: the owner and its other component hear of it
  EXPECT_EQ(log, (std::vector<std::string>{"a freed", "owner -a", "b -a"}));
  EXPECT_EQ(owner->ComponentCount(), 1);

  log.clear();
  delete owner;
  // Neither probe logs a removal: components freed by a dying owner go without notices to it.
  EXPECT_EQ(log, (std::vector<std::string>{"owner freed", "b freed (destroying)"}));
}

TEST(ComponentTest, InsertAndRemoveMoveOwnershipAndNotify) {
  std::vector<std::string> log;
  TProbe first(nullptr, "first", &log);
  TProbe second(nullptr, "second", &log);
  auto* c = new TProbe(&first, "c", &log);
  log.clear();
  second.InsertComponent(c);
  EXPECT_EQ(c->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  // The old owner lets go before the new one takes over, and the moved component hears both steps
  // itself.
  EXPECT_EQ(log, (std::vector<std::string>{"first -c", "c -c", "second +c", "c +c"}));
  second.RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  delete c;  // no owner any more: nobody is told
}

TEST(ComponentTest, FreeNotificationTellsTheSurvivorOnce) {
  std::vector<std::string> log;
  TProbe survivor(nullptr, "survivor", &log);
  auto* other = new TProbe(nullptr, "other", &log);
  survivor.FreeNotification(other);
  // Registering the same pair again adds nothing, so a single notice follows.
  survivor.FreeNotification(other);
  delete other;
  EXPECT_EQ(log, (std::vector<std::string>{"other freed", "survivor -other"}));

  log.clear();
  auto* quiet = new TProbe(nullptr, "quiet", &log);
  survivor.FreeNotification(quiet);
  // Takes the registration back, after which freeing the other component is silent for the
  // survivor.
  survivor.RemoveFreeNotification(quiet);
  delete quiet;
  EXPECT_EQ(log, (std::vector<std::string>{"quiet freed"}));
}

TEST(ComponentTest, FreeNotificationWorksBothWays) {
  std::vector<std::string> log;
  auto* a = new TProbe(nullptr, "a", &log);
  auto* b = new TProbe(nullptr, "b", &log);
  // Registered on a alone, yet b is the one told when a goes, because the link is kept on both
  // sides.
  a->FreeNotification(b);
  delete a;  // b must forget a, or freeing b would tell a freed object
  delete b;
  EXPECT_EQ(log, (std::vector<std::string>{"a freed", "b -a", "b freed"}));
}

TEST(ComponentTest, NamesAreUniqueAmongOwnedComponentsIgnoringCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  // Two unnamed components under one owner do not clash; uniqueness concerns names that are set.
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  EXPECT_THROW(b->SetName("BUTTON1"), EComponentError);
  // A refused name leaves the old one, here empty, in place.
  EXPECT_EQ(b->Name(), "");
  b->SetName("Button2");
  EXPECT_EQ(owner.FindComponent("button2"), b);
  EXPECT_EQ(owner.FindComponent("Button3"), nullptr);
  a->SetName("button1");  // its own name in another case is no clash
  EXPECT_EQ(a->Name(), "button1");
}

TEST(ComponentTest, LoadingStateEndsThroughLoaded) {
  std::vector<std::string> log;
  TProbe p(nullptr, "p", &log);
  EXPECT_TRUE(p.ComponentState().Empty());
  p.BeginLoading();
  EXPECT_TRUE(p.ComponentState().Contains(csLoading));
  EXPECT_FALSE(p.ComponentState().Contains(csDesigning));
  p.EndLoading();
  // The first call already ended the loading state, so this one must not run Loaded again.
  p.EndLoading();
  EXPECT_FALSE(p.ComponentState().Contains(csLoading));
  EXPECT_EQ(p.LoadedCalls, 1);
  p.Tag = 7;
  EXPECT_EQ(p.Tag, 7);
}

}  // namespace
