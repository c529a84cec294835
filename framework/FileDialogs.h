#pragma once
// The common file dialogs: the user picks a file to open or a name to save under. The
// filter is pairs of a description and its patterns, all separated by "|" ("Log
// Files(*.log)|*.log"; several patterns of one pair separated by ";"); FilterIndex counts
// the pairs from 1. Execute goes through AnswerDialog (Dialogs.h) first, so a test can
// answer it. Unless ofNoChangeDir is set, confirming makes the chosen file's folder the
// current directory.

#include <string>

#include "framework/Component.h"
#include "framework/Set.h"

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofPathMustExist,
  ofFileMustExist,
  ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TComponent {
  FW_CLASS(TOpenDialog, TComponent)
 public:
  explicit TOpenDialog(TComponent* AOwner);

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  // Empty for the dialog's own title ("Open" or "Save As").
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // Added (with a dot) to a name without an extension.
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }

  // True when the user confirmed a file (now in FileName); false when cancelled.
  virtual bool Execute();

  // The description and patterns of filter pair Index (from 1); empty when there is none.
  std::string FilterDescription(int Index) const;
  std::string FilterPatterns(int Index) const;
  int FilterCount() const;

 protected:
  virtual bool IsSaveDialog() const { return false; }

 private:
  bool ShowDialog(const std::string& Title);
  void Confirmed();

  std::string FFileName;
  std::string FFilter;
  int FFilterIndex = 1;
  std::string FInitialDir;
  std::string FTitle;
  std::string FDefaultExt;
  TOpenOptions FOptions = {ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  FW_CLASS(TSaveDialog, TOpenDialog)
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  bool IsSaveDialog() const override { return true; }
};

// The picture dialogs of the class library: the same dialogs, for picture files.
class TOpenPictureDialog : public TOpenDialog {
  FW_CLASS(TOpenPictureDialog, TOpenDialog)
 public:
  using TOpenDialog::TOpenDialog;
};

class TSavePictureDialog : public TSaveDialog {
  FW_CLASS(TSavePictureDialog, TSaveDialog)
 public:
  using TSaveDialog::TSaveDialog;
};

// The folder selection dialog: starts at Directory and, on OK, answers true with the folder
// chosen in Directory. The user may make new folders in it. Goes through AnswerDialog first.
bool SelectDirectory(const std::string& Caption, std::string& Directory);

// What the class library's own folder dialog allows: naming a folder that does not exist
// (sdAllowCreate), creating it (sdPerformCreate) and asking first (sdPrompt).
enum TSelectDirOpt { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = TSet<TSelectDirOpt>;

// The class library's folder dialog, captioned "Select Directory", on Directory. A folder
// that does not exist is refused unless sdAllowCreate is given; with sdPrompt the user is
// asked (Yes/No) before it is made, with sdPerformCreate it is made, and a folder that cannot
// be made is reported in a message box and refused. HelpCtx 0 shows no help button. Answers
// true with the folder in Directory; each question goes through AnswerDialog first.
bool SelectDirectory(std::string& Directory, TSelectDirOpts Options, int HelpCtx);
