#include "inspector/wwDBPicture.h"

void TwwDBPicture::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwDBPicture*>(Source);
  if (!source) return TPersistent::Assign(Source);
  PictureMaskFromDataSet = source->PictureMaskFromDataSet;
  PictureMask = source->PictureMask;
  AutoFill = source->AutoFill;
  AllowInvalidExit = source->AllowInvalidExit;
}
