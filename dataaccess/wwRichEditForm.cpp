// The rich text editor window: its components, and what showing it does.

#include "dataaccess/wwRichEditForm.h"

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditGlyphs.h"
#include "dataaccess/wwRulerPanel.h"
#include "framework/Application.h"
#include "framework/Bevel.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/FileDialogs.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/PrintDialogs.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwIntl.h"

namespace {

// Builds the rich text editor window in code and fits it to the edited control each time it is
// shown. The constructor creates the menu, bars, buttons and dialogs at fixed design positions;
// FormShow then copies the text from FSourceRichEdit into RichEdit1, reduces the options, hides
// what they exclude and closes the gaps left on the bars. The handlers look up RichEdit1 and
// FRulerPanel only when they run, so both, like FSourceRichEdit, must be set before the window is
// shown. Most settings are read from RichEdit1, while the borrowed user buttons come from
// FSourceRichEdit.
constexpr const char* FileFilter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";

// The colour menu's colours and names (red in the low byte).
struct TNamedColor {
  const char* Name;
  // Blue times 65536 plus green times 256 plus red: Teal is 128 * 65536 + 128 * 256 = 8421376.
  TColor Color;
};
// CreateColorMenu reads all ColorCount entries, so the count and the list must change together; an
// entry left out at the end would have a null name.
constexpr TNamedColor MenuColors[TwwRichEditForm::ColorCount] = {
    {"Black", 0},         {"Maroon", 128},       {"Green", 32768},   {"Olive", 32896},
    {"Navy", 8388608},    {"Purple", 8388736},   {"Teal", 8421376},  {"Gray", 8421504},
    {"Silver", 12632256}, {"Red", 255},          {"Lime", 65280},    {"Yellow", 65535},
    {"Blue", 16711680},   {"Fuchsia", 16711935}, {"Aqua", 16776960}, {"White", 16777215}};

constexpr const char* FontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                     "20", "22", "24", "26", "28", "36", "48", "72"};

}  // namespace

// The order of the steps matters. The image list must exist before CreateMainMenu fills it with
// pictures, and CreateBars must run before the two steps that put buttons and boxes on the bars,
// because those use Toolbar and FormatBar as parents.
TwwRichEditForm::TwwRichEditForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Edit Rich Text");
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  // The form's key handlers see each key before the focused control does.
  KeyPreview = true;
  SetBounds(0, 0, DesignWidth, DesignHeight);
  ImageList1 = new TImageList(this);
  CreateMainMenu();
  CreateBars();
  CreateToolBarButtons();
  CreateFormatBarControls();
  CreateColorMenu();
  PrintDialog1 = new TPrintDialog(this);
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetFilter(FileFilter);
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetFilter(FileFilter);
  SaveDialog1->SetDefaultExt("rtf");
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };
  OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    FormKeyUp(Sender, Key, Shift);
  };
}

TwwRichEditForm::~TwwRichEditForm() { DoDestroy(); }

