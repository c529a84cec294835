#pragma once
// The page control: a stack of tab sheets of which one, the active page, shows; a strip of
// tabs (at the top or the bottom) selects it. A sheet whose TabVisible is off has no tab
// but can still be the active page, so code can switch pages whose tabs are all hidden.

#include <functional>
#include <vector>

#include "framework/WinControl.h"

class TPageControl;

class TTabSheet : public TWinControl {
  FW_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  // The page control the sheet belongs to: its parent.
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value);
  void SetParent(TWinControl* AParent) override;
  // The place among the pages; -1 outside a page control.
  int PageIndex() const;
  void SetPageIndex(int Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);

 protected:
  void CMTextChanged(TMessage& Message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

enum TTabPosition { tpTop, tpBottom };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
  FW_CLASS(TPageControl, TCustomControl)
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError for an index outside 0..PageCount-1.
  TTabSheet* Pages(int Index) const;
  // Showing a page hides the one shown before; nil shows none. A sheet of another page
  // control is refused (nothing changes). OnChanging and OnChange are not asked.
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);

  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition Value);
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int Value);

  // The rectangle of the tab of page Index in client coordinates; empty when the page has
  // no tab.
  TRect TabRect(int Index);
  // The area the active page fills: inside the frame and beside the tabs (the whole
  // inside of the frame while no tab shows).
  TRect DisplayRect();

  // A click on a tab asks OnChanging (which may refuse), shows the page, fires OnChange.
  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) override;
  // Every sheet covers the display rectangle, also the hidden ones, as the sheets of a form
  // resource do: what lays out a sheet's controls before it first shows sees its real size.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, int Index);
  void TabsChanged();
  bool AnyTabVisible() const;
  int StripHeight() const;
  void PaintTab(int Index);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TTabPosition FTabPosition = tpTop;
  int FTabHeight = 20;
};
