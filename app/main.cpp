#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

int main() {
  try {
    Application->Initialize();
    // Settings are saved at the end of the session however early it comes.
    Application->CatchSessionEnd();
    Application->SetTitle(" Quellor Vadoze");
    Application->CreateForm(DataModule1);
    Application->CreateForm(FormRozaz);
    Application->Run();
  } catch (...) {
    Application->HandleException(Application);
  }
  return 0;
}