// Turns a member function into an event handler. The closure keeps a plain pointer to the window,
// which holds because the components it is given to are owned by the window.
TNotifyEvent TwwRichEditForm::Handle(void (TwwRichEditForm::*Handler)(TObject*)) {
  return [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
}

// Wraps an editor command that takes no argument. RichEdit1 is read at the click, not here, so
// handlers can be built before the editor is set. The refresh afterwards is needed because a cut,
// paste or undo can change what the buttons and menu items should show.
TNotifyEvent TwwRichEditForm::EditorCommand(void (TCustomRichEdit::*Command)()) {
  return [this, Command](TObject*) {
    (RichEdit1->*Command)();
    RefreshControlStates();
  };
}

// The two bars and the lines above them are aligned to the top, so the framework places them. The
// ruler's line and the status bar are not aligned that way, and code has to position them.
void TwwRichEditForm::CreateBars() {
  auto topBevel = [this] {
    auto* bevel = new TBevel(this);
    bevel->SetShape(bsTopLine);
    bevel->SetHeight(2);
    bevel->SetAlign(alTop);
    bevel->SetParent(this);
    return bevel;
  };
  auto bar = [this](int Height) {
    auto* panel = new TPanel(this);
    panel->SetBevelOuter(bvNone);
    panel->SetHeight(Height);
    panel->SetAlign(alTop);
    panel->SetParent(this);
    return panel;
  };
  ToolBarBevel = topBevel();
  Toolbar = bar(24);
  FormatBarBevel = topBevel();
  FormatBar = bar(26);
  StackBars();
  RulerBevel = new TBevel(this);
  RulerBevel->SetShape(bsTopLine);
  RulerBevel->SetBounds(0, 0, DesignWidth, 2);
  RulerBevel->SetParent(this);
  StatusBar = new TStatusBar(this);
  StatusBar->SetAlign(alNone);
  StatusBar->SetHeight(19);
  StatusBar->SetParent(this);
  // Design widths; FormShow scales the last three to the screen's resolution and leaves the first
  // as it is.
  const int widths[] = {300, 32, 32, 18};
  for (int i = 0; i < 4; ++i) {
    TStatusPanel* panel = StatusBar->Panels()->Add();
    panel->SetWidth(widths[i]);
    if (i == 0 || i == 3) panel->SetBevel(pbNone);
  }
}

// Toolbar must already be set, since the button's top depends on which bar it is for: 1 on the 24
// pixel tool bar, 2 on the 26 pixel format bar. Buttons are 23 wide, so neighbours are given lefts
// 23 apart, such as 115, 138 and 161. The window owns the button, and the bar shows it.
TSpeedButton* TwwRichEditForm::AddButton(TPanel* Bar, int Left, TwwRichEditGlyph Glyph,
                                         TNotifyEvent Handler) {
  auto* button = new TSpeedButton(this);
  button->SetBounds(Left, Bar == Toolbar ? 1 : 2, 23, 22);
  button->SetFlat(true);
  DrawRichEditGlyph(button->Glyph(), Glyph);
  button->OnClick = std::move(Handler);
  button->SetParent(Bar);
  return button;
}

TBevel* TwwRichEditForm::AddSeparator(TPanel* Bar, int Left, int Height) {
  auto* bevel = new TBevel(this);
  bevel->SetShape(bsLeftLine);
  bevel->SetBounds(Left, 1, 2, Height);
  bevel->SetParent(Bar);
  return bevel;
}

// The lefts given here are those of a full bar. LayoutToolBar works out the positions again from
// Bevel1 onwards once it is known which buttons are visible, so a new button in that stretch has
// to be added there too.
void TwwRichEditForm::CreateToolBarButtons() {
  NewButton =
      AddButton(Toolbar, 7, TwwRichEditGlyph::New, Handle(&TwwRichEditForm::NewButtonClick));
  LoadButton1 =
      AddButton(Toolbar, 415, TwwRichEditGlyph::Load, Handle(&TwwRichEditForm::Load1Click));
  SaveAsButton =
      AddButton(Toolbar, 437, TwwRichEditGlyph::SaveAs, Handle(&TwwRichEditForm::SaveAs1Click));
  // At the other buttons' top, so that they fit the flat bar's 24 pixels.
  for (TSpeedButton* button : {LoadButton1, SaveAsButton}) {
    button->SetBounds(button->Left(), 1, 22, 22);
    button->SetFlat(false);
    // Hidden until ApplyVisibility shows them according to the load and save options.
    button->Hide();
  }
  PrintButton =
      AddButton(Toolbar, 30, TwwRichEditGlyph::Print, Handle(&TwwRichEditForm::Print1Click));
  Bevel1 = AddSeparator(Toolbar, 56, 22);
  // Find and spelling belong to TwwCustomRichEdit and are protected, so they cannot go through
  // EditorCommand; the lambdas may call them because that class names this form as a friend.
  FindButton = AddButton(Toolbar, 61, TwwRichEditGlyph::Find,
                         [this](TObject*) { RichEdit1->ShowFindDialog(); });
  SpellButton = AddButton(Toolbar, 84, TwwRichEditGlyph::Spell,
                          [this](TObject*) { RichEdit1->SpellCheck(); });
  ToolbarBevel1 = AddSeparator(Toolbar, 110, 22);
  CutButton = AddButton(Toolbar, 115, TwwRichEditGlyph::Cut,
                        EditorCommand(&TCustomRichEdit::CutToClipboard));
  CopyButton = AddButton(Toolbar, 138, TwwRichEditGlyph::Copy,
                         EditorCommand(&TCustomRichEdit::CopyToClipboard));
  PasteButton = AddButton(Toolbar, 161, TwwRichEditGlyph::Paste,
                          EditorCommand(&TCustomRichEdit::PasteFromClipboard));
  Bevel2 = AddSeparator(Toolbar, 187, 22);
  UndoButton =
      AddButton(Toolbar, 192, TwwRichEditGlyph::Undo, EditorCommand(&TCustomRichEdit::Undo));
  RedoButton =
      AddButton(Toolbar, 215, TwwRichEditGlyph::Redo, EditorCommand(&TCustomRichEdit::Redo));
  UserButtonBevel = AddSeparator(Toolbar, 241, 22);
  // Shown only when BorrowUserButtons has a button to put after it.
  UserButtonBevel->Hide();
}

void TwwRichEditForm::CreateFormatBarControls() {
  auto combo = [this](int Left, int Width, int Rows) {
    auto* box = new TwwDBComboBox(this);
    box->SetBounds(Left, 3, Width, 21);
    // This style lets the user type a value that is not in the list, such as a font size between
    // those offered.
    box->SetStyle(csDropDown);
    box->DropDownCount = Rows;
    box->SetParent(FormatBar);
    return box;
  };
  FontNameCombo = combo(6, 241, 20);
  FontNameCombo->SetSorted(true);
  FontNameCombo->OnDropDown = [this](TObject* Sender) { FontNameComboDropDown(Sender); };
  FontNameCombo->OnCloseUp = [this](TObject* Sender, bool Select) {
    FontNameComboCloseUp(Sender, Select);
  };
  FontSizeCombo = combo(255, 50, 8);
  for (const char* size : FontSizes) FontSizeCombo->Items()->Add(size);
  FontSizeCombo->OnCloseUp = [this](TObject* Sender, bool Select) {
    FontSizeComboCloseUp(Sender, Select);
  };
  // A group number makes a speed button stay down after a click, and AllowAllUp lets a second
  // click release it. Bold, italic and underline have different groups, so they can be down
  // together.
  auto toggle = [](TSpeedButton* Button, int Group) {
    Button->SetGroupIndex(Group);
    Button->SetAllowAllUp(true);
  };
  // The mouse-down event comes before OnClick, so this handler runs while the click has not yet
  // been acted on. The four toggles assigned below share it.
  auto captureState = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y) { BoldButtonMouseDown(Sender, Button, Shift, X, Y); };
  BoldButton =
      AddButton(FormatBar, 313, TwwRichEditGlyph::Bold, Handle(&TwwRichEditForm::BoldButtonClick));
  toggle(BoldButton, 1);
  ItalicButton = AddButton(FormatBar, 336, TwwRichEditGlyph::Italic,
                           Handle(&TwwRichEditForm::ItalicButtonClick));
  toggle(ItalicButton, 3);
  UnderlineButton = AddButton(FormatBar, 359, TwwRichEditGlyph::Underline,
                              Handle(&TwwRichEditForm::UnderlineButtonClick));
  toggle(UnderlineButton, 2);
  ColorButton = AddButton(FormatBar, 382, TwwRichEditGlyph::Color,
                          Handle(&TwwRichEditForm::ColorButtonClick));
  ColorButton->SetAllowAllUp(true);
  Bevel3 = AddSeparator(FormatBar, 408, 24);
  // Alignment is captured by value, because the parameter no longer exists when the button is
  // clicked.
  auto align = [this](TParaAlignment Alignment) -> TNotifyEvent {
    return [this, Alignment](TObject*) {
      RichEdit1->Paragraph()->SetAlignment(Alignment);
      RefreshControlStates();
    };
  };
  LeftButton = AddButton(FormatBar, 413, TwwRichEditGlyph::AlignLeft, align(paLeftJustify));
  CenterButton = AddButton(FormatBar, 436, TwwRichEditGlyph::AlignCenter, align(paCenterJustify));
  RightButton = AddButton(FormatBar, 459, TwwRichEditGlyph::AlignRight, align(paRightJustify));
  JustifyButton = AddButton(FormatBar, 482, TwwRichEditGlyph::Justify,
                            Handle(&TwwRichEditForm::JustifyButtonClick));
  // One shared group without AllowAllUp: pressing one button releases the others, and clicking the
  // one that is down does not release it, as a paragraph always has some alignment.
  for (TSpeedButton* button : {LeftButton, CenterButton, RightButton, JustifyButton})
    button->SetGroupIndex(4);
  Bevel4 = AddSeparator(FormatBar, 508, 24);
  BulletButton = AddButton(FormatBar, 512, TwwRichEditGlyph::Bullet,
                           Handle(&TwwRichEditForm::BulletButtonClick));
  toggle(BulletButton, 5);
  HighlightButton = AddButton(FormatBar, 536, TwwRichEditGlyph::Highlight,
                              Handle(&TwwRichEditForm::HighlightButtonClick));
  toggle(HighlightButton, 5);
  for (TSpeedButton* button : {BoldButton, ItalicButton, UnderlineButton, BulletButton})
    button->OnMouseDown = captureState;
}

