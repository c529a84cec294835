#pragma once
// The program's data module and main window made and freed as the program does, for tests
// of the main window's handlers.

#include <functional>

#include "framework/Application.h"
#include "framework/TestInput.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

// The data module first, so that the window's construction can use its components.
// BeforeWindow may replace components of the data module before the window binds them.
inline void CreateMainWindow(const std::function<void()>& BeforeWindow = {}) {
  Application->Initialize();
  DataModule1 = new TDataModule1(nullptr);
  if (BeforeWindow) BeforeWindow();
  FormRozaz = new TFormRozaz(nullptr);
}

// The window shown at the client size it is designed for (taller where a test needs the room),
// once its first layout and painting have run.
inline void ShowMainWindow(int ClientHeight = 514) {
  FormRozaz->SetClientWidth(732);
  FormRozaz->SetClientHeight(ClientHeight);
  FormRozaz->Show();
  TestInput::WaitUntilShown(FormRozaz);
}

inline void FreeMainWindow() {
  delete FormRozaz;
  FormRozaz = nullptr;
  delete DataModule1;
  DataModule1 = nullptr;
}
