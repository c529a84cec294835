// The status line and the error history of the main window.

#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Application.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "shell/DataModule1.h"
#include "shell/ErrorHistory.h"
#include "shell/FormRozaz.h"

void WriteErrorLog(const std::string& Text) {
  if (FormRozaz) FormRozaz->WriteErrorLog(Text);
}

void TFormRozaz::WriteErrorLog(const std::string& Text) {
  if (FErrorHistory) FErrorHistory->WriteErrorLog(Text);
}

void TFormRozaz::ShowStatusMessage(const std::string& Text) {
  if (!TThread::IsGuiThread()) {
    // The status bar belongs to the GUI thread; the window may be gone when the work runs.
    TThread::Queue(nullptr, [Text] {
      if (FormRozaz) FormRozaz->ShowStatusMessage(Text);
    });
    return;
  }
  TfcStatusPanel* panel = fcStatusBar1->Panels()->PanelByName("Panel0");
  panel->SetStyle(psTextOnly);
  panel->SetText("  " + Text);
  Application->ProcessMessages();
  // The ten seconds of an earlier message may have run out while this one was painted: that
  // series ends before this message, which is shown again and starts a series of its own.
  if (panel->Style() == psHint) {
    panel->SetStyle(psTextOnly);
    panel->SetText("  " + Text);
  }
  // A timer that runs already keeps its count, so a series of messages ends ten seconds
  // after its first.
  DataModule1->TimerIconInfo->SetEnabled(true);
}

void TFormRozaz::TimerIconInfoTimer(TObject* /*Sender*/) {
  DataModule1->TimerIconInfo->SetEnabled(false);
  TfcStatusPanel* panel = fcStatusBar1->Panels()->PanelByName("Panel0");
  panel->SetText("");
  panel->SetStyle(psHint);
}