// Items appear in the order of the calls. A null handler is used for headings and separators, and
// the caption "-" makes a separator. The window owns the item, whichever menu it is added to.
TMenuItem* TwwRichEditForm::AddItem(TMenuItem* Parent, const std::string& Caption,
                                    TNotifyEvent Handler, uint16_t Key) {
  auto* item = new TMenuItem(this);
  item->SetCaption(Caption);
  item->OnClick = std::move(Handler);
  item->SetShortCut(Key);
  Parent->Add(item);
  return item;
}

// Handlers here may name bars and panels that do not exist yet, such as StatusBar and FRulerPanel,
// because they capture the window and read its members only when an item is chosen.
void TwwRichEditForm::CreateMainMenu() {
  MainMenu1 = new TMainMenu(this);
  // A top menu's click comes as the menu opens, so the Edit items are brought up to date just
  // before they are seen.
  auto refresh = [this](TObject*) { RefreshControlStates(); };
  TMenuItem* top = MainMenu1->Items();
  File1 = AddItem(top, "&File", nullptr);
  Load1 = AddItem(File1, "&Load", Handle(&TwwRichEditForm::Load1Click));
  SaveAs1 = AddItem(File1, "Save &As", Handle(&TwwRichEditForm::SaveAs1Click));
  SaveExit1 =
      AddItem(File1, "&Save and Exit", Handle(&TwwRichEditForm::SaveExit1Click), scCtrl | 'S');
  FileSep1 = AddItem(File1, "-", nullptr);
  Print1 = AddItem(File1, "&Print", Handle(&TwwRichEditForm::Print1Click), scCtrl | 'P');
  PageSetup1 = AddItem(File1, "Page Set&up", Handle(&TwwRichEditForm::PageSetup1Click));
  FileSep2 = AddItem(File1, "-", nullptr);
  Exit1 = AddItem(File1, "E&xit", Handle(&TwwRichEditForm::Exit1Click));
  Edit1 = AddItem(top, "&Edit", refresh, scCtrl | 'Z');
  Undo1 = AddItem(Edit1, "&Undo", EditorCommand(&TCustomRichEdit::Undo), scCtrl | 'Z');
  Redo1 = AddItem(Edit1, "&Redo", EditorCommand(&TCustomRichEdit::Redo), scCtrl | 'Y');
  EditSep1 = AddItem(Edit1, "-", nullptr);
  Cut1 = AddItem(Edit1, "Cu&t", EditorCommand(&TCustomRichEdit::CutToClipboard), scCtrl | 'X');
  Copy1 = AddItem(Edit1, "&Copy", EditorCommand(&TCustomRichEdit::CopyToClipboard), scCtrl | 'C');
  Paste1 =
      AddItem(Edit1, "&Paste", EditorCommand(&TCustomRichEdit::PasteFromClipboard), scCtrl | 'V');
  Clear1 = AddItem(Edit1, "Cle&ar", EditorCommand(&TCustomRichEdit::ClearSelection));
  SelectAll1 =
      AddItem(Edit1, "Select A&ll", EditorCommand(&TCustomRichEdit::SelectAll), scCtrl | 'A');
  EditSep2 = AddItem(Edit1, "-", nullptr);
  Find1 = AddItem(
      Edit1, "&Find", [this](TObject*) { RichEdit1->ShowFindDialog(); }, scCtrl | 'F');
  // Searches with the text in the find dialog and returns at once when that is empty.
  FindNext1 = AddItem(
      Edit1, "Find &Next", [this](TObject*) { RichEdit1->FindNextMatch(); }, VK_F3);
  Replace1 = AddItem(
      Edit1, "R&eplace", [this](TObject*) { RichEdit1->ShowReplaceDialog(); }, scCtrl | 'H');
  View1 = AddItem(top, "&View", nullptr);
  // Turns one bar over and passes the other's present state along, since ShowToolBars sets both.
  // The resize then places the controls that are not aligned.
  Toolbar1 = AddItem(View1, "&Toolbar", [this](TObject*) {
    ShowToolBars(!Toolbar->Visible(), FormatBar->Visible());
    FormResize(this);
  });
  FormatBar1 = AddItem(View1, "&Format Bar", [this](TObject*) {
    ShowToolBars(Toolbar->Visible(), !FormatBar->Visible());
    FormResize(this);
  });
  StatusBar1 =
      AddItem(View1, "&Status Bar", [this](TObject*) { ToggleBar(StatusBar1, StatusBar); });
  Ruler1 = AddItem(View1, "&Ruler", [this](TObject*) { ToggleBar(Ruler1, FRulerPanel); });
  OptionsSep = AddItem(View1, "-", nullptr);
  Options1 = AddItem(View1, "&Options", nullptr);
  Insert1 = AddItem(top, "&Insert", nullptr);
  DateandTime1 = AddItem(Insert1, "Date and Time", nullptr);
  InsertObject1 =
      AddItem(Insert1, "&Object...", [this](TObject*) { RichEdit1->InsertObjectDialog(); });
  Format1 = AddItem(top, "F&ormat", nullptr);
  Font1 = AddItem(Format1, "&Font", [this](TObject*) {
    RichEdit1->ShowFontDialog();
    RefreshControlStates();
  });
  BulletStyle1 = AddItem(Format1, "&Bullet Style", Handle(&TwwRichEditForm::BulletStyle1Click));
  Paragraph1 = AddItem(Format1, "&Paragraph", [this](TObject*) {
    // Only a confirmed dialog can have changed the indents that the ruler's markers show.
    if (RichEdit1->ShowParagraphDialog()) FRulerPanel->SyncMarkers();
  });
  Tabs1 = AddItem(Format1, "&Tabs", [this](TObject*) { RichEdit1->ShowTabsDialog(); });
  Help1 = AddItem(Format1, "Help", nullptr);
  Tools1 = AddItem(top, "&Tools", nullptr);
  Spelling1 = AddItem(Tools1, "&Spelling", [this](TObject*) { RichEdit1->SpellCheck(); });
  // None of these four has a handler, so choosing one would do nothing.
  for (TMenuItem* item : {OptionsSep, Options1, DateandTime1, Help1}) item->SetVisible(false);
  // Each pair is an image index and a position in the list of items below. For example {6, 7}
  // gives pictured[7], which is Paste1, image 6, the place where FillMenuPictures adds the paste
  // picture.
  const int pictures[][2] = {{1, 0}, {2, 1}, {3, 2},  {4, 3},   {5, 4},   {7, 5}, {8, 6},
                             {6, 7}, {9, 8}, {11, 9}, {10, 10}, {12, 11}, {0, 12}};
  TMenuItem* pictured[] = {Load1,  SaveAs1, Print1, Undo1,        Redo1,      Cut1,     Copy1,
                           Paste1, Find1,   Font1,  BulletStyle1, Paragraph1, Spelling1};
  for (const auto& picture : pictures) pictured[picture[1]]->SetImageIndex(picture[0]);
  FillMenuPictures();
  SetMenu(MainMenu1);
}

