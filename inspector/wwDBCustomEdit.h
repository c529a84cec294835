#pragma once
// The edit base of the control library: the single-line (optionally word-wrapping) text
// control every text editor of the library derives from. TwwCustomMaskEdit adds the picture
// mask, the frame, word wrap and the check event to the framework's masked edit;
// TwwDBCustomEdit adds the kind of value held, the alignment of the shown text, its own
// painting while unfocused or painted as a copy, the typing rules (keys handed to a parent
// grid, Escape restoring the text, picture typing, Space completing dates) and mouse-enter
// highlighting, and the optional binding to a field of a dataset. TwwDBEdit only publishes.
//
// An unbound edit's value is its text; a bound one shows its field and writes the text back
// when the record is updated (on leaving the edit, or when the dataset posts).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ControlTypes.h"
#include "framework/MaskEdit.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwEditFrame.h"

// The kind of value an edit holds.
enum TwwEditDataType { wwDefault, wwEdtDate, wwEdtTime, wwEdtDateTime };
// Alignment of the text while it is being edited.
enum TwwEditAlignment { eaLeftAlignEditing, eaRightAlignEditing };

class TDataSource;
class TField;
class TFieldDataLink;

class TwwCustomMaskEdit : public TCustomMaskEdit {
  FW_CLASS(TwwCustomMaskEdit, TCustomMaskEdit)
 public:
  explicit TwwCustomMaskEdit(TComponent* AOwner);
  ~TwwCustomMaskEdit() override;

  // Brought up to date from the dataset first when the masks come from there.
  TwwDBPicture* Picture() const {
    SyncPictureFromDataSet();
    return FPicture.get();
  }
  // Takes the mask and its auto-fill flag; the edit mask is cleared.
  void SetPicture(TwwDBPicture* Value);
  TwwEditFrame* Frame() const { return FFrame.get(); }
  void SetFrame(TwwEditFrame* Value) { FFrame->Assign(Value); }
  // Recreates the window, also when unchanged.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowVertScrollBar() const { return FShowVertScrollBar; }
  void SetShowVertScrollBar(bool Value);
  // A single border is drawn sunken (true) or flat.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);

  TwwValidateEvent OnCheckValue;
  // Picture checks while typing and on leaving apply only while this is set.
  bool UsePictureMask = true;
  // Enter inserts a line break instead of being passed on.
  bool WantReturns = false;
  // The exit check refused to let the focus go.
  bool ExitRefused = false;
  // With an edit mask, its literal template counts as content.
  bool MaskStoreLiteralTemplate = false;
  // The last typed character was applied by the picture typing itself.
  bool KeyAppliedText = false;
  // While set, every change of the text marks the edit modified.
  bool ForceModifiedOnChange = false;
  // 0: no blank retry in picture typing; 1: a combo box is closing up; 2: the combo button
  // may drop the list; 3: no Enter/Escape forwarding from multi-line edits.
  std::array<bool, 4> ExtensionFlags{false, false, true, false};

  // UsePictureMask and a mask is set.
  bool HasPictureMask() const;
  // A text under an edit mask (and no picture mask) that holds nothing but the mask's
  // literals and blanks; never with MaskStoreLiteralTemplate.
  bool IsMaskTextEmpty() const;
  // True for an empty text or no mask, else whether the text is complete for the mask;
  // OnCheckValue hears the answer.
  bool ValidateText(const std::string& Text);
  // Runs the text through the mask with auto-fill and keeps the result.
  void ApplyPictureToText();
  // The text that typing Key (or Backspace) would leave.
  std::string ComposeTypedText(char Key) const;

  // The combo box answers true for its list styles.
  virtual bool IsListStyle() const { return false; }
  // Sets the formatting rectangle from the border, the frame and where the edit sits.
  virtual void UpdateEditRect();
  virtual void DoCheckValue(bool PassesPictureTest);

  // Width of a button inside the edit (0: none).
  virtual int GetButtonWidth() const { return 0; }
  // The last column of the text area.
  virtual int GetTextAreaRight() const { return ClientWidth() - 1; }
  // Makes the value editable; nothing for an unbound edit.
  virtual void EnsureEditing() {}
  // The mask settings live in the bound dataset's "PictureMasks" list.
  virtual bool UsesDataSetMask() const { return false; }
  // Writes a mask (or, with KeepMask, only the auto-fill flag) into that list; false when
  // it is refused.
  virtual bool WriteDataSetPicture(const std::string& Mask, bool AutoFill, bool KeepMask) {
    return true;
  }

