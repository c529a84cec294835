#pragma once
// The links the rich-edit control detects in its text.

#include <QString>
#include <vector>

#include "framework/RichEdit.h"

// The URLs of a paragraph's text, as ranges of it.
std::vector<TCharRange> LinksIn(const QString& Text);
