#pragma once
// The drawing surface. A canvas draws into pixel memory it is bound to: a bitmap's own store
// or any 24-bit, top-down buffer of blue-green-red pixels whose rows are padded to a multiple
// of 4 bytes, so drawing calls and direct pixel access share the same bytes.
//
// The rules are those of the classic device context, exactly and without antialiasing:
// rectangles exclude their right and bottom edges, a line leaves its end point unpainted,
// raster operations combine source, destination and brush bit by bit.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/Color.h"
#include "framework/GraphicsObjects.h"
#include "framework/Types.h"

class TGraphic;
class TRegion;

// Pixel memory a canvas draws into: top-down rows of Stride bytes, BitCount bits per pixel
// (1, 4, 8, 16, 24 or 32), Colors holding ColorCount table entries for 1, 4 and 8 bits.
struct TPixelBuffer {
  uint8_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  int BitCount = 24;
  const TRGBQuad* Colors = nullptr;
  int ColorCount = 0;
};

// Background modes of text output.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations of CopyRect/BitBlt/StretchBlt (source S, destination D, brush P).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
constexpr TCopyMode SRCCOPY = cmSrcCopy;
constexpr TCopyMode SRCPAINT = cmSrcPaint;
constexpr TCopyMode SRCAND = cmSrcAnd;
constexpr TCopyMode SRCINVERT = cmSrcInvert;
constexpr TCopyMode SRCERASE = cmSrcErase;
constexpr TCopyMode NOTSRCCOPY = cmNotSrcCopy;
constexpr TCopyMode PATCOPY = cmPatCopy;
constexpr TCopyMode PATINVERT = cmPatInvert;
constexpr TCopyMode DSTINVERT = cmDstInvert;
constexpr TCopyMode BLACKNESS = cmBlackness;
constexpr TCopyMode WHITENESS = cmWhiteness;

// DrawText format flags.
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_EDITCONTROL = 0x2000;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
constexpr uint32_t DT_RTLREADING = 0x20000;

// Text flags of the canvas (TextFlags).
constexpr uint32_t ETO_RTLREADING = 0x80;

// DrawEdge borders and sides.
constexpr uint32_t BDR_RAISEDOUTER = 0x1;
constexpr uint32_t BDR_SUNKENOUTER = 0x2;
constexpr uint32_t BDR_RAISEDINNER = 0x4;
constexpr uint32_t BDR_SUNKENINNER = 0x8;
constexpr uint32_t BDR_OUTER = 0x3;
constexpr uint32_t BDR_INNER = 0xC;
constexpr uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr uint32_t BF_LEFT = 0x1;
constexpr uint32_t BF_TOP = 0x2;
constexpr uint32_t BF_RIGHT = 0x4;
constexpr uint32_t BF_BOTTOM = 0x8;
constexpr uint32_t BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr uint32_t BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr uint32_t BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr uint32_t BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr uint32_t BF_MIDDLE = 0x800;
constexpr uint32_t BF_SOFT = 0x1000;
constexpr uint32_t BF_ADJUST = 0x2000;
constexpr uint32_t BF_FLAT = 0x4000;
constexpr uint32_t BF_MONO = 0x8000;

// DrawFrameControl kinds and states.
constexpr uint32_t DFC_SCROLL = 3;
constexpr uint32_t DFC_BUTTON = 4;
constexpr uint32_t DFCS_BUTTONCHECK = 0x0;
constexpr uint32_t DFCS_BUTTONRADIO = 0x4;
constexpr uint32_t DFCS_BUTTON3STATE = 0x8;
constexpr uint32_t DFCS_BUTTONPUSH = 0x10;
constexpr uint32_t DFCS_SCROLLUP = 0x0;
constexpr uint32_t DFCS_SCROLLDOWN = 0x1;
constexpr uint32_t DFCS_SCROLLLEFT = 0x2;
constexpr uint32_t DFCS_SCROLLRIGHT = 0x3;
constexpr uint32_t DFCS_SCROLLCOMBOBOX = 0x5;
constexpr uint32_t DFCS_INACTIVE = 0x100;
constexpr uint32_t DFCS_PUSHED = 0x200;
constexpr uint32_t DFCS_CHECKED = 0x400;
constexpr uint32_t DFCS_ADJUSTRECT = 0x2000;
constexpr uint32_t DFCS_FLAT = 0x4000;
constexpr uint32_t DFCS_MONO = 0x8000;

class TCanvas : public TPersistent {
  FW_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  ~TCanvas() override;

  // Binds the canvas to pixel memory (the buffer stays the caller's); drawing state is
  // reset as for a fresh device context. An unbound canvas draws nothing.
  void Bind(const TPixelBuffer& Buffer);
  void Bind(uint8_t* Bits24, int Width, int Height, int Stride);
  void Unbind();
  bool Bound() const;
  const TPixelBuffer& Buffer() const;

