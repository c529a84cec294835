#pragma once
// The lookup combo: a single-line edit with a drop-down button that lets the user pick a
// record of a second dataset, the lookup table, and keeps a key of the picked record (in a
// field of the edited dataset when bound through DataSource and DataField). The edit shows a
// display field of the lookup table; the drop-down is a grid (TwwPopupGrid) of the lookup
// table's records, which also holds the lookup value.
//
// The members are defined by family: construction, properties and layout
// (wwDBLookupCombo.cpp), dropping down (wwDBLookupComboDropDown.cpp), the value and the data
// field (wwDBLookupComboData.cpp), closing up (wwDBLookupComboCloseUp.cpp), painting
// (wwDBLookupComboPaint.cpp), focus and mouse (wwDBLookupComboMouse.cpp), the keys
// (wwDBLookupComboKeys.cpp) and the incremental search (wwDBLookupComboSearch.cpp).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataaccess/wwDBLookupList.h"
#include "framework/Set.h"
#include "framework/SpeedButton.h"
#include "inspector/wwButtonEffects.h"
#include "inspector/wwComboButtonStyle.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBCustomEdit.h"

class TBitmap;
class TCustomImageList;
class TDataSet;
class TDataSource;
class TField;
class TFieldDataLink;
class TTimer;
class TwwDBCustomLookupCombo;

enum TwwSeqSearchOption { ssoEnabled, ssoCaseSensitive };
using TwwSeqSearchOptions = TSet<TwwSeqSearchOption>;

using TNotifyCloseUpEvent =
    std::function<void(TObject* Sender, TDataSet* LookupTable, TDataSet* FillTable, bool modified)>;
using TNotInListEvent = std::function<void(TObject* Sender, TDataSet* LookupTable,
                                           const std::string& NewValue, bool& Accept)>;
using TwwPerformSearchEvent =
    std::function<void(TObject* Sender, TDataSet* LookupTable, const std::string& SearchField,
                       const std::string& SearchValue, bool PerformLookup, bool& Found)>;

// Colour, title lines and title alignment the combo gives its drop-down grid on each drop.
class TwwDropDownGridOptions : public TPersistent {
  FW_CLASS(TwwDropDownGridOptions, TPersistent)
 public:
  int TitleLines = 1;
  TColor Color = clWindow;
  TAlignment TitleAlignment = taLeftJustify;
};

// This unit's own button host (the combo with button has a namesake).
namespace wwdblook {

// The window at the combo's right edge that holds the drop-down button.
class TBtnWinControl : public TWinControl {
  FW_CLASS(TBtnWinControl, TWinControl)
 public:
  explicit TBtnWinControl(TwwDBCustomLookupCombo* Combo);
  TwwDBCustomLookupCombo* Combo() const { return FCombo; }

 protected:
  void WMEraseBkgnd(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  TwwDBCustomLookupCombo* FCombo;
};

}  // namespace wwdblook

// The drop-down button: a speed button whose face the combo paints.
class TwwComboButton : public TSpeedButton {
  FW_CLASS(TwwComboButton, TSpeedButton)
 public:
  explicit TwwComboButton(TwwDBCustomLookupCombo* Combo);

 protected:
  void Paint() override;
  // Focuses the combo, then opens the drop-down or closes a shown one.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // A drag from the button into the shown drop-down goes on there.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Leaving the button may leave the combo too.
  void CMMouseLeave(TMessage& Message) override;

 private:
  TwwDBCustomLookupCombo* FCombo;
};

class TwwDBCustomLookupCombo : public TwwDBCustomEdit {
  FW_CLASS(TwwDBCustomLookupCombo, TwwDBCustomEdit)
 public:
  explicit TwwDBCustomLookupCombo(TComponent* AOwner);
  ~TwwDBCustomLookupCombo() override;