// The pictures the menu items name by index, in the image list's order.
void TwwRichEditForm::FillMenuPictures() {
  using G = TwwRichEditGlyph;
  // The position here is the image index used in CreateMainMenu. A picture put in the middle
  // shifts those after it, so new ones belong at the end unless the pairs are changed too.
  const G pictures[] = {G::Spell, G::Load, G::SaveAs, G::Print,  G::Undo, G::Redo,     G::Paste,
                        G::Cut,   G::Copy, G::Find,   G::Bullet, G::Font, G::Paragraph};
  TBitmap picture;
  for (const G kind : pictures) {
    DrawRichEditGlyph(&picture, kind);
    // The bottom left pixel gives the colour that becomes transparent, so a picture must leave
    // that corner as background. The list keeps its own copy, which lets one bitmap serve for all.
    ImageList1->AddMasked(&picture, picture.Canvas()->Pixels(0, picture.Height() - 1));
  }
}

// All items share one click handler, and each carries its colour in Tag. "Automatic" gets its Tag
// in InitColorMenu, because the editor's font colour is known only when the window is shown.
void TwwRichEditForm::CreateColorMenu() {
  PopupMenu1 = new TPopupMenu(this);
  auto click = [this](TObject* Sender) { ColorMenuItemClick(Sender); };
  for (int i = 0; i < ColorCount; ++i) {
    ColorItems[i] = AddItem(PopupMenu1->Items(), MenuColors[i].Name, click);
    ColorItems[i]->Tag = static_cast<intptr_t>(MenuColors[i].Color);
  }
  Automatic1 = AddItem(PopupMenu1->Items(), "Automatic", click);
  ColorSwatches = new TImageList(this);
  PopupMenu1->SetImages(ColorSwatches);
}

