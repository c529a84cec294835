#pragma once
// The panels of the fc status bar. Each panel's style decides what it shows: its own text, a
// control placed into it, the state of a lock key, the date or time, a glyph of the bar's
// image list, the application's current hint, the user or computer name, or the caret
// position of a rich-text editor. A panel paints itself through a caption renderer, has a
// width in pixels or a share of the free width, and is found by its unique Name.
// TfcStatusBarText holds the labels of the lock-key panels.

#include <functional>
#include <memory>
#include <string>

#include "controls/fcCaptionText.h"
#include "controls/fcCollection.h"
#include "framework/SysUtils.h"

class TfcCustomStatusBar;
class TfcStatusPanel;
class TPopupMenu;

enum TfcStatusPanelStyle {
  psTextOnly,
  psControl,
  psOverWrite,
  psCapsLock,
  psNumLock,
  psDateTime,
  psDate,
  psTime,
  psGlyph,
  psRichEditStatus,
  psHint,
  psUserName,
  psComputerName,
  psScrollLock,
  psHintContainerOnly
};
enum TfcStatusPanelBevel { pbNone, pbLowered, pbRaised };

using TfcPanelTextChangedEvent = std::function<void(TObject* Sender, const std::string& Text)>;
using TfcDrawTextEvent =
    std::function<void(TfcStatusPanel* Panel, std::string& Text, bool& Enabled)>;

bool IsDateTimeStyle(TfcStatusPanelStyle Style);
bool IsHintStyle(TfcStatusPanelStyle Style);
bool IsKeyStateStyle(TfcStatusPanelStyle Style);
// A component the caret panel can follow: a rich-text editor, known by its class name.
bool IsRichEdit(const TComponent* Component);

class TfcStatusPanel : public TfcCollectionItem {
  FW_CLASS(TfcStatusPanel, TfcCollectionItem)
 public:
  explicit TfcStatusPanel(TCollection* Collection);
  ~TfcStatusPanel() override;

  TfcStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TfcStatusPanelBevel Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TComponent* Component() const { return FComponent; }
  // Raises EInvalidOperation for the bar itself; makes the panel a control, caret or text
  // panel by what it is given.
  void SetComponent(TComponent* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  const std::string& Name() const { return FName; }
  // Raises EInvalidOperation when another panel of the bar has the name.
  void SetName(const std::string& Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  TfcStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TfcStatusPanelStyle Value);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  TfcCaptionText* TextOptions() const { return FTextOptions.get(); }
  // Pixels ("120") or a share of the free width ("25%"); anything else raises
  // EInvalidOperation.
  const std::string& Width() const { return FWidth; }
  void SetWidth(const std::string& Value);

  // The width the bar gave the panel at its last layout.
  int PixelWidth = 50;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TfcDrawTextEvent OnDrawText;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TfcPanelTextChangedEvent OnTextChanged;

  virtual void MakeDefaultName(std::string& Name);
  virtual TfcCustomStatusBar* StatusBar() const;
  virtual bool IsWidthStored() const { return FWidth != "0"; }
  virtual void PanelNotification(TComponent* AComponent, TOperation Operation);
  // Paints the panel into R of Canvas.
  virtual void PaintPanel(TCanvas* Canvas, const TRect& R);
  // The panel's part of the bar, in the bar's client coordinates.
  virtual void GetPanelRect(TRect& R) const;
  virtual void PanelToScreen(TPoint Point, TPoint& ScreenPoint) const;
  // Repaints the panel at once, through an off-screen bitmap.
  virtual void RefreshPanel();

  // Called by the bar for the panel under the mouse.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

 protected:
  virtual void FontChanged(TObject* Sender);
  virtual bool GetDrawnEnabled() { return FDrawnEnabled; }
  // The caption renderer's re-fit callback; a panel keeps its size.
  virtual void AdjustBounds() {}
  // True when the date or time text changed.
  virtual bool UpdateDateTimeText();
  virtual void PaintControl();
  virtual void PaintGlyph();
  virtual void PaintKeyState();
  virtual void PaintHint();
  virtual void PaintUserName();
  virtual void PaintComputerName();
  virtual void PaintRichEditStatus();
  virtual void DrawPanelText(std::string Text, TRect R, bool Enabled);
  void TextChanged(const std::string& Text);
  void AssignTo(TPersistent* Dest) override;
  std::string GetDisplayName() const override;

 private:
  friend class TfcCustomStatusBar;
  static TCollection* OpenBracket(TCollection* Collection);
  TfcTextCallbacks PanelCallbacks(bool WithRepaint);
  void ToggleKey();
  void StopTimersOf(TfcStatusPanelStyle Old);
  void StartTimersOf(TfcStatusPanelStyle Style);

  TCanvas* FCanvas = nullptr;
  int FColumn = 0;
  int FLine = 0;
  TfcStatusPanelBevel FBevel = pbLowered;
  TColor FColor = clBtnFace;
  TComponent* FComponent = nullptr;
  bool FEnabled = true;
  bool FDrawnEnabled = true;
  bool FDrawing = false;
  std::unique_ptr<TFont> FFont;
  std::string FHint;
  int FImageIndex = 0;
  int FIndent = 0;
  int FMargin = 0;
  std::string FName;
  TPopupMenu* FPopupMenu = nullptr;
  TfcStatusPanelStyle FStyle = psTextOnly;
  std::string FText;
  TDateTime FDateTime = 0;
  std::unique_ptr<TfcCaptionText> FTextOptions;
  std::string FWidth = "50";
  TNotifyEvent FOnNameChanged;
  TRect FRect;
};

class TfcStatusPanels : public TfcCollection {
  FW_CLASS(TfcStatusPanels, TfcCollection)
 public:
  explicit TfcStatusPanels(TfcCustomStatusBar* AStatusBar);

  TfcStatusPanel* Add() override { return static_cast<TfcStatusPanel*>(TfcCollection::Add()); }
  TfcStatusPanel* Items(int Index) const {
    return static_cast<TfcStatusPanel*>(TfcCollection::Items(Index));
  }
  TfcCustomStatusBar* StatusBar() const { return FStatusBar; }
  // Repaints every panel of the style.
  void RefreshStyle(TfcStatusPanelStyle Style);
  // The panel of that name (case-sensitive; the last of several); nil when none.
  TfcStatusPanel* PanelByName(const std::string& Name) const;

 protected:
  // One panel: its part is sent again and repainted; nil: all parts.
  void Update(TCollectionItem* Item) override;

 private:
  TfcCustomStatusBar* FStatusBar;
};

// The labels of the lock-key panels.
class TfcStatusBarText : public TPersistent {
  FW_CLASS(TfcStatusBarText, TPersistent)
 public:
  explicit TfcStatusBarText(TfcCustomStatusBar* AStatusBar) : FStatusBar(AStatusBar) {}

  const std::string& CapsLock() const { return FCapsLock; }
  void SetCapsLock(const std::string& Value) { Store(FCapsLock, Value); }
  const std::string& Overwrite() const { return FOverwrite; }
  void SetOverwrite(const std::string& Value) { Store(FOverwrite, Value); }
  const std::string& NumLock() const { return FNumLock; }
  void SetNumLock(const std::string& Value) { Store(FNumLock, Value); }
  const std::string& ScrollLock() const { return FScrollLock; }
  void SetScrollLock(const std::string& Value) { Store(FScrollLock, Value); }

 private:
  void Store(std::string& Field, const std::string& Value);

  TfcCustomStatusBar* FStatusBar;
  std::string FCapsLock = "Caps";
  std::string FOverwrite = "Overwrite";
  std::string FNumLock = "Num";
  std::string FScrollLock = "Scroll";
};
