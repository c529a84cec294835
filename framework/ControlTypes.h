#pragma once
// Small enumerations that controls and their settings share.

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
