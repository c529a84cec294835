#pragma once
// The caption renderer of labels, fc buttons and status panels: one or more lines of text,
// turned by any angle, with a drop shadow, an extrusion, an outline or an embossed look, word
// wrap with optional full justification, alignment, and colours for a disabled owner. Each
// owner makes one, hands it its font, its canvas and three callbacks, and before every paint
// sets the text and the rectangle and calls Draw.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/ControlTypes.h"
#include "framework/Set.h"

enum TfcTextOption { toShowAccel, toShowEllipsis, toFullJustify };
using TfcTextOptions = TSet<TfcTextOption>;
enum TfcTextStyle { fclsDefault, fclsLowered, fclsRaised, fclsOutline };
// The extrusion's direction; its step (see fcOrientationStep) points from the far layer
// towards the face.
enum TfcOrientation {
  fcTopLeft,
  fcTopRight,
  fcBottomLeft,
  fcBottomRight,
  fcTop,
  fcRight,
  fcLeft,
  fcBottom
};
enum TfcVAlignment { vaTop, vaVCenter, vaBottom };

TPoint fcOrientationStep(TfcOrientation Orientation);
// x - 0.4999 rounded to the nearest integer, ties to even.
int fcTextRound(double X);

// Repaint the owner (may be empty), re-fit the owner's size, and whether the text is drawn
// enabled.
struct TfcTextCallbacks {
  std::function<void()> OnInvalidate;
  std::function<void()> OnAdjustBounds;
  std::function<bool()> OnGetTextEnabled;
};
TfcTextCallbacks MakeTextCallbacks(std::function<bool()> GetTextEnabled,
                                   std::function<void()> AdjustBounds,
                                   std::function<void()> Invalidate);

class TfcText;

class TfcShadowEffects : public TPersistent {
  FW_CLASS(TfcShadowEffects, TPersistent)
 public:
  explicit TfcShadowEffects(TfcText* AOwner) : FOwner(AOwner) {}

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int XOffset() const { return FXOffset; }
  void SetXOffset(int Value);
  int YOffset() const { return FYOffset; }
  void SetYOffset(int Value);
  // The room the shadow takes: none while disabled; beside an extrusion only the components
  // that point the extrusion's way.
  TPoint GetEffectiveOffset() const;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  TfcText* FOwner;
  TColor FColor = clBtnShadow;
  bool FEnabled = false;
  int FXOffset = 10;
  int FYOffset = 10;
};

class TfcExtrudeEffects : public TPersistent {
  FW_CLASS(TfcExtrudeEffects, TPersistent)
 public:
  explicit TfcExtrudeEffects(TfcText* AOwner) : FOwner(AOwner) {}

  int Depth() const { return FDepth; }
  void SetDepth(int Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TColor FarColor() const { return FFarColor; }
  void SetFarColor(TColor Value);
  TColor NearColor() const { return FNearColor; }
  void SetNearColor(TColor Value);
  TfcOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TfcOrientation Value);
  bool Striated() const { return FStriated; }
  void SetStriated(bool Value);
  // The room the layers take: none while disabled; (Depth, Depth), or per axis of the step.
  TPoint GetExtent(bool PerAxis) const;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  TfcText* FOwner;
  int FDepth = 10;
  bool FEnabled = false;
  TColor FFarColor = clBlack;
  TColor FNearColor = clBlack;
  TfcOrientation FOrientation = fcBottomRight;
  bool FStriated = false;
};

class TfcDisabledColors : public TPersistent {
  FW_CLASS(TfcDisabledColors, TPersistent)
 public:
  explicit TfcDisabledColors(TfcText* AOwner) : FOwner(AOwner) {}

  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value);
  TColor ShadeColor() const { return FShadeColor; }
  void SetShadeColor(TColor Value);

 private:
  TfcText* FOwner;
  TColor FHighlightColor = clBtnHighlight;
  TColor FShadeColor = clBtnShadow;
};

class TfcText : public TPersistent {
  FW_CLASS(TfcText, TPersistent)
 public:
  TfcText(TfcTextCallbacks ACallbacks, TFont* AFont, TCanvas* ACanvas);
  ~TfcText() override;

