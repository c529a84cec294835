#pragma once
// The colour dialog: lets the user pick a colour, starting from Color, with up to sixteen
// custom colours offered beside the basic ones. Execute goes through AnswerDialog
// (Dialogs.h) first, so a test can answer it.

#include <memory>

#include "framework/Color.h"
#include "framework/Component.h"
#include "framework/Set.h"

class TStrings;

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

class TColorDialog : public TComponent {
  FW_CLASS(TColorDialog, TComponent)
 public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // Lines "ColorA=" to "ColorP=" followed by a colour's hexadecimal value (blue first).
  TStrings* CustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(TStrings* Value);
  TColorDialogOptions Options() const { return FOptions; }
  void SetOptions(TColorDialogOptions Value) { FOptions = Value; }

  // True when the user chose a colour (now in Color); false when the dialog was cancelled.
  virtual bool Execute();

 private:
  TColor FColor = clBlack;
  std::unique_ptr<TStrings> FCustomColors;
  TColorDialogOptions FOptions;
};
