#pragma once
// The memo: an edit of several lines that breaks lines at Enter, can take Tab as a character,
// wraps its lines at its width (WordWrap) or scrolls sideways, and shows a vertical scroll bar
// of its own. Lines is a live view of its text, one string per line.

#include <memory>

#include "framework/ControlTypes.h"
#include "framework/Edit.h"
#include "framework/WindowScrollBar.h"

class TStrings;

class TMemo : public TCustomEdit {
  FW_CLASS(TMemo, TCustomEdit)
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  // The text as lines (split at CR LF, LF or CR); changing the list changes the text.
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value);
  // Long lines break at the memo's width; off, the view scrolls sideways instead.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Tab types a tab character instead of moving the focus on.
  bool WantTabs = false;
  // Only ssVertical and ssBoth show a bar: lines never run past the width while wrapping.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  TRect GetClientRect() const override;
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;
  // Read right to left unmirrored, the bar stands at the left.
  void CMBiDiModeChanged(TMessage& Message) override;

 private:
  bool VertBarShown() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }
  // Where the bar stands, in client coordinates (beside the client area).
  TRect VertBarRect() const;
  void PlaceVertBar();
  void UpdateVertBar();
  void VertScroll(int Code, int Pos);
  bool HandleBarMouse(TMessage& Message);

  std::unique_ptr<TStrings> FLines;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  TWindowScrollBar FVertBar{this, SB_VERT};
};
