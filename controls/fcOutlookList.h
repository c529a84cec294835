#pragma once
// The outlook list: a scrolling column (or row) of items on an outlook page, each an image of
// an image list with a caption under, above or beside it. Items track the mouse, show a press,
// can stay selected, and report clicks; scroll buttons at the ends move the list one item at
// a time and repeat while held. Everything is composed off screen and copied in one step.

#include <functional>
#include <memory>
#include <string>

#include "controls/fcCollection.h"
#include "controls/fcCommon.h"
#include "controls/fcOutlookBar.h"
#include "framework/ActnList.h"
#include "framework/Bitmap.h"

class TChangeLink;
class TCustomImageList;
class TTimer;
class TfcCustomOutlookList;
class TfcOutlookListItem;

enum TfcCustomOutlookListClickStyle { csClick, csSelect };
enum TfcOutlookHotTrackStyle { hsIconHilite, hsItemHilite };

using TfcCustomOutlookListItemEvent =
    std::function<void(TfcCustomOutlookList* OutlookList, TfcOutlookListItem* Item)>;
using TfcOutlookListDrawItemEvent =
    std::function<void(TfcCustomOutlookList* OutlookList, TfcOutlookListItem* Item,
                       TPoint& GlyphPos, TPoint& TextPos, bool& DefaultDrawing)>;

// The tie of an item to its action: the item shows the action's caption as it changes.
class TfcOutlookItemActionLink : public TActionLink {
  FW_CLASS(TfcOutlookItemActionLink, TActionLink)
 public:
  explicit TfcOutlookItemActionLink(TfcOutlookListItem* AClient);

 protected:
  void Change() override;
};

class TfcOutlookListItem : public TfcCollectionItem {
  FW_CLASS(TfcOutlookListItem, TfcCollectionItem)
 public:
  explicit TfcOutlookListItem(TCollection* Collection);
  // A list showing this item first starts again from its first item.
  ~TfcOutlookListItem() override;

  TfcCustomOutlookList* OutlookList() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Only a list that selects (csSelect) has a selected item.
  bool Selected() const;
  void SetSelected(bool Value);
  int Separation() const { return FSeparation; }
  void SetSeparation(int Value);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  TAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TAlignment Value);
  int GlyphOffset() const { return FGlyphOffset; }
  void SetGlyphOffset(int Value);
  TfcCustomOutlookListItemEvent OnClick;
  // A linked action lends its caption to an item without text of its own, and keeps its
  // caption shown as it changes; a click runs its OnExecute after the item's OnClick.
  TContainedAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
  void SetAction(TContainedAction* Value);

  bool Pressed() const { return FPressed; }
  void SetPressed(bool Value);
  bool Hot() const { return FHot; }
  void SetHot(bool Value);
  // Where the mouse counts as over the item, and the item's whole rectangle at its last paint.
  TRect HitRect() const { return FHitRect; }
  TRect DrawRect() const { return FDrawRect; }

  // Between the first shown item and the last visible one; Fully also asks that its last
  // painted rectangle lies inside the list.
  virtual bool IsItemVisible(bool Fully) const;
  // The extent (with the list's spacing) along the list's direction.
  virtual int GetItemExtent() const;
  virtual void Paint();
  virtual void DrawItemFrame(TRect R);
  virtual bool IsDown() const { return (FHot && FPressed) || Selected(); }
  virtual void InvalidateItem(bool Erase);

  // The item's size: caption, glyph and, with WithSpacing, the list's spacing.
  TSize Extent(bool WithSpacing) const;
  // The whole, caption and glyph rectangles at Offset along the list (-1: where the item
  // lies now); all empty when the item is not visible.
  void CalcRects(TRect& Whole, TRect& Caption, TRect& Glyph, int Offset = -1) const;

 protected:
  std::string GetDisplayName() const override;

 private:
  friend class TfcCustomOutlookList;
  void Changed();
  TRect FHitRect;
  TRect FDrawRect;
  int FImageIndex = 0;
  bool FPressed = false;
  bool FHot = false;
  bool FSelected = false;
  int FSeparation = 10;
  std::string FText;
  TAlignment FTextAlignment = taCenter;
  int FGlyphOffset = 0;
  std::unique_ptr<TfcOutlookItemActionLink> FActionLink;
};

class TfcOutlookListItems : public TfcCollection {
  FW_CLASS(TfcOutlookListItems, TfcCollection)
 public:
  explicit TfcOutlookListItems(TfcCustomOutlookList* List);
  TfcCustomOutlookList* OutlookList() const { return FList; }
  TfcOutlookListItem* Items(int Index) const {
    return static_cast<TfcOutlookListItem*>(TfcCollection::Items(Index));
  }
  TfcOutlookListItem* AddItem() { return static_cast<TfcOutlookListItem*>(Add()); }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TfcCustomOutlookList* FList;
};

