#pragma once
// The inspector's in-place text editor: the grid's in-place edit over the value cell of a
// plain text row. It hands the navigation keys to the inspector, edits word-wrapped rows
// in a wrapping window, and sits one pixel inside the cell so the row's lines stay visible.

#include "framework/InplaceEdit.h"

class TwwDataInspector;

class TwwDataInspectorEdit : public TInplaceEdit {
  FW_CLASS(TwwDataInspectorEdit, TInplaceEdit)
 public:
  explicit TwwDataInspectorEdit(TwwDataInspector* Inspector);

  TwwDataInspector* Inspector() const { return FInspector; }
  // The edited row wraps its text.
  bool MultiLine() const { return FMultiLine; }

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void UpdateContents() override;
  void CreateParams(TCreateParams& Params) override;
  void BoundsChanged() override;
  void CMFontChanged(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  // Painted as a copy, the editor shows nothing: the cell below is the inspector's.
  void WMPaint(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;

 private:
  // The inspector takes the focus and handles the key, which is used up.
  void SendToInspector(uint16_t& Key, TShiftState Shift);
  bool EnterToTab() const;

  TwwDataInspector* FInspector;
  bool FMultiLine = false;
};
