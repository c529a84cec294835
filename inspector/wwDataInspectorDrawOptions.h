#pragma once
// The two option objects only the inspector's drawing reads: the optional fixed row at the
// top (TwwInspectorIndicatorRow) and the glyphs of the expand and collapse buttons
// (TwwInspectorButtonOptions).

#include <memory>
#include <string>

#include "framework/Bitmap.h"
#include "framework/Color.h"
#include "framework/ControlTypes.h"
#include "framework/Persistent.h"

class TwwDataInspector;

class TwwInspectorIndicatorRow : public TPersistent {
  FW_CLASS(TwwInspectorIndicatorRow, TPersistent)
 public:
  explicit TwwInspectorIndicatorRow(TwwDataInspector* Inspector) : FInspector(Inspector) {}

  // Row 0 becomes (or stops being) the indicator row; the rows are rebuilt.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // 0: the inspector's default row height.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TAlignment Value);

 private:
  void InvalidateCaptionCell();

  TwwDataInspector* FInspector;
  bool FEnabled = false;
  std::string FCaption;
  TColor FColor = clBtnFace;
  int FHeight = 0;
  TAlignment FTextAlignment = taLeftJustify;
};

class TwwInspectorButtonOptions : public TPersistent {
  FW_CLASS(TwwInspectorButtonOptions, TPersistent)
 public:
  explicit TwwInspectorButtonOptions(TwwDataInspector* Inspector);
  ~TwwInspectorButtonOptions() override;

  // Empty glyphs give the drawn 9 x 9 button.
  TBitmap* ExpandGlyph() const { return FExpandGlyph.get(); }
  void SetExpandGlyph(TBitmap* Value);
  TBitmap* CollapseGlyph() const { return FCollapseGlyph.get(); }
  void SetCollapseGlyph(TBitmap* Value);
  bool TransparentGlyphs = false;

 private:
  TwwDataInspector* FInspector;
  std::unique_ptr<TBitmap> FExpandGlyph;
  std::unique_ptr<TBitmap> FCollapseGlyph;
};
