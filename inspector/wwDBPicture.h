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

  // Kept for edits whose masks would come from their dataset; no edit here has one.
  bool PictureMaskFromDataSet = true;
  std::string PictureMask;
  // Typing fills in the literal characters the mask requires next.
  bool AutoFill = true;
  // Leaving the edit with text that fails the mask is allowed.
  bool AllowInvalidExit = false;

 private:
  TwwCustomMaskEdit* FEdit;
};
