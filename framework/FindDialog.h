#pragma once
// The find and replace dialogs: modeless windows that report each press of their buttons
// (OnFind, OnReplace) and their closing (OnClose) while the user goes on working. Execute
// goes through AnswerDialog (Dialogs.h) first, so a test stands in for the window and
// presses the buttons itself.

#include <memory>
#include <string>

#include "framework/Component.h"
#include "framework/Control.h"
#include "framework/Set.h"

enum TFindOption {
  frDown,
  frFindNext,
  frHideMatchCase,
  frHideWholeWord,
  frHideUpDown,
  frMatchCase,
  frDisableMatchCase,
  frDisableUpDown,
  frDisableWholeWord,
  frReplace,
  frReplaceAll,
  frWholeWord,
  frShowHelp
};
using TFindOptions = TSet<TFindOption>;

class TFindDialog : public TComponent {
  FW_CLASS(TFindDialog, TComponent)
 public:
  explicit TFindDialog(TComponent* AOwner);
  ~TFindDialog() override;

  const std::string& FindText() const { return FFindText; }
  void SetFindText(const std::string& Value);
  TFindOptions Options() const { return FOptions; }
  void SetOptions(TFindOptions Value);

  // Shows the dialog (or brings it to the front) and returns at once.
  bool Execute();
  void CloseDialog();

  // The buttons. Nothing is searched or replaced for an empty find text: the buttons are
  // disabled then.
  void FindNextClick();
  void CloseClick() { CloseDialog(); }

  TNotifyEvent OnFind;
  TNotifyEvent OnClose;

 protected:
  virtual const char* Title() const { return "Find"; }
  virtual bool Replacing() const { return false; }
  // Shows the dialog's values in its window, when it has one.
  void Refresh();

  std::string FReplaceText;

 private:
  class TWindow;
  // The window's controls take the dialog's values, and give them back before a press.
  void CreateWindow();
  void UpdateWindow();
  void ReadWindow();

  std::string FFindText;
  TFindOptions FOptions{frDown};
  bool FOpen = false;
  std::unique_ptr<TWindow> FWindow;
};

class TReplaceDialog : public TFindDialog {
  FW_CLASS(TReplaceDialog, TFindDialog)
 public:
  explicit TReplaceDialog(TComponent* AOwner);

  const std::string& ReplaceText() const { return FReplaceText; }
  void SetReplaceText(const std::string& Value);

  // frReplace, or frReplaceAll for Replace All, is among the options while OnReplace runs.
  void ReplaceClick();
  void ReplaceAllClick();

  TNotifyEvent OnReplace;

 protected:
  const char* Title() const override { return "Replace"; }
  bool Replacing() const override { return true; }

 private:
  void Replace(TFindOption Kind);
};
