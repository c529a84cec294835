#pragma once
// TwwInplaceEdit: the text editor the data grid lays over its current cell. Besides the
// grid's plain editor it types through the field's picture mask (filling in the mask's
// literals and telling the grid's OnCheckValue whether the text passes), wraps words over
// several lines with dgWordWrap (never for a link column), turns Enter into Tab with
// dgEnterToTab and hands Ctrl+Delete to the grid.

#include <memory>
#include <string>

#include "framework/InplaceEdit.h"

class TwwCustomDBGrid;
class TwwDBPicture;

class TwwInplaceEdit : public TInplaceEdit {
  FW_CLASS(TwwInplaceEdit, TInplaceEdit)
 public:
  // Reserved is passed as 0 and ignored.
  TwwInplaceEdit(TwwCustomDBGrid* Grid, int Reserved);
  ~TwwInplaceEdit() override;

  // Multi-line and word-wrapped, or a single line.
  bool WrapText() const { return FWrapText; }
  void SetWrapText(bool Value);
  // The current field's picture mask applies while typing.
  bool HasPictureCheck() const;
  // Whether Text passes the mask (an empty text does); tells the grid's OnCheckValue.
  bool ValidateText(const std::string& Text);
  // The editor's text as it would be after Key (#8: Backspace).
  std::string ComposeKeyText(char Key) const;
  TwwDBPicture* PictureSettings() const { return FPictureSettings.get(); }
  TwwCustomDBGrid* OwnerGrid() const { return FOwnerGrid; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void BoundsChanged() override;
  void UpdateContents() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void WMSetFocus(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

 private:
  void LoadPictureMask();
  void FireCheckValue(bool Passes);
  // Types a printable key through the mask: the text it gives, or a beep at the end.
  void ApplyMaskToKey(char& Key);
  // Whether Left or Right goes to the grid rather than to the caret.
  bool ArrowLeavesText(uint16_t Key, TShiftState Shift) const;

  std::unique_ptr<TwwDBPicture> FPictureSettings;
  bool FWrapText = false;
  TwwCustomDBGrid* FOwnerGrid;
  bool FCheckPicture = true;
};