// --- Showing -------------------------------------------------------------------------------

void TwwRichEditForm::FormShow(TObject*) {
  InitColorMenu();
  // Kept so that the program's own hint handler can be put back. The new handler points to this
  // window and must not stay installed after the window is gone.
  FSavedOnHint = Application->OnHint;
  Application->OnHint = [this](TObject* Sender) { DisplayApplicationHint(Sender); };
  // The copy may first make the source load its field, which can touch its modified flag. Opening
  // the editor must not make the source look changed, so the flag is put back.
  const bool sourceModified = FSourceRichEdit->Modified();
  RichEdit1->CopyRichContent(FSourceRichEdit, RichEdit1);
  FSourceRichEdit->SetModified(sourceModified);
  // CopyRichContent restores the cursor it found, which may still be an hourglass set before the
  // window opened.
  Screen->SetCursor(crDefault);
  RichEdit1->SetGutterWidth(6);
  FillFontNames();
  UpdateLockIndicators();
  RefreshControlStates();
  // Cleared after the text and the controls are set up, so that from here on the flag stands for
  // changes made in the window.
  RichEdit1->SetModified(false);
  // The next steps build on each other: the options are reduced before they decide what is
  // visible, the layout closes gaps according to what is visible, the user's buttons are placed
  // from the laid out Undo button, and the button look then reaches them too, as they are on the
  // bar by then.
  AdjustOptions();
  ApplyVisibility();
  LayoutToolBar();
  BorrowUserButtons();
  ApplyButtonLook();
  for (int i = 1; i < 4; ++i) {
    TStatusPanel* panel = StatusBar->Panels()->Items(i);
    panel->SetWidth(MulDiv96(panel->Width(), Screen->PixelsPerInch()));
  }
  ApplyIntlTexts();
  // Runs after the standard setup, so the application's handler can override it, and before the
  // resize, so that its changes are laid out as well.
  RichEdit1->DoInitDialog(this);
  FormResize(this);
  if (RichEdit1->EditorOptions().Contains(reoShowMainMenuIcons)) MainMenu1->SetImages(ImageList1);
}

