#pragma once
// The outlook bar: a stack of page header buttons with one open page. Each page owns a
// header button (made by the button group) and a page panel that holds the page's controls.
// Opening a page re-arranges buttons and panels so that the open panel fills what the buttons
// leave, optionally sliding there in a few steps. Closed panels are hidden and parked above
// the bar. The bar can show an imager's picture behind its buttons and transparent panels.

#include <memory>

#include "controls/fcButtonGroup.h"
#include "framework/Set.h"
#include "imaging/fcChangeLink.h"

class TfcCustomImager;
class TfcCustomOutlookBar;
class TfcCustomOutlookList;
class TfcOutlookPage;

enum TfcPanelAlignment { paDynamic, paTop, paBottom };
enum TfcCustomOutlookBarOption { cboAutoCreateOutlookList, cboTransparentPanels };
using TfcCustomOutlookBarOptions = TSet<TfcCustomOutlookBarOption>;

// How a page switch slides: Steps moves, Interval milliseconds apart.
class TfcAnimation : public TPersistent {
  FW_CLASS(TfcAnimation, TPersistent)
 public:
  bool Enabled = true;
  int Interval = 1;
  int Steps = 7;
};

// The panel of one page. It shows the bar's picture behind itself while transparent.
class TfcOutlookPanel : public TCustomControl {
  FW_CLASS(TfcOutlookPanel, TCustomControl)
 public:
  explicit TfcOutlookPanel(TComponent* AOwner);

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The bar the panel sits on, nil elsewhere.
  TfcCustomOutlookBar* OutlookBar() const;

  TfcOutlookPage* Page = nullptr;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Paint() override;

 private:
  bool FTransparent = true;
};

class TfcOutlookPage : public TfcButtonGroupItem {
  FW_CLASS(TfcOutlookPage, TfcButtonGroupItem)
 public:
  // Outside loading, also makes the page's panel (hidden, parked above the bar) and, when the
  // bar asks for it, the page's outlook list.
  explicit TfcOutlookPage(TCollection* Collection);
  // Frees the panel; the item frees the header button.
  ~TfcOutlookPage() override;

  TfcOutlookPanel* Panel() const { return FPanel; }
  void SetPanel(TfcOutlookPanel* Value) { FPanel = Value; }
  TfcCustomOutlookList* OutlookList() const { return FOutlookList; }
  void SetOutlookList(TfcCustomOutlookList* Value) { FOutlookList = Value; }

  // Selects the page and re-arranges the bar.
  void Activate() override;
  // Takes the streamed panel into the bar's components and links panel and list back.
  void ItemLoaded() override;
  // The panel follows the page's new place among the bar's children.
  void SetIndex(int Value) override;
  virtual TfcCustomOutlookBar* GetOutlookBar() const;
  // Puts a client-aligned outlook list on the panel, owned by the bar's form; nothing when
  // the page has one.
  virtual void CreateOutlookList();

 private:
  TfcOutlookPanel* FPanel = nullptr;
  TfcCustomOutlookList* FOutlookList = nullptr;
};

class TfcOutlookPages : public TfcButtonGroupItems {
  FW_CLASS(TfcOutlookPages, TfcButtonGroupItems)
 public:
  explicit TfcOutlookPages(TfcCustomOutlookBar* Bar);

  TfcOutlookPage* Items(int Index) const {
    return static_cast<TfcOutlookPage*>(TfcButtonGroupItems::Items(Index));
  }
  // The first page added to an empty bar opens.
  TfcCollectionItem* Add() override;
  TfcOutlookPage* AddPage() { return static_cast<TfcOutlookPage*>(Add()); }
  // Stacks the header buttons and opens the selected page's panel between them.
  void ArrangeButtons() override;
  virtual TfcCustomOutlookBar* GetOutlookBar() const;
  // Places a header button (moved without redrawing, then invalidated) or a panel.
  virtual void SetControlBounds(TControl* Control, const TRect& R);

 private:
  struct TArrangement;
  void ArrangeAnimated(TfcOutlookPage* Selected, TfcOutlookPanel* Current, int CurrentIndex, int S);
  bool MayAnimate() const;
  void ShowListScrollButtons(bool Value);
};

class TfcCustomOutlookBar : public TfcCustomButtonGroup {
  FW_CLASS(TfcCustomOutlookBar, TfcCustomButtonGroup)
 public:
  explicit TfcCustomOutlookBar(TComponent* AOwner);
  ~TfcCustomOutlookBar() override;

  TfcOutlookPages* OutlookItems() const { return static_cast<TfcOutlookPages*>(ButtonItems()); }
  // The open page's header button; nil when none is open.
  TfcCustomBitBtn* ActivePage() const;
  void SetActivePage(TfcCustomBitBtn* Value);
  TfcAnimation* Animation() const { return FAnimation.get(); }
  int ButtonSize() const { return FButtonSize; }
  void SetButtonSize(int Value);
  TfcCustomImager* Imager() const { return FImager; }
  void SetImager(TfcCustomImager* Value);
  TfcCustomOutlookBarOptions Options() const { return FOptions; }
  virtual void SetOptions(TfcCustomOutlookBarOptions Value);
  TfcPanelAlignment PanelAlignment() const { return FPanelAlignment; }
  virtual void SetPanelAlignment(TfcPanelAlignment Value);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value);
  // bsSingle gives the bar a sunken edge; the pages live inside it.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TPoint ClientOrigin() const override;

  // The bar keeps its own size: nothing is sized to the buttons.
  void SizeToButtons(TfcCustomBitBtn* Button, bool Apply, TSize& Size) override;
  // A shape button of another shape than a rectangle, or an image button with a
  // transparent colour.
  virtual bool IsShapedButton(const TControl* B) const;
  // A page switch is running (reported by a header button).
  virtual bool IsChangingPage() const { return ChangeDepth > 0; }

  // Panels and lists named after the bar follow its new name.
  void SetName(const std::string& NewName) override;

  int ChangeDepth = 0;

 protected:
  void ButtonChanged(TObject* Sender) override;
  void CreateParams(TCreateParams& Params) override;
  TRect GetClientRect() const override;
  void PaintWindow(TCanvas* DC) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void CMFontChanged(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

 private:
  friend class TfcOutlookPages;
  void PaintBackground();
  void InvalidateOpenPanelChildren();
  int EdgeWidth() const;

  std::unique_ptr<TfcAnimation> FAnimation;
  int FButtonSize = 20;
  TfcCustomImager* FImager = nullptr;
  TfcCustomOutlookBarOptions FOptions{cboAutoCreateOutlookList};
  TfcPanelAlignment FPanelAlignment = paDynamic;
  bool FShowButtons = true;
  TBorderStyle FBorderStyle = bsSingle;
  std::unique_ptr<TfcChangeLink> FChangeLink;
};

class TfcOutlookBar : public TfcCustomOutlookBar {
  FW_CLASS(TfcOutlookBar, TfcCustomOutlookBar)
 public:
  using TfcCustomOutlookBar::TfcCustomOutlookBar;
};

// The width of the sunken edge of a control of that border style.
int fcEdgeWidth(TBorderStyle Style);

// Draws the imager's processed picture over R of Canvas: tiled or stretched by its style.
void fcDrawImagerPicture(TfcCustomImager* Imager, TCanvas* Canvas, const TRect& R);
