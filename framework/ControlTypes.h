#pragma once
// Small enumerations that controls and their settings share.

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
