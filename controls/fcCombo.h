#pragma once
// TfcCustomCombo: an edit with a drop-down button at its right edge that opens a pop-up
// window below (or above) it. Descendants say what the pop-up is and how a value is painted
// in the edit area; the base places the pop-up, opens and closes it by the button, the keys
// and the mouse (a thread mouse hook watches clicks outside it while it is open), and lets
// the combo act as an in-place editor of a grid or an option inspector: navigation keys go
// back to the host, typing reports a change at once, and the host may paint copies of the
// combo into other rows.
//
// A combo with a DataSource and a DataField shows that field of the current record and writes
// its value back through its field data link; an unbound combo keeps its value in its text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ControlTypes.h"
#include "framework/Edit.h"
#include "framework/SpeedButton.h"

class TBitmap;
class TDataSource;
class TField;
class TFieldDataLink;
class TfcButtonEffects;
class TfcCustomCombo;
class TfcEditFrame;

// Scoped: the option inspector's combos have a button style of the same value names, and a
// window may use both families.
enum class TfcComboButtonStyle { cbsEllipsis, cbsDownArrow, cbsCustom };
using TfcComboStyle = TComboBoxStyle;  // csDropDown or csDropDownList
enum TfcAlignVertical { fcavTop, fcavCenter };
// Select: the pop-up closed with acceptance.
using TfcComboCloseUpEvent = std::function<void(TObject* Sender, bool Select)>;

// The parent of the control is a data grid of the option inspector's library (known by its
// class name).
bool fcIsInDataGrid(const TControl* Control);

// The button of a combo.
class TfcDropDownButton : public TSpeedButton {
  FW_CLASS(TfcDropDownButton, TSpeedButton)
 public:
  TfcDropDownButton(TfcCustomCombo* ACombo, TComponent* AOwner);

 protected:
  void Paint() override;
  // Dragging off the pressed button cancels the press.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  TfcCustomCombo* FCombo;
};

class TfcCustomCombo : public TCustomEdit {
  FW_CLASS(TfcCustomCombo, TCustomEdit)
 public:
  explicit TfcCustomCombo(TComponent* AOwner);
  ~TfcCustomCombo() override;

  // The message a combo posts to itself to open its pop-up once a press was processed.
  static unsigned DropDownMessage();
  // Removes the mouse hook that the open pop-up of any combo set.
  static void RemoveComboMouseHook();

