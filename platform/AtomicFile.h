#pragma once
// Replacing a whole file so that readers see either the old or the new content, never a
// truncated one.

#include <string>
#include <string_view>

// Writes Content to a new file beside Path, flushes it to disk, gives it the permission
// bits Mode and renames it over Path. Raises EFCreateError naming Path when any step
// fails; Path then keeps its previous content.
void ReplaceFileAtomically(const std::string& Path, std::string_view Content, unsigned Mode);
