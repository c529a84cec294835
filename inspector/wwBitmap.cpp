#include "inspector/wwBitmap.h"

void TwwBitmap::AssignGraphic(TGraphic* Graphic) {
  TBitmap bitmap;
  bitmap.Assign(Graphic);
  LoadFromBitmap(&bitmap);
}

namespace {

// The imaging bitmap adds component - 192 to a channel; handing it half the component plus
// 64 adds half - 128, with the same clamping and the same spared key colour.
int DarkeningComponent(int Component) { return wwClampByte(Component / 2) + 64; }

}  // namespace

void TwwBitmap::ApplyColorShift(int R, int G, int B) {
  TfcBitmap::ApplyColorShift(DarkeningComponent(R), DarkeningComponent(G), DarkeningComponent(B));
}
