#pragma once
// The memo dialog: a modal window for viewing and editing a long text, either a field of a
// dataset (a memo or any other field) or a free list of lines. TwwMemoDialog is the component
// a program calls with Execute; TwwMemoDlg is the form it shows, with OK and Cancel made by
// the library's dialog-button routine and up to two buttons of the program's own.

#include <functional>
#include <memory>
#include <string>

#include "framework/Form.h"
#include "grid/wwDBGrid.h"

class TButton;
class TDataSource;
class TFieldDataLink;
class TFont;
class TMemo;
class TPanel;
class TPopupMenu;
class TStrings;
class TwwMemoDlg;

using TwwMemoUserButtonEvent = std::function<void(TwwMemoDlg* Dialog, TMemo* Memo)>;
using TwwOnInitMemoDlgEvent = std::function<void(TwwMemoDlg* Dialog)>;

class TwwMemoDialog : public TComponent {
  FW_CLASS(TwwMemoDialog, TComponent)
 public:
  explicit TwwMemoDialog(TComponent* AOwner);
  ~TwwMemoDialog() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TwwMemoAttributes MemoAttributes = {mSizeable, mWordWrap};
  std::string Caption;
  // The text edited when no field is bound.
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value);
  // Placement: a left or top above 0 places the window there; both 0 sizes it to DlgWidth x
  // DlgHeight, centred; a negative one keeps the form's own size, centred.
  int DlgLeft = 0;
  int DlgTop = 0;
  int DlgWidth = 561;
  int DlgHeight = 396;
  // Captions of the two extra buttons; an empty caption hides its button.
  std::string UserButton1Caption;
  std::string UserButton2Caption;
  TwwMemoUserButtonEvent OnUserButton1Click;
  TwwMemoUserButtonEvent OnUserButton2Click;
  // The form before it shows, and after it closed.
  TwwOnInitMemoDlgEvent OnInitDialog;
  TwwOnInitMemoDlgEvent OnCloseDialog;

  // Shows the form modally, editable unless mViewOnly; true when it was closed with OK.
  virtual bool Execute();

  // The form while Execute runs (kept after it, no longer valid then).
  TwwMemoDlg* FDialogForm = nullptr;

 protected:
  virtual void DoInitDialog();
  virtual void DoCloseDialog();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TwwMemoDlg;
  friend bool ShowMemoDialog(TCustomForm* CallingForm, TwwMemoDialog* Dialog, bool Editable);
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFieldDataLink> FFieldLink;
  std::unique_ptr<TStrings> FLines;
};

// The routine behind Execute: the form for CallingForm (whose stay-on-top style it takes),
// filled from Dialog's field or lines, shown, and written back when Editable and closed with OK.
bool ShowMemoDialog(TCustomForm* CallingForm, TwwMemoDialog* Dialog, bool Editable);

class TwwMemoDlg : public TForm {
  FW_CLASS(TwwMemoDlg, TForm)
 public:
  explicit TwwMemoDlg(TComponent* AOwner);

  TMemo* Memo = nullptr;
  TPanel* UserButtonPanel = nullptr;
  TButton* UserButton1 = nullptr;
  TButton* UserButton2 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TButton* OKButton() const { return FOKButton; }
  TButton* CancelButton() const { return FCancelButton; }

 protected:
  // The Esc character is dropped here: Esc in the memo cancels through the close query.
  void KeyPress(char& Key) override;

 private:
  friend bool ShowMemoDialog(TCustomForm* CallingForm, TwwMemoDialog* Dialog, bool Editable);
  void BuildControls();
  void FormShow(TObject* Sender);
  void PlaceForm();
  void PlaceUserButtons();
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void ResizeControls(TObject* Sender);
  void MemoKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void MemoChange(TObject* Sender);
  void OKBtnClick(TObject* Sender);
  void UserButtonClick(const TwwMemoUserButtonEvent& Event);

  bool FOKPressed = false;
  TRect FPlacement;
  bool FShown = false;
  TFont* FMemoFont = nullptr;
  std::string FTitle;
  TwwMemoDialog* FCallingDialog = nullptr;
  TButton* FOKButton = nullptr;
  TButton* FCancelButton = nullptr;
};
