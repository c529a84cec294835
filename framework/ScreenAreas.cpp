/*
 * Gives the rectangles needed to place top-level windows, built with Bounds from a position and a
 * size.
 */
#include "framework/ScreenAreas.h"

#include <QGuiApplication>
#include <QScreen>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/internal/ControlWindow.h"

namespace {

TRect AvailableArea(const QScreen* Screen) {
  const QRect r = Screen->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

std::vector<TRect> ScreenWorkAreas() {
  Application->Initialize();
  std::vector<TRect> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  // Without a primary screen the list is empty, so a caller must check before taking the first
  // entry.
  if (!primary) return areas;
  areas.push_back(AvailableArea(primary));
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary) areas.push_back(AvailableArea(screen));
  return areas;
}

TRect FramedBoundsRect(const TCustomForm* Form) {
  // The frame holds a width for each side: a form 400 wide with 4 at either side gives 408.
  const TRect frame = FrameWidths(Form->Window());
  return Bounds(Form->Left(), Form->Top(), Form->Width() + frame.Left + frame.Right,
                Form->Height() + frame.Top + frame.Bottom);
}
