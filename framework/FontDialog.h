#pragma once
// The font dialog: lets the user pick face, size, style and colour, starting from Font.
// Execute goes through AnswerDialog (Dialogs.h) first, so a test can answer it by changing
// the dialog's Font.

#include <memory>

#include "framework/Component.h"
#include "framework/Set.h"

class TFont;

enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};
using TFontDialogOptions = TSet<TFontDialogOption>;

class TFontDialog : public TComponent {
  FW_CLASS(TFontDialog, TComponent)
 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  // fdEffects offers the colour beside the style.
  TFontDialogOptions Options() const { return FOptions; }
  void SetOptions(TFontDialogOptions Value) { FOptions = Value; }

  // True when the user confirmed a font (now in Font); false when the dialog was cancelled.
  virtual bool Execute();

 private:
  std::unique_ptr<TFont> FFont;
  TFontDialogOptions FOptions{fdEffects};
};