class TfcCustomOutlookList : public TfcOutlookPanel {
  FW_CLASS(TfcCustomOutlookList, TfcOutlookPanel)
 public:
  explicit TfcCustomOutlookList(TComponent* AOwner);
  TPoint ClientOrigin() const override;
  ~TfcCustomOutlookList() override;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TfcCustomOutlookListClickStyle ClickStyle() const { return FClickStyle; }
  void SetClickStyle(TfcCustomOutlookListClickStyle Value) { FClickStyle = Value; }
  TfcOutlookHotTrackStyle HotTrackStyle() const { return FHotTrackStyle; }
  void SetHotTrackStyle(TfcOutlookHotTrackStyle Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TButtonLayout ItemLayout() const { return FItemLayout; }
  void SetItemLayout(TButtonLayout Value);
  TColor ItemHighlightColor() const { return FItemHighlightColor; }
  void SetItemHighlightColor(TColor Value);
  TColor ItemHotTrackColor() const { return FItemHotTrackColor; }
  void SetItemHotTrackColor(TColor Value);
  TColor ItemShadowColor() const { return FItemShadowColor; }
  void SetItemShadowColor(TColor Value);
  TColor ItemSelectedDitherColor() const { return FItemSelectedDitherColor; }
  void SetItemSelectedDitherColor(TColor Value);
  TfcOutlookListItems* Items() const { return FItems.get(); }
  void SetItems(TfcOutlookListItems* Value) { FItems->Assign(Value); }
  // Always even: an odd value is stored one higher.
  int ItemSpacing() const { return FItemSpacing; }
  void SetItemSpacing(int Value);
  int ItemsWidth() const { return FItemsWidth; }
  void SetItemsWidth(int Value);
  TfcLayout Layout() const { return FLayout; }
  void SetLayout(TfcLayout Value);
  int ScrollInterval() const { return FScrollInterval; }
  void SetScrollInterval(int Value) { FScrollInterval = Value; }
  bool ScrollButtonsVisible() const { return FScrollButtonsVisible; }
  void SetScrollButtonsVisible(bool Value);
  // The first item shown; nil means the first item.
  TfcOutlookListItem* TopItem() const { return FTopItem; }
  void SetTopItem(TfcOutlookListItem* Value);

  TfcCustomOutlookListItemEvent OnItemClick;
  TfcCustomOutlookListItemEvent OnItemChange;
  TfcOutlookListDrawItemEvent OnDrawItem;

  // Item-highlight mode: the whole item lights up, not just its icon.
  bool ItemMode() const { return FHotTrackStyle == hsItemHilite || !FImages; }
  int TopIndex() const { return FTopItem ? FTopItem->Index() : 0; }
  // The last item (partly) shown; -1 for an empty list.
  int LastVisibleIndex() const;
  TfcOutlookListItem* ItemAtPos(int X, int Y) const;
  // 1 up (or left), 2 down (or right).
  virtual bool CanScroll(int Button) const;
  virtual void Scroll(int Button);
  TRect ScrollButtonRect(int Button) const { return Button == 1 ? FUpRect : FDownRect; }
  // The off-screen surface the items paint on.
  TCanvas* PaintSurface() const { return FBitmap->Canvas(); }

 protected:
  virtual void CalcItemRects();
  virtual void DoDrawItem(TfcOutlookListItem* Item, TPoint& GlyphPos, TPoint& TextPos,
                          bool& DefaultDrawing);
  // The image list changed or went away: the items are placed and painted again.
  virtual void ImagesChanged(TObject* Sender);
  virtual void InvalidateScrollButton(int Button);
  virtual void ItemClick(TfcOutlookListItem* Item);
  virtual void UpdateHotItems();
  virtual void CalcScrollButtonRects();
  virtual void DrawScrollButton(int Button);

  void CreateParams(TCreateParams& Params) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void PaintWindow(TCanvas* DC) override;
  TRect GetClientRect() const override;
  void WMSize(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class TfcOutlookListItem;
  void PaintBackground(TCanvas* Target);
  int BorderSize() const;
  void ScrollTimer();
  void UpdateHot(TPoint P);
  void ReleaseScrollButton();

  TBorderStyle FBorderStyle = bsSingle;
  TfcCustomOutlookListClickStyle FClickStyle = csClick;
  TfcOutlookHotTrackStyle FHotTrackStyle = hsIconHilite;
  TColor FHotTextColor = clBlack;
  TCustomImageList* FImages = nullptr;
  TButtonLayout FItemLayout = blGlyphTop;
  TColor FItemHighlightColor = clBtnFace;
  TColor FItemHotTrackColor = clBtnShadow;
  TColor FItemShadowColor = clBtnText;
  std::unique_ptr<TfcOutlookListItems> FItems;
  int FItemSpacing = 20;
  int FItemsWidth = 0;
  TfcLayout FLayout = loVertical;
  int FScrollInterval = 250;
  std::unique_ptr<TBitmap> FBitmap;
  TfcOutlookListItem* FTopItem = nullptr;
  TRect FUpRect;
  TRect FDownRect;
  int FPressedButton = 0;
  int FHotButton = 0;
  TControl* FPrevCapture = nullptr;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FScrollButtonsVisible = true;
  TColor FItemSelectedDitherColor = clBtnHighlight;
};

class TfcOutlookList : public TfcCustomOutlookList {
  FW_CLASS(TfcOutlookList, TfcCustomOutlookList)
 public:
  using TfcCustomOutlookList::TfcCustomOutlookList;
};
