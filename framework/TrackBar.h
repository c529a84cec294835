#pragma once
// The track bar: a horizontal slider whose thumb marks Position between Min and Max.
// Dragging the thumb follows the mouse; a click beside the thumb moves it a page
// (PageSize) toward the click; arrows move a line (LineSize), Page Up/Down a page and
// Home/End to the ends. OnChange fires on every change of Position, also one made by code.

#include <cstdint>

#include "framework/WinControl.h"

enum TTickStyle { tsNone, tsAuto, tsManual };

class TTrackBar : public TCustomControl {
  FW_CLASS(TTrackBar, TCustomControl)
 public:
  explicit TTrackBar(TComponent* AOwner);

  int Min() const { return FMin; }
  void SetMin(int Value);
  // A maximum below the minimum is taken as the minimum.
  int Max() const { return FMax; }
  void SetMax(int Value);
  // Kept within Min..Max.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value) { FPageSize = Value; }
  int LineSize() const { return FLineSize; }
  void SetLineSize(int Value) { FLineSize = Value; }
  // Positions between two tick marks (tsAuto).
  int Frequency() const { return FFrequency; }
  void SetFrequency(int Value);
  // The thumb's height.
  int ThumbLength() const { return FThumbLength; }
  void SetThumbLength(int Value);
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle Value);

  // Where the thumb is drawn, and the x coordinate of a position on the channel.
  TRect ThumbRect() const;
  int PositionToX(int Position) const;
  // The position nearest to x on the channel.
  int XToPosition(int X) const;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void WMGetDlgCode(TMessage& Message) override;

 private:
  int ChannelLeft() const;
  int ChannelRight() const;
  void PaintTicks(TCanvas* Canvas);

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FPageSize = 2;
  int FLineSize = 1;
  int FFrequency = 1;
  int FThumbLength = 20;
  TTickStyle FTickStyle = tsAuto;
  bool FDragging = false;
};
