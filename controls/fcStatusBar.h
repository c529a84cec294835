#pragma once
// The fc status bar: a row of parts, one per panel, each with its right edge and a lowered,
// raised or no bevel, drawn by its panel. It lays the panels out by their width rules, keeps
// the clock, hint and caret timers of the panels that change by themselves, repaints the
// lock-key panels of every bar when such a key is pressed, hands mouse events and clicks to
// the panel under the cursor, can show one plain text instead of the panels, and shows a
// size grip when its form can be resized.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/fcStatusPanel.h"
#include "framework/WinControl.h"

class TCustomImageList;
class TTimer;

using TDrawKeyboardStateEvent =
    std::function<void(TfcCustomStatusBar* StatusBar, TfcStatusPanel* StatusPanel, bool KeyIsOn,
                       TRect Rect, std::string& AText)>;
using TDrawPanelEvent =
    std::function<void(TfcCustomStatusBar* StatusBar, TfcStatusPanel* Panel, const TRect& Rect)>;

// The timers of the panels that change by themselves.
constexpr int fcDateTimeTimer = 200;
constexpr int fcHintTimer = 300;
constexpr int fcRichEditTimer = 400;
// At most this many panels take part in the bar.
constexpr int fcMaxStatusParts = 128;

class TfcCustomStatusBar : public TCustomControl {
  FW_CLASS(TfcCustomStatusBar, TCustomControl)
 public:
  explicit TfcCustomStatusBar(TComponent* AOwner);
  ~TfcCustomStatusBar() override;

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TfcStatusPanels* Panels() const { return FPanels.get(); }
  // Takes over the panels of the given collection.
  void SetPanels(TfcStatusPanels* Value);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value);
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& Value);
  // Shown only when the bar sits on a form with a sizeable border.
  bool SizeGrip() const;
  void SetSizeGrip(bool Value);
  TfcStatusBarText* StatusBarText() const { return FStatusBarText.get(); }

  TDrawKeyboardStateEvent OnDrawKeyboardState;
  TDrawPanelEvent OnDrawPanel;

  // Sends the parts and their texts again.
  virtual void UpdatePanels();
  // The first panel whose part holds the point; (-1, -1) asks at the cursor.
  virtual TfcStatusPanel* GetPanelAt(int X, int Y);
  // Sends the part of panel Index again; with Invalidate, repaints it.
  void SetPanelText(int Index, bool Invalidate);
  void Invalidate() override;

  // The parts as the bar shows them: count, and a part's rectangle inside its bevel, in
  // client coordinates (empty for an index out of range).
  int PartCount() const { return static_cast<int>(FParts.size()); }
  TRect GetPartRect(int Index) const;
  bool TimerActive(int Id) const;
  // The mouse is over the form or frame that holds the bar, while that form is active.
  bool MouseOverContainer() const;
  // Every status bar that exists.
  static const std::vector<TfcCustomStatusBar*>& StatusBars();

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Click() override;
  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Lays the panels out by their width rules.
  void Resize() override;
  void WMSize(TMessage& Message) override;
  void Paint() override;
  virtual void DrawPanel(TfcStatusPanel* Panel, const TRect& Rect);

 private:
  friend class TfcStatusPanel;
  friend class TfcStatusBarText;
  struct TPart {
    int Right = -1;
    bool Border = true;
    bool PopOut = false;
    std::string Text;
  };

  int TakingPart() const;
  // The width the last panel leaves to the size grip.
  int GripWidth() const;
  void SendParts(const std::vector<int>& Rights);
  TRect PartBounds(int Index) const;
  void PaintParts();
  void PaintSimpleText();
  void PaintGrip();
  void StartTimer(int Id, unsigned Interval);
  void StopTimer(int Id);
  void TimerFired(int Id);
  void FollowHints();
  void FollowCarets();
  // Takes Control away from every panel but Keeper, of this bar and then of the others.
  void ReleaseControl(TComponent* Control, TfcStatusPanel* Keeper);
  bool AnyPanel(const std::function<bool(TfcStatusPanel*)>& Test,
                const TfcStatusPanel* Except) const;

  TSize FLastSize{0, 0};
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TfcStatusPanels> FPanels;
  bool FSimplePanel = false;
  std::string FSimpleText;
  bool FSizeGrip = true;
  bool FInSize = false;
  std::unique_ptr<TfcStatusBarText> FStatusBarText;
  std::vector<TPart> FParts;
  std::unique_ptr<TTimer> FDateTimeTimer;
  std::unique_ptr<TTimer> FHintTimer;
  std::unique_ptr<TTimer> FRichEditTimer;
};

class TfcStatusBar : public TfcCustomStatusBar {
  FW_CLASS(TfcStatusBar, TfcCustomStatusBar)
 public:
  using TfcCustomStatusBar::TfcCustomStatusBar;
};
