#pragma once
// TwwRulerPanel: the ruler of the rich text editor. Over a white strip it draws a scale in
// the editor control's unit (inches in eighths, centimetres in quarters) at the screen's
// pixels per inch, and carries three markers for the current paragraph's left indent,
// right indent and first line. Dragging a marker sets that indent, snapped to the scale's
// ticks; the right marker stays 48 pixels clear of both left markers.

#include "framework/Panel.h"

class TwwCustomRichEdit;
class TwwTrackIcon;

class TwwRulerPanel : public TPanel {
  FW_CLASS(TwwRulerPanel, TPanel)
 public:
  // The right marker keeps this many pixels from either left marker.
  static constexpr int MinimumLineWidth = 48;

  explicit TwwRulerPanel(TComponent* AOwner);

  // The editor control the ruler measures and formats (set by its window).
  TwwCustomRichEdit* RichEdit = nullptr;
  // The markers (made by CreateMarkers); nil until then.
  TwwTrackIcon* LeftIndentMarker = nullptr;
  TwwTrackIcon* RightIndentMarker = nullptr;
  TwwTrackIcon* FirstLineMarker = nullptr;

  // The strip the scale is drawn in: the panel less 6 pixels at the sides and 4 above and
  // below, taken again whenever the panel is sized.
  TRect RulerRect() const { return FRulerRect; }
  void ResetRulerRect();

  // Makes the three markers, owned by Owner, on the ruler at the ends of the strip, the
  // first-line marker 10 pixels in; their drags end in MarkerEndDrag.
  void CreateMarkers(TComponent* Owner);
  // Makes the strip as long as Control's printed line (page width less both side margins).
  void FitToPrinterWidth(TwwCustomRichEdit* Control);
  // Places the markers at the indents of the editor control's current paragraph.
  void SyncMarkers();
  // A marker was dropped: it snaps to the scale and its indent goes to the paragraph.
  void MarkerEndDrag(TObject* Marker);

  // The editor control's screen pixels per unit, and scale ticks per unit.
  double PixelsPerUnit() const;
  int TicksPerUnit() const;
  int PixelsToTwips(int X) const;
  int TwipsToPixels(int Twips) const;

 protected:
  void Paint() override;
  void Resize() override;

 private:
  int ScreenPixelsPerInch() const;
  // The scale's length in units.
  double ScaleLength() const;
  void PaintBorder();
  void PaintScale();
  // The marker's position on the scale, cut down to a tick and kept within its bounds.
  int SnappedLeft(const TwwTrackIcon* Marker) const;
  void ApplyLeftIndents();
  void ApplyRightIndent();

  TRect FRulerRect;
};
