#include "dataaccess/RegisterDataAccess.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramLock.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

int main() {
  try {
    Application->Initialize();
    RegisterDataAccess();
    // A second start from the same folder would write the same settings and pictures: it
    // shows the running copy's window instead.
    TProgramLock lock(ProgramFolder());
    if (lock.Refused()) {
      lock.AskHolderToShow();
      return 0;
    }
    // Settings are saved at the end of the session however early it comes.
    Application->CatchSessionEnd();
    Application->SetTitle(" Quellor Vadoze");
    Application->CreateForm(DataModule1);
    Application->CreateForm(FormRozaz);
    lock.SetOnShowRequest([] { DataModule1->TrayIcon->Restore(); });
    Application->Run();
  } catch (...) {
    Application->HandleException(Application);
  }
  return 0;
}
