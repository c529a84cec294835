#include "framework/Menus.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <map>

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/internal/ChosenMenuItems.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/InputHold.h"

namespace {

// The items alive, by command: a chosen item's click is delivered only while it exists.
std::map<uint64_t, TMenuItem*>& LiveItems() {
  static std::map<uint64_t, TMenuItem*> items;
  return items;
}
uint64_t NextCommand = 1;

// The commands chosen whose items are yet to be clicked, in the order chosen.
std::deque<uint64_t>& ChosenCommands() {
  static std::deque<uint64_t> commands;
  return commands;
}

void ClickChosen(void*) { ClickChosenMenuItems(); }

// Picture Index of Images as an icon; a null icon for none.
QIcon ItemIcon(TCustomImageList* Images, int Index) {
  if (!Images || Index < 0 || Index >= Images->Count()) return {};
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(Images->Width(), Images->Height());
  Images->DrawImage(picture.Canvas(), Index, 0, 0, 0, 0, CLR_DEFAULT, ILD_NORMAL);
  QImage image(Images->Width(), Images->Height(), QImage::Format_BGR888);
  picture.ReadPixels24(image.bits(), static_cast<int>(image.bytesPerLine()));
  return QIcon(QPixmap::fromImage(image));
}

void AddQtItems(QMenu* Menu, const TMenuItem* Items, TCustomImageList* Images) {
  for (int i = 0; i < Items->Count(); ++i) {
    TMenuItem* item = Items->Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      Menu->addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      AddQtItems(Menu->addMenu(QString::fromStdString(item->Caption())), item, Images);
      continue;
    }
    std::string caption = item->Caption();
    if (item->ShortCut() != 0) caption += "\t" + ShortCutToText(item->ShortCut());
    QAction* action = Menu->addAction(QString::fromStdString(caption));
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    action->setEnabled(item->Enabled());
    action->setStatusTip(QString::fromStdString(GetLongHint(item->Hint())));
    action->setIcon(ItemIcon(Images, item->ImageIndex()));
    if (item->Default()) {
      QFont bold = action->font();
      bold.setBold(true);
      action->setFont(bold);
      Menu->setDefaultAction(action);
    }
    action->setData(QVariant::fromValue<qulonglong>(item->Command()));
  }
}

// How long a menu waits at most for the report of the focus leaving a hidden window. Qt
// makes it 0.4 s after the X server's, which a starved server or window manager sends seconds
// late; only a window manager that keeps a minimised window on the screen sends none.
constexpr int kFocusReportBoundMs = 10000;

// Qt closes every open menu when the windowing system reports the focus leaving the program;
// a window hidden or minimised with the focus (going to the tray) has that report to come. A
// menu waits for it, and clicks and keys wait with it, as they would for an open menu.
void AwaitFocusLeavingHiddenWindow() {
  const QWindow* focus = QGuiApplication::focusWindow();
  if (!focus ||
      (focus->visibility() != QWindow::Hidden && focus->visibility() != QWindow::Minimized))
    return;
  QEventLoop loop;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &loop, &QEventLoop::quit);
  QTimer::singleShot(kFocusReportBoundMs, &loop, &QEventLoop::quit);
  const TInputHoldScope inputWaits(true);
  loop.exec();
}

// Shows the menu on the screen and answers the command chosen, 0 for none.
uint64_t ShowQtMenu(const TPopupMenu* Menu, int X, int Y) {
  QMenu menu;
  AddQtItems(&menu, Menu->ShownItems(), Menu->Images());
  QPoint at(X, Y);
  if (Menu->Alignment() == paRight) at.rx() -= menu.sizeHint().width();
  if (Menu->Alignment() == paCenter) at.rx() -= menu.sizeHint().width() / 2;
  AwaitFocusLeavingHiddenWindow();
  QAction* chosen = menu.exec(at);
  return chosen ? chosen->data().toULongLong() : 0;
}

