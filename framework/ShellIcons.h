#pragma once
// The pictures the shell views show beside an entry: a folder, a picture, a movie or any other
// file, 16 or 32 pixels square. They come from the desktop's icon theme where one is
// installed; without one they are drawn.

#include <string>

class TCanvas;
struct TShellFolder;

enum TShellIconKind { sikFolder, sikPicture, sikMovie, sikFile };

// The size of the icons beside the entries of the shell's tree and combo box.
constexpr int kSmallShellIconSize = 16;

// The kind of picture an entry shows, by its folder flag and its extension.
TShellIconKind ShellIconKind(const TShellFolder& Entry);
// Draws the icon of Kind, Size (16 or 32) pixels square, at (X, Y).
void DrawShellIcon(TCanvas* Canvas, TShellIconKind Kind, int Size, int X, int Y);