// Each item shows its colour as a swatch outlined in black, "Automatic" the editor's font
// colour as the window opens.
void TwwRichEditForm::InitColorMenu() {
  Automatic1->Tag = static_cast<intptr_t>(RichEdit1->Font()->Color());
  // Without this, showing the window again would pile up swatches from earlier times.
  ColorSwatches->Clear();
  TMenuItem* items = PopupMenu1->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    TBitmap swatch;
    swatch.SetSize(ColorSwatches->Width(), ColorSwatches->Height());
    TCanvas* canvas = swatch.Canvas();
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetColor(static_cast<TColor>(item->Tag));
    // The edge leaves a margin around the swatch: in a 16 by 16 image the corners are (1, 2) and
    // (15, 14).
    canvas->Rectangle(Rect(1, 2, swatch.Width() - 1, swatch.Height() - 2));
    item->SetImageIndex(ColorSwatches->Add(&swatch, nullptr));
  }
}

// The list is cleared first, so showing the window again does not double the names.
void TwwRichEditForm::FillFontNames() {
  // The printer prints with the screen's fonts here, so none is left out in printer-width
  // mode.
  TStrings* names = FontNameCombo->Items();
  names->Clear();
  TStrings* screenFonts = Screen->Fonts();
  for (int i = 0; i < screenFonts->Count(); ++i) names->Add(screenFonts->Strings(i));
}

// Works on a copy of RichEdit1's options and writes it back, so that ApplyVisibility and the later
// steps see the reduced set. FSourceRichEdit's options are not touched. A read-only editor loses
// the file, format and bar options listed here but keeps printing and page setup.
void TwwRichEditForm::AdjustOptions() {
  TwwRichEditOptions options = RichEdit1->EditorOptions();
  if (RichEdit1->ReadOnly())
    for (TwwRichEditOption option :
         {reoShowLoad, reoShowSaveAs, reoShowSaveExit, reoShowFormatBar, reoShowToolBar,
          reoShowStatusBar, reoShowRuler, reoShowSpellCheck})
      options.Exclude(option);
  // No spelling control of the library exists here; a descendant of that name would bring it.
  if (!RichEdit1->InheritsFrom("TwwDBRichEditMSWord")) options.Exclude(reoShowSpellCheck);
  RichEdit1->SetEditorOptions(options);
}

