#pragma once
// The face of a combo's button: an ellipsis, a drop-down arrow, or a glyph of the
// application's. Shared by the combos, the date/time picker and the option rows' pick lists.

enum TwwComboButtonStyle { cbsEllipsis, cbsDownArrow, cbsCustom };
