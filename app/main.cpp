#include "framework/Application.h"
#include "framework/Form.h"

int main() {
  Application->Initialize();
  Application->SetTitle(" Quellor Vadoze");
  TForm* mainForm = nullptr;
  Application->CreateForm(mainForm);
  mainForm->SetCaption(" Quellor Vadoze");
  mainForm->SetBounds(0, 0, 640, 480);
  mainForm->SetPosition(poScreenCenter);
  Application->Run();
  return 0;
}