// Relies on AdjustOptions having run. A command that has both a menu item and a button is switched
// in both places under the same condition, and a new command should follow that.
void TwwRichEditForm::ApplyVisibility() {
  const TwwRichEditOptions options = RichEdit1->EditorOptions();
  const bool writable = !RichEdit1->ReadOnly();
  auto show = [](std::initializer_list<TControl*> Controls, bool Visible) {
    for (TControl* control : Controls) control->SetVisible(Visible);
  };
  auto showItems = [](std::initializer_list<TMenuItem*> Items, bool Visible) {
    for (TMenuItem* item : Items) item->SetVisible(Visible);
  };
  Load1->SetVisible(options.Contains(reoShowLoad));
  LoadButton1->SetVisible(options.Contains(reoShowLoad));
  SaveAs1->SetVisible(options.Contains(reoShowSaveAs));
  SaveAsButton->SetVisible(options.Contains(reoShowSaveAs));
  Print1->SetVisible(options.Contains(reoShowPrint));
  PrintButton->SetVisible(options.Contains(reoShowPrint));
  const bool spelling = options.Contains(reoShowSpellCheck) && writable;
  showItems({Tools1, Spelling1}, spelling);
  SpellButton->SetVisible(spelling);
  JustifyButton->SetVisible(options.Contains(reoShowJustifyButton) && writable);
  // Inserting needs the option, object support not switched off, and a writable editor. The Insert
  // menu goes with its item, as its only other item is hidden and the menu would open empty.
  const bool insert = options.Contains(reoShowInsertObject) &&
                      !RichEdit1->OleOptions().Contains(reoDisableOLE) && writable;
  showItems({InsertObject1, Insert1}, insert);
  FileSep2->SetVisible(options.Contains(reoShowPrint) || options.Contains(reoShowPageSetup));
  PageSetup1->SetVisible(options.Contains(reoShowPageSetup));
  SaveExit1->SetVisible(options.Contains(reoShowSaveExit));
  FileSep1->SetVisible(options.Contains(reoShowLoad) || options.Contains(reoShowSaveExit));
  StatusBar->SetVisible(options.Contains(reoShowStatusBar));
  show({FormatBar, FormatBarBevel}, options.Contains(reoShowFormatBar));
  show({Toolbar, ToolBarBevel}, options.Contains(reoShowToolBar));
  FRulerPanel->SetVisible(options.Contains(reoShowRuler));
  RulerBevel->SetVisible(options.Contains(reoShowRuler));
  if (!writable) {
    showItems({Format1, View1}, false);
    NewButton->Hide();
  }
  // The check marks are read back from the controls, so they match what is on screen whichever
  // condition decided it.
  Toolbar1->SetChecked(Toolbar->Visible());
  FormatBar1->SetChecked(FormatBar->Visible());
  StatusBar1->SetChecked(StatusBar->Visible());
  Ruler1->SetChecked(FRulerPanel->Visible());
}

// Goes from left to right, placing each control from the one before, so the order of the lines
// matters. At 96 pixels per inch with everything visible the result is the design: Find 61, Spell
// 84, separator 84 + 23 + 3 = 110, Cut 115. Without Print, Bevel1 moves from 56 to 33 and Find
// lands on 38.
void TwwRichEditForm::LayoutToolBar() {
  auto right = [](TControl* Control) { return Control->Left() + Control->Width(); };
  if (!PrintButton->Visible()) Bevel1->SetLeft(Bevel1->Left() - PrintButton->Width());
  FindButton->SetLeft(Bevel1->Left() + 5);
  SpellButton->SetLeft(right(FindButton));
  // A hidden spelling button still has a position, so the separator must be measured from Find
  // instead, or a gap of one button would remain.
  ToolbarBevel1->SetLeft((SpellButton->Visible() ? right(SpellButton) : right(FindButton)) + 3);
  CutButton->SetLeft(ToolbarBevel1->Left() + 5);
  CopyButton->SetLeft(right(CutButton));
  PasteButton->SetLeft(right(CopyButton));
  Bevel2->SetLeft(right(PasteButton) + 3);
  UndoButton->SetLeft(Bevel2->Left() + 5);
  RedoButton->SetLeft(right(UndoButton));
  if (RedoButton->Visible())
    UserButtonBevel->SetLeft(right(RedoButton) + 3);
  else if (UndoButton->Visible())
    UserButtonBevel->SetLeft(right(UndoButton) + 3);
  // Without the justify button the separator closes up to the right-align button, which ends at
  // 459 + 23 = 482; three pixels more make 485.
  if (!JustifyButton->Visible()) Bevel4->SetLeft(MulDiv96(485, Screen->PixelsPerInch()));
  BulletButton->SetLeft(Bevel4->Left() + 5);
  HighlightButton->SetLeft(BulletButton->Left() + MulDiv96(24, Screen->PixelsPerInch()));
}

