#pragma once
// The common tree control: a window that keeps a tree of items (order, parent, state bits, a
// children flag and an owner value per item), lays them out in rows of one height, scrolls,
// hit-tests, selects and expands them by mouse and keys. It stores no texts and no images: it
// asks its owner for them (TVN_GETDISPINFO), and the owner draws the items (custom draw).
// Everything the owner must know or may refuse reaches it as a CN_NOTIFY message to the
// control itself, whose LParam points at the notification record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/WinControl.h"
#include "framework/WindowScrollBar.h"

struct TTreeItem;
using HTREEITEM = TTreeItem*;

// Insertion places: the top level, and first or last among the siblings.
inline constexpr HTREEITEM TVI_ROOT = nullptr;
extern const HTREEITEM TVI_FIRST;
extern const HTREEITEM TVI_LAST;

// Window styles of the control (low word of the window style).
constexpr uint32_t TVS_HASBUTTONS = 0x0001;
constexpr uint32_t TVS_HASLINES = 0x0002;
constexpr uint32_t TVS_LINESATROOT = 0x0004;
constexpr uint32_t TVS_EDITLABELS = 0x0008;
constexpr uint32_t TVS_DISABLEDRAGDROP = 0x0010;
constexpr uint32_t TVS_SHOWSELALWAYS = 0x0020;
constexpr uint32_t TVS_RTLREADING = 0x0040;
constexpr uint32_t TVS_NOTOOLTIPS = 0x0080;
constexpr uint32_t TVS_CHECKBOXES = 0x0100;
constexpr uint32_t TVS_TRACKSELECT = 0x0200;
constexpr uint32_t TVS_SINGLEEXPAND = 0x0400;
constexpr uint32_t TVS_FULLROWSELECT = 0x1000;

// Item state bits; the overlay image (1-15) and the state image (1-15) sit in bit fields.
constexpr unsigned TVIS_FOCUSED = 0x0001;
constexpr unsigned TVIS_SELECTED = 0x0002;
constexpr unsigned TVIS_CUT = 0x0004;
constexpr unsigned TVIS_DROPHILITED = 0x0008;
constexpr unsigned TVIS_BOLD = 0x0010;
constexpr unsigned TVIS_EXPANDED = 0x0020;
constexpr unsigned TVIS_OVERLAYMASK = 0x0F00;
constexpr unsigned TVIS_STATEIMAGEMASK = 0xF000;
constexpr unsigned INDEXTOOVERLAYMASK(unsigned I) { return I << 8; }
constexpr unsigned INDEXTOSTATEIMAGEMASK(unsigned I) { return I << 12; }

// Expand codes.
constexpr int TVE_COLLAPSE = 0x1;
constexpr int TVE_EXPAND = 0x2;
constexpr int TVE_TOGGLE = 0x3;

// Selection kinds of SelectItem.
constexpr int TVGN_FIRSTVISIBLE = 0x5;
constexpr int TVGN_DROPHILITE = 0x8;
constexpr int TVGN_CARET = 0x9;

// Hit-test flags.
constexpr unsigned TVHT_NOWHERE = 0x0001;
constexpr unsigned TVHT_ONITEMICON = 0x0002;
constexpr unsigned TVHT_ONITEMLABEL = 0x0004;
constexpr unsigned TVHT_ONITEMINDENT = 0x0008;
constexpr unsigned TVHT_ONITEMBUTTON = 0x0010;
constexpr unsigned TVHT_ONITEMRIGHT = 0x0020;
constexpr unsigned TVHT_ONITEMSTATEICON = 0x0040;
constexpr unsigned TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr unsigned TVHT_ABOVE = 0x0100;
constexpr unsigned TVHT_BELOW = 0x0200;
constexpr unsigned TVHT_TORIGHT = 0x0400;
constexpr unsigned TVHT_TOLEFT = 0x0800;