  TfcAlignVertical AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TfcAlignVertical Value);
  bool AllowClearKey() const { return FAllowClearKey; }
  void SetAllowClearKey(bool Value) { FAllowClearKey = Value; }
  TfcComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TfcComboButtonStyle Value);
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  // 0: the larger of the system scroll-bar width and 15.
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  int DropDownCount() const { return FDropDownCount; }
  virtual void SetDropDownCount(int Value) { FDropDownCount = Value; }
  TfcEditFrame* Frame() const { return FFrame.get(); }
  TfcButtonEffects* ButtonEffects() const { return FButtonEffects.get(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  virtual bool ShowButton() const;
  void SetShowButton(bool Value);
  TfcComboStyle Style() const { return FStyle; }
  void SetStyle(TfcComboStyle Value);

  // The field data link: the bound field of the data source's dataset.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  // The bound field while the link is active; nil otherwise.
  TField* Field() const;
  TFieldDataLink* DataLink() const { return FDataLink.get(); }

  TfcDropDownButton* Button() const { return FButton; }
  TWinControl* ButtonHost() const;

  // The drop-down protocol.
  virtual void DropDown();
  // Accept: the pop-up's current item is taken.
  virtual void CloseUp(bool Accept);
  virtual bool IsDroppedDown() const { return false; }
  // Closes the pop-up without accepting unless the cursor is over it or over the combo.
  void CloseUpIfCursorOutside();
  virtual void SelectAll();
  virtual void SetModified(bool Value);
  virtual bool EditCanModify();
  // The own flag, a read-only link, or a bound field that cannot be modified.
  virtual bool IsReadOnly() const;
  virtual void Reset();
  virtual void DrawFrame(TCanvas* Canvas);
  // The combo holds the focus (between its enter and exit).
  bool FocusedState() const { return FFocused; }

  TfcComboCloseUpEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnAfterDropDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // --- what descendants supply ---
  virtual TWinControl* GetDropDownControl() = 0;
  virtual TWinControl* GetDropDownContainer() = 0;
  virtual int GetItemCount() = 0;
  // The width wanted (0: the combo's) and the row height.
  virtual void GetItemSize(TSize& Size) = 0;
  virtual void PaintText(TCanvas* Canvas, TRect R, bool Highlight, bool CellPaint,
                         const std::string& AText) = 0;

 protected:
  friend class TfcDropDownButton;
  class TBtnWinControl;
  class TfcComboButtonEffects;

  // The link's events: the field's value changed, the dataset started or stopped editing,
  // the link asks for the control's value.
  virtual void DataChange(TObject* Sender);
  virtual void EditingChange(TObject* Sender);
  virtual void UpdateData(TObject* Sender);
  // A combo with a data source or a data field but no field to show does not open.
  bool BoundWithoutField() const;

  virtual int GetLeftIndent() { return 0; }
  virtual void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState ButtonState,
                              TControlState AControlState, bool& DefaultDraw);
  virtual void HideEditCaret();
  // Paints over the edit after its own painting.
  virtual void PaintContents(TCanvas* Canvas) {}
  virtual void ShowEditCaret();
  virtual bool IsEditStyle() { return true; }
  virtual void GetEditClientRect(TRect& R);
  virtual void GetEditRect(TRect& R);
  virtual int GetButtonAreaWidth();
  virtual int GetButtonAreaLeft();
  void PlaceDropDown();
  virtual void DoDropDown();
  virtual void DoAfterDropDown();
  virtual void DoCloseUp(bool Accept);
  virtual void HandleDropDownKeys(uint16_t& Key, TShiftState Shift);
  virtual void HandleGridKeys(uint16_t& Key, TShiftState Shift);
  virtual void UpdateEditRect();
  virtual void UpdateButtonPosition();
  virtual bool OwnerPaintsUnfocused() { return false; }
  virtual int GetTextRightEdge(const TRect& R) { return 0; }
  virtual int GetTopOffset();
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void PaintForCell(TCanvas* Canvas, const TRect& R, bool Highlight) {}
  // Flat or transparent effects show the flat arrow glyph.
  void UpdateButtonGlyph();
  // The frame is effective, transparent, and not at design time.
  bool IsTransparentPaint() const;
  // The drawing flag that cuts the value of a copy painted into an inspector's row at its end
  // with "...", as the inspector's own rows are cut; none elsewhere.
  uint32_t CutInInspector() const;
  // The canvas that measures text in the combo's font.
  TCanvas* MeasureCanvas();

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Change() override;
  void DoEnter() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void PaintWindow(TCanvas* DC) override;
  void WMSize(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMCursorChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  virtual void CNKeyDownCombo(TMessage& Message);
  void CNKeyDown(TMessage& Message) override { CNKeyDownCombo(Message); }

  // The mouse is over the button (as of its last paint).
  bool FMouseInButton = false;
  // The button host repaints the parent.
  bool FErasing = false;

 private:
  void RefreshButtonArea();
  // The button host's left edge in the edit's left-to-right layout.
  int LaidOutButtonLeft() const;
  void CutOrPaste(TMessage& Message);
  // Focus the parent and hand it the key; Key := 0.
  void SendToGrid(uint16_t& Key);
  void PassToGrid(uint16_t& Key, TShiftState Shift);
  // A change of the focus shows the bound field again, as edit text or as display text.
  void SetFocused(bool Value);

  TfcAlignVertical FAlignmentVertical = fcavTop;
  TBtnWinControl* FBtnParent = nullptr;
  TfcDropDownButton* FButton = nullptr;
  int FDropDownCount = 8;
  TfcComboButtonStyle FButtonStyle = TfcComboButtonStyle::cbsDownArrow;
  int FButtonWidth = 0;
  std::unique_ptr<TCanvas> FMeasureCanvas;
  TfcComboStyle FStyle = csDropDown;
  bool FReadOnly = false;
  bool FAllowClearKey = false;
  std::unique_ptr<TfcEditFrame> FFrame;
  std::unique_ptr<TfcButtonEffects> FButtonEffects;
  TCursor FSavedCursor = crIBeam;
  bool FSettingCursor = false;
  bool FFocused = false;
  std::unique_ptr<TFieldDataLink> FDataLink;
};
