#pragma once
// TwwDBDateTimePicker: a single-line edit that holds one date-time value and shows it
// through a date-time format. The user edits it one field at a time (day, month, year,
// hour, minute, second, AM/PM marker) with the keys and the mouse; a button at its right
// edge drops down a month calendar. While it does not hold the focus it paints itself, so
// that a grid can also paint it as a copy into its cells.
//
// Unbound, its value lives in the control; bound to a date/time field through a data link,
// it shows the field's value and writes the value back when the record is updated.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/Edit.h"
#include "framework/SpeedButton.h"
#include "inspector/wwCalendarOptions.h"
#include "inspector/wwInspectorPickList.h"
#include "inspector/wwMonthCalendar.h"

class TBitmap;
class TDataSource;
class TField;
class TFieldDataLink;
class TwwButtonEffects;
class TwwEditFrame;
class TwwDBCustomDateTimePicker;

enum TDTDateFormat { dfShort, dfLong };
enum TwwDTEditDataType { wwDTEdtDateTime, wwDTEdtDate, wwDTEdtTime };

// Where one field of the format lies in the text of a value.
struct TwwDTFieldLocation {
  int Start = 0;  // 0-based position in the text
  int Length = 0;
  std::string Token;     // lower case; an AM/PM marker as written in the format
  std::string TextUpTo;  // the text from its beginning to the end of the field
};

// The drop-down button.
class TwwDateComboButton : public TSpeedButton {
  FW_CLASS(TwwDateComboButton, TSpeedButton)
 public:
  TwwDateComboButton(TwwDBCustomDateTimePicker* APicker, TComponent* AOwner);

 protected:
  void Paint() override;

 private:
  TwwDBCustomDateTimePicker* FPicker;
};

// The calendar a picker drops down: a pop-up window that never takes the focus and tells
// its picker of every date the user moves to.
class TwwPopupCalendar : public TwwMonthCalendar {
  FW_CLASS(TwwPopupCalendar, TwwMonthCalendar)
 public:
  explicit TwwPopupCalendar(TwwDBCustomDateTimePicker* APicker);
  void TakeFocus() override {}

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Change() override;
  void WndProc(TMessage& Message) override;

 private:
  TwwDBCustomDateTimePicker* FPicker;
};

class TwwDBCustomDateTimePicker : public TCustomEdit {
  FW_CLASS(TwwDBCustomDateTimePicker, TCustomEdit)
 public:
  explicit TwwDBCustomDateTimePicker(TComponent* AOwner);
  ~TwwDBCustomDateTimePicker() override;