// Image lists of the control: the normal images and the state images.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// How a selection change came about.
constexpr unsigned TVC_UNKNOWN = 0;
constexpr unsigned TVC_BYMOUSE = 1;
constexpr unsigned TVC_BYKEYBOARD = 2;

// Notification codes.
constexpr int NM_DBLCLK = -3;
constexpr int NM_RCLICK = -5;
constexpr int NM_CUSTOMDRAW = -12;
constexpr int TVN_SELCHANGING = -401;
constexpr int TVN_SELCHANGED = -402;
constexpr int TVN_GETDISPINFO = -403;
constexpr int TVN_SETDISPINFO = -404;
constexpr int TVN_ITEMEXPANDING = -405;
constexpr int TVN_ITEMEXPANDED = -406;
constexpr int TVN_BEGINDRAG = -407;
constexpr int TVN_DELETEITEM = -409;
constexpr int TVN_BEGINLABELEDIT = -410;
constexpr int TVN_ENDLABELEDIT = -411;

// Which members of a TVITEM a display-information request asks for.
constexpr unsigned TVIF_TEXT = 0x0001;
constexpr unsigned TVIF_IMAGE = 0x0002;
constexpr unsigned TVIF_SELECTEDIMAGE = 0x0020;

// Custom-draw stages, answers and item states.
constexpr unsigned CDDS_PREPAINT = 0x00001;
constexpr unsigned CDDS_POSTPAINT = 0x00002;
constexpr unsigned CDDS_ITEM = 0x10000;
constexpr unsigned CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr unsigned CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr intptr_t CDRF_DODEFAULT = 0x00;
constexpr intptr_t CDRF_SKIPDEFAULT = 0x04;
constexpr intptr_t CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr intptr_t CDRF_NOTIFYITEMDRAW = 0x20;
constexpr unsigned CDIS_SELECTED = 0x0001;
constexpr unsigned CDIS_FOCUS = 0x0010;
constexpr unsigned CDIS_HOT = 0x0040;

struct TVITEM {
  unsigned mask = 0;
  HTREEITEM hItem = nullptr;
  unsigned state = 0;
  intptr_t lParam = 0;
  // Display information: the owner fills what mask asks for.
  std::string Text;
  // TVN_ENDLABELEDIT: false when the edit was cancelled (no text given).
  bool HasText = false;
  int iImage = 0;
  int iSelectedImage = 0;
};

struct NMTREEVIEW {
  NMHDR hdr;
  unsigned action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  // TVN_BEGINDRAG: where the mouse was pressed, in client coordinates.
  TPoint ptDrag;
};

struct NMTVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};

struct NMTVCUSTOMDRAW {
  NMHDR hdr;
  unsigned dwDrawStage = 0;
  // The canvas to draw on, in client coordinates.
  TCanvas* hdc = nullptr;
  TRect rc;
  HTREEITEM dwItemSpec = nullptr;
  unsigned uItemState = 0;
  intptr_t lItemlParam = 0;
};

class TCommonTreeView;

// The edit control of label editing. Enter ends the edit with its text, Escape cancels it,
// and so does nothing else: leaving the edit keeps the text.
class TTreeLabelEdit : public TCustomEdit {
  FW_CLASS(TTreeLabelEdit, TCustomEdit)
 public:
  explicit TTreeLabelEdit(TCommonTreeView* Tree);
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void WMGetDlgCode(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;

 private:
  TCommonTreeView* FTree;
};

class TCommonTreeView : public TWinControl {
  FW_CLASS(TCommonTreeView, TWinControl)
 public:
  explicit TCommonTreeView(TComponent* AOwner);
  ~TCommonTreeView() override;

  // --- Items ---
  // A new item under Parent (TVI_ROOT: the top level), first, last or after a sibling;
  // nil when InsertAfter is not a child of Parent.
  HTREEITEM InsertItem(HTREEITEM Parent, HTREEITEM InsertAfter, intptr_t Param);
  // Deletes the item and its subtree (all items for TVI_ROOT). Each item is reported with
  // TVN_DELETEITEM, children before their parent, while it is still in the tree.
  bool DeleteItem(HTREEITEM Item);
  int GetCount() const { return FCount; }