  TFont* Font() { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TPen* Pen() { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint PenPos() const;
  void SetPenPos(TPoint Value);

  // Pixel access in logical coordinates; reading outside the surface gives clNone, writing
  // outside the clip does nothing.
  TColor Pixels(int X, int Y) const;
  void SetPixels(int X, int Y, TColor Color);

  // Lines with the pen (style, width and mode); the end point is not painted.
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polyline(std::span<const TPoint> Points);
  // Shapes: outlined with the pen, filled with the brush (unless clear).
  void Polygon(std::span<const TPoint> Points);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  // Brush-only fills and frames.
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  // Inverts every other pixel of R's one-pixel frame; drawing it twice restores the pixels.
  void DrawFocusRect(const TRect& R);

  // Pictures: at their own size, stretched (nearest neighbour), and blits between canvases
  // with a raster operation. A monochrome source paints its 0 bits in the text colour and
  // its 1 bits in the background colour of this canvas.
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  void BitBlt(int X, int Y, int Width, int Height, TCanvas* Source, int XSrc, int YSrc,
              TCopyMode Rop);
  void StretchBlt(const TRect& Dest, TCanvas* Source, const TRect& SourceRect, TCopyMode Rop);
  // A raster operation of the brush and the pixels only (BLACKNESS, PATCOPY, DSTINVERT...).
  void PatBlt(int X, int Y, int Width, int Height, TCopyMode Rop);
  // Copies SourceRect into Dest (stretched) leaving out source pixels of colour Key.
  void TransparentStretchBlt(const TRect& Dest, TCanvas* Source, const TRect& SourceRect,
                             TColor Key);

  // Text with the font; the cell background is filled with the background colour when the
  // background mode is OPAQUE. TextOut moves the pen position to the end of the text.
  void TextOut(int X, int Y, const std::string& Text);
  // Text clipped to R; R is filled with the brush first unless the brush is clear.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TSize TextExtent(const std::string& Text);
  // Formatted text in R (DT_ flags). With DT_CALCRECT nothing is drawn and R becomes the
  // rectangle the text needs. Returns the height of the text.
  int DrawText(const std::string& Text, TRect& R, uint32_t Format);

  // With ETO_RTLREADING among the text flags, TextOut, TextRect and DrawText read right to
  // left, as DrawText does with DT_RTLREADING: the text's base direction is right to left, so
  // its runs are ordered from the right (neutral characters such as punctuation at its ends
  // go with the base direction), while a run of left-to-right letters still reads forwards.
  // Saved and restored with the DC.
  uint32_t TextFlags();
  void SetTextFlags(uint32_t Value);

  // Spreads BreakExtra more pixels over the next TextOut's first BreakCount blanks (each gets
  // BreakExtra div BreakCount, the first BreakExtra mod BreakCount one more); (0, 0) ends it.
  void SetTextJustification(int BreakExtra, int BreakCount);

  // Three-dimensional borders (BDR_/EDGE_ and BF_ flags) and the system's control faces.
  void DrawEdge(TRect& R, uint32_t Edge, uint32_t Flags);
  void DrawFrameControl(TRect& R, uint32_t Kind, uint32_t State);

  // Text and background state of the device context. Changing the font sets the text
  // colour; changing the brush sets the background colour, and OPAQUE for a solid brush,
  // TRANSPARENT for a clear one; explicit calls made afterwards win until the next change.
  int BkMode();
  void SetBkMode(int Mode);
  TColor BkColor();
  void SetBkColor(TColor Color);
  TColor TextColor();
  void SetTextColor(TColor Color);

  // Clipping, in logical coordinates. ClipRect is the bounding box of the drawable area.
  TRect ClipRect() const;
  void IntersectClipRect(const TRect& R);
  void ExcludeClipRect(const TRect& R);
  // Restricts drawing to Region (logical coordinates at the time of the call); nullptr
  // removes the clip.
  void SelectClipRgn(const TRegion* Region);

  // Saved drawing state: clip, window origin, pen position, text and background state.
  // RestoreDC(-1) restores the last saved state; a positive index restores that save.
  int SaveDC();
  bool RestoreDC(int Index);

  // Logical point (X, Y) is drawn at device pixel (X - Org.X, Y - Org.Y).
  TPoint WindowOrg() const;
  void SetWindowOrg(TPoint Org);
  // Right-to-left layout: with mirroring on, the origin lies at Width and x runs leftwards,
  // so logical pixel column x is drawn at Width - 1 - x (after the window origin). Shapes,
  // frames, clips and pictures from unmirrored canvases come out reflected; text keeps
  // reading forwards, placed where its mirrored box lies. Saved and restored with the DC.
  void SetMirroring(bool On, int Width);
  bool Mirrored() const;

  // Fired after every drawing operation.
  std::function<void(TObject* Sender)> OnChange;

  struct TState;

 private:
  void Require();
  void Changed();
  void FontChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  bool FFontDirty = true;
  bool FBrushDirty = true;
  std::unique_ptr<TState> FState;
};
