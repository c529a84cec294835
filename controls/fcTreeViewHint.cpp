// The hint that shows a node's whole text while the mouse is over a node whose text does
// not fit into the tree.

#include "controls/fcTreeView.h"
#include "framework/FontEngine.h"
#include "framework/Timer.h"

namespace {

constexpr unsigned kHintTickMs = 250;
// Ticks after which a hint goes away although the mouse stays on its node (about 4.25 s).
constexpr int kHintTicks = 16;

}  // namespace

void TfcTreeHintWindow::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  TfcCustomTreeView* tree = Node ? Node->TreeView() : nullptr;
  bool link = tree && !Node->StringData1.empty() && tree->Options().Contains(tvoAutoURL);
  if (tree) canvas->Font()->Assign(tree->Font());
  canvas->Font()->SetColor(link ? clBlue : clInfoText);
  if (link) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsUnderline});
  canvas->SetBkMode(TRANSPARENT);
  canvas->DrawText(Caption(), r, DT_NOPREFIX | DT_WORDBREAK);
}

void TfcCustomTreeView::UpdateHint(TfcTreeNode* Node) {
  if (!Node || Node == EditingNode || Node == FHintNode) return;
  HideHint();
  FHintTimer.reset();
  TRect text = Node->DisplayRect(true);
  TPoint origin = ClientOrigin();
  int width = TextAdvance(*Font(), Node->Text());
  TRect r;
  r.Left = text.Left + origin.X - 1;
  r.Top = text.Top + origin.Y - 2;
  r.Right = r.Left + width + 6;
  r.Bottom = r.Top + FontMetrics(*Font()).Height + 2;
  if (ClientWidth() - 4 >= width + text.Left) {
    FHintNode = nullptr;
    return;
  }
  FHintTimer = std::make_unique<TTimer>(nullptr);
  FHintTimer->SetInterval(kHintTickMs);
  FHintTimer->OnTimer = [this](TObject*) { HintTimerTick(); };
  FHintNode = Node;
  FHintWindow = CreateHintWindow(Node);
  FHintWindow->ActivateHint(r, Node->Text());
}

// The hint goes when the mouse leaves the client area, or after a while; in the second case
// the node stays the hinted one, so that it shows no hint again until the mouse has been on
// another node.
void TfcCustomTreeView::HintTimerTick() {
  TPoint p = ScreenToClient(GetCursorPos());
  if (!PtInRect(ClientRect(), p)) {
    HideHint();
    FHintNode = nullptr;
  } else if (++FHintTickCount > kHintTicks) {
    HideHint();
  }
}

void TfcCustomTreeView::HideHint() {
  FHintTickCount = 0;
  delete FHintWindow;
  FHintWindow = nullptr;
  if (FHintTimer) FHintTimer->SetEnabled(false);
}

TfcTreeHintWindow* TfcCustomTreeView::CreateHintWindow(TfcTreeNode* Node) {
  auto* window = new TfcTreeHintWindow(this);
  window->Node = Node;
  window->SetColor(GetSysColor(COLOR_INFOBK));
  window->Brush()->SetColor(GetSysColor(COLOR_INFOBK));
  window->Canvas()->Font()->Assign(Font());
  window->Canvas()->Font()->SetColor(GetSysColor(COLOR_INFOTEXT));
  window->Canvas()->Pen()->SetColor(clBlack);
  return window;
}
