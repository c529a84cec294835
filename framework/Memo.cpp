/*
 * Builds a multi-line edit on TCustomEdit and presents its text as a list of strings. The list
 * keeps only a pointer to the memo: reads split the current text and changes hand a new one to
 * SetText, so there is no second copy to keep in step. The scroll position lives in FTopLine,
 * which VertScroll changes and UpdateVertBar passes to the bar before it is painted or pressed.
 * Style flags are set in CreateParams for a window yet to be made and in the setters for one that
 * exists, so the two places must agree.
 */
#include "framework/Memo.h"

#include <algorithm>
#include <vector>

#include "framework/ControlLayout.h"
#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/Strings.h"

namespace {

// The memo's lines as a list: every change is written back into the memo's text at once, so
// the two never disagree.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TMemo* Memo) : FMemo(Memo) {}

  int Count() const override { return static_cast<int>(Split().size()); }
  // An index outside the list is clamped: -1 inserts at the front, 10 in a list of 3 appends.
  // Delete and Put ignore such an index, and Get answers an empty string.
  void Insert(int Index, const std::string& S) override {
    std::vector<std::string> lines = Split();
    Index = std::clamp(Index, 0, static_cast<int>(lines.size()));
    lines.insert(lines.begin() + Index, S);
    Join(lines);
  }
  void Delete(int Index) override {
    std::vector<std::string> lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) return;
    lines.erase(lines.begin() + Index);
    Join(lines);
  }
  void Clear() override { FMemo->SetText(""); }
  std::string Text() const override { return TStrings::Text(); }
  void SetText(const std::string& Value) override {
    // Splitting and joining again turns the line breaks of Value into CR LF and drops a final one:
    // "a\nb\n" is stored as "a\r\nb".
    TStringList list;
    list.SetText(Value);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    Join(lines);
  }
  void Assign(TPersistent* Source) override {
    if (auto* strings = dynamic_cast<TStrings*>(Source)) {
      // The source is read to its end before the text is replaced, so a list that itself reads
      // from this memo is still copied whole.
      std::vector<std::string> lines;
      for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
      Join(lines);
      return;
    }
    TStrings::Assign(Source);
  }

 protected:
  std::string Get(int Index) const override {
    std::vector<std::string> lines = Split();
    return Index >= 0 && Index < static_cast<int>(lines.size()) ? lines[Index] : std::string();
  }
  void Put(int Index, const std::string& S) override {
    std::vector<std::string> lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) return;
    lines[Index] = S;
    Join(lines);
  }

 private:
  // An empty memo has no lines; a final line break adds none.
  std::vector<std::string> Split() const {
    TStringList list;
    list.SetText(FMemo->Text());
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
  }
  void Join(const std::vector<std::string>& Lines) {
    std::string text;
    for (size_t i = 0; i < Lines.size(); ++i) {
      if (i) text += "\r\n";
      text += Lines[i];
    }
    FMemo->SetText(text);
  }

  TMemo* FMemo;
};

}  // namespace

TMemo::TMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  SetAutoSize(false);
  SetBounds(Left(), Top(), 185, 89);
}

// Defined here because the header only declares TStrings, and unique_ptr needs the complete type
// to delete it.
TMemo::~TMemo() = default;

void TMemo::SetLines(TStrings* Value) {
  if (Value != FLines.get()) FLines->Assign(Value);
}

void TMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style |= ES_MULTILINE | ES_WANTRETURN;
  if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
  if (VertBarShown()) Params.Style |= WS_VSCROLL;
}

void TMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  if (HandleAllocated())
    SetWindowStyle(Value ? WindowStyle() & ~ES_AUTOHSCROLL : WindowStyle() | ES_AUTOHSCROLL);
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  if (HandleAllocated())
    SetWindowStyle(VertBarShown() ? WindowStyle() | WS_VSCROLL : WindowStyle() & ~WS_VSCROLL);
  PlaceVertBar();
  Invalidate();
}

void TMemo::PlaceVertBar() { SetNonClientLeft(VertScrollBarStrip(this, VertBarShown())); }

void TMemo::CMBiDiModeChanged(TMessage& Message) {
  PlaceVertBar();
  TCustomEdit::CMBiDiModeChanged(Message);
}

TRect TMemo::GetClientRect() const {
  TRect r = TCustomEdit::GetClientRect();
  if (VertBarShown()) r.Right = std::max(r.Right - TWindowScrollBar::Size, 0);
  return r;
}

TRect TMemo::VertBarRect() const { return VertScrollBarBeside(this, ClientRect()); }

void TMemo::UpdateVertBar() {
  // The qualified name is needed: TMemo::Lines, the string list, hides the base's method.
  const int lines = static_cast<int>(TCustomEdit::Lines().size());
  // At least 1, even when the memo is lower than one line. A height of 80 with lines of 16 gives a
  // page of 5.
  const int page = std::max(FormatRect().Height() / LineHeight(), 1);
  FVertBar.SetInfo(0, std::max(lines - 1, 0), page, FTopLine);
}

void TMemo::PaintWindow(TCanvas* DC) {
  TCustomEdit::PaintWindow(DC);
  if (!VertBarShown()) return;
  UpdateVertBar();
  const int b = BorderWidth();
  TRect bar = VertBarRect();
  // VertBarRect is in client coordinates, while the drawing here starts at the border's outer
  // corner.
  OffsetRect(bar, b, b);
  FVertBar.Paint(DC, bar);
}

void TMemo::VertScroll(int Code, int Pos) {
  const int lines = static_cast<int>(TCustomEdit::Lines().size());
  const int page = std::max(FormatRect().Height() / LineHeight(), 1);
  const auto target = ScrolledTo(Code, Pos, FTopLine, page, lines);
  if (!target) return;
  const int top = std::clamp(*target, 0, std::max(lines - page, 0));
  if (top == FTopLine) return;
  FTopLine = top;
  Invalidate();
}

bool TMemo::HandleBarMouse(TMessage& Message) {
  // The text may have changed since the last paint, so a press is judged by fresh figures.
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) UpdateVertBar();
  return FVertBar.TakeMouse(Message.Msg, {Message.XPos(), Message.YPos()}, VertBarRect());
}

void TMemo::DefaultHandler(TMessage& Message) {
  if (VertBarShown() && HandleBarMouse(Message)) return;
  switch (Message.Msg) {
    case WM_VSCROLL: VertScroll(ScrollCode(Message.WParam), ScrollPos(Message.WParam)); return;
    case WM_GETDLGCODE:
      TCustomEdit::DefaultHandler(Message);
      // Added after the base has answered, so its own flags are kept.
      if (WantTabs) Message.Result |= DLGC_WANTTAB;
      return;
    case WM_CHAR:
      if (Message.WParam == '\t') {
        // A tab character ends here in either case; when it is not wanted or the memo is
        // read-only, it is dropped without reaching the base.
        if (WantTabs && !ReadOnly()) SetSelText("\t");
        return;
      }
      break;
    default: break;
  }
  TCustomEdit::DefaultHandler(Message);
}
