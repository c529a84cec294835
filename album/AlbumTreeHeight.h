#pragma once
// The folder tree's height on the Album page; a movie showing under it may take part of it.

constexpr int AlbumTreeHeight = 200;
