#pragma once
// The program started on the Image page, showing one picture of its album.

#include <filesystem>
#include <vector>

#include "tests/e2e/GreyJpeg.h"
#include "tests/e2e/ProgramRun.h"

// Puts a grey 64 x 48 picture "shot.jpg" into "My Pictures", starts the program on the Image
// page with that picture as the album's entry (with Extra settings besides) and answers its path.
// A driver is chosen, as on a first run the driver search would bring the VadOze page to the
// front.
inline std::filesystem::path StartOnImagePage(TProgramRun& Run,
                                              const std::vector<TSetting>& Extra = {}) {
  const std::filesystem::path picture = Run.Folder() / "My Pictures" / "shot.jpg";
  std::filesystem::create_directories(picture.parent_path());
  WriteGreyJpeg(picture, 64, 48, 128);
  std::vector<TSetting> settings{{"Options", "Show VadOze icon in system tray", "False"},
                                 {"Options", "Select driver", "no driver"},
                                 {"Options", "SelectedPathName", picture.string()},
                                 {"Options", "TitleActiveButton", "2"}};
  settings.insert(settings.end(), Extra.begin(), Extra.end());
  Run.WriteSettings(settings);
  Run.Start();
  return picture;
}
