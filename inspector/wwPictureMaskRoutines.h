#pragma once
// Picture masks kept in a component's published "PictureMasks" list, one entry per field:
// field name, TAB, mask, TAB, auto-fill flag ("T" or "F"), TAB, a second flag of the same
// form. Field names compare ignoring case.

#include <string>

class TObject;
class TCustomEdit;

// Mask, AutoFill and Flag2 of the field's first entry; without one, an empty mask and
// both flags true. UseTableMask asks for a table's own mask (the library's tables keep one
// per field); when it has one it wins, and a different mask in the list is replaced by it.
void GetFieldPictureMask(TObject* Component, const std::string& FieldName, bool UseTableMask,
                         std::string& Mask, bool& AutoFill, bool& Flag2);
// Rewrites the field's first entry (appends one when there is none and the mask is not
// empty; deletes it when the resulting mask is empty). A library table's own mask for the
// field replaces Mask. Each Keep flag takes that value
// from the existing entry instead of the given one.
void SetFieldPictureMask(TObject* Component, const std::string& FieldName, const std::string& Mask,
                         bool AutoFill, bool Flag2, bool KeepMask, bool KeepAutoFill,
                         bool KeepFlag2);
// True for an empty text, else when the text is complete for the mask (no auto-fill).
bool IsValidPictureText(const std::string& Mask, const std::string& Text);

// Types Key into Control through the mask: the text before the selection, Key and the text
// after it must stay a complete or incomplete text (auto-filled with AutoFill); a key the
// mask refuses beeps. Key becomes #0 and the answer is true for every printable key when
// the selection reaches the end of the text; otherwise nothing happens (false).
bool ApplyPictureMaskKey(TCustomEdit* Control, const std::string& Mask, bool AutoFill, char& Key);
