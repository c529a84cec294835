#pragma once
// The tab dialog of the rich edit: the tab stops of the selection's first paragraph as a
// list in ascending order, in the control's measurement unit. Set adds the position typed
// (a position already listed, negative or beyond 22 inches is not added), Clear removes the
// selected entries, Clear All every one; OK applies the list (at most 32 stops).

#include <string>

#include "framework/Form.h"

class TButton;
class TCustomEdit;
class TCustomGroupBox;
class TCustomListBox;
class TwwCustomRichEdit;

class TwwRichTabDialog : public TForm {
  FW_CLASS(TwwRichTabDialog, TForm)
 public:
  explicit TwwRichTabDialog(TComponent* AOwner);

  // The control whose tab stops are edited (not owned).
  TwwCustomRichEdit* RichEdit = nullptr;

  TCustomGroupBox* GroupBox1;
  TCustomEdit* Edit1;
  TCustomListBox* ListBox1;
  TButton* Button1;
  TButton* Button2;
  TButton* OKButton;
  TButton* Button3;
  TButton* Button4;

  // Captions and hints from the library's texts.
  void ApplyIntlTexts();
  // Lists the tab stops of the control's current paragraph.
  void ReadTabs();
  // Applies the listed positions to the control's selection.
  void ApplyTabs();

  // Handlers.
  void SetButtonClick(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Edit1Enter(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, char& Key);
  void OKButtonClick(TObject* Sender);

 private:
  TButton* AddButton(TWinControl* Parent, const std::string& Caption, int Left, int Top, int Width,
                     int TabOrder);
  // The number of a position typed or listed, its unit's letters left out; false when it
  // is no number.
  static bool PositionNumber(const std::string& Text, double& Value);
};

// Runs the dialog on the control's selection; true when confirmed (the stops applied).
bool ExecuteTabDialog(TwwCustomRichEdit* RichEdit);
