// The thin button on the options splitter that collapses the options panel and restores it,
// the link labels of the about page, and the colour of the upload progress bar.

#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcOutlookList.h"
#include "controls/fcPanel.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/ProgressBar.h"
#include "framework/Shell.h"
#include "shell/FormRozaz.h"

namespace {

constexpr int HideButtonGroup = 12;
constexpr TColor LinkHoverColor = 0xFF0000;
constexpr TColor LinkColor = 0;
constexpr TColor FtpBarColor = 0xFBDDB5;

constexpr const char* WebSiteTarget = "https://www.vadoze.example/";
constexpr const char* ForumTarget = "https://www.vadoze.example/forum/";
constexpr const char* SupportTarget = "mailto:support@vadoze.example";
constexpr const char* SalesTarget = "mailto:sales@vadoze.example";
constexpr const char* InfoTarget = "mailto:info@vadoze.example";

}  // namespace

void TFormRozaz::ConnectOptionsButtonAndLinks() {
  fcImageBtnHide->SetCursor(crHandPoint);
  fcImageBtnHide->SetAllowAllUp(true);
  fcImageBtnHide->SetGroupIndex(HideButtonGroup);
  fcImageBtnHide->SetOptions(fcImageBtnHide->Options() + TfcButtonOptions{boToggleOnUp});
  fcImageBtnHide->OnClick = [this](TObject* Sender) { fcImageBtnHideClick(Sender); };

  struct Link {
    TfcLabel*& Label;
    const char* Name;
    const char* Caption;
    const char* Target;
    void (TFormRozaz::*Click)(TObject*);
  };
  const Link links[] = {
      {fcLabelWebSite, "fcLabelWebSite", "Home page", WebSiteTarget,
       &TFormRozaz::fcLabelWebSiteClick},
      {fcLabelForum, "fcLabelForum", "Forum", ForumTarget, &TFormRozaz::fcLabelForumClick},
      {fcLabelSupport, "fcLabelSupport", "Support", SupportTarget,
       &TFormRozaz::fcLabelSupportClick},
      {fcLabelSales, "fcLabelSales", "Sales", SalesTarget, &TFormRozaz::fcLabelSalesClick},
      {fcLabelInfo, "fcLabelInfo", "Info", InfoTarget, &TFormRozaz::fcLabelInfoClick},
  };
  HideAboutList();
  int top = 16;
  for (const Link& link : links) {
    auto* label = new TfcLabel(this);
    label->SetName(link.Name);
    label->SetParent(OutlookPanel4);
    label->SetCaption(link.Caption);
    // The white page shows through round the text.
    label->SetTransparent(true);
    label->SetLeft(16);
    label->SetTop(top);
    label->SetCursor(crHandPoint);
    label->Font()->SetStyle({fsUnderline});
    label->SetHint(link.Target);
    label->SetShowHint(true);
    label->OnClick = [this, click = link.Click](TObject* Sender) { (this->*click)(Sender); };
    label->OnMouseEnter = [this](TObject* Sender) { fcLabelWebSiteMouseEnter(Sender); };
    label->OnMouseLeave = [this](TObject* Sender) { fcLabelWebSiteMouseLeave(Sender); };
    link.Label = label;
    top += 22;
  }

  fcStatusBarFTP->OnDrawPanel = [this](TfcCustomStatusBar* Bar, TfcStatusPanel* Panel,
                                       const TRect& Rect) {
    fcStatusBarFTPDrawPanel(Bar, Panel, Rect);
  };
}

// The about page shows its link labels instead of an item list; the empty list the bar made
// for it would cover them.
void TFormRozaz::HideAboutList() {
  for (int i = 0; i < fcOutlookBar1->OutlookItems()->Count(); ++i) {
    TfcOutlookPage* page = fcOutlookBar1->OutlookItems()->Items(i);
    if (page->Panel() == OutlookPanel4 && page->OutlookList())
      page->OutlookList()->SetVisible(false);
  }
}

// Width 1 is the collapsed state; the width to come back to is kept in FOptionsPanelWidth,
// which Splitter1Moved also follows while the panel is shown.
void TFormRozaz::fcImageBtnHideClick(TObject*) {
  fcImageBtnHide->Tag = fcImageBtnHide->Tag == 0 ? 1 : 0;
  if (fcImageBtnHide->Tag == 1) {
    fcImageBtnHide->SetDown(true);
    fcImageBtnHide->SetHint("Restore Options F8");
    FOptionsPanelWidth = fcPanelInspector->Width();
    fcPanelInspector->SetWidth(1);
  } else {
    fcImageBtnHide->SetDown(false);
    fcImageBtnHide->SetHint("Hide Options F8");
    fcPanelInspector->SetWidth(FOptionsPanelWidth);
  }
  Splitter1Moved(nullptr);
}

void TFormRozaz::fcLabelWebSiteClick(TObject*) { OpenLink(WebSiteTarget); }
void TFormRozaz::fcLabelForumClick(TObject*) { OpenLink(ForumTarget); }
void TFormRozaz::fcLabelSupportClick(TObject*) { OpenLink(SupportTarget); }
void TFormRozaz::fcLabelSalesClick(TObject*) { OpenLink(SalesTarget); }
void TFormRozaz::fcLabelInfoClick(TObject*) { OpenLink(InfoTarget); }

// A desktop without a browser or mail program refuses the request; the user learns why
// nothing opened from the status line and the error history.
void TFormRozaz::OpenLink(const std::string& Target) {
  if (ShellExecute(this, "open", Target, SW_SHOWNORMAL)) return;
  const std::string problem = "Link could not be opened: " + Target;
  ShowStatusMessage(problem);
  WriteErrorLog(problem);
}

void TFormRozaz::fcLabelWebSiteMouseEnter(TObject* Sender) {
  if (auto* label = dynamic_cast<TControl*>(Sender)) label->Font()->SetColor(LinkHoverColor);
}

void TFormRozaz::fcLabelWebSiteMouseLeave(TObject* Sender) {
  if (auto* label = dynamic_cast<TControl*>(Sender)) label->Font()->SetColor(LinkColor);
}

// The bar sits in a coloured panel; its own background would otherwise show the default
// brush around the filled part.
void TFormRozaz::fcStatusBarFTPDrawPanel(TfcCustomStatusBar*, TfcStatusPanel*, const TRect&) {
  ProgressBarFTP->Brush()->SetColor(FtpBarColor);
}
