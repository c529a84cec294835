#pragma once
// The glyph button: a push button that shows a glyph beside its caption. Its Kind gives a
// stock glyph, caption and modal result (OK and Yes buttons are default buttons, Cancel and
// No buttons cancel buttons); the glyphs are drawn by the program, not loaded.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Button.h"
#include "framework/SpeedButton.h"

enum TBitBtnKind {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};

// The caption and modal result of a stock kind.
const char* BitBtnKindCaption(TBitBtnKind Kind);
TModalResult BitBtnKindModalResult(TBitBtnKind Kind);
// The glyph of a stock kind: two 18-pixel cells (normal, disabled) on an olive background
// that glyph drawing leaves out (its lower-left pixel).
void LoadBitBtnKindGlyph(TBitBtnKind Kind, TBitmap* Glyph);

class TBitBtn : public TButton {
  FW_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  // NumGlyphs images side by side: up, disabled, clicked, down.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  // A stock kind sets the glyph, caption, modal result and the Default and Cancel flags.
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Pixels between the edge and the glyph; -1 centres glyph and caption together.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Pixels between glyph and caption; -1 centres the caption in the room the glyph leaves.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

 protected:
  void PaintContent(TCanvas* Canvas, const TRect& R, int Offset) override;

 private:
  TSize GlyphSize() const;

  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};
