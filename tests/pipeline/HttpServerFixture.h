#pragma once
// The picture server started as the program starts it: through acActivate, bound to the
// pick-list entry "127.0.0.1" on a port the system picks, the current frame holding the test
// pattern. Requests go over loopback with raw sockets and curl.

#include <cstdio>
#include <string>

#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/Stream.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "inspector/wwInspectorPickList.h"
#include "platform/IdHTTPServer.h"
#include "platform/JPEGImage.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/platform/RawHttp.h"

class HttpServerTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    Module->TimerDelayPicture->SetEnabled(false);
    TStringList* entries =
        Form->InspectorOptions->FindItemByTagString("Picture Server IP Addresses")
            ->PickList()
            ->Items();
    entries->Clear();
    entries->Add("Default");
    entries->Add("127.0.0.1");
    Form->FServerPort = "0";
    CaptionsOff();
    TBitmap frame;
    FillTestPattern(frame, 320, 240, 0);
    Form->FCurrentFrame->Publish(frame);
    SetDialogAnswerer([this](const TDialogRequest& Request) {
      Boxes.push_back(Request.Caption + "|" + Request.Text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetDialogAnswerer({});
    PipelineTest::TearDown();
  }

  // Switches the server on through its option's handler; answers the port it listens on.
  int Start() {
    SetCheck("Enable HTTP Server", true);
    Form->InspectorOptionsItems7Items0ItemChanged(nullptr, nullptr, "0");
    return Port();
  }
  int Port() const {
    return Module->HTTPServer->Active() ? Module->HTTPServer->Bindings.at(0).Port : 0;
  }
  std::string Get(const std::string& Target, const std::string& Headers = "") {
    return RawGet(Port(), Target, Headers);
  }
  // What an encoding of the current picture on the spot gives.
  std::string EncodedNow(int Quality) {
    TJPEGImage jpeg;
    jpeg.Assign(const_cast<TBitmap*>(&Current()));
    jpeg.SetCompressionQuality(Quality);
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
  }
  // Runs what request threads handed to the GUI thread.
  static void RunQueued() {
    for (int i = 0; i < 5; ++i) CheckSynchronize();
  }

  std::vector<std::string> Boxes;
};

// curl's answer with its headers; Options come before the URL.
inline std::string Curl(const std::string& Options, const std::string& Url) {
  std::string out;
  if (FILE* pipe = popen(("curl -s -i --max-time 10 " + Options + " '" + Url + "'").c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}
