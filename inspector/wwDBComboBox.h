#pragma once
// The combo box of the control library: the combo with button whose button drops a list of
// the strings in Items. An entry may map a shown text to a stored value ("Best", TAB,
// "352 x 288" with MapList): the edit shows the first part and the combo stores the second.
// Typing completes the text from the list, jumps by first letter or steps with the arrows;
// the list drops below (or above) the combo as a pop-up window, follows the keys while the
// focus stays in the edit, searches as the user types, and closes on Enter, Escape, Tab, a
// click in it or a click anywhere else.
//
// The members are defined by family: the value and the list's filling (wwDBComboBox.cpp),
// typing (wwDBComboBoxTyping.cpp), and the drop-down list (wwDBComboBoxDropDown.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ListBox.h"
#include "framework/Strings.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwHistoryList.h"

class TwwDBCustomComboBox;

using TwwComboCloseUpEvent = std::function<void(TObject* Sender, bool Select)>;
using TwwAddHistoryItemEvent =
    std::function<void(TObject* Sender, const std::string& Value, bool& Accept)>;

// The entries of a combo box: adding, removing or reordering them has the combo refill its
// list when next needed. Changing one in place and sorting do not.
class TwwComboStringList : public TStringList {
  FW_CLASS(TwwComboStringList, TStringList)
 public:
  explicit TwwComboStringList(TwwDBCustomComboBox* Combo) : FCombo(Combo) {}
  TwwDBCustomComboBox* Combo() const { return FCombo; }

  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  void Clear() override;
  void Delete(int Index) override;
  void Exchange(int Index1, int Index2) override;
  void Insert(int Index, const std::string& S) override;

 private:
  void MarkDirty();
  TwwDBCustomComboBox* FCombo;
};

// The drop-down list: a pop-up window owned by its combo, which keeps the focus. It shows
// its selection as focused, searches its rows as the combo hands it the typed characters,
// paints two columns and the separator under the most-recently-used block.
class TwwPopupListbox : public TCustomListBox {
  FW_CLASS(TwwPopupListbox, TCustomListBox)
 public:
  explicit TwwPopupListbox(TwwDBCustomComboBox* Combo);
  TwwDBCustomComboBox* Combo() const { return FCombo; }

  // The search text of the incremental search.
  std::string TypedPrefix;
  // Message time (milliseconds) of the last search key; owner-drawn lists start a new search
  // after a pause.
  unsigned LastKeyTime = 0;

  // The focus stays in the combo's edit.
  bool CanFocus() const override { return false; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  // The incremental search.
  void KeyPress(char& Key) override;
  void WMKeyDown(TMessage& Message) override;
  // A selection moved by the keys becomes the combo's text.
  void CNCommand(TMessage& Message) override;

 private:
  bool OwnerDrawn() const { return Style() != lbStandard; }
  void Search(char Key);
  std::string BuildSearchText(char Key) const;
  void ApplyListSearch(char Key, int Found, int Previous);
  void DrawTwoColumns(int Index, const TRect& Rect);
  void DrawMRUSeparator(int Index, const TRect& Rect);

  TwwDBCustomComboBox* FCombo;
};

class TwwDBCustomComboBox : public TwwDBCustomCombo {
  FW_CLASS(TwwDBCustomComboBox, TwwDBCustomCombo)
 public:
  explicit TwwDBCustomComboBox(TComponent* AOwner);
  ~TwwDBCustomComboBox() override;

  // Each entry is a shown text, a TAB and a stored value.
  bool MapList = false;
  // At most this many rows are visible in the list.
  int DropDownCount = 8;
  // Row height of the list; 0: the text height of "A" + 2.
  int ItemHeight = 0;
  // Delete and Backspace may clear a text that cannot be edited.
  bool AllowClearKey = false;
  // Width of the list; 0: Column1Width x 3 / 2, or the combo's width.
  int DropDownWidth = 0;
  // Typing a character drops the list.
  bool AutoDropDown = false;
  // Typing completes the text with the first matching entry.
  bool ShowMatchText = false;
  // DropDown fires OnDropDown but shows no list.
  bool DisableDropDownList = false;
  // First column of a two-column list; 0: half the list's width.
  int Column1Width = 0;
  // The list shows every entry's shown text and stored value side by side.
  bool TwoColumnDisplay = false;

  TNotifyEvent OnDropDown;
  TwwComboCloseUpEvent OnCloseUp;
  // Owner-drawn rows (and edit area) of the owner-draw styles.
  TDrawItemEvent OnDrawItem;
  // Kept for forms that set it; row heights come from ItemHeight.
  TMeasureItemEvent OnMeasureItem;
  TwwAddHistoryItemEvent OnAddHistoryItem;

  // The canvas OnDrawItem draws the edit area on, while it does; nil otherwise.
  TCanvas* ItemCanvas() const { return FItemCanvas; }