  // --- The data ---
  // The edited dataset's source; one whose dataset is the lookup table is refused.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  TDataSet* LookupTable() const { return FPopup->LookupTable(); }
  void SetLookupTable(TDataSet* Value) { FPopup->SetLookupTable(Value); }
  const std::string& LookupField() const { return FPopup->LookupField(); }
  // The value and text follow the field anew.
  void SetLookupField(const std::string& Value);
  // The drop-down's columns: field name TAB width in characters TAB title.
  TStrings* Selected() const { return FPopup->Selected(); }
  void SetSelected(TStrings* Value) { FPopup->SetSelected(Value); }
  TStrings* ControlType() const { return FPopup->ControlType(); }
  void SetControlType(TStrings* Value) { FPopup->SetControlType(Value); }
  TwwDBLookupListOptions Options() const { return FPopup->Options(); }
  void SetOptions(TwwDBLookupListOptions Value) { FPopup->SetOptions(Value); }
  // The columns are the lookup table's visible fields (also the grid's UseTFields).
  bool UseTFields() const { return FUseTFields; }
  void SetUseTFields(bool Value);
  // The field data link's ReadOnly.
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  // The drop-down grid.
  TwwPopupGrid* Grid() const { return FPopup; }
  TwwDropDownGridOptions* DropGridOptions() const { return FDropGridOptions.get(); }
  // The data link's field; nil while unbound or inactive.
  TField* DataLinkField() const;
  // A data source with a dataset is set.
  bool DataLinkHasDataSet() const;
  // The data field is calculated or a lookup field: the combo writes the key fields behind it.
  bool IsLookupDataField() const;
  // The value and text follow the data field's value.
  void FieldDataChanged();
  // Puts the edited dataset into edit mode, without reacting to the change it brings.
  void EditField();
  // An action the combo does not take itself goes to its data link: dataset actions work on
  // the dataset of its data field.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

  // --- Behaviour ---
  // csDropDown or csDropDownList (the combo with button's styles); csDropDownList makes the
  // text read-only unless dropped down or AutoDropDown.
  TwwDBLookupComboStyle Style() const { return FStyle; }
  void SetStyle(TwwDBLookupComboStyle Value) { FStyle = Value; }
  // Which edge of the combo the drop-down aligns to.
  TAlignment DropDownAlignment = taLeftJustify;
  // Rows of the drop-down (0 counts as 1) and its width (0: from the columns).
  int DropDownCount = 8;
  int DropDownWidth = 0;
  bool AutoDropDown = false;
  bool ShowMatchText = false;
  TwwSeqSearchOptions SeqSearchOptions = {ssoEnabled};
  // Milliseconds between a key and the search while dropped; 0 keeps the timer's 200 ms.
  int SearchDelay = 0;
  bool OrderByDisplay = true;
  bool AllowClearKey = false;
  // Kept for forms that set it; nothing reads it.
  bool ControlInfoInDataset = true;
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* Value);