// Moves the user's buttons from their own form onto the tool bar for as long as the window is
// open. Each old parent is saved in a member, as the button belongs to someone else and has to go
// back there.
void TwwRichEditForm::BorrowUserButtons() {
  const bool flat = RichEdit1->EditorOptions().Contains(reoFlatButtons);
  // The 32 pixels leave room for the Redo button and the separator: with Undo at 192 the first
  // button starts at 192 + 23 + 32 = 247, past the separator at 241.
  int left = UndoButton->Left() + UndoButton->Width() + 32;
  auto borrow = [&](TSpeedButton* Button, TWinControl*& SavedParent) {
    if (!Button) return;
    UserButtonBevel->Show();
    SavedParent = Button->Parent();
    Button->SetParent(Toolbar);
    Button->Show();
    Button->SetFlat(flat);
    Button->SetBounds(left, UndoButton->Top(), Button->Width(), UndoButton->Height());
    // The second button follows the first, or takes its place when there is no first one.
    left += Button->Width();
  };
  borrow(FSourceRichEdit->UserSpeedButton1(), FUserButton1Parent);
  borrow(FSourceRichEdit->UserSpeedButton2(), FUserButton2Parent);
}

// The bars are built for flat buttons, so with that option there is nothing to do. Otherwise the
// bars grow and the buttons move down to make room for raised edges: the tool bar goes from 24 to
// 28 and its buttons from top 1 to 3. The changes add to the present sizes, so they are meant to
// be applied once to a window.
void TwwRichEditForm::ApplyButtonLook() {
  if (RichEdit1->EditorOptions().Contains(reoFlatButtons)) return;
  Toolbar->SetHeight(Toolbar->Height() + 4);
  FormatBar->SetHeight(FormatBar->Height() + 2);
  auto raise = [](TPanel* Bar, int Down) {
    for (int i = 0; i < Bar->ControlCount(); ++i) {
      TControl* control = Bar->Controls(i);
      if (auto* button = dynamic_cast<TSpeedButton*>(control)) {
        button->SetTop(button->Top() + Down);
        button->SetFlat(false);
      } else if (dynamic_cast<TBevel*>(control)) {
        control->Hide();
      }
    }
  };
  raise(Toolbar, 2);
  raise(FormatBar, 1);
}

// Sets both bars, each together with the line above it, and the check marks of their menu items.
// Callers that change one bar pass the other's present state.
void TwwRichEditForm::ShowToolBars(bool ToolBarVisible, bool FormatBarVisible) {
  auto setPair = [](TControl* Bevel, TControl* Bar, bool Visible) {
    if (Visible) {
      Bevel->Show();
      Bar->Show();
    } else {
      Bar->Hide();
      Bevel->Hide();
    }
  };
  if (FormatBarVisible) {
    setPair(ToolBarBevel, Toolbar, ToolBarVisible);
    setPair(FormatBarBevel, FormatBar, true);
  } else {
    setPair(FormatBarBevel, FormatBar, false);
    setPair(ToolBarBevel, Toolbar, ToolBarVisible);
  }
  StackBars();
  Toolbar1->SetChecked(ToolBarVisible);
  FormatBar1->SetChecked(FormatBarVisible);
}

// Top-aligned controls line up by their tops, and a bar shown again keeps the top it had
// when hidden, which can be above a bar that moved up meanwhile. Fixed tops keep the order.
void TwwRichEditForm::StackBars() {
  // With aligning on, each new top would set off an alignment that moves the bars not yet handled.
  // EnableAlign lines them up once, when all the tops are set.
  DisableAlign();
  int top = ClientTop();
  for (TControl* control :
       std::initializer_list<TControl*>{ToolBarBevel, Toolbar, FormatBarBevel, FormatBar}) {
    control->SetTop(top);
    // Hidden bars count too, so they come back in the right order. From a client top of 0 the tops
    // are 0, 2, 26 and 28; only their order matters, as aligning closes the gaps.
    top += control->Height();
  }
  EnableAlign();
}

// For the bars that stand alone, the status bar and the ruler. The ruler's line is a separate
// control and has to follow it, and the resize gives the freed space to the other controls or
// takes it back.
void TwwRichEditForm::ToggleBar(TMenuItem* Item, TControl* Bar) {
  Bar->SetVisible(!Bar->Visible());
  if (Bar == FRulerPanel) RulerBevel->SetVisible(Bar->Visible());
  Item->SetChecked(Bar->Visible());
  FormResize(this);
}

void TwwRichEditForm::ApplyIntlTexts() {
  // Without the hints option this takes out the handler FormShow has just installed; the program's
  // own handler stays in FSavedOnHint.
  if (RichEdit1->EditorOptions().Contains(reoShowHints))
    ApplyHints();
  else
    Application->OnHint = nullptr;
  ApplyMenuCaptions();
}
