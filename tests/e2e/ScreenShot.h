#pragma once
// What a test display shows, read once, and the things a user finds on it by eye: a picture of
// one grey, a marked option row, the open/close boxes of the option groups, colour swatches.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"

// The screen as 8-bit red, green and blue, without the pointer (which would hide what it
// points at); empty when it cannot be read. Read whole, as it is: xwd's reading of the root
// window leaves black a window that lies wholly over another one.
class TScreenShot {
 public:
  explicit TScreenShot(const TXDisplay& Display) {
    const std::string command = "ffmpeg -v error -f x11grab -draw_mouse 0 -i " + Display.Name() +
                                " -frames:v 1 -c:v ppm -f image2pipe - 2>/dev/null";
    std::string shot;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        shot.append(buffer, n);
      ::pclose(pipe);
    }
    std::istringstream header(shot);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    if (magic != "P6" || maximum != 255 || !header) return;
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    if (shot.size() < start + 3 * static_cast<std::size_t>(width) * height) return;
    FBytes.assign(shot.begin() + static_cast<std::ptrdiff_t>(start), shot.end());
    Width = width;
    Height = height;
  }

  int Width = 0;
  int Height = 0;

  // Exactly this colour at X, Y (inside the screen).
  bool Is(int X, int Y, uint8_t Red, uint8_t Green, uint8_t Blue) const {
    const uint8_t* p = At(X, Y);
    return p[0] == Red && p[1] == Green && p[2] == Blue;
  }
  // Dark as text and lines are drawn, or light as a cell's background.
  bool Dark(int X, int Y) const { return Sum(X, Y) < 200; }
  bool Light(int X, int Y) const { return Sum(X, Y) > 600; }

 private:
  const uint8_t* At(int X, int Y) const {
    return reinterpret_cast<const uint8_t*>(FBytes.data()) +
           3 * (static_cast<std::size_t>(Y) * Width + X);
  }
  int Sum(int X, int Y) const {
    const uint8_t* p = At(X, Y);
    return p[0] + p[1] + p[2];
  }

  std::string FBytes;
};

struct TScreenBox {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // empty
  bool Empty() const { return Right < Left; }
  int CentreX() const { return (Left + Right) / 2; }
  int CentreY() const { return (Top + Bottom) / 2; }
};

// Where the screen shows pixels of exactly Grey; empty when it shows none.
inline TScreenBox GreyOnScreen(const TScreenShot& Shot, int Grey) {
  TScreenBox box{Shot.Width, Shot.Height, -1, -1};
  const auto grey = static_cast<uint8_t>(Grey);
  for (int y = 0; y < Shot.Height; ++y)
    for (int x = 0; x < Shot.Width; ++x) {
      if (!Shot.Is(x, y, grey, grey, grey)) continue;
      box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x), box.Bottom = std::max(box.Bottom, y);
    }
  return box;
}
inline TScreenBox GreyOnScreen(const TXDisplay& Display, int Grey) {
  return GreyOnScreen(TScreenShot(Display), Grey);
}

// Five full blocks: typed into an option row, its value shows as a black bar that nothing
// else in the window draws (the tests show a grey picture, not the test pattern). Selected,
// the blocks are drawn in the selection's text colour and the bar is gone.
constexpr const char* kRowMarker = "\u2588\u2588\u2588\u2588\u2588";