  // --- The button ---
  bool ShowButton() const override;
  void SetShowButton(bool Value) override;
  TwwComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TwwComboButtonStyle Value);
  // 0: the larger of the system's vertical scroll-bar width and 15.
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  TwwButtonEffects* ButtonEffects() const { return FButtonEffects.get(); }
  wwdblook::TBtnWinControl* ButtonHost() const { return FButtonHost; }
  TwwComboButton* Button() const { return FDropButton; }

  TNotifyEvent OnBeforeDropDown;
  TNotifyEvent OnDropDown;
  TNotifyCloseUpEvent OnCloseUp;
  TNotInListEvent OnNotInList;
  TwwPerformSearchEvent OnPerformCustomSearch;

  // --- Operations ---
  // Shows the drop-down grid under (or above) the combo.
  virtual void DropDown();
  // Hides it; with Accept the highlighted record becomes the value.
  virtual void CloseUp(bool Accept);
  bool IsDroppedDown() const override;
  // Loads the arrow glyph of a flat or transparent drop-down button.
  void UpdateButtonGlyph();
  // Places the button host at the right edge and the button in it; then SetEditRect.
  void LayoutButton();
  // The formatting rectangle: from the frame, the border and the parent to the button.
  void SetEditRect();
  // Typing edits the text: dropped down, csDropDown or AutoDropDown.
  bool IsEditableText() const;
  bool IsDroppedOrDropDownStyle() const;
  bool UsesTransparentFrame() const;
  // The width the drop-down's columns need, leaving out the last Omit columns.
  int ColumnsWidth(int Omit);
  // Places the drop-down on the screen by the combo.
  void PositionDropDown();
  // The process-wide mouse hook of a dropped combo is installed.
  static bool MouseHookInstalled();

  // Paints the button's face; CallInherited stays true when the speed button paints it.
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& R, bool& CallInherited,
                              TControlState AControlState, TButtonState ButtonState);
  virtual bool ButtonGlyphStored() const { return FButtonStyle == cbsCustom; }

  int GetButtonWidth() const override;
  int GetTextAreaRight() const override;
  void UpdateEditRect() override { SetEditRect(); }

  // --- Keyboard and incremental search ---
  // Moves the lookup table to the record whose display field matches the text (by locate or
  // scan, by an index of a RovUrevu, or through OnPerformCustomSearch); the search timer's
  // handler.
  virtual void PerformSearch();
  // Searches again even when the text has not changed.
  void RestartSearch();
  // Puts the lookup table on a record whose field FieldName holds Value (or begins with it
  // when Partial); true when found.
  virtual bool LocateLookupValue(const std::string& Value, const std::string& FieldName,
                                 bool Partial, bool CaseSensitive, bool PerformLookup);
  // The same through the index of a RovUrevu lookup table where one fits the field.
  virtual bool SeekLookupValue(const std::string& Value, const std::string& FieldName,
                               bool Partial);
  // The search reads records (locate or scan) rather than seeking on a RovUrevu's index.
  bool UsesScanSearch() const;
  // Where the key search field stands among the lookup table's index fields (0 when none is
  // set); -1 for a table without index fields or without that field.
  int IndexSearchFieldPosition() const;
  // A key that changes text: Backspace, Space, Delete, digits, letters, the keypad and every
  // code above 145.
  static bool IsSearchKey(uint16_t Key);
  // The text typed was found in the lookup table.
  bool ValueInList() const { return FValueInList; }

  // --- The value, the data field and closing up ---
  // Typing may change the value now; the edit's window is kept read-only otherwise.
  bool CanModify();
  // The lookup value (held by the drop-down grid).
  const std::string& LookupValue() const { return FPopup->LookupValue(); }
  // Makes Value the lookup value and shows its text.
  void SetLookupValue(const std::string& Value);
  // Makes Text the display text of the current value.
  void SetDisplayText(const std::string& Text);
  // Writes the value(s) into the key fields behind a lookup data field; Changed tells
  // whether any of them differed.
  void WriteLookupKeys(bool& Changed);
  // Fills LookupField from the data field's lookup definition.
  void DeriveLookupField();
  // The drop-down grid's OnClick: its current record becomes the combo's choice.
  void AcceptListSelection();
  // Takes the highlighted record's values, or runs a pending search instead.
  void AcceptHighlightedRow();
  // Orders the lookup table by the display field for searching, or back by its key.
  void OrderLookupTable(bool ByDisplay);
  // The saved display text, value and text come back (Escape, a refused new text); the
  // field link drops its pending edit.
  void RestoreSavedValue(bool AModified);
  // Fires OnPerformCustomSearch.
  virtual void DoPerformCustomSearch(const std::string& SearchField, const std::string& SearchValue,
                                     bool PerformLookup, bool& Found);
  // The record update copies the second and third values also without a highlighted row.
  virtual bool ForceExtraValueCopy() { return false; }

  // --- Painting, focus and mouse ---
  // The alignment of the drop-down's display field.
  TAlignment DisplayAlignment() const;
  // Repaints the button, and what lies behind a flat or transparent one.
  void RepaintButtonArea();
  // A press dragged from Source (at X, Y of Source) over the shown drop-down continues as
  // a press on the drop-down.
  void PassMouseToList(TControl* Source, int X, int Y);
  bool IsEditStyle() const override { return IsEditableText(); }
  std::string OwnPaintText() const override;
  TAlignment EffectiveAlignment() const override;
  // The mouse was over the button at its last paint.
  bool FButtonHot = false;
  // The button host is repainting the combo's parent.
  bool FRepaintingParent = false;

 protected:
  // The field data link's handlers.
  void FieldEditingChanged();
  void UpdateFieldFromCombo();
  void FieldLinkActiveChanged();
  void Change() override;
  void DoEnter() override;
  void WMPaste(TMessage& Message) override;
  void WMCut(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Enter and leave come in pairs, however the mouse crosses the button.
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

  // The lookup-table field the index seeks of a master-linked lookup table use.
  std::string FKeySearchField;
  // Change also sets Modified.
  bool FMarkModifiedOnChange = false;
  // The mouse is over the combo or its button.
  bool FMouseOver = false;

 private:
  // CloseUp while not dropped: a new text not in the list is offered to OnNotInList.
  void CloseUpClosed();
  // The commit of CloseUp while dropped: whether the data changed, or nothing when the
  // close-up ends early.
  std::optional<bool> CommitDropped(bool Accept);
  void TakeNewText(bool Unbound);
  void CommitUnbound(bool WasInList, bool AcceptedNew);
  bool CommitBoundField(bool WasInList, bool AcceptedNew);
  void ResyncLookupTable();
  // Offers a text not in the list to OnNotInList; false when the event refused it.
  bool OfferNotInList();
  // The text goes back to the saved one: grid display text, value (unless KeepValue) and text.
  void RestoreSavedText(bool KeepValue);
  // The field link writes the record; a failure keeps the focus here with the text selected.
  void UpdateRecordOnExit();
  // The second and third values from the edited dataset's namesake fields.
  void TakeExtraValuesFromDataSet();
  // The names of the key fields behind a lookup data field.
  std::vector<std::string> LookupKeyFieldNames() const;
  // The lookup table is a table with a master source.
  bool LookupTableHasMaster() const;
  // Step 4 of FieldDataChanged: a lookup table linked to the combo's own dataset has not
  // followed its master yet.
  bool LookupTableLagsMaster() const;
  // Focuses the combo from a press on its text and drops it down or closes it.
  void ClickToDrop(TWMMouse& Message);

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void CNKeyDown(TMessage& Message) override;
  void WMChar(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WMSize(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMCancelMode(TMessage& Message);
  void Dispatch(TMessage& Message) override;

  // A last search text that makes the next search run without completing the text.
  static constexpr char SearchAgainMark[] = "~~~~";
  // The search timer, the search's texts, the dropping state and guards.
  std::unique_ptr<TTimer> FSearchTimer;
  std::string FLastSearchText;
  // The text when the last key went down.
  std::string FTextAtKeyDown;
  // The key that last went down with Ctrl (without Alt); 0 when the last one went down alone.
  // Its release ends a shortcut, also when Ctrl was let go first.
  uint16_t FCtrlShortcutKey = 0;
  // The text was found in the lookup table; the text as typed.
  bool FValueInList = true;
  std::string FTypedText;
  std::string FSavedValue;
  std::string FSavedText;
  bool FAutoDropping = false;
  bool FIgnoreDataChange = false;
  bool FWritingField = false;
  bool FInNotInList = false;
  bool FClosingUp = false;
  // OnPerformCustomSearch is running.
  bool FCustomSearching = false;
  // Data rows the drop-down shows.
  int FDropRows = 0;

 private:
  friend class TwwDBLookupList;
  friend class TwwPopupGrid;
  friend class TwwComboButton;
  int AutomaticButtonWidth() const;
  // Colour, title lines and title alignment onto the grid.
  void ApplyDropGridOptions();
  // The display column when Selected is empty.
  void AddDisplayColumnEntry();
  // The lookup table on the current value's record.
  void PositionLookupTable();
  // The grid's height for Rows rows; and the rows cut to a short lookup table.
  int DropDownHeight(int Rows) const;
  void SizeDropDown();
  void FitShortLookupTable();
  // The table searches by narrowing its records, so a short window says nothing.
  bool LookupTableNarrows() const;
  // Dropping by key, and the drop-down grid's keys while dropped.
  void HandleDropKeys(uint16_t& Key, TShiftState Shift);
  // Delete or Backspace with AllowClearKey empties the value.
  void ClearByKey(uint16_t& Key);
  // A dropped list's highlight moves with the wheel; false while closed.
  bool WheelMovesList(uint16_t Key, TShiftState Shift);
  // Starts the search timer for the text the key will leave (while dropped).
  void ScheduleSearch(char Key);
  // Enter and Escape while typing; Tab and Enter leaving a dropped combo.
  void AcceptByKey();
  void CancelByKey();
  // The search by scan or index; the lookup table goes back to its record when it raises.
  bool SearchKeepingPlaceOnFailure(bool Partial, bool& Found);
  // The search on the display field by LocateLookupValue; false when it stops the search.
  bool ScanSearch(bool Partial, bool& Found);
  // The search on a RovUrevu's index; false when it stops the search.
  bool IndexSearch(bool Partial, bool& Found);
  // The built-in locate or record scan of LocateLookupValue.
  bool BuiltInLocate(TField* Field, const std::string& Value, const std::string& FieldName,
                     bool Partial, bool CaseSensitive);
  void HideDropDown();
  void RemoveOwnMouseHook();

  std::unique_ptr<TwwDropDownGridOptions> FDropGridOptions;
  std::unique_ptr<TFieldDataLink> FFieldDataLink;
  wwdblook::TBtnWinControl* FButtonHost = nullptr;
  TwwComboButton* FDropButton = nullptr;
  TwwPopupGrid* FPopup = nullptr;
  std::unique_ptr<TwwButtonEffects> FButtonEffects;
  TwwDBLookupComboStyle FStyle = csDropDown;
  TwwComboButtonStyle FButtonStyle = cbsDownArrow;
  int FButtonWidth = 0;
  bool FUseTFields = true;
  TCustomImageList* FImageList = nullptr;
};

// The published lookup combo.
class TwwDBLookupCombo : public TwwDBCustomLookupCombo {
  FW_CLASS(TwwDBLookupCombo, TwwDBCustomLookupCombo)
 public:
  using TwwDBCustomLookupCombo::TwwDBCustomLookupCombo;
};
