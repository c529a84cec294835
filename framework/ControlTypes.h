#pragma once
// Small enumerations that controls and their settings share.

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Reading order and layout: right-to-left mirrors the layout and aligns to the right;
// NoAlign keeps the alignment the control was given; ReadingOnly only reads text right to left.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