  // --- Value (wwDBDateTimePicker.cpp) ---
  // Reading commits a typed digit first; the date kind has no time and the time kind no date.
  TTime Time();
  void SetTime(TTime Value);
  TDate Date();
  // Raises EDateTimeError outside MinDate..MaxDate and keeps the value then.
  void SetDate(TDate Value);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat Value);
  const std::string& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);
  TwwDTEditDataType UnboundDataType() const { return FUnboundDataType; }
  void SetUnboundDataType(TwwDTEditDataType Value);
  // Two-digit years fall in the hundred years from Epoch on.
  int Epoch() const { return FEpoch; }
  void SetEpoch(int Value) { FEpoch = Value; }
  // 0 is no limit. Raise EDateTimeError when the limits would cross.
  TDate MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDate Value);
  TDate MinDate() const { return FMinDate; }
  void SetMinDate(TDate Value);
  TDate EffectiveMaxDate() const;
  TDate EffectiveMinDate() const;
  // The value's default includes the current time.
  bool AutoFillDateAndTime = false;
  TwwCalendarOptions* CalendarAttributes() const { return FCalendarAttributes.get(); }
  TwwDTInterval* Interval() const { return FInterval.get(); }
  // What the user may change; the edit's own read-only state follows the keys.
  bool ReadOnly() const;
  void SetReadOnly(bool Value);

  // --- Binding (wwDBDateTimePickerData.cpp) ---
  TDataSource* DataSource() const;
  // Nil (or an empty DataField) also makes the unbound kind date-time again.
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  TFieldDataLink* DataLink() const { return FDataLink.get(); }
  // The linked field; nil when unbound or the dataset is closed.
  TField* Field() const;
  // DataSource or DataField is set but no field is linked: empty text, no keys, no drop-down.
  bool IsBoundUnlinked() const;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // What the picker does not take itself goes to the bound dataset (a tool bar's Post).
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

  // --- Button, frame and drop-down (wwDBDateTimePickerDropDown.cpp) ---
  bool ShowButton() const { return FShowButton; }
  virtual void SetShowButton(bool Value);
  TwwComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TwwComboButtonStyle Value);
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  int ButtonWidth() const { return FButtonWidth; }
  // 0 gives the system width.
  void SetButtonWidth(int Value);
  TwwButtonEffects* ButtonEffects() const { return FButtonEffects.get(); }
  TwwEditFrame* Frame() const { return FFrame.get(); }
  TwwDateComboButton* Button() const { return FButton; }
  TwwPopupCalendar* Calendar() const { return FCalendar; }

  virtual bool ButtonGlyphStored() const { return FButtonStyle == cbsCustom; }
  // Draws the button's face; Handled false leaves the speed button's own face.
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& Rect, bool& Handled,
                              TControlState PickerState, TButtonState State);
  virtual void CloseUp(bool Accept);
  virtual bool IsDroppedDown() const;
  // Unbound always; bound while the dataset edits (or for an editable calculated field).
  virtual bool CanEditValue() const;
  virtual TRect GetEditClientRect() const { return ClientRect(); }
  virtual void UpdateEditRect();
  virtual bool IsEditStyle() const { return true; }
  virtual void DrawFrame(TCanvas* Canvas);
  virtual void DropDown();
  // Asks the data link to edit; answers whether it does.
  virtual bool EnsureEditing();
  virtual int GetButtonWidth() const;
  virtual int GetTextAreaRight() const;
  // The width the drop-down button takes beside the text at its default width, with the gap
  // before it.
  static int DefaultButtonRoom();
  void UpdateButtonGlyph();

  TCalcBoldDayEvent OnCalcBoldDay;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // --- Kinds and texts ---
  // From the linked field's type (and its format), else from UnboundDataType.
  bool IsDateTimeKind() const;
  bool IsDateKind() const;
  bool IsTimeKind() const;
  // The value carries no time of day.
  bool IsDateOnly() const;
  // The one way a new value enters; keeps (and shows) a value outside the limits after
  // raising EDateTimeError.
  void StoreValue(TDateTime Value);
  std::string FormatValue(TDateTime Value) const;
  std::string ValueDisplayText(TDateTime Value) const;
  void RefreshText();
  // Parts to a value; a date outside the limits is dropped and the old text shown again.
  void ApplyFieldValues(int Year, int Month, int MSec, int Second, int Minute, int Hour, int Day);
  bool CanModifyValue() const;
  // Bound: tells the data link of the change (not for a read-only field).
  void MarkModified(bool Value);
  void SetEditFocused(bool Value);
  void ResetValue();

  // --- Format and fields (wwDBDateTimePickerFormat.cpp) ---
  std::string ResolveFormat(bool WithDefault) const;
  std::string ExpandFormat() const;
  static bool HasAmPmMarker(const std::string& Format);
  bool HasDatePart(const std::string& Format) const;
  static bool HasTimePart(const std::string& Format);
  int FieldCount(const std::string& Format) const;
  // An empty location (Token "") when the format has fewer than N fields.
  TwwDTFieldLocation LocateField(int N, TDateTime Value) const;
  bool IsShortDateTimeFormat() const;
  int VisibleFieldCount() const;
  bool IsTextComplete() const;
  // Selects the current field of the value (the whole text when the value may not change,
  // nothing while dropped down) and shows no caret.
  void SelectField();
  void SelectField(TDateTime Value);
  // The text a format shows for a value ("c" leaves out a midnight time).
  std::string FormatText(const std::string& Format, TDateTime Value) const;

  // --- Typing into fields (wwDBDateTimePickerTyping.cpp) ---
  // The new value of the field, or -1 when the digit is refused.
  int TypeDigit(int Digit);
  bool DigitCompletesField(int N) const;
  bool TypedValueValid(int N);
  bool TypeMonthName(char Key, bool AnyMonth);
  void TypeDayName(char Key);
  int TypeAmPm(char Key) const;
  void CommitTyping();
  int ConvertTypedHour(int Current, int Typed) const;

  // --- Keys (wwDBDateTimePickerKeys.cpp) ---
  // The first and last day of the week holding Day.
  void WeekBounds(TDateTime Day, TDateTime& First, TDateTime& Last) const;
  void StepDate(const std::string& Token, int Amount, bool Wrap);

  // State, as the keys, the mouse and the drop-down leave it.
  TAlignment FieldAlignment = taLeftJustify;
  bool ClosingUp = false;
  TDateTime EntryValue = 0;
  TDateTime CurrentValue = 0;
  bool FocusedState = false;
  int FieldIndex = 1;
  bool TypingActive = false;
  bool ShowsBlank = true;
  bool AdvanceOnComplete = true;
  // The typing has completed the last field: the digits fill the fields from the one the
  // typing began in, so there is none left for another digit until a field is chosen again.
  bool FilledToEnd = false;
  bool EnteringByButton = false;
  TDateTime DropDownValue = 0;
  bool EscapeConsumed = false;
  bool ButtonErasing = false;
  bool PointerOverButton = false;
  bool SavedShowHint = false;
  bool ModifyOnChange = false;
  TDateTime PendingValue = 0;

 protected:
  void Loaded() override;
  void Change() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Invalidate() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void CNKeyDown(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void DoExit() override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;
  // The data link's notifications: the field's value changed, the record wants the value.
  virtual void DataChange();
  virtual void UpdateData();
  // Writes the record; on failure the picker keeps the focus and Modified.
  void UpdateDataSafely();
  virtual void MouseEnter();
  virtual void MouseLeave();

 private:
  friend class TwwDateComboButton;
  friend class TwwPopupCalendar;
  class TBtnWinControl;
  class TwwComboButtonEffects;

  // Parts of the value and the limits that one key works on.
  struct TParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
  };

  // The caret, hidden while the picker shows a selected field.
  void HidePickerCaret();
  void ShowPickerCaret();
  bool IsWholeTextSelected() const;
  bool IsFrameTransparent() const;
  // The canvas that measures text in the picker's font.
  TCanvas* MeasureCanvas();
  static unsigned DestroyCalendarMessage();

  // Value.
  [[noreturn]] void RaiseAbove() const;
  [[noreturn]] void RaiseBelow() const;
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void CMCancelMode(TMessage& Message);
  void DestroyCalendarLater(TMessage& Message);

  // Typing.
  int ExpandTwoDigitYear(int Year) const;
  bool DecadeAllowed(int Digit) const;
  bool WithinEffectiveLimits(int Year, int Month, int Day) const;
  void SetPart(char Letter, int Value);
  int TypeYearDigit(int Digit);

  // Keys.
  // Bound to a field that must have a value.
  bool IsRequiredBound() const;
  bool MayClearTimeOfDay() const;
  void EscapeKeyPressed();
  bool GridHasTabs() const;
  void DecodeParts();
  void WriteParts();
  bool HandleDropDownKeys(uint16_t& Key, TShiftState Shift);
  bool GridKeyDown(uint16_t& Key, TShiftState Shift);
  void PassKeyToGrid(uint16_t& Key, TShiftState Shift);
  void PassKeyToInspector(uint16_t& Key, TShiftState Shift);
  void FireParentKeyDown(uint16_t& Key, TShiftState Shift);
  static bool IsTypingKey(uint16_t Key);
  bool IsSeparatorKey(uint16_t Key, TShiftState Shift) const;
  uint16_t NormalisedKey(uint16_t Key, TShiftState Shift) const;
  void FillDefaultValue(uint16_t Key);
  bool EditKeyDown(uint16_t& Key, TShiftState Shift);
  void ActOnKey(uint16_t& Key, bool& Stop, bool WasTyping);
  void MoveToNextField();
  void StepField(bool Up);
  void LimitField(bool End);
  void DeleteValue();
  // Empties the text for a value the user deleted.
  void ClearShownValue();
  void TypeLetter(uint16_t Key, bool& Stop, bool WasTyping);
  void TypeDigitKey(uint16_t Key, bool& Stop, bool WasTyping);
  void StepDay(int Amount, bool Wrap);
  void StepDayName(int Amount);
  void StepMonths(int Months, bool Wrap, bool YearToken);
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  int FieldAtX(int X, TDateTime Reference);

  // Painting and the button.
  bool PaintsOwn() const;
  // A bound picker over the current cell of a data grid that holds the focus.
  bool IsInFocusedDataGrid() const;
  std::string OwnPaintText() const;
  void PaintOwn(TCanvas* DC);
  int OwnTextLeft(const TRect& R, int TextWidth, int Y) const;
  TColor OwnTextColor(TCanvas* DC) const;
  void EnterFollowUps();
  void ExitFollowUps();
  void SyncButtonHost();
  void PlaceButton();
  void RepaintButtonArea();
  void ButtonClick(TObject* Sender);
  void PlaceCalendar();
  TDateTime DefaultDropDownValue() const;

  bool FCaretOff = false;
  // The mouse is over an unfocused picker whose frame then looks focused.
  bool FMouseHighlight = false;
  std::unique_ptr<TCanvas> FMeasureCanvas = std::make_unique<TCanvas>();
  TParts F;
  TParts FMaxParts;
  TParts FMinParts;
  TwwDTFieldLocation FField;

  TDTDateFormat FDateFormat = dfShort;
  std::string FDisplayFormat;
  TwwDTEditDataType FUnboundDataType = wwDTEdtDateTime;
  int FEpoch = 1950;
  TDate FMaxDate = 0;
  TDate FMinDate = 0;
  std::unique_ptr<TFieldDataLink> FDataLink;
  std::unique_ptr<TwwCalendarOptions> FCalendarAttributes;
  std::unique_ptr<TwwDTInterval> FInterval;
  TwwPopupCalendar* FCalendar = nullptr;
  TBtnWinControl* FButtonHost = nullptr;
  TwwDateComboButton* FButton = nullptr;
  bool FShowButton = false;
  TwwComboButtonStyle FButtonStyle = cbsDownArrow;
  int FButtonWidth = 0;
  std::unique_ptr<TwwEditFrame> FFrame;
  std::unique_ptr<TwwButtonEffects> FButtonEffects;
};

class TwwDBDateTimePicker : public TwwDBCustomDateTimePicker {
  FW_CLASS(TwwDBDateTimePicker, TwwDBCustomDateTimePicker)
 public:
  using TwwDBCustomDateTimePicker::TwwDBCustomDateTimePicker;
};