  TwwComboStringList* Items() const { return FItems.get(); }
  // Assigns the strings; an unbound combo without MapList then shows an empty text.
  void SetItems(TStrings* Value);
  // The list's selection once the list exists, else the last index set.
  int ItemIndex() const;
  // Selects a row and shows it (-1: empty text; other indexes outside the list keep the text).
  void SetItemIndex(int Value);
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value) { FItems->SetSorted(Value); }
  // csSimple hides the button.
  void SetStyle(TwwDBLookupComboStyle Value) override;
  TwwHistoryList* HistoryList() const { return FHistoryList.get(); }
  // The drop-down list; nil until first needed.
  TwwPopupListbox* List() const { return FList; }
  // The size of the block of recent values at the top of the list.
  int MRUCount() const { return FHistoryList->MRUCount(); }

  bool IsListStyle() const override;
  bool IsEditStyle() const override;
  bool IsEditableStyle() const override;
  bool IsDroppedDown() const override { return ListShowing; }
  // The value: empty for an empty csDropDown text, else ValueOfDisplay of the text.
  std::string GetStoredText() const override;
  bool MapValueToDisplay(const std::string& Value, std::string& Display) const override;
  void PaintText(TCanvas* Canvas, const TRect& Rect, int X, int Y,
                 const std::string& AText) override;

  // The shown text of the first entry storing Value (mapped lists), else Value.
  std::string DisplayOfValue(const std::string& Value) const;
  // The stored value of the first entry showing AText, ignoring case (mapped lists: empty
  // when none); else AText.
  std::string ValueOfDisplay(const std::string& AText) const;
  // Shows the entry that stores Value (mapped lists; empty text when none), else Value.
  void LoadStoredValue(const std::string& Value);
  // Shows a value given from outside the edit; nothing when it is the value already shown.
  void ShowStoredValue(const std::string& Value);
  // The list row equal to AText ignoring case, searched from StartIndex and wrapping
  // around; -1 for none.
  virtual int FindListEntry(const std::string& AText, int StartIndex) const;
  virtual void DeleteHistoryItem(const std::string& Value, bool FromHistory);
  virtual void AddHistoryItem(const std::string& Value, bool ToHistory);
  virtual void ClearHistory();

  // Makes the list and fills it when it is empty or the entries changed.
  void EnsureListFilled();
  // Fills the list from the entries and the history.
  void RefillDropDownList();
  // Shows the list (wwDBComboBoxDropDown.cpp).
  void DropDown() override;
  // Hides the list; with Accept the highlighted row becomes the text.
  void CloseUp(bool Accept) override;

 protected:
  friend class TwwPopupListbox;
  friend class TwwComboStringList;

  // Set by DropDown, cleared by the first editing key while the list is shown.
  bool FirstKeyPending = false;
  // Set while a typed key drops the list (AutoDropDown).
  bool AutoDropping = false;
  bool SavedShowHint = false;
  std::string TextAtDropDown;
  // Set while the list handles a key that moves its selection.
  bool ListKeyNavigation = false;
  bool ListDirty = false;

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void CNKeyDown(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMPaste(TMessage& Message) override;
  void WMCut(TMessage& Message) override;

 private:
  // The shown list and its hook.
  bool ListShowing = false;
  void CreateDropDownList();
  void SetListSelection(int Index);
  void SelectAllIfEditStyle();
  // Takes a row chosen by typing.
  void SelectMatchedEntry(int Index);
  void StepSelection(int Index);
  void ClearComboValue();
  // Entries changed from outside the edit (the Items writer).
  void ComboDataChange();
  void DataChange() override;
  // Key routing while the combo has the focus; true when the message was handled.
  bool RouteKeyMessage(TMessage& Message);
  // Typing helpers (wwDBComboBoxTyping.cpp).
  void CompleteMatch(char& Key, const std::string& NewText);
  void JumpToFirstLetter(char& Key);
  // Drop-down helpers (wwDBComboBoxDropDown.cpp).
  void SizeAndPlaceList();
  void PlaceList(int ListWidth, int ListHeight);
  void CommitCloseUp(const std::string& NewText);
  void AddHistoryOnCommit();
  void ListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CMCancelMode(TMessage& Message);

  std::unique_ptr<TwwComboStringList> FItems;
  std::unique_ptr<TwwHistoryList> FHistoryList;
  TwwPopupListbox* FList = nullptr;
  int FStoredIndex = -1;
  TCanvas* FItemCanvas = nullptr;
  // A list-style key consumed at key-down still types its character (first-letter jumps).
  bool FTypeConsumedKey = false;
};

// The combo box as forms place it.
class TwwDBComboBox : public TwwDBCustomComboBox {
  FW_CLASS(TwwDBComboBox, TwwDBCustomComboBox)
 public:
  using TwwDBCustomComboBox::TwwDBCustomComboBox;
};

// The value an edit of the library holds: GetStoredText of its edits, Text of any other
// control.
std::string StoredTextOf(TWinControl* Control);
