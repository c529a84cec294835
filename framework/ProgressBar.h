#pragma once
// The progress bar: a sunken box filled from the left in the highlight colour in the
// share Position holds between Min and Max; the rest shows the brush colour (Brush).

#include "framework/WinControl.h"

class TProgressBar : public TCustomControl {
  FW_CLASS(TProgressBar, TCustomControl)
 public:
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return FMin; }
  void SetMin(int Value);
  // A maximum below the minimum is taken as the minimum.
  int Max() const { return FMax; }
  void SetMax(int Value);
  // Kept within Min..Max.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  int Step() const { return FStep; }
  void SetStep(int Value) { FStep = Value; }
  // Advances Position by Step (StepIt) or Delta, wrapping to Min past Max.
  void StepIt() { StepBy(FStep); }
  void StepBy(int Delta);

  // The right edge of the filled part, in client coordinates.
  int FilledRight() const;

 protected:
  void Paint() override;

 private:
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
};
