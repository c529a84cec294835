#include "shell/HelpPage.h"

#include <vector>

#include "framework/SysUtils.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionHints.h"

namespace {

// The rows as nested lists, one level of list for each level of the tree. The "Misc" group
// holds the window's own state and a row hidden inside a group (with its own rows) is never
// shown, so they are left out; a group hidden at design, "Motion Detection", shows with the
// capture driver and is listed.
std::string OptionList(const std::vector<TOptionRow>& Rows) {
  std::string html;
  int open = 0;
  int skipBelow = -1;  // the level of the row being left out with its own rows; -1 for none
  for (const TOptionRow& row : Rows) {
    if (skipBelow >= 0 && row.Level > skipBelow) continue;
    skipBelow = -1;
    if ((row.Level == 0 && row.TagString == "Misc") || (row.Level > 0 && !row.Visible)) {
      skipBelow = row.Level;
      continue;
    }
    for (; open <= row.Level; ++open) html += "<ul>\n";
    for (; open > row.Level + 1; --open) html += "</ul>\n";
    html += "<li><b>" + HTMLEscape(row.Caption) + "</b>";
    if (const std::string hint = GetOptionHint(row.TagString); !hint.empty())
      html += ": " + HTMLEscape(hint);
    html += "</li>\n";
  }
  for (; open > 0; --open) html += "</ul>\n";
  return html;
}

}  // namespace

std::string HelpPageHtml() {
  std::string html =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Quellor Vadoze</title>\n</head>\n<body>\n<h1>Quellor Vadoze</h1>\n"
      "<p>The title buttons VadOze, Album and Image switch between the three pages of the "
      "window. Closing the window keeps the program running beside the clock; its icon's "
      "menu brings it back or ends it.</p>\n";
  html +=
      "<h2>VadOze</h2>\n<p>The live picture, the tool bar of the video source and the switches "
      "of the upload (FTP), the picture server (HTTP), the saved pictures (File) and the "
      "motion detection. Every setting is a row of the option tree on the left; a change "
      "applies at once and is kept in vz.ini beside the program.</p>\n";
  html += OptionList(OptionsCatalogue());
  html +=
      "<h2>Album</h2>\n<p>The saved pictures and movies: a folder tree, the list of its files "
      "and a preview with the picture's size, or the movie with its track bar.</p>\n";
  html +=
      "<h2>Image</h2>\n<p>One picture of the album, with zoom, slide show, save as, copy, "
      "delete, print and desktop wallpaper, and effects of its own set in these rows:</p>\n";
  html += OptionList(ImageEffectsCatalogue());
  html += "</body>\n</html>\n";
  return html;
}
