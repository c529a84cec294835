/*
 * Copies picture mask settings between objects and, where an edit takes its mask from a dataset,
 * writes changes to the mask or its filling there too.
 */
#include "inspector/wwDBPicture.h"

#include "inspector/wwDBCustomEdit.h"

void TwwDBPicture::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwDBPicture*>(Source);
  if (!source) return TPersistent::Assign(Source);
  PictureMaskFromDataSet = source->PictureMaskFromDataSet;
  PictureMask = source->PictureMask;
  AutoFill = source->AutoFill;
  AllowInvalidExit = source->AllowInvalidExit;
}

void TwwDBPicture::SetPictureMask(const std::string& Value) {
  // A refused write keeps the old mask; an empty mask is stored without touching the dataset.
  if (FEdit && FEdit->UsesDataSetMask() && !Value.empty() &&
      !FEdit->WriteDataSetPicture(Value, AutoFill, false))
    return;
  PictureMask = Value;
}

void TwwDBPicture::SetAutoFill(bool Value) {
  AutoFill = Value;
  if (FEdit && FEdit->UsesDataSetMask() && !PictureMask.empty())
    FEdit->WriteDataSetPicture(PictureMask, Value, true);
}