  HTREEITEM GetRoot() const;
  HTREEITEM GetParentItem(HTREEITEM Item) const;
  HTREEITEM GetChild(HTREEITEM Item) const;
  HTREEITEM GetNextSibling(HTREEITEM Item) const;
  HTREEITEM GetPrevSibling(HTREEITEM Item) const;
  HTREEITEM GetFirstVisible() const;
  // The items in row order (their ancestors expanded), nil after the last.
  HTREEITEM GetNextVisible(HTREEITEM Item) const;
  HTREEITEM GetPrevVisible(HTREEITEM Item) const;
  HTREEITEM GetSelection() const { return FSelection; }
  HTREEITEM GetDropHilite() const { return FDropHilite; }

  intptr_t GetItemParam(HTREEITEM Item) const;
  void SetItemParam(HTREEITEM Item, intptr_t Param);
  unsigned GetItemState(HTREEITEM Item, unsigned Mask) const;
  void SetItemState(HTREEITEM Item, unsigned State, unsigned Mask);
  // The children flag (whether the item shows an expand button) is the owner's to keep.
  int GetChildrenFlag(HTREEITEM Item) const;
  void SetChildrenFlag(HTREEITEM Item, int Value);
  // The item's text or images are asked for again the next time they are needed.
  void ResetItemText(HTREEITEM Item);
  void ResetItemImages(HTREEITEM Item);

  // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE, with TVN_ITEMEXPANDING (which may refuse) and
  // TVN_ITEMEXPANDED; false when nothing changed.
  bool Expand(HTREEITEM Item, int Code);
  // TVGN_CARET (with TVN_SELCHANGING, which may refuse, and TVN_SELCHANGED; nil clears),
  // TVGN_DROPHILITE (nil clears) or TVGN_FIRSTVISIBLE.
  bool SelectItem(HTREEITEM Item, int Code);
  // Expands the item's ancestors and scrolls it into view.
  bool EnsureVisible(HTREEITEM Item);
  // The item's row (TextOnly: its text part) in client coordinates, also outside the client
  // area; false when an ancestor is collapsed.
  bool GetItemRect(HTREEITEM Item, bool TextOnly, TRect& R) const;
  // The item at a client point and what part of it the point is on (TVHT_*).
  HTREEITEM HitTest(TPoint P, unsigned& Flags) const;
  // The item's image and text as the owner draws them (neither selected nor focused), for
  // dragging; nil when the control has no normal image list or the item is not shown.
  std::unique_ptr<TBitmap> CreateDragImage(HTREEITEM Item);
  // Sorts the item's children (the top level for TVI_ROOT) with Compare(Param1, Param2).
  bool SortChildren(HTREEITEM Parent, const std::function<int(intptr_t, intptr_t)>& Compare);

  // Label editing: an edit control over the item's text, which TVN_BEGINLABELEDIT may
  // refuse (nil then); its end is reported with TVN_ENDLABELEDIT, with the text unless
  // cancelled.
  TTreeLabelEdit* EditLabel(HTREEITEM Item);
  bool EndEditLabelNow(bool Cancel);
  // The edit control while a label is being edited, else nil.
  TTreeLabelEdit* GetEditControl() const { return FEditItem ? FEdit : nullptr; }
  // Sees every message of the edit control first while a label is edited; answering true
  // keeps the message from the edit.
  std::function<bool(TMessage& Message)> EditWindowHook;