 protected:
  // Copies the dataset's entry for the field into Picture (bound edits only).
  virtual void SyncPictureFromDataSet() const {}
  // The settings as they are, without looking at the dataset.
  TwwDBPicture* RawPicture() const { return FPicture.get(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WMSize(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // Picture typing.
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

 private:
  // Types Key through the picture mask; see KeyPress.
  void ApplyPictureKey(char& Key);
  // Puts the typed text in and places the caret; true when it was taken.
  bool TakePictureText(const std::string& Typed, bool Complete, int Start, int OldLength,
                       int OldSelLength);

  std::unique_ptr<TwwDBPicture> FPicture;
  std::unique_ptr<TwwEditFrame> FFrame;
  bool FWordWrap = false;
  bool FShowVertScrollBar = false;
  bool FCtl3D = true;
};

class TwwDBCustomEdit : public TwwCustomMaskEdit {
  FW_CLASS(TwwDBCustomEdit, TwwCustomMaskEdit)
 public:
  explicit TwwDBCustomEdit(TComponent* AOwner);
  ~TwwDBCustomEdit() override;

  // The property the user sees. An edit made in code keeps its window read-only until the
  // first attempt to edit it, which releases it unless this is set.
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  // Alignment of the shown text while not focused.
  TAlignment UnboundAlignment() const { return FUnboundAlignment; }
  void SetUnboundAlignment(TAlignment Value);
  TwwEditAlignment EditAlignment() const { return FEditAlignment; }
  void SetEditAlignment(TwwEditAlignment Value);
  // The edit's own record of holding the focus.
  bool EditFocused() const { return FEditFocused; }
  void SetEditFocused(bool Value);

  // The text when the edit took the focus; Escape restores it.
  std::string EntryText;
  // Space completes date and time parts.
  bool AutoFillDate = true;
  TwwEditDataType UnboundDataType = wwDefault;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // The bound field's class decides, else UnboundDataType.
  bool IsDateEdit() const;
  bool IsTimeEdit() const;
  bool IsDateTimeEdit() const;
  // Left inside an inspector, else FieldAlignment when bound, else UnboundAlignment; left
  // and right traded under right-to-left alignment.
  virtual TAlignment EffectiveAlignment() const;
  // Alignment as a control laid out right to left shows it: left and right traded.
  TAlignment BiDiAlignment(TAlignment Alignment) const;
  // The frame lets the parent show through (not while designing).
  bool IsFrameTransparent() const;
  // Bound: tells the data link of the change (not for a read-only field).
  void MarkModified(bool Value);

  // --- Binding to a field ---
  TDataSource* DataSource() const;
  // A new source makes the window read-only until the dataset edits.
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  TFieldDataLink* DataLink() const { return FDataLink.get(); }
  // The linked field; nil when unbound or the dataset is closed.
  TField* Field() const;
  // A data source is set: the edit's value is its field's.
  bool IsBound() const { return DataSource() != nullptr; }
  // Alignment of the bound field (left when unbound).
  TAlignment FieldAlignment = taLeftJustify;
  // Bound to a source that does not auto-edit, and the dataset is not editing.
  virtual bool CannotAutoEdit() const;
  // Bound to a memo field.
  virtual bool IsMemoField() const;
  bool EditCanModify() override;
  void EnsureEditing() override;
  bool UsesDataSetMask() const override;
  bool WriteDataSetPicture(const std::string& Mask, bool AutoFill, bool KeepMask) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // What the edit does not take itself goes to the bound dataset (a tool bar's Post).
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

  // Combos answer false for their list styles.
  virtual bool IsEditStyle() const { return true; }
  // The client area left of the button.
  virtual TRect GetTextRect() const;
  // The value: the text (the combo box answers its mapped value).
  virtual std::string GetStoredText() const { return EditValue(); }
  // Draws one text clipped to Rect.
  virtual void PaintText(TCanvas* Canvas, const TRect& Rect, int X, int Y,
                         const std::string& AText);
  virtual bool ShowButton() const { return false; }
  virtual void SetShowButton(bool Value) {}
  // Draws the frame for the current focus state.
  virtual void DrawFrame(TCanvas* Canvas);
  virtual bool IsDroppedDown() const { return false; }
  // The combo box maps a stored value to the text it shows.
  virtual bool MapValueToDisplay(const std::string& Value, std::string& Display) const {
    return false;
  }

  void Reset() override;
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Space completes the next date or time part; true when it acted.
  bool FillNextDatePart();

  // The data link's notifications: the field's value changed, the dataset started or
  // stopped editing, the record wants the edited value.
  virtual void DataChange();
  virtual void EditingChange();
  virtual void UpdateData();
  // DataChange as the data link asks for it: the text it shows is the field's, no edit.
  void ShowField();
  // A bound field's text fails its picture mask.
  virtual void ValidationError(TField* AField);
  // Writes the record; on failure the edit keeps the focus, its text and Modified.
  void UpdateDataSafely();
  void SyncPictureFromDataSet() const override;

  void Loaded() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Change() override;
  void DoEnter() override;
  void DoExit() override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void CNKeyDown(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  // Set while the edit shows its field: the text changes, the value does not.
  bool FShowingField = false;
  // The clipboard and undo commands.
  virtual void WMPaste(TMessage& Message);
  virtual void WMCut(TMessage& Message);
  virtual void WMUndo(TMessage& Message);

  // The parent is a data grid whose editor always shows.
  bool AlwaysShowsEditorGrid() const;
  // The selection starts at 0 and ends at 0, at the end (or, masked, at 1).
  bool CaretAtStart() const;
  // The selection starts at 0 or is empty, and ends at the end of the text.
  bool CaretAtEnd() const;
  // Hands Key to the parent grid (focusing it); the key is consumed.
  void SendKeyToGrid(uint16_t& Key, TShiftState Shift);
  // Key down while the parent is a grid; true when the key's handling ends there.
  bool GridKeyDown(uint16_t& Key, TShiftState Shift);
  // The grid's OnKeyDown hears the key.
  void FireGridKeyDown(uint16_t& Key, TShiftState Shift);

  // The edit paints itself instead of the framework edit.
  bool PaintsItself() const;
  // The parent is a data grid holding the focus (the edit shows its current cell).
  bool IsInFocusedDBGrid() const;
  // The grid's extra value of the paint message being handled (a cell height), else 0.
  int PaintExtra() const { return FPaintExtra; }
  // The text the edit's own painting shows.
  virtual std::string OwnPaintText() const;

 private:
  // Releases the window's read-only state for the user's edit, unless ReadOnly is set.
  void ReleaseOwnReadOnly();
  // The frame follows the mouse: effective, unfocused, MouseEnterSameAsFocus.
  bool HighlightsOnMouse() const;
  // Draws the frame on the window at once.
  void DrawFrameNow(bool InFocusStyle);
  void PaintOwn(TCanvas* DC);
  void ApplyHighlightColors(TCanvas* DC, TColor& FontColor);
  TColor OwnTextColor(TCanvas* DC) const;
  TPoint OwnTextOrigin(const TRect& TextRect, int TextWidth) const;
  void PaintHighlightFrame(TCanvas* DC, TRect R);
  void SetTextCaretAtEnd(const std::string& AText);
  // A typed character the bound field refuses.
  bool FieldRefusesChar(char Key) const;
  // A text written while the link edits is the value to write at the next post, except what
  // showing the field writes, or a grid writes into its cell control while the grid is focused.
  bool TextChangeEditsField() const;
  // Step 3 of a typed character on a bound edit; false when the key's handling ends.
  bool BoundKeyMayEdit(char& Key);
  // MaxLength follows a bound string field's size.
  void CheckFieldMaxLength();
  // Append today's date part, or the current time's part, to S.
  void AppendDatePart(std::string& S, TwwDateTimePart Part) const;
  bool AppendTimePart(std::string& S, TwwDateTimePart Part);

  std::unique_ptr<TFieldDataLink> FDataLink;
  TAlignment FUnboundAlignment = taLeftJustify;
  TwwEditAlignment FEditAlignment = eaLeftAlignEditing;
  bool FEditFocused = false;
  int FPaintExtra = 0;
};

// The plain edit of the library.
class TwwDBEdit : public TwwDBCustomEdit {
  FW_CLASS(TwwDBEdit, TwwDBCustomEdit)
 public:
  using TwwDBCustomEdit::TwwDBCustomEdit;
};
