// Routines of the pipeline that the option handlers run; their bodies wait here until those
// parts are built, and this file goes when it is empty.

#include "shell/FormRozaz.h"

// Filled by the HTTP picture server, viewer page, server address and connection list.
void TFormRozaz::BuildViewerPage() {}

// Filled by the video source switch, video size, watermark and caption settings.
void TFormRozaz::InspectorOptionsItems4Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {}
