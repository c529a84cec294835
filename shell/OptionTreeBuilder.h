#pragma once
// Builds an option item tree from its catalogue, in place of a form loader.

#include <functional>
#include <string>
#include <vector>

#include "inspector/wwInspectorTree.h"
#include "shell/OptionCatalogue.h"

// The main window's handler of the given name, or an empty function when it has none.
using TOptionHandlerLookup = std::function<TwwInspectorItemChanged(const std::string& HandlerName)>;

// Appends one item per catalogue row to Tree, children under the row before them of the
// next lower level. Each item gets its caption, key, design value, pick list (check box,
// plain or mapped list; a combo box's entries belong to its editor control), flags and,
// through Handlers, its change handler. Editor controls are attached by their owner.
void BuildOptionTree(TwwInspectorTree& Tree, const std::vector<TOptionRow>& Rows,
                     const TOptionHandlerLookup& Handlers = {});
