/*
 * Drives a combo box, a folder tree and a file list linked over a real temporary folder, and
 * checks what they hold, paint and report. A typical test writes files, then calls Tree->SetRoot,
 * and the tree hands the folder on to the list and the combo; a folder opened in the list moves
 * the other two in turn. Changes made on disk come in through the event loop, so tests that depend
 * on them wait for a condition, while the effects of direct calls and keys are mostly checked at
 * once. Errors gathers the reports of both tree and list. The last two tests call name and path
 * helpers without a form.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "framework/Keyboard.h"
#include "framework/SysUtils.h"
#include "framework/TestKeyInput.h"
#include "tests/framework/ShellViewsFixture.h"

namespace {

using Names = std::vector<std::string>;

// Keys and clicks reach the form only once it is on the screen.
class ShellViewsTest : public ShellViewsFixture {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no input is sent to a form that
  // never appeared. TearDown still runs and deletes the form.
  void SetUp() override {
    ShellViewsFixture::SetUp();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
};

// The form as it is just shown, before a window manager has placed it.
class ShellComboPlacementTest : public ShellViewsFixture {};

TEST_F(ShellViewsTest, TheFilterDecidesEachRowAndEveryRowKnowsItsPathAndKind) {
  // The names mix upper and lower case, and "e.jpeg" and "f.txt" are there to be turned away.
  for (const char* name : {"a.JPG", "b.jpg", "c.bmp", "d.avi", "e.jpeg", "f.txt"}) Touch(name);
  MakeFolder("sub");
  bool foldersToo = true;
  // The handler is set before SetRoot because the filter acts while a folder is read. It holds
  // foldersToo by reference, so a later change of the flag counts from the next read on.
  List->OnAddFolder = [&](TObject*, TShellFolder* Entry, bool& CanAdd) {
    // "b.jpg" becomes ".JPG" and passes, while "e.jpeg" becomes ".JPEG", which equals none of the
    // three. "sub" has no extension and gets in through foldersToo alone.
    const std::string ext = UpperCase(ExtractFileExt(Entry->PathName));
    CanAdd = ext == ".JPG" || ext == ".BMP" || ext == ".AVI" || (foldersToo && Entry->IsFolder);
  };
  Tree->SetRoot(Top);
  EXPECT_EQ(Rows(), (Names{"sub/", "a.JPG", "b.jpg", "c.bmp", "d.avi"}));
  for (int i = 0; i < List->Count(); ++i) {
    EXPECT_EQ(List->Folders(i)->PathName, PathOf(List->Folders(i)->DisplayName));
    EXPECT_EQ(List->Folders(i)->IsFolder, i == 0);
  }
  // Changing the flag does not touch the rows already listed; Refresh reads the folder through the
  // handler again, and "sub/" drops out.
  foldersToo = false;
  List->Refresh();
  EXPECT_EQ(Rows(), (Names{"a.JPG", "b.jpg", "c.bmp", "d.avi"}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ShellViewsTest, TheListFollowsFilesCreatedRenamedAndDeletedOnDisk) {
  Touch("keep.jpg");
  Tree->SetRoot(Top);
  // The selected file is one the test leaves alone, so the check at the end shows that the
  // selection outlives the rows coming and going around it.
  List->SetItemIndex(List->IndexOfPath(PathOf("keep.jpg")));
  Touch("new.jpg");
  ASSERT_TRUE(WaitUntil([&] { return Listed("new.jpg"); }));
  std::rename(PathOf("new.jpg").c_str(), PathOf("renamed.jpg").c_str());
  // A rename takes one name away and brings another, so the wait ends when both halves have
  // reached the list.
  ASSERT_TRUE(WaitUntil([&] { return Listed("renamed.jpg") && !Listed("new.jpg"); }));
  std::remove(PathOf("renamed.jpg").c_str());
  ASSERT_TRUE(WaitUntil([&] { return !Listed("renamed.jpg"); }));
  ASSERT_NE(List->Selected(), nullptr) << "the selection stays on its path across refreshes";
  EXPECT_EQ(List->Selected()->PathName, PathOf("keep.jpg"));
}

TEST_F(ShellViewsTest, ATreeFollowsFoldersCreatedAndRemovedUnderItsRoot) {
  MakeFolder("one");
  Tree->SetRoot(Top);
  // Walks the first level under the root and asks the tree for each item's text with the
  // display-info notification, which the tree answers by filling info.item.Text. Deeper levels are
  // not searched, and a null item ends the walk.
  auto inTree = [&](const std::string& Name) {
    for (HTREEITEM i = Tree->GetChild(Tree->GetRoot()); i; i = Tree->GetNextSibling(i)) {
      NMTVDISPINFO info;
      info.hdr.hwndFrom = Tree;
      info.hdr.code = TVN_GETDISPINFO;
      info.item.mask = TVIF_TEXT;
      info.item.hItem = i;
      info.item.lParam = Tree->GetItemParam(i);
      Tree->Perform(CN_NOTIFY, 0, PointerParam(&info));
      if (info.item.Text == Name) return true;
    }
    return false;
  };
  // "one" was on disk when SetRoot read the folder, so it is expected at once; "two" is made
  // afterwards and has to come in through the event loop.
  EXPECT_TRUE(inTree("one"));
  MakeFolder("two");
  ASSERT_TRUE(WaitUntil([&] { return inTree("two"); }));
  std::filesystem::remove(PathOf("one"));
  ASSERT_TRUE(WaitUntil([&] { return !inTree("one"); }));
  EXPECT_TRUE(Errors.empty()) << "a folder going that nobody shows is no error";
}

TEST_F(ShellViewsTest, BackReturnsThroughTheOpenedFoldersAndTheCombeShowsTheTreesPath) {
  MakeFolder("a/b");
  Tree->SetRoot(Top);
  EXPECT_EQ(Combo->Path(), Top);
  // Keys are sent to the form and go to the focused control, so the list needs the focus before
  // Return can open its selected folder.
  List->SetFocus();
  List->SetItemIndex(List->IndexOfPath(PathOf("a")));
  TestInput::KeyPress(Form, VK_RETURN);
  ASSERT_EQ(List->Root(), PathOf("a"));
  List->SetItemIndex(List->IndexOfPath(PathOf("a/b")));
  // ItemRect gives the row's place in the list, and the offset of 30 and 4 lands inside that row
  // rather than on its edge.
  TestInput::MouseDblClick(List, List->ItemRect(List->ItemIndex()).Left + 30,
                           List->ItemRect(List->ItemIndex()).Top + 4);
  ASSERT_EQ(List->Root(), PathOf("a/b"));
  EXPECT_EQ(Tree->Path(), PathOf("a/b"));
  EXPECT_EQ(Combo->Path(), PathOf("a/b"));
  // Levels count from the root: Top is 0, "a" is 1 and "a/b" is 2.
  EXPECT_EQ(Tree->SelectedLevel(), 2);
  // Two folders were opened, so there are two steps back: the key goes from "a/b" to "a", and Back
  // goes from "a" to Top. A third step has nothing to return to and yields false.
  TestInput::KeyPress(Form, VK_BACK);
  EXPECT_EQ(List->Root(), PathOf("a"));
  EXPECT_TRUE(List->Back());
  EXPECT_EQ(List->Root(), Top);
  EXPECT_EQ(Tree->SelectedLevel(), 0);
  EXPECT_FALSE(List->Back());

  // The opposite direction: a path given to the combo moves the tree, and through it the list.
  Combo->SetPath(PathOf("a/b"));
  EXPECT_EQ(Tree->Path(), PathOf("a/b"));
  EXPECT_EQ(List->Root(), PathOf("a/b"));
}

TEST_F(ShellViewsTest, TheComboOffersThePathsAncestorsAndChoosingOneMovesTheViews) {
  MakeFolder("a/b");
  // The root is set to the deepest folder so that "a" lies above it, which the choice made further
  // down needs.
  Tree->SetRoot(PathOf("a/b"));
  const std::vector<std::string> folders = Combo->DropDownFolders();
  // A fatal check, since front() on an empty vector is undefined. Three is a lower bound: "/",
  // "/tmp", the temporary folder and "a" already make four.
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders.front(), "/");
  EXPECT_TRUE(std::find(folders.begin(), folders.end(), PathOf("a")) != folders.end());
  // A machine may have no home folder on disk, and then its absence from the list is accepted.
  EXPECT_TRUE(std::find(folders.begin(), folders.end(), HomeFolder()) != folders.end() ||
              !DirectoryExists(HomeFolder()));
  Combo->SetFocus();
  TestInput::KeyPress(Form, VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  TestInput::KeyPress(Form, VK_UP);  // from "b" to its parent "a"
  TestInput::KeyPress(Form, VK_RETURN);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Tree->Root(), PathOf("a")) << "a folder above the root becomes the root";
  EXPECT_EQ(List->Root(), PathOf("a"));
}

// A list dropped as the form is shown, before a window manager has placed the form, and a list
// left open while the form moves, stay under the combo.
TEST_F(ShellComboPlacementTest, TheCombosListFollowsItWhenItsFormIsPlacedOrMoved) {
  Combo->SetFocus();
  Combo->DropDown();
  // The dropped list is the combo's sole child control, which is what makes Controls(0) below the
  // right one.
  ASSERT_EQ(Combo->ControlCount(), 1);
  const TControl* list = Combo->Controls(0);
  // The list's bounds are compared in screen coordinates with the combo's lower left corner. Both
  // are read afresh at each call, so the same condition serves before and after a move.
  const auto underCombo = [&] {
    return list->BoundsRect().TopLeft() == Combo->ClientToScreen({0, Combo->Height()});
  };
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  EXPECT_TRUE(WaitUntil(underCombo)) << "placed by the window manager";
  // The size stays the same and just the position changes. The move may take effect later than
  // this call, hence another wait.
  Form->SetBounds(Form->Left() + 70, Form->Top() + 50, Form->Width(), Form->Height());
  EXPECT_TRUE(WaitUntil(underCombo)) << "moved";
  EXPECT_TRUE(Combo->IsDroppedDown());
}

// Sizes and dates are compared as the texts the columns show, ignoring case.
int CompareColumn(const TShellFolder* A, const TShellFolder* B, int Column) {
  // The name is not among SubItems, so the other columns sit one lower: column 1 reads
  // SubItems[0], the size, and column 2 reads SubItems[1], the type. A column beyond the stored
  // texts would read outside the vector.
  if (Column == 0) return AnsiCompareText(A->DisplayName, B->DisplayName);
  return AnsiCompareText(A->SubItems[static_cast<size_t>(Column - 1)],
                         B->SubItems[static_cast<size_t>(Column - 1)]);
}

TEST_F(ShellViewsTest, ACustomSortOrdersByTheShownTextsOfAColumn) {
  // These lengths show as "10 KB" and "2 KB", and the single byte of "small.avi" shows as "1 KB".
  Touch("big.jpg", std::string(10 * 1024, 'x'));
  Touch("Mid.BMP", std::string(2 * 1024, 'x'));
  Touch("small.avi", "x");
  Tree->SetRoot(Top);
  // The start value of -1 is no column, so a click that misses the header cannot pass for a click
  // on column 0.
  int clicked = -1;
  List->OnColumnClick = [&](TObject*, int Column) { clicked = Column; };
  List->SetViewStyle(vsReport);
  TestInput::MouseClick(List, 210, 3);
  EXPECT_EQ(clicked, 1) << "the Size header";
  // The click handler merely stores the column; the rows are reordered by CustomSort, which hands
  // that column to the comparison.
  List->CustomSort(CompareColumn, clicked);
  // "1 KB" < "10 KB" < "2 KB" as texts.
  EXPECT_EQ(Rows(), (Names{"small.avi", "big.jpg", "Mid.BMP"}));
  List->CustomSort(CompareColumn, 2);
  EXPECT_EQ(Rows(), (Names{"small.avi", "Mid.BMP", "big.jpg"})) << "AVI File < BMP File < JPG File";
  // Ignoring case puts "Mid.BMP" between the other two; by plain byte values its capital M would
  // come first.
  List->CustomSort(CompareColumn, 0);
  EXPECT_EQ(Rows(), (Names{"big.jpg", "Mid.BMP", "small.avi"}));
}

TEST_F(ShellViewsTest, SortedPutsFoldersFirstAndOffKeepsTheDisksOrder) {
  for (const char* name : {"b.jpg", "C.jpg", "a.jpg"}) Touch(name);
  MakeFolder("z");
  // Sorting is switched off before the folder is first read, so the rows come in as the disk lists
  // them.
  List->SetSorted(false);
  Tree->SetRoot(Top);
  // The order in which a file system lists names is not fixed, so the expected order is read from
  // the disk instead of being written out here.
  std::vector<TShellFolder> disk;
  std::string error;
  ASSERT_TRUE(ReadShellFolder(Top, disk, error));
  Names diskOrder;
  for (const TShellFolder& entry : disk)
    diskOrder.push_back(entry.DisplayName + (entry.IsFolder ? "/" : ""));
  EXPECT_EQ(Rows(), diskOrder);
  List->SetSorted(true);
  // "z/" leads although its name comes last, and "C.jpg" follows "b.jpg" because case is ignored.
  EXPECT_EQ(Rows(), (Names{"z/", "a.jpg", "b.jpg", "C.jpg"}));
}

TEST_F(ShellViewsTest, TheFourViewStylesPaintDifferentlyAndKeepTheSelection) {
  MakeFolder("folder");
  for (int i = 0; i < 12; ++i) Touch("picture" + std::to_string(i) + ".jpg");
  Touch("movie.avi");
  Tree->SetRoot(Top);
  List->SetItemIndex(List->IndexOfPath(PathOf("picture3.jpg")));
  // The pictures are kept past the loop, as they are compared with one another at the end.
  std::vector<std::unique_ptr<TBitmap>> grabs;
  for (TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
    List->SetViewStyle(style);
    EXPECT_EQ(List->Selected()->PathName, PathOf("picture3.jpg"));
    grabs.push_back(TestInput::Grab(List));
    // The picture is also saved under the style's number, so a failing style can be looked at.
    grabs.back()->SaveToFile(::testing::TempDir() + "shell-list-style" + std::to_string(style) +
                             ".bmp");
    // The selected row is painted in the highlight colour where the style puts it.
    const TRect r = List->ItemRect(List->ItemIndex());
    // One pixel of the highlight colour is enough, and both loops stop at it. ColorToRGB turns the
    // system colour into the plain value that Pixels returns.
    bool highlighted = false;
    for (int y = r.Top; y < r.Bottom && !highlighted; ++y)
      for (int x = r.Left; x < r.Right && !highlighted; ++x)
        highlighted = grabs.back()->Canvas()->Pixels(x + 2, y + 2) == ColorToRGB(clHighlight);
    EXPECT_TRUE(highlighted) << "style " << style;
  }
  // The loops run over A's size and read B at the same places, which holds because the list keeps
  // its size while the styles change.
  auto same = [](TBitmap* A, TBitmap* B) {
    for (int y = 0; y < A->Height(); ++y)
      for (int x = 0; x < A->Width(); ++x)
        if (A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y)) return false;
    return true;
  };
  // Pairing each picture with the later ones gives six comparisons for four styles.
  for (size_t i = 0; i < grabs.size(); ++i)
    for (size_t j = i + 1; j < grabs.size(); ++j)
      EXPECT_FALSE(same(grabs[i].get(), grabs[j].get())) << i << " and " << j;
}

// The report view has no sideways scroll bar. A date with a two-digit hour, in a list as wide
// as the album's or narrower, shows in its column exactly as it does drawn alone: whole,
// inside the list, never cut to an ellipsis; the Name column gives way to it.
TEST_F(ShellViewsTest, TheModifiedDateShowsWholeInANarrowReport) {
  Touch("vz0001.jpg");
  std::tm noon{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December. A tm_isdst of -1 leaves it to
  // mktime whether summer time applies, so the shown hour stays 12.
  noon.tm_year = 2026 - 1900, noon.tm_mon = 11, noon.tm_mday = 15, noon.tm_hour = 12;
  noon.tm_min = 59, noon.tm_isdst = -1;
  const utimbuf times{std::mktime(&noon), std::mktime(&noon)};
  ASSERT_EQ(utime(PathOf("vz0001.jpg").c_str(), &times), 0);
  Tree->SetRoot(Top);
  List->SetViewStyle(vsReport);
  ASSERT_EQ(List->Count(), 1);
  // Column 3 of the report keeps its text in SubItems[2].
  const std::string date = List->Folders(0)->SubItems[2];
  const TColor background = ColorToRGB(List->Color());
  // Counts the pixels in a box that differ from the background. A count does not depend on where
  // in the box the text stands, while a cut text or an ellipsis would change it. The row must stay
  // unselected, as a highlight would count as ink.
  const auto inkOf = [&](TBitmap& Shot, const TRect& Box) {
    int ink = 0;
    for (int y = Box.Top; y < Box.Bottom; ++y)
      for (int x = Box.Left; x < Box.Right; ++x) ink += Shot.Canvas()->Pixels(x, y) != background;
    return ink;
  };
  // The reference drawing uses the list's own font and background, without which the two counts
  // could not be compared.
  TBitmap alone;
  alone.SetSize(300, 40);
  alone.Canvas()->Brush()->SetColor(background);
  alone.Canvas()->FillRect(Rect(0, 0, 300, 40));
  alone.Canvas()->Font()->Assign(List->Font());
  alone.Canvas()->TextOut(4, 4, date);
  const int whole = inkOf(alone, Rect(0, 0, 300, 40));
  // With no ink at all, an empty column would match an empty drawing.
  ASSERT_GT(whole, 0);
  for (int width : {490, 420}) {
    SCOPED_TRACE(width);
    List->SetWidth(width);
    // Scans for the first x that belongs to column 3 and then for the first x past it. If the
    // column is not shown, both end at the client width and the check that left is smaller fails.
    int left = 0;
    while (left < List->ClientWidth() && List->ColumnAt(left) != 3) ++left;
    int right = left;
    while (right < List->ClientWidth() && List->ColumnAt(right) == 3) ++right;
    ASSERT_LT(left, right) << "the Modified column shows";
    EXPECT_NE(List->ColumnAt(right), 3) << "the Modified column ends inside the list";
    std::unique_ptr<TBitmap> shot = TestInput::Grab(List);
    const TRect row = List->ItemRect(0);
    // The grabbed picture includes the border, but ItemRect and ColumnAt count from inside it. The
    // difference in width covers two borders, so a difference of 4 would shift the box by 2.
    const int border = (List->Width() - List->ClientWidth()) / 2;  // no scroll bar for one row
    EXPECT_EQ(
        inkOf(*shot, Rect(left + border, row.Top + border, right + border, row.Bottom + border)),
        whole);
  }
}

TEST_F(ShellViewsTest, KeysMoveTheSelectionAlongTheLayoutAndF5ReadsTheFolderAgain) {
  // Makes nine files, "a.jpg" to "i.jpg", which take the rows 0 to 8.
  for (int i = 0; i < 9; ++i) Touch(std::string(1, static_cast<char>('a' + i)) + ".jpg");
  Tree->SetRoot(Top);
  List->SetViewStyle(vsReport);
  List->SetFocus();
  // Nothing is selected yet, so Down picks the first row rather than the second.
  TestInput::KeyPress(Form, VK_DOWN);
  EXPECT_EQ(List->ItemIndex(), 0);
  TestInput::KeyPress(Form, VK_END);
  EXPECT_EQ(List->ItemIndex(), 8);
  List->SetViewStyle(vsSmallIcon);
  TestInput::KeyPress(Form, VK_HOME);
  TestInput::KeyPress(Form, VK_RIGHT);
  EXPECT_EQ(List->ItemIndex(), 1) << "a row of cells goes across";
  TestInput::KeyPress(Form, VK_DOWN);
  // From cell 1, one line down adds three cells and gives 4.
  EXPECT_EQ(List->ItemIndex(), 4) << "three cells of 160 to a line of 500";
  // Written while nothing watches (the watcher gathers, so F5 is first to read it).
  Touch("zz.jpg");
  TestInput::KeyPress(Form, VK_F5);
  EXPECT_TRUE(Listed("zz.jpg"));
  // "zz.jpg" sorts behind the nine others, so the selected file keeps its index after the read.
  EXPECT_EQ(List->ItemIndex(), 4);
}

TEST_F(ShellViewsTest, AClickOnEmptySpaceSelectsNothing) {
  Touch("a.jpg");
  Tree->SetRoot(Top);
  List->SetViewStyle(vsReport);
  int clicks = 0;
  List->OnClick = [&](TObject*) { ++clicks; };
  const TRect row = List->ItemRect(0);
  TestInput::MouseClick(List, row.Left + 30, row.Top + 4);
  EXPECT_EQ(List->ItemIndex(), 0);
  // One file makes one row, so 40 below its bottom edge is empty space.
  TestInput::MouseClick(List, 30, row.Bottom + 40);
  EXPECT_EQ(List->ItemIndex(), -1);
  // The click on empty space clears the selection and still fires OnClick.
  EXPECT_EQ(clicks, 2);
}

TEST_F(ShellViewsTest, AnUnreadableFolderLeavesTheListEmptyWithOneReport) {
  MakeFolder("locked");
  // The file has to be written before the permissions go, since an ordinary user could not create
  // it afterwards.
  Touch("locked/inside.jpg");
  std::filesystem::permissions(PathOf("locked"), std::filesystem::perms::none);
  Tree->SetRoot(Top);
  {
    // The scope ends right after SetPath, so the reduced rights cover that call and the rest of
    // the test has its own rights back. They apply to this thread, so the folder has to be read on
    // it.
    TReadLikeAUser user;
    Tree->SetPath(PathOf("locked"));
  }
  // The list moves to the folder even though reading it failed. Tree and list report into the same
  // Errors, so a count of one also means they do not both complain.
  EXPECT_EQ(List->Root(), PathOf("locked"));
  EXPECT_EQ(List->Count(), 0);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("cannot be read"), std::string::npos) << Errors[0];
}

TEST_F(ShellViewsTest, ARootRemovedWhileShownMovesTheViewsToItsParentWithOneReport) {
  MakeFolder("album/inner");
  // Both the root and the folder shown inside it are about to vanish together, and the nearest
  // folder left is Top.
  Tree->SetRoot(PathOf("album"));
  Tree->SetPath(PathOf("album/inner"));
  ASSERT_EQ(List->Root(), PathOf("album/inner"));
  std::filesystem::remove_all(PathOf("album"));
  ASSERT_TRUE(WaitUntil([&] { return Tree->Root() == Top; }));
  // The condition never holds, so events are pumped for the full time and a second, late report
  // would still be counted below.
  TestInput::WaitUntil([] { return false; }, 200);  // every watcher has had its say
  EXPECT_EQ(Tree->Path(), Top);
  EXPECT_EQ(List->Root(), Top);
  EXPECT_EQ(Combo->Path(), Top);
  EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(ShellViewsTest, ANameThatIsNotUtf8IsShownReplacedButKeepsItsBytes) {
  // The byte E9 would begin a three-byte UTF-8 sequence, but a dot follows it, so that one byte is
  // shown as the replacement character EF BF BD.
  const std::string bytes = "pic\xE9.jpg";
  Touch(bytes);
  Tree->SetRoot(Top);
  ASSERT_EQ(List->Count(), 1);
  EXPECT_EQ(List->Folders(0)->DisplayName, "pic\xEF\xBF\xBD.jpg");
  EXPECT_EQ(List->Folders(0)->PathName, PathOf(bytes));
  // Removing the file works through PathName because it holds the bytes on disk; no file goes by
  // the shown name.
  EXPECT_EQ(std::remove(List->Folders(0)->PathName.c_str()), 0);
  ASSERT_TRUE(WaitUntil([&] { return List->Count() == 0; }));
}

TEST(ShellFoldersTest, ShownNamesReplaceEachByteOutsideValidUtf8) {
  // A hex escape takes in as many hex digits as follow, and "b" is one, so those literals are
  // split in two. Replacement goes byte by byte: the two bytes C0 AF give two marks, and the three
  // of the surrogate give three.
  const std::pair<std::string, std::string> cases[] = {
      {"plain.jpg", "plain.jpg"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", "\xEF\xBF\xBD"},                                  // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(ShownName(bytes), shown) << bytes;
}

TEST(ShellFoldersTest, PathsLieInFoldersByWholeParts) {
  // A folder counts as lying in itself. "/ab" begins with the text "/a" but is a different name,
  // and "/" needs care because it already ends in the separator.
  EXPECT_TRUE(PathInFolder("/a/b", "/a"));
  EXPECT_TRUE(PathInFolder("/a", "/a"));
  EXPECT_FALSE(PathInFolder("/ab", "/a"));
  EXPECT_TRUE(PathInFolder("/x", "/"));
  EXPECT_EQ(ParentShellPath("/a/b"), "/a");
  EXPECT_EQ(ParentShellPath("/a"), "/");
  EXPECT_EQ(NormalShellPath("/a/b/"), "/a/b");
  // "/proc/nowhere" does not exist either, so the search climbs two steps.
  EXPECT_EQ(NearestExistingFolder("/proc/nowhere/deeper"), "/proc");
}

}  // namespace