TMenuItem* FindShortCutIn(TMenuItem* Items, TShortCut Value) {
  for (int i = 0; i < Items->Count(); ++i) {
    TMenuItem* item = Items->Items(i);
    if (!item->Visible() || !item->Enabled()) continue;
    if (item->ShortCut() == Value) return item;
    if (TMenuItem* found = FindShortCutIn(item, Value)) return found;
  }
  return nullptr;
}

}  // namespace

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut result = Key & 0xFF;
  if (Shift.Contains(ssShift)) result |= scShift;
  if (Shift.Contains(ssCtrl)) result |= scCtrl;
  if (Shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

std::string ShortCutToText(TShortCut Value) {
  std::string text;
  if (Value & scShift) text += "Shift+";
  if (Value & scCtrl) text += "Ctrl+";
  if (Value & scAlt) text += "Alt+";
  const int key = Value & 0xFF;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    text += static_cast<char>(key);
  else if (key >= VK_F1 && key <= VK_F12)
    text += "F" + std::to_string(key - VK_F1 + 1);
  else
    return "";
  return text;
}

void ClickChosenMenuItems() {
  while (!ChosenCommands().empty()) {
    const uint64_t command = ChosenCommands().front();
    ChosenCommands().pop_front();
    auto it = LiveItems().find(command);
    // A click that fails is reported as the event loop reports it, and the next one runs.
    if (it != LiveItems().end()) GuardedCall(nullptr, [item = it->second] { item->Click(); });
  }
}

// --- TMenuItem -----------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand++) {
  LiveItems()[FCommand] = this;
}

TMenuItem::~TMenuItem() {
  SetAction(nullptr);
  LiveItems().erase(FCommand);
  Clear();
  if (FParent) std::erase(FParent->FItems, this);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[Index];
}

void TMenuItem::Add(TMenuItem* Item) {
  if (Item->FParent) std::erase(Item->FParent->FItems, Item);
  Item->FParent = this;
  FItems.push_back(Item);
}

void TMenuItem::Delete(int Index) { delete Items(Index); }

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::MenuIndex() const {
  if (!FParent) return -1;
  auto& list = FParent->FItems;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  if (OnClick)
    OnClick(this);
  else if (FAction)
    FAction->Execute();
}

void TMenuItem::SetAction(TContainedAction* Value) {
  if (Value == FAction) return;
  if (FAction) {
    FAction->RemoveChangeListener(this);
    FAction->RemoveFreeNotification(this);
  }
  FAction = Value;
  if (!FAction) return;
  FAction->AddChangeListener(this, [this] { ActionChanged(); });
  FAction->FreeNotification(this);
  ActionChanged();
}

void TMenuItem::ActionChanged() {
  FCaption = FAction->Caption();
  FChecked = FAction->Checked();
  FEnabled = FAction->Enabled();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FAction) FAction = nullptr;
}

// --- TPopupMenu ----------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TPopupMenu::PopupItems(TMenuItem* Items, int X, int Y) {
  FShownItems = Items;
  try {
    Popup(X, Y);
  } catch (...) {
    FShownItems = nullptr;
    throw;
  }
  FShownItems = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  FPopupPoint = {X, Y};
  // The menu takes the mouse: the release of a press that opened it (on a menu bar's entry)
  // goes to the menu. The control that took the mouse for that press lets go of it now, or it
  // would take the next click anywhere, the first click on a dialog a command of the menu
  // brings up included.
  if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE, 0, 0);
  if (OnPopup) OnPopup(this);
  TDialogRequest request;
  request.Kind = dkPopupMenu;
  request.Menu = this;
  int answer = 0;
  uint64_t command =
      AnswerDialog(request, answer) ? static_cast<uint64_t>(answer) : ShowQtMenu(this, X, Y);
  if (OnClose) OnClose(this);
  if (command == 0) return;
  ChosenCommands().push_back(command);
  PostToEventLoop(ClickChosen, nullptr);
}

// --- TMainMenu -----------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TMenuItem(nullptr)), FDropDownMenu(new TPopupMenu(this)) {}

TMainMenu::~TMainMenu() { delete FItems; }

void TMainMenu::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  FDropDownMenu->SetImages(Value);
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

TMenuItem* TMainMenu::FindShortCut(TShortCut Value) const {
  return Value == 0 ? nullptr : FindShortCutIn(FItems, Value);
}

void TMainMenu::DropDown(TMenuItem* Top, int X, int Y) {
  Top->Click();
  if (Top->Count() > 0) FDropDownMenu->PopupItems(Top, X, Y);
}
