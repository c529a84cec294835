// The live apply-all, bound to the live "Enable Image Effects" row and run by start-up and
// the effects toggle: it applies again every live option that arms a publishing cycle or
// shapes the window, each through its handler's published name, so a handler takes part as
// soon as it is built, and then the live image effects, which that row switches.

#include "framework/ActnList.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// "EnableFTP", "Enable HTTP Server", "Enable Picture", "Enable motion detection", "Enable
// picture stamp", "FTPCaptureValue", "Picture Value", "Transparency", "Translucent".
constexpr const char* kLiveOptionHandlers[] = {
    "InspectorOptionsItems6Items0ItemChanged",
    "InspectorOptionsItems7Items0ItemChanged",
    "InspectorOptionsItems8Items0ItemChanged",
    "InspectorOptionsItems9Items0ItemChanged",
    "InspectorOptionsItems4Items0ItemChanged",
    "InspectorOptionsItems6Items6Items0ItemChanged",
    "InspectorOptionsItems8Items3Items0ItemChanged",
    "InspectorOptionsItems1Items7ItemChanged",
    "InspectorOptionsItems1Items6ItemChanged",
};

}  // namespace

void TFormRozaz::InspectorOptionsItems10Items16ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  DataModule1->ActionEffects->SetChecked(Options().Checked("Enable Image Effects"));
  RunOptionHandler("InspectorOptionsItems4Items2ItemChanged");
  const bool gamer = Options().Checked("Gamer View Enable");
  RunOptionHandler(gamer ? "InspectorOptionsItems12Items2ItemChanged"
                         : "InspectorOptionsItems0Items5ItemChanged");
  for (const char* handler : kLiveOptionHandlers) RunOptionHandler(handler);
  ApplyImageEffects(egLive);
  if (gamer) SetAlphaBlend(Options().Checked("Translucent Gamer"));
}