// The black bar of kRowMarker: runs of exact black at least 30 pixels long that start right
// after a light pixel, stacked at one left edge 8 to 24 rows high (the desktop's black
// around the window touches the screen's edge or stacks far higher). Empty when none shows.
inline TScreenBox MarkerOnScreen(const TScreenShot& Shot) {
  std::vector<int> stack(static_cast<std::size_t>(Shot.Width), 0);  // rows so far, by left
  for (int y = 0; y <= Shot.Height; ++y) {
    std::vector<int> next(stack.size(), 0);
    for (int x = 1; y < Shot.Height && x < Shot.Width;) {
      if (!Shot.Is(x, y, 0, 0, 0) || !Shot.Light(x - 1, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < Shot.Width && Shot.Is(end, y, 0, 0, 0)) ++end;
      if (end - x >= 30 && end < Shot.Width)
        next[static_cast<std::size_t>(x)] = stack[static_cast<std::size_t>(x)] + 1;
      x = end;
    }
    // A stack that ended on the row before is the bar when it is as high as a line of text.
    for (int x = 0; x < Shot.Width; ++x) {
      const int rows = stack[static_cast<std::size_t>(x)];
      if (rows >= 8 && rows <= 24 && next[static_cast<std::size_t>(x)] == 0) {
        TScreenBox box{x, y - rows, x, y - 1};
        while (box.Right + 1 < Shot.Width && Shot.Is(box.Right + 1, box.CentreY(), 0, 0, 0))
          ++box.Right;
        return box;
      }
    }
    stack.swap(next);
  }
  return {};
}

struct TToggleBox {
  int X = 0, Y = 0;  // the centre
  bool Open = false;
};

// The 9 x 9 boxes by which option groups open (a plus) and close (a minus), top to bottom.
inline std::vector<TToggleBox> ToggleBoxesOnScreen(const TScreenShot& Shot) {
  std::vector<TToggleBox> boxes;
  for (int top = 0; top + 9 <= Shot.Height; ++top)
    for (int left = 0; left + 9 <= Shot.Width; ++left) {
      bool frame = true;
      for (int i = 0; i < 9 && frame; ++i)
        frame = Shot.Dark(left + i, top) && Shot.Dark(left + i, top + 8) &&
                Shot.Dark(left, top + i) && Shot.Dark(left + 8, top + i);
      // Inside: a light ring, then the minus, with or without the plus's upright.
      for (int i = 1; i < 8 && frame; ++i)
        frame = Shot.Light(left + i, top + 1) && Shot.Light(left + i, top + 7) &&
                Shot.Light(left + 1, top + i) && Shot.Light(left + 7, top + i);
      if (!frame || !Shot.Dark(left + 2, top + 4) || !Shot.Dark(left + 6, top + 4)) continue;
      boxes.push_back({left + 4, top + 4, !Shot.Dark(left + 4, top + 2)});
    }
  return boxes;
}

// The squares of exactly Red, Green, Blue, 9 to 12 pixels a side, that colour rows and colour
// lists draw beside a colour's name, top to bottom. A square counts only where nothing of its
// colour touches it, so a larger patch of the colour in a picture is none.
inline std::vector<TScreenBox> SwatchesOnScreen(const TScreenShot& Shot, uint8_t Red, uint8_t Green,
                                                uint8_t Blue) {
  const auto is = [&](int X, int Y) {
    return X >= 0 && Y >= 0 && X < Shot.Width && Y < Shot.Height && Shot.Is(X, Y, Red, Green, Blue);
  };
  std::vector<TScreenBox> swatches;
  for (int top = 0; top < Shot.Height; ++top)
    for (int left = 0; left < Shot.Width; ++left) {
      if (!is(left, top) || is(left - 1, top) || is(left, top - 1)) continue;
      TScreenBox box{left, top, left, top};
      while (is(box.Right + 1, top)) ++box.Right;
      while (is(left, box.Bottom + 1)) ++box.Bottom;
      const int width = box.Right - left + 1, height = box.Bottom - top + 1;
      bool square = width >= 9 && width <= 12 && height >= 9 && height <= 12;
      for (int y = top - 1; y <= box.Bottom + 1 && square; ++y)
        for (int x = left - 1; x <= box.Right + 1 && square; ++x)
          square = is(x, y) == (x >= left && x <= box.Right && y >= top && y <= box.Bottom);
      if (square) swatches.push_back(box);
    }
  return swatches;
}
