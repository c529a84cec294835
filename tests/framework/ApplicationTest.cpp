/*
 * Exercises dialogs, modal forms, exception reporting, timers, worker threads and form closing,
 * with the test's own thread acting as the GUI thread. A TAnswering object takes the user's place:
 * while it lives, every message box or modal form is recorded and answered at once, so a test
 * checks the recorded requests. Timer ticks and queued calls arrive while TestInput pumps events,
 * which is why tests wait for a condition instead of sleeping. Application is shared between
 * tests, so a handler that captures locals must be taken off it before they go out of scope. The
 * full message loop is tested in a child process that reports through its exit code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "framework/Timer.h"

namespace {

// Answers every dialog with a fixed answer and keeps the questions.
class TAnswering {
 public:
  explicit TAnswering(int Answer) {
    // The lambda holds this, so the object has to stay where it was built until its destructor
    // runs. The answerer it replaces is kept, which lets instances nest as long as the last one
    // made is the first destroyed.
    FPrevious = SetDialogAnswerer([this, Answer](const TDialogRequest& r) {
      Requests.push_back(r);
      return Answer;
    });
  }
  ~TAnswering() { SetDialogAnswerer(FPrevious); }
  std::vector<TDialogRequest> Requests;

 private:
  TDialogAnswerer FPrevious;
};

class TWorker : public TThread {
 public:
  // The thread is created suspended and runs only after Start(), so Execute() cannot find FWork
  // half built.
  explicit TWorker(std::function<void()> Work) : TThread(true), FWork(std::move(Work)) {}
  // The wait has to happen here: FWork is destroyed right after this body, before the base
  // destructor runs, and Execute() may still be inside it. It also protects the locals that the
  // work captures by reference, since each test declares them before the worker.
  ~TWorker() override { WaitFor(); }

 protected:
  void Execute() override { FWork(); }

 private:
  std::function<void()> FWork;
};

TEST(ApplicationTest, AMessageBoxIsAnsweredByTheTestHook) {
  // IDNO is not what the first button would give, so getting it back shows that the answer came
  // from the hook.
  TAnswering answering(IDNO);
  EXPECT_EQ(MessageBox("Discard changes?", "Quellor VadOze", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(answering.Requests.size(), 1u);
  EXPECT_EQ(answering.Requests[0].Kind, dkMessageBox);
  EXPECT_EQ(answering.Requests[0].Text, "Discard changes?");
  EXPECT_EQ(answering.Requests[0].Caption, "Quellor VadOze");
  EXPECT_EQ(answering.Requests[0].Flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(ApplicationTest, WithoutAnAnswererAHeadlessRunTakesTheDefaultButton) {
  // On a display the message box waits for its user.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // An unset variable passes this check, and the test goes on; only a platform named other than
  // these two skips it.
  if (platform && std::string(platform) != "offscreen" && std::string(platform) != "minimal")
    GTEST_SKIP() << "not headless";
  EXPECT_EQ(MessageBox("Print?", "VadOze", MB_OKCANCEL), IDOK);
  // MB_DEFBUTTON2 makes the second button the default, so Yes/No yields IDNO, while the call above
  // has no such flag and takes its first button, OK.
  EXPECT_EQ(MessageBox("Discard?", "VadOze", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST(ApplicationTest, MessageDlgMapsItsButtonsAndKind) {
  TAnswering answering(mrYes);
  EXPECT_EQ(MessageDlg("Sure?", mtConfirmation, {mbYes, mbNo}), mrYes);
  // MessageDlg is given no caption or flags: mtConfirmation supplies "Confirm" and the question
  // icon, and the set of mbYes and mbNo becomes MB_YESNO.
  EXPECT_EQ(answering.Requests[0].Caption, "Confirm");
  EXPECT_EQ(answering.Requests[0].Flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(ApplicationTest, AModalFormIsAnsweredThroughTheSameEntryPoint) {
  TAnswering answering(mrOk);
  TForm form(nullptr);
  form.SetCaption("Dialog");
  int shows = 0;
  form.OnShow = [&](TObject*) { ++shows; };
  // The answerer only replaces the user's choice. The form is still shown once, which fires
  // OnShow, and is hidden again by the time ShowModal returns the answer.
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(form.Visible());
  ASSERT_EQ(answering.Requests.size(), 1u);
  EXPECT_EQ(answering.Requests[0].Kind, dkModalForm);
  EXPECT_EQ(answering.Requests[0].Form, &form);
}

TEST(ApplicationTest, HandleExceptionShowsTheMessageCaptionedWithTheTitle) {
  TAnswering answering(IDOK);
  Application->SetTitle(" Quellor Vadoze");
  // GuardedCall catches what its function throws and turns it into a message box. Abort() is the
  // silent exception, so three calls leave two requests, and a standard exception is reported by
  // its what() text.
  GuardedCall(nullptr, [] { throw EConvertError("'x' is not a valid integer value"); });
  GuardedCall(nullptr, [] { Abort(); });
  GuardedCall(nullptr, [] { throw std::runtime_error("disk full"); });
  ASSERT_EQ(answering.Requests.size(), 2u);
  EXPECT_EQ(answering.Requests[0].Caption, " Quellor Vadoze");
  EXPECT_EQ(answering.Requests[0].Text, "'x' is not a valid integer value");
  EXPECT_EQ(answering.Requests[1].Text, "disk full");
}

TEST(ApplicationTest, OnExceptionReplacesTheMessageBox) {
  TAnswering answering(IDOK);
  std::string seen;
  TObject* sender = nullptr;
  // The sender is the first argument given to GuardedCall. While this handler is set, it takes the
  // message box's place, so the answerer must see nothing.
  Application->OnException = [&](TObject* Sender, Exception* E) {
    sender = Sender;
    seen = E->ClassName() + ": " + E->Message;
  };
  TForm form(nullptr);
  GuardedCall(&form, [] { throw EInvalidOperation("bad"); });
  // Application outlives this test and the lambda refers to seen and sender, so the handler is
  // removed before they disappear.
  Application->OnException = nullptr;
  EXPECT_EQ(seen, "EInvalidOperation: bad");
  EXPECT_EQ(sender, &form);
  EXPECT_TRUE(answering.Requests.empty());
}

TEST(ApplicationTest, TimerFiresOnTheGuiThreadStopsAndRearms) {
  TTimer timer(nullptr);
  std::vector<std::thread::id> ticks;
  timer.OnTimer = [&](TObject*) { ticks.push_back(std::this_thread::get_id()); };
  timer.SetInterval(5);
  ASSERT_TRUE(TestInput::WaitUntil([&] { return ticks.size() >= 2; }));
  for (auto id : ticks) EXPECT_EQ(id, std::this_thread::get_id());

  timer.SetEnabled(false);
  size_t stopped = ticks.size();
  // A condition that never holds makes WaitUntil pump events for its whole limit, ten times the
  // timer's interval, so a timer still running would show itself.
  TestInput::WaitUntil([] { return false; }, 50);
  EXPECT_EQ(ticks.size(), stopped);

  timer.SetInterval(60000);
  timer.SetEnabled(true);
  TestInput::WaitUntil([] { return false; }, 30);
  EXPECT_EQ(ticks.size(), stopped);
  // Changing the interval of an enabled timer has to restart it: without that, the next tick would
  // still be waiting out the 60000 set above.
  timer.SetInterval(5);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return ticks.size() > stopped; }));
}

TEST(ApplicationTest, ATimerHandlerThatThrowsIsReportedAndTheTimerGoesOn) {
  TAnswering answering(IDOK);
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(5);
  timer.OnTimer = [&](TObject*) {
    // Only the first tick throws. Reaching three ticks proves that the timer survived, and the
    // single request proves that the later ticks reported nothing.
    if (++ticks == 1) throw Exception("tick failed");
  };
  ASSERT_TRUE(TestInput::WaitUntil([&] { return ticks >= 3; }));
  ASSERT_EQ(answering.Requests.size(), 1u);
  EXPECT_EQ(answering.Requests[0].Text, "tick failed");
}

TEST(ApplicationTest, ATimerMayBeFreedByItsOwnHandler) {
  // The timer has no owner and its handler deletes it, so the test must not delete it again.
  auto* timer = new TTimer(nullptr);
  bool freed = false;
  timer->SetInterval(5);
  timer->OnTimer = [&](TObject* Sender) {
    delete static_cast<TTimer*>(Sender);
    freed = true;
  };
  EXPECT_TRUE(TestInput::WaitUntil([&] { return freed; }));
  // Pumps whatever is still pending after the deletion, so that a late event for the dead timer
  // would surface in this test and not in a later one.
  TestInput::WaitUntilIdle();
}

TEST(ApplicationTest, SynchronizeRunsOnTheGuiThreadAndReturnsAfterItRan) {
  Application->Initialize();
  std::thread::id ranOn;
  // These flags are atomic because both threads use them while the worker runs. ranOn can be
  // plain: it is written before done is set and read only after done has been seen.
  std::atomic<bool> ran{false}, sawRun{false}, done{false};
  TWorker worker([&] {
    TThread::Synchronize(nullptr, [&] {
      ranOn = std::this_thread::get_id();
      ran = true;
    });
    // Read straight after Synchronize returns, so it is true only if the call waited for its
    // method to finish.
    sawRun = ran.load();
    done = true;
  });
  worker.Start();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return done.load(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(sawRun);
}

TEST(ApplicationTest, SynchronizeRaisesTheMethodsExceptionInTheWorker) {
  std::string caught;
  TWorker worker([&] {
    try {
      TThread::Synchronize(nullptr, [] { throw EInvalidOperation("no"); });
    } catch (const EInvalidOperation& e) {
      caught = e.Message;
    }
  });
  worker.Start();
  // The waiting thread is also the one that must run the synchronized method, so WaitFor has to
  // serve such calls while it waits. A plain join would leave both threads waiting for each other.
  worker.WaitFor();
  EXPECT_EQ(caught, "no");
}

TEST(ApplicationTest, QueuedWorkRunsLaterOnTheGuiThreadAndItsErrorsAreReported) {
  TAnswering answering(IDOK);
  std::vector<int> order;
  TWorker worker([&] {
    // Queue does not wait, so the worker may end before any of these has run. They refer to the
    // test's locals, and the WaitUntil below lets them finish before those locals go.
    TThread::Queue(nullptr, [&] { order.push_back(1); });
    TThread::Queue(nullptr, [&] { throw Exception("queued failure"); });
    TThread::Queue(nullptr, [&] { order.push_back(2); });
  });
  worker.Start();
  worker.WaitFor();
  // The second number is queued behind the failing call, so a size of 2 also means that the
  // failure has been passed and did not drop the work after it.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ASSERT_EQ(answering.Requests.size(), 1u);
  EXPECT_EQ(answering.Requests[0].Text, "queued failure");
}

TEST(ApplicationTest, CloseAsksOnCloseQueryAndFollowsTheCloseAction) {
  TForm form(nullptr);
  form.Show();
  bool allow = false;
  TCloseAction action = caNone;
  // Both handlers read allow and action by reference, so the three Close calls differ only in
  // those values: refused by the query, allowed but with caNone, and allowed with caHide. Only the
  // last hides the form.
  form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
  form.OnClose = [&](TObject*, TCloseAction& Action) { Action = action; };
  form.Close();
  EXPECT_TRUE(form.Visible());
  allow = true;
  form.Close();
  EXPECT_TRUE(form.Visible());
  action = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST(ApplicationTest, ReleaseFreesTheFormAfterTheCurrentEvent) {
  auto* form = new TForm(nullptr);
  bool destroyed = false;
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  // Release only schedules the deletion, so the pointer is still valid on return, and the form is
  // freed once events are pumped. The test must not delete it.
  form->Release();
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return destroyed; }));
}

// Counts the steps of a form's life in counters shared by the test.
struct TLifeCounts {
  int Created = 0, Shown = 0, Destroyed = 0;
};
// Global because the form's handlers capture nothing and the counts are read after the forms are
// gone.
TLifeCounts Life;

class TCountedForm : public TForm {
 public:
  explicit TCountedForm(TComponent* AOwner) : TForm(AOwner) {
    // Set inside the constructor, so OnCreate is counted only if it fires after construction, when
    // CreateForm has built the whole object.
    OnCreate = [](TObject*) { ++Life.Created; };
    OnShow = [](TObject*) { ++Life.Shown; };
    OnDestroy = [](TObject*) { ++Life.Destroyed; };
  }
};

// Runs the message loop of a fresh application whose main form is closed from a timer;
// exits with 0 when everything happened as it should.
[[noreturn]] void RunUntilTheMainFormCloses() {
  TCountedForm* main = nullptr;
  TCountedForm* other = nullptr;
  // The first form created this way becomes the main form, so the order of these two calls
  // matters.
  Application->CreateForm(main);
  Application->CreateForm(other);
  bool ok = Application->MainForm() == main && Life.Created == 2;
  // Set up before Run, which does not return until the loop ends; the tick that closes the main
  // form arrives inside that loop.
  TTimer closer(nullptr);
  closer.SetInterval(20);
  closer.OnTimer = [&](TObject*) { main->Close(); };
  Application->Run();
  // Run shows the main form alone, hence one show, yet ending the loop destroys both forms,
  // including the one never shown.
  ok = ok && Application->Terminated() && Life.Shown == 1 && Life.Destroyed == 2 &&
       Application->MainForm() == nullptr && Application->ComponentCount() == 0;
  // Leaves without running static destructors or exit handlers, so the exit code depends on ok
  // alone.
  std::_Exit(ok ? 0 : 1);
}

// The loop ends the process's forms, so it runs in a process of its own.
TEST(ApplicationRunDeathTest, RunShowsTheMainFormAndClosingItEndsTheLoopAndTheForms) {
  // This style starts the test binary afresh for the child instead of carrying on from a fork, so
  // the child does not inherit GUI state from earlier tests and Life starts at zero.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunUntilTheMainFormCloses(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
