/*
 * Works out where a grid's layout is stored: a name that was set wins, else one is derived, and an
 * empty file name means that no place is known.
 */
#include "grid/wwIniAttributes.h"

#include "framework/Application.h"
#include "framework/Form.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"

std::string TwwIniAttributes::FileName() const {
  if (!FFileName.empty()) return FFileName;
  if (!GlobalIntl()->Connected()) return "";
  if (!GlobalIntl()->IniFileName.empty()) return GlobalIntl()->IniFileName;
  // No default is made up for a registry key or at design time.
  if (SaveToRegistry || FGrid->ComponentState().Contains(csDesigning)) return "";
  return FileNameNoExt(Application->ExeName()) + ".ini";
}

std::string TwwIniAttributes::SectionName() const {
  if (!FSectionName.empty()) return FSectionName;
  if (FGrid->ComponentState().Contains(csDesigning)) return "";
  std::string formName = FParentFormName;
  // A form built in code is never loaded: its name is read where the grid stands now.
  if (formName.empty())
    if (TCustomForm* form = GetParentForm(FGrid)) formName = form->Name();
  // Joined without a separator: "Form1" and "Grid1" give "Form1Grid1".
  return formName + FGrid->Name();
}
