#include "grid/wwExportMessagePass.h"

#include "framework/Application.h"

void TwwExportMessagePass::AfterRecord() {
  const auto now = std::chrono::steady_clock::now();
  if (FFullPassRun && now - FLastFullPass < FullPassEvery) {
    Application->ProcessPostedMessagesExceptInput();
    return;
  }
  Application->ProcessMessagesExceptInput();
  FFullPassRun = true;
  // From the pass's end: a pass that ran long handlers still leaves the next records their time.
  FLastFullPass = std::chrono::steady_clock::now();
}