  // Where the face text is drawn; computed by PrepareFont, moved by the extrusion.
  TRect TextRect;
  // The owner's canvas; owners may replace it before drawing.
  TCanvas* Canvas = nullptr;
  // DrawText format flags.
  uint32_t DrawFlags = DT_NOCLIP;
  TfcTextCallbacks Callbacks;
  // The rectangle the owner gives; Draw narrows it for alignment.
  TRect DrawRect;
  // Set by an owner laid out right to left: left and right alignment trade places.
  bool RightToLeft = false;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Alignment as drawn: mirrored when RightToLeft.
  TAlignment ShownAlignment() const;
  TfcVAlignment VAlignment() const { return FVAlignment; }
  void SetVAlignment(TfcVAlignment Value);
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value);
  TColor ShadeColor() const { return FShadeColor; }
  void SetShadeColor(TColor Value);
  TColor OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(TColor Value);
  int LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(int Value);
  TfcTextOptions Options() const { return FOptions; }
  void SetOptions(TfcTextOptions Value);
  // Degrees counter-clockwise, kept within 0..359 (a negative whole turn reads 360).
  int Rotation() const { return FRotation; }
  void SetRotation(int Value);
  TfcTextStyle Style() const { return FStyle; }
  void SetStyle(TfcTextStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& S) { FText = S; }
  void SetDrawRect(const TRect& R) { DrawRect = R; }

  TfcShadowEffects* Shadow() const { return FShadow.get(); }
  TfcExtrudeEffects* ExtrudeEffects() const { return FExtrudeEffects.get(); }
  TfcDisabledColors* DisabledColors() const { return FDisabledColors.get(); }
  TFont* Font() const { return FFont; }

  // The canvas of the buffer while a double-buffered draw runs, else Canvas.
  virtual TCanvas* GetCanvas();
  // The turned font the text is drawn with, made from the owner's font.
  virtual void GetLogFont(TFont& LogFont);
  virtual TSize GetTextSize();
  virtual TSize GetRotatedSize(bool Unclamped);
  virtual TRect CalcTextRect(bool Unclamped);
  virtual void DrawHighlight();
  virtual void DrawOutline();
  virtual void DrawShadow(TRect R);
  virtual void DrawLines(TRect R);
  // The rectangle the text takes, measured with the turned font.
  virtual void CalcRect(bool Unclamped, TRect& R);
  virtual void CallInvalidate();
  // Paints Text into DrawRect; the caller clears the canvas brush first.
  virtual void Draw();
  virtual void DrawStandard();
  virtual void DrawOutlined();
  virtual void DrawEmbossed(bool Raised);
  virtual void PrepareFont();
  // Copies F's look into the owner's font.
  virtual void AssignFont(TFont* F);

  void CallAdjustBounds();

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  bool TextEnabled();
  double Radians() const;
  void DrawUnbuffered();
  void DrawBuffered();
  void DrawExtrusion();
  void DrawEmbossedText(bool Raised);
  void DrawFace(TColor Color);
  void DrawJustifiedLines(const TRect& R, int LineHeight, int MaxLines);
  void Repaint(bool AdjustBounds);

  TAlignment FAlignment = taLeftJustify;
  TfcVAlignment FVAlignment = vaTop;
  TColor FHighlightColor = clBtnHighlight;
  TColor FShadeColor = clBtnShadow;
  TColor FOutlineColor = clBlack;
  int FLineSpacing = 5;
  TfcTextOptions FOptions{toShowAccel};
  int FRotation = 0;
  TfcTextStyle FStyle = fclsDefault;
  bool FWordWrap = false;
  bool FDoubleBuffered = false;
  std::string FText;
  TFont* FFont;
  std::unique_ptr<TfcShadowEffects> FShadow;
  std::unique_ptr<TfcExtrudeEffects> FExtrudeEffects;
  std::unique_ptr<TfcDisabledColors> FDisabledColors;
  // The buffer of a double-buffered draw, and its canvas, only while it runs.
  bool FBuffering = false;
  std::unique_ptr<TBitmap> FBufferBitmap;
  TCanvas* FBufferCanvas = nullptr;
};

// The caption renderer as the controls publish it (TextOptions).
class TfcCaptionText : public TfcText {
  FW_CLASS(TfcCaptionText, TfcText)
 public:
  using TfcText::TfcText;
};
