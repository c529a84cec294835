// The path combo: the tree's folder shown with its picture, and a drop-down of the folders
// around it. The drop-down is a pop-up list that never takes the focus: the combo keeps it
// and passes it the keys, and the drop-down closes when the combo loses the focus.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/DropDown.h"
#include "framework/Keyboard.h"
#include "framework/ListBox.h"
#include "framework/ShellCtrls.h"
#include "framework/ShellIcons.h"
#include "framework/Strings.h"
#include "framework/WindowBorder.h"

namespace {

// The list is sized for this many rows at most; further folders are reached within the list.
constexpr int DropDownRows = 10;

}  // namespace

// Folders runs parallel to Items: row i shows an indented, displayable name while Folders[i] keeps
// the real path. DropDown fills both together and CloseUp looks the path up by row, so a change to
// one without the other would open the wrong folder.
class TShellDropDownList : public TCustomListBox {
 public:
  explicit TShellDropDownList(TShellComboBox* Combo) : TCustomListBox(Combo), FCombo(Combo) {}
  std::vector<std::string> Folders;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomListBox::CreateParams(Params);
    // A pop-up is not clipped to the combo, which is barely taller than one row. Its position is
    // therefore in screen coordinates, as PlaceDropDown supplies it.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  }
  // The pointer picks the row; the release takes it.
  void DefaultHandler(TMessage& Message) override {
    const TPoint p{Message.XPos(), Message.YPos()};
    switch (Message.Msg) {
      case WM_LBUTTONDOWN:
      case WM_MOUSEMOVE:
        // Where no row lies under the pointer the selection stays. Returning here keeps the list
        // box's own mouse handling from running.
        if (const int row = ItemAtPos(p, true); row >= 0) SetItemIndex(row);
        return;
      // The selected row is taken, not one looked up at the release point; releasing outside the
      // client area closes without a choice.
      case WM_LBUTTONUP: FCombo->CloseUp(PtInRect(ClientRect(), p)); return;
      default: TCustomListBox::DefaultHandler(Message);
    }
  }

 private:
  TShellComboBox* FCombo;
};

TShellComboBox::TShellComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csCaptureMouse, csClickEvents, csOpaque};
  SetBounds(Left(), Top(), 200, 22);
  SetColor(clWindow);
  SetTabStop(true);
  FList = new TShellDropDownList(this);
  // Hidden from the start, because IsDroppedDown reads the list's visibility as the open state.
  FList->SetVisible(false);
  FList->SetParent(this);
}

TShellComboBox::~TShellComboBox() {
  if (FTreeView) FTreeView->SetShellComboBox(nullptr);
}

void TShellComboBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
}

void TShellComboBox::SetShellTreeView(TShellTreeView* Value) {
  if (Value == FTreeView) return;
  if (FTreeView) FTreeView->SetShellComboBox(nullptr);
  // FTreeView is not assigned here: the tree also points back at its combo, so the link is left to
  // the tree, after any former tree has been released.
  if (Value) Value->SetShellComboBox(this);
}

void TShellComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Without this, SetPath and the destructor would call into a destroyed tree.
  if (Operation == opRemove && AComponent == FTreeView) FTreeView = nullptr;
}

void TShellComboBox::SetPath(const std::string& Value) {
  // Paths are compared as text from here on, so "/srv/docs/" must first become "/srv/docs".
  const std::string path = NormalShellPath(Value);
  if (!DirectoryExists(path)) return;
  if (FTreeView)
    FTreeView->SetPath(path);  // the tree shows it back through ShowPath
  else
    ShowPath(path);
}

