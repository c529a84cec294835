/*
 * Builds two modal dialogs in code and turns the user's input into a chosen size or into calls of
 * Apply. Both start from NewDialog, which fixes the client size first, because AddButton measures
 * up from the bottom edge. The helpers create their controls with the form as owner. The size
 * dialog hands over its result once, after OK; the controls dialog reports each change while it is
 * open, so closing it decides nothing.
 */
#include "platform/CaptureDialogs.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/ListBox.h"
#include "framework/Panel.h"
#include "framework/SpeedButton.h"
#include "framework/Strings.h"
#include "framework/TrackBar.h"

namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kRowHeight = 36;
constexpr int kCaptionWidth = 110;
constexpr int kTrackWidth = 220;

std::string SizeText(const TFrameSize& Size) {
  return std::to_string(Size.Width) + " x " + std::to_string(Size.Height);
}

// A component name from a control's caption: its letters and digits.
std::string NamePart(const std::string& Caption) {
  std::string name;
  // isalnum is undefined for most negative values, which a plain char can have for non-ASCII
  // bytes; hence the cast. "White Balance" gives "WhiteBalance".
  for (char c : Caption)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

std::unique_ptr<TForm> NewDialog(const std::string& Caption, int ClientWidth, int ClientHeight) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption(Caption);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetClientWidth(ClientWidth);
  form->SetClientHeight(ClientHeight);
  // Enter takes the dialog's answer, Escape cancels it, wherever the focus is.
  form->KeyPreview = true;
  TForm* dialog = form.get();
  form->OnKeyDown = [dialog](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_RETURN) dialog->SetModalResult(mrOk);
    if (Key == VK_ESCAPE) dialog->SetModalResult(mrCancel);
  };
  return form;
}

TSpeedButton* AddButton(TForm& Form, const char* Name, const char* Caption, int Left,
                        TModalResult Result) {
  auto* button = new TSpeedButton(&Form);
  button->SetName(Name);
  button->SetParent(&Form);
  button->SetCaption(Caption);
  button->SetBounds(Left, Form.ClientHeight() - kMargin - kButtonHeight, kButtonWidth,
                    kButtonHeight);
  TForm* form = &Form;
  button->OnClick = [form, Result](TObject*) { form->SetModalResult(Result); };
  return button;
}

void AddCaption(TForm& Form, const std::string& Text, int Top) {
  auto* caption = new TPanel(&Form);
  caption->SetParent(&Form);
  caption->SetBevelOuter(bvNone);
  caption->SetAlignment(taLeftJustify);
  caption->SetCaption(Text);
  caption->SetBounds(kMargin, Top, kCaptionWidth, kRowHeight - 4);
}

void AddTrackBar(TForm& Form, const TCaptureControl& Control, int Top,
                 const std::function<void(int, int)>& Apply) {
  auto* bar = new TTrackBar(&Form);
  bar->SetName("TrackBar" + NamePart(Control.Name));
  bar->SetParent(&Form);
  bar->SetBounds(kMargin + kCaptionWidth, Top, kTrackWidth, kRowHeight - 4);
  // The range goes in before the position, so that Value is measured against this control's limits
  // and not the bar's initial ones.
  bar->SetMin(Control.Minimum);
  bar->SetMax(Control.Maximum);
  bar->SetPosition(Control.Value);
  bar->SetLineSize(Control.Step);
  // An eighth of the range per page and a sixteenth per tick mark, but at least one step and 1:
  // 0..255 with step 1 gives 31 and 15, while 0..3 divides to 0 and gets 1 and 1.
  bar->SetPageSize(std::max(Control.Step, (Control.Maximum - Control.Minimum) / 8));
  bar->SetFrequency(std::max(1, (Control.Maximum - Control.Minimum) / 16));
  const int id = Control.Id;
  // Bound after the start position, so that opening the dialog changes nothing.
  bar->OnChange = [bar, id, Apply](TObject*) { Apply(id, bar->Position()); };
}

void AddSwitch(TForm& Form, const TCaptureControl& Control, int Top, int Group,
               const std::function<void(int, int)>& Apply) {
  auto* button = new TSpeedButton(&Form);
  button->SetName("Switch" + NamePart(Control.Name));
  button->SetParent(&Form);
  button->SetBounds(kMargin + kCaptionWidth, Top + 4, kButtonWidth, kButtonHeight);
  button->SetGroupIndex(Group);
  button->SetAllowAllUp(true);
  // Set before OnClick is bound, so that showing the present state cannot call Apply; any value
  // but 0 counts as on.
  button->SetDown(Control.Value != 0);
  button->SetCaption("On");
  const int id = Control.Id;
  button->OnClick = [button, id, Apply](TObject*) { Apply(id, button->Down() ? 1 : 0); };
}

}  // namespace

bool RunFrameSizeDialog(const std::vector<TFrameSize>& Sizes, TFrameSize Current,
                        TFrameSize& Chosen) {
  const int listHeight = 120;
  // As wide as three buttons, so that the window manager's frame has room for the title.
  const int width = 2 * kMargin + 3 * kButtonWidth;
  std::unique_ptr<TForm> form =
      NewDialog("Video Format", width, 3 * kMargin + listHeight + kButtonHeight);
  auto* list = new TCustomListBox(form.get());
  list->SetName("ListBoxSizes");
  list->SetParent(form.get());
  list->SetBounds(kMargin, kMargin, form->ClientWidth() - 2 * kMargin, listHeight);
  for (const TFrameSize& size : Sizes) list->Items()->Add(SizeText(size));
  // A Current that is not in Sizes makes find answer the end, so the index is Sizes.size(), one
  // past the last row.
  list->SetItemIndex(
      static_cast<int>(std::find(Sizes.begin(), Sizes.end(), Current) - Sizes.begin()));
  AddButton(*form, "ButtonOK", "OK", width - 2 * kMargin - 2 * kButtonWidth, mrOk);
  AddButton(*form, "ButtonCancel", "Cancel", width - kMargin - kButtonWidth, mrCancel);
  form->SetActiveControl(list);
  if (form->ShowModal() != mrOk) return false;
  const int index = list->ItemIndex();
  // No selection (-1) or an index past the list counts as a cancel, and Chosen keeps its old
  // value.
  if (index < 0 || index >= static_cast<int>(Sizes.size())) return false;
  Chosen = Sizes[static_cast<size_t>(index)];
  return true;
}

void RunControlsDialog(std::vector<TCaptureControl> Controls,
                       const std::function<void(int Id, int Value)>& Apply) {
  const int rows = static_cast<int>(Controls.size());
  std::unique_ptr<TForm> form =
      NewDialog("Video Source", 2 * kMargin + kCaptionWidth + kTrackWidth,
                2 * kMargin + rows * kRowHeight + kMargin + kButtonHeight);
  for (int i = 0; i < rows; ++i) {
    const TCaptureControl& control = Controls[static_cast<size_t>(i)];
    const int top = kMargin + i * kRowHeight;
    AddCaption(*form, control.Name, top);
    // i + 1 gives each switch a group number of its own and never 0, so that pressing one leaves
    // the others as they are.
    if (control.OnOff)
      AddSwitch(*form, control, top, i + 1, Apply);
    else
      AddTrackBar(*form, control, top, Apply);
  }
  AddButton(*form, "ButtonClose", "Close", form->ClientWidth() - kMargin - kButtonWidth, mrOk);
  // The answer is ignored: changes took effect as they were made, so Escape closes the dialog
  // without undoing them.
  form->ShowModal();
}
