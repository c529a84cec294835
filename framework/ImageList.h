#pragma once
// Image lists: pictures of one size kept side by side, each with a mask that says which of its
// pixels are transparent, drawn onto canvases by index.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Color.h"
#include "framework/Component.h"

class TBitmap;
class TCanvas;
class TCustomImageList;

// A listener of an image list: Change runs after every change of the list's images. A link
// leaves its list when freed, and a freed list lets its links go.
class TChangeLink : public TObject {
  FW_CLASS(TChangeLink, TObject)
 public:
  ~TChangeLink() override;
  TCustomImageList* Sender() const { return FSender; }
  std::function<void(TObject* Sender)> OnChange;
  virtual void Change();

 private:
  friend class TCustomImageList;
  TCustomImageList* FSender = nullptr;
};

// Drawing styles of ImageList_DrawEx.
constexpr uint32_t ILD_NORMAL = 0x0000;
constexpr uint32_t ILD_TRANSPARENT = 0x0001;
constexpr uint32_t ILD_MASK = 0x0010;
// Colours of ImageList_DrawEx: no colour, and the list's own.
constexpr uint32_t CLR_NONE = 0xFFFFFFFF;
constexpr uint32_t CLR_DEFAULT = 0xFF000000;

class TCustomImageList : public TComponent {
  FW_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  // Changing the size empties the list.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Count() const { return static_cast<int>(FImages.size()); }
  // The list's store exists once it has a size.
  bool HandleAllocated() const { return FWidth > 0 && FHeight > 0; }

  // Fills the transparent parts of images drawn with CLR_DEFAULT; clNone leaves them out.
  TColor BkColor = clNone;
  // The colour of blended drawing, kept for the callers that pass it on.
  TColor BlendColor = clNone;

  // Adds the images of a strip as wide as a multiple of Width: Mask's white pixels are
  // transparent (no mask: none are). Answers the index of the first added image, -1 when
  // nothing could be added.
  int Add(TBitmap* Image, TBitmap* Mask);
  // The same with the pixels of MaskColor transparent (clDefault: the strip's lower-left pixel).
  int AddMasked(TBitmap* Image, TColor MaskColor);
  void Delete(int Index);
  void Clear();

  // Draws image Index with its top-left at (X, Y), as ImageList_DrawEx; false for an index
  // outside the list.
  bool DrawImage(TCanvas* Canvas, int Index, int X, int Y, int DX, int DY, uint32_t Bk,
                 uint32_t Style);

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);

 protected:
  // Tells every registered link.
  void Change();

 private:
  struct TImage;
  int AddImages(TBitmap* Image, const std::vector<bool>& Transparent);

  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<TImage>> FImages;
  std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
  FW_CLASS(TImageList, TCustomImageList)
 public:
  using TCustomImageList::TCustomImageList;
};

// Draws image Index of List at (X, Y) of Canvas. Bk: CLR_NONE draws transparently, CLR_DEFAULT
// fills the transparent parts with the list's BkColor (transparently when that is clNone), any
// other value fills them with that colour. ILD_TRANSPARENT always draws transparently;
// ILD_MASK draws the mask instead of the image: black where the image is opaque, white where it
// is transparent. DX and DY of 0 mean the image's size; otherwise only that much of it is
// drawn. Fg (the blend colour) is accepted for the callers that pass it. False for an index
// outside the list.
bool ImageList_DrawEx(TCustomImageList* List, int Index, TCanvas* Canvas, int X, int Y, int DX,
                      int DY, uint32_t Bk, uint32_t Fg, uint32_t Style);