void TShellComboBox::ShowPath(const std::string& Value) {
  // Showing the same folder again neither repaints nor fires OnChange. FPath is stored before the
  // event, so a handler reads the new path.
  if (Value == FPath) return;
  FPath = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

std::vector<std::string> TShellComboBox::DropDownFolders() const {
  std::vector<std::string> folders;
  // Climbing from "/srv/docs" meets "/srv/docs", "/srv" and "/"; inserting each at the front gives
  // "/", "/srv", "/srv/docs". The parent of "/" is empty, which ends the loop.
  for (std::string p = FPath; !p.empty(); p = ParentShellPath(p))
    folders.insert(folders.begin(), p);
  for (const std::string& more : {HomeFolder(), PicturesFolder()})
    if (DirectoryExists(more) && std::find(folders.begin(), folders.end(), more) == folders.end())
      folders.push_back(more);
  return folders;
}

// --- Drop-down ---------------------------------------------------------------------------------

bool TShellComboBox::IsDroppedDown() const { return FList->Visible(); }

void TShellComboBox::DropDown() {
  if (IsDroppedDown()) return;
  // Rebuilt at each opening, so the rows match the current path and the folders that exist now.
  FList->Folders = DropDownFolders();
  FList->Items()->Clear();
  int depth = 0, current = -1;
  for (const std::string& folder : FList->Folders) {
    // The path's ancestors step in; the extra folders stand at the left.
    const bool ancestor = PathInFolder(FPath, folder);
    // The depth grows only for folders on the path: "/", "/srv" and "/srv/docs" get 0, 2 and 4
    // spaces.
    const std::string indent(ancestor ? static_cast<size_t>(2 * depth++) : 0, ' ');
    FList->Items()->Add(indent + ShownName(ShellPathName(folder)));
    if (folder == FPath) current = FList->Items()->Count() - 1;
  }
  FList->SetItemIndex(current);
  const int rows = std::min(FList->Count(), DropDownRows);
  // The two extra pixels leave room for the border above and below the rows. The size is set
  // before PlaceDropDown, which keeps it and changes only the position.
  FList->SetBounds(FList->Left(), FList->Top(), Width(), rows * FList->ItemHeight() + 2);
  PlaceDropDown();
  FList->SetVisible(true);
  FList->BringToFront();
}

void TShellComboBox::PlaceDropDown() {
  const TPoint below = ClientToScreen({0, Height()});
  FList->SetBounds(below.X, below.Y, FList->Width(), FList->Height());
}

void TShellComboBox::CloseUp(bool Accept) {
  if (!IsDroppedDown()) return;
  // Hidden before SetPath, so OnChange handlers find the list closed and a CloseUp they cause
  // returns at once.
  FList->SetVisible(false);
  const int row = FList->ItemIndex();
  if (Accept && row >= 0 && row < static_cast<int>(FList->Folders.size()))
    SetPath(FList->Folders[static_cast<size_t>(row)]);
}

// --- Input and painting ------------------------------------------------------------------------

void TShellComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || HandleDropDownKey(*this, Key, Shift.Contains(ssAlt))) return;
  if (IsDroppedDown() && (Key == VK_UP || Key == VK_DOWN)) {
    // The selection stops at both ends: Up on row 0 gives -1 and is refused, while Down with
    // nothing selected gives row 0. The key counts as used either way, and the path changes only
    // when the list is accepted.
    const int row = FList->ItemIndex() + (Key == VK_UP ? -1 : 1);
    if (row >= 0 && row < FList->Count()) FList->SetItemIndex(row);
    Key = 0;
  }
}

void TShellComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The focus is taken before opening, since losing it is what closes the list when the user turns
  // elsewhere.
  if (CanFocus() && !Focused()) SetFocus();
  if (Button == mbLeft) {
    if (IsDroppedDown())
      CloseUp(false);
    else
      DropDown();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TShellComboBox::DefaultHandler(TMessage& Message) {
  // The list stands at a screen position and would stay behind when the form moves.
  FollowFormMove(*this, Message, [this] { PlaceDropDown(); });
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; break;
    case WM_KILLFOCUS:
      // A row that was only highlighted is dropped. The repaint follows because the text's
      // highlight depends on the focus.
      CloseUp(false);
      Invalidate();
      break;
    case WM_SETFOCUS: Invalidate(); break;
    default: TCustomControl::DefaultHandler(Message); break;
  }
}

void TShellComboBox::Paint() {
  TCanvas* c = Canvas();
  TRect all = Rect(0, 0, Width(), Height());
  c->Brush()->SetColor(Color());
  c->FillRect(all);
  TRect edge = all;
  // BF_ADJUST shrinks edge to the area inside the border, on which the rest of the layout is
  // based.
  c->DrawEdge(edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // At height 22 the button is 17 wide; at height 16 it narrows to 12.
  const int button = std::min(Height() - 4, 17);
  TRect arrow = Rect(edge.Right - button, edge.Top, edge.Right, edge.Bottom);
  c->DrawFrameControl(arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
  if (FPath.empty()) return;
  const int mid = Height() / 2;
  DrawShellIcon(c, sikFolder, kSmallShellIconSize, edge.Left + 2, mid - kSmallShellIconSize / 2);
  TRect text =
      Rect(edge.Left + kSmallShellIconSize + 5, edge.Top, edge.Right - button - 2, edge.Bottom);
  c->Font()->Assign(Font());
  TRect fit = text;
  // DT_CALCRECT draws nothing; it only sets fit to the text's extent, so the highlight can end 4
  // pixels past the text's width or at the button, whichever comes first.
  c->DrawText(ShownName(FPath), fit, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CALCRECT);
  text.Right = std::min(text.Right, fit.Right + 4);
  const bool focused = Focused() && !IsDroppedDown();
  c->Brush()->SetColor(focused ? clHighlight : Color());
  c->FillRect(text);
  c->Font()->SetColor(focused ? clHighlightText : Font()->Color());
  TRect inner = Rect(text.Left + 2, text.Top, text.Right, text.Bottom);
  // DT_NOPREFIX keeps an "&" in a folder name as a plain character, and a path too long for the
  // room ends in an ellipsis.
  c->DrawText(ShownName(FPath), inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