  int GetIndent() const { return FIndent; }
  void SetIndent(int Value);
  int GetItemHeight() const;
  // The size of the images of an image list (TVSIL_NORMAL, TVSIL_STATE); 0 by 0 for none.
  TSize GetImageListSize(int Kind) const;
  void SetImageListSize(int Kind, TSize Size);
  TColor GetBkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);
  TColor GetTextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);

  // Adds a client rectangle (all of it for nil) to the part the next paint renews.
  void InvalidateClientRect(const TRect* R, bool Erase);
  TPoint ClientOrigin() const override;

 protected:
  TRect GetClientRect() const override;
  void CreateParams(TCreateParams& Params) override;
  // The window's items go with it: all are deleted (and reported).
  void DestroyWnd() override;
  void PaintWindow(TCanvas* DC) override;
  void WndProc(TMessage& Message) override;
  // The control's own behaviour: mouse, keys, scrolling and focus look.
  void DefaultHandler(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void CMFontChanged(TMessage& Message) override;
  // Read right to left unmirrored, the bar stands at the left.
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  // Sends a notification to the control (CN_NOTIFY) and answers its result.
  intptr_t Notify(NMHDR& Header, int Code);
  // The mouse message is for the scroll bar, which lies outside the client area.
  bool IsScrollBarMessage(const TMessage& Message) const;

 private:
  // Structure and layout.
  void Link(HTREEITEM Parent, HTREEITEM After, HTREEITEM Item);
  void Unlink(HTREEITEM Item);
  void DeleteSubtree(HTREEITEM Item);
  static void FreeSubtree(HTREEITEM Item);
  bool IsInSubtree(HTREEITEM Item, HTREEITEM Top) const;
  int Level(HTREEITEM Item) const;
  void StructureChanged();
  const std::vector<HTREEITEM>& Rows() const;
  int RowOf(HTREEITEM Item) const;
  int RowsInView() const;
  int MaxTopRow() const;
  void SetTopRow(int Row);
  void ScrollRowIntoView(int Row);
  int ButtonCellRight(HTREEITEM Item) const;
  int StateImageWidth(HTREEITEM Item) const;
  int ImageSlotWidth() const;
  std::string ItemText(HTREEITEM Item);
  void InvalidateItem(HTREEITEM Item);
  void UpdateScrollBar();
  bool ScrollBarShown() const;
  TRect ScrollBarRect() const;
  int BorderWidth() const;
  // The window's styles, or those it will be created with.
  TCreateParams CurrentParams() const;
  bool HasStyle(uint32_t Style) const { return (CurrentParams().Style & Style) != 0; }

  // Selection and expansion as the user makes them.
  bool SelectCaret(HTREEITEM Item, unsigned Action);
  bool ExpandBy(HTREEITEM Item, int Code, unsigned Action);
  void ChangeHotItem(HTREEITEM Item);

  // Painting.
  void PaintItems(TCanvas* DC);
  void PaintItem(TCanvas* DC, HTREEITEM Item, const TRect& Row, bool Custom,
                 unsigned StateMask = ~0u);

  // Input.
  bool RouteToScrollBar(TMessage& Message);
  // Without TVS_DISABLEDRAGDROP a press on an item is watched until the release or until the
  // mouse moves far enough to report TVN_BEGINDRAG; the moves in between are the watch's.
  bool WatchForDrag(TMessage& Message);
  void LeftButtonDown(TPoint P, bool Double, bool WasFocused);
  void NavigateByKey(uint16_t Key);
  void MoveCaretToRow(int Row);

  TTreeLabelEdit* FEdit = nullptr;
  HTREEITEM FEditItem = nullptr;
  HTREEITEM FEditArmed = nullptr;
  HTREEITEM FDragArmed = nullptr;
  TPoint FDragFrom;
  HTREEITEM FRoot;
  int FCount = 0;
  HTREEITEM FSelection = nullptr;
  HTREEITEM FDropHilite = nullptr;
  HTREEITEM FHot = nullptr;
  int FIndent = 19;
  TSize FImageSize;
  TSize FStateImageSize;
  TColor FBkColor = clWindow;
  TColor FTextColor = clWindowText;
  int FTopRow = 0;
  mutable std::vector<HTREEITEM> FRows;
  mutable bool FRowsValid = false;
  TWindowScrollBar FVertBar{this, SB_VERT};
};
