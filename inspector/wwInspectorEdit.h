#pragma once
// The inspector's in-place text editor: the grid's in-place edit over the value cell of a
// plain text row. It hands the navigation keys to the inspector, types through the row's
// picture mask, edits word-wrapped rows in a wrapping window, and sits one pixel inside the
// cell so the row's lines stay visible.

#include <memory>
#include <string>

#include "framework/InplaceEdit.h"

class TwwDataInspector;
class TwwDBPicture;

class TwwDataInspectorEdit : public TInplaceEdit {
  FW_CLASS(TwwDataInspectorEdit, TInplaceEdit)
 public:
  explicit TwwDataInspectorEdit(TwwDataInspector* Inspector);
  ~TwwDataInspectorEdit() override;

  TwwDataInspector* Inspector() const { return FInspector; }
  // The edited row wraps its text.
  bool MultiLine() const { return FMultiLine; }
  // The picture mask of the row being edited, taken from its item each time the editor
  // takes the focus.
  TwwDBPicture* Picture() const { return FPicture.get(); }

  void Dispatch(TMessage& Message) override;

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
  // Types Key through the picture mask: literals are filled in as they become due, a key
  // the mask refuses at the end of the text beeps.
  void ApplyPictureKey(char& Key);
  // Shows a text the mask took, the caret after the typed character and the literals
  // filled in behind it.
  void TakeMaskedText(const std::string& Typed, int Start, int OldLength, int OldSelLength);
  // The text Backspace leaves: the selection, else the character before the caret, removed.
  std::string TextAfterBackspace() const;
  // Whether AText is complete for the mask (an empty text passes); OnCheckValue hears it.
  void CheckText(const std::string& AText);
  void DoCheckValue(bool PassesPictureTest);

  // Escape over an edit of a row without a field: the row takes back the text it had when
  // the editor was loaded for it, and the edit is no longer one to commit.
  void UndoRowEdit();

  TwwDataInspector* FInspector;
  std::unique_ptr<TwwDBPicture> FPicture;
  // The row's text as the editor was loaded with it.
  std::string FLoadedText;
  bool FMultiLine = false;
};
