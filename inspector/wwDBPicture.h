#pragma once
// The picture mask settings of an edit or an option row, and the event that hears whether
// a text passes its mask.

#include <functional>
#include <string>

#include "framework/Persistent.h"

class TwwCustomMaskEdit;

using TwwValidateEvent = std::function<void(TObject* Sender, bool PassesPictureTest)>;

class TwwDBPicture : public TPersistent {
  FW_CLASS(TwwDBPicture, TPersistent)
 public:
  // AEdit is the edit the settings belong to; an option row's settings have none.
  explicit TwwDBPicture(TwwCustomMaskEdit* AEdit) : FEdit(AEdit) {}

  void Assign(TPersistent* Source) override;
  TwwCustomMaskEdit* Edit() const { return FEdit; }

  // A bound edit reads and writes its mask in its dataset's "PictureMasks" list.
  bool PictureMaskFromDataSet = true;
  std::string PictureMask;
  // Typing fills in the literal characters the mask requires next.
  bool AutoFill = true;
  // Also written into the edit's dataset when its masks come from there; a field whose
  // table defines its own mask refuses a new one with a warning.
  void SetPictureMask(const std::string& Value);
  void SetAutoFill(bool Value);
  // Leaving the edit with text that fails the mask is allowed.
  bool AllowInvalidExit = false;

 private:
  TwwCustomMaskEdit* FEdit;
};
