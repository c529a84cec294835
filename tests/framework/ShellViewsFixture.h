#pragma once
// A form with the three linked shell views over a temporary folder tree of real files, and the
// errors they report. Waits pump the event loop until the views show what the disk holds.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Form.h"
#include "framework/ShellCtrls.h"
#include "framework/TestInput.h"

// Root reads any folder; for a while, the calling thread reads as any other user does.
class TReadLikeAUser {
 public:
  TReadLikeAUser() {
    if (geteuid() != 0) return;
    syscall(SYS_capget, &FHeader, FSaved);
    __user_cap_data_struct dropped[2] = {FSaved[0], FSaved[1]};
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    FDropped = syscall(SYS_capset, &FHeader, dropped) == 0;
  }
  ~TReadLikeAUser() {
    if (FDropped) syscall(SYS_capset, &FHeader, FSaved);
  }

 private:
  __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct FSaved[2]{};
  bool FDropped = false;
};

class ShellViewsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/shellviews-XXXXXX";
    Top = mkdtemp(name);
    Form = new TForm(nullptr);
    Form->SetBounds(40, 40, 700, 420);
    Combo = new TShellComboBox(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(4, 4, 300, 22);
    Tree = new TShellTreeView(Form);
    Tree->SetParent(Form);
    Tree->SetBounds(4, 30, 180, 380);
    List = new TShellListView(Form);
    List->SetParent(Form);
    List->SetBounds(190, 30, 500, 380);
    Combo->SetShellTreeView(Tree);
    Tree->SetShellListView(List);
    auto report = [this](TObject*, const std::string& Message) { Errors.push_back(Message); };
    Tree->OnError = report;
    List->OnError = report;
    Form->Show();
  }
  void TearDown() override {
    delete Form;
    std::error_code ignored;
    std::filesystem::permissions(Top, std::filesystem::perms::owner_all, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             Top, std::filesystem::directory_options::skip_permission_denied, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(Top, ignored);
  }

  std::string PathOf(const std::string& Name) const { return Top + "/" + Name; }
  void Touch(const std::string& Name, const std::string& Text = "x") const {
    std::ofstream(PathOf(Name), std::ios::binary) << Text;
  }
  void MakeFolder(const std::string& Name) const {
    std::filesystem::create_directories(PathOf(Name));
  }

  // The rows of the list as "name" or "name/" for folders.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < List->Count(); ++i)
      rows.push_back(List->Folders(i)->DisplayName + (List->Folders(i)->IsFolder ? "/" : ""));
    return rows;
  }
  bool Listed(const std::string& Name) const { return List->IndexOfPath(PathOf(Name)) >= 0; }
  bool WaitUntil(const std::function<bool()>& Done) { return TestInput::WaitUntil(Done); }

  std::string Top;
  TForm* Form = nullptr;
  TShellComboBox* Combo = nullptr;
  TShellTreeView* Tree = nullptr;
  TShellListView* List = nullptr;
  std::vector<std::string> Errors;
};
