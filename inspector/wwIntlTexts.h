/*
 * Pairs plain structs of default values with persistent classes that inherit them, so that a whole
 * set of texts can be read, changed and copied as one object. TwwIntl creates the top-level
 * objects and hands out pointers to them; the navigator and rich-text objects in turn own smaller
 * ones. A new text belongs in the values struct, where Assign picks it up by itself; a field
 * declared in the persistent class would need its own line in Assign. In captions, an ampersand
 * marks the letter that serves as the access key, so a translation has to choose its letters anew
 * and keep them distinct among controls shown together.
 */
#pragma once
// The texts of the control library's dialogs, messages and hints, one persistent object
// per dialog or control family, with their initial values. Assign copies every value,
// the owned sub-objects included.

#include <memory>
#include <string>

#include "framework/Persistent.h"

// Messages of the grid, the locate and filter dialogs and the rich-text editor.
struct TwwUserMessagesIntlValues {
  std::string wwDBGridDiscardChanges = "Discard changes to this record?";
  // Ends in a colon and a space so that a field name can follow. TwwIntl::RaiseMaskValidationError
  // starts from a text of its own, so changing this one does not alter that message.
  std::string PictureValidateError = "Invalid characters. Field : ";
  std::string LocateNoMatches = "No matches found";
  std::string LocateNoMoreMatches = "No more matches found";
  // Here "yes" means dropping the changes, while in RichEditExitWarning "yes" means saving them. A
  // translation must keep the sense of each question, or the user's answer would do the opposite
  // of what was meant.
  std::string MemoChangesWarning = "Changes have been made!  Are you sure you wish to cancel?";
  std::string RichEditExitWarning = "Changes have been made!  Do you wish to save your changes?";
  std::string RichEditClearWarning = "Clear entire text?";
  std::string RichEditSpellCheckComplete = "The spell check is complete.";
  std::string RichEditMSWordNotFound = "Unable to start Microsoft Word's Spell Checker.";
  std::string FilterDlgNoCriteria = "You have not selected any search criteria";
  // Starts with the same words as RichEditExitWarning but is a separate value, so a change of
  // wording has to be made in both.
  std::string RecordViewExitWarning = "Changes have been made!  Do you wish to save your changes?";
};

// Inheriting the struct makes the texts direct members: UserMessages()->LocateNoMatches = "Nothing
// found" is enough to change one. Such a write notifies nobody, so on a connected TwwIntl it
// reaches the global instance only with the next ApplyToGlobalIntl.
class TwwUserMessagesIntl : public TPersistent, public TwwUserMessagesIntlValues {
  FW_CLASS(TwwUserMessagesIntl, TPersistent)
 public:
  // Overwrites all the messages at once, including those the source still has at their defaults;
  // there is no merging with texts set earlier in the target.
  void Assign(TPersistent* Source) override;
};

// Texts of the month calendar's year prompt.
struct TwwMonthCalendarIntlValues {
  // The label names what is being edited, while EnterYearPrompt asks for a valid value; they are
  // separate texts and are translated separately.
  std::string PopupYearLabel = "Edit Year";
  std::string EnterYearPrompt = "Enter Valid Year";
};

// Has no sub-objects, so the struct assignment in Assign is the complete copy.
class TwwMonthCalendarIntl : public TPersistent, public TwwMonthCalendarIntlValues {
  FW_CLASS(TwwMonthCalendarIntl, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the incremental search dialog.
struct TwwSearchDialogIntlValues {
  std::string SearchCharLabel = "&Search Characters";
  // A shorter form of SearchCharLabel with the same access key, S. Keep the two in step when
  // translating, so that the key does not depend on which form is displayed.
  std::string SearchCharShortLabel = "&Search Char";
  std::string SearchByLabel = "Search &By";
  // This and StatusOfLabel carry no spaces at their ends, so whoever joins them with record
  // numbers has to supply the spacing.
  std::string StatusRecLabel = "Rec #";
  std::string StatusOfLabel = "of";
  std::string SearchCharHint = "Enter characters for incremental search";
  std::string SearchByHint = "Incremental searching and sorting order";
};

// Code that keeps a pointer to this object sees new texts after a copy, because Assign changes the
// fields in place and does not replace the object.
class TwwSearchDialogIntl : public TPersistent, public TwwSearchDialogIntlValues {
  FW_CLASS(TwwSearchDialogIntl, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the locate dialog.
struct TwwLocateDialogIntlValues {
  // The access keys in this struct are all different: V, S, C, E, P, A, F, R and N. A changed
  // caption should take a letter outside that set or free one first.
  std::string FieldValueLabel = "Field &Value";
  std::string SearchTypeLabel = "&Search Type";
  std::string CaseSensitiveLabel = "&Case-sensitive";
  std::string MatchExactLabel = "&Exact Match";
  std::string MatchStartLabel = "&Partial Match at Beginning";
  std::string MatchAnyLabel = "Partial Match &Anywhere";
  std::string FieldsLabel = "&Fields";
  // Uses R because F already belongs to FieldsLabel.
  std::string BtnFirst = "Fi&rst";
  std::string BtnNext = "&Next";
  std::string BtnCancel = "Cancel";
  std::string BtnClose = "Close";
  std::string FieldValueHint = "Enter field's search value";
  std::string CaseSensitiveHint = "Searching is case-sensitive";
  // The three match hints explain three different comparisons. For a field holding "Johnson", the
  // value "John" fits the start and any-part rules but not the exact one, and "son" fits only the
  // any-part rule.
  std::string MatchExactHint = "Match occurs only if there is an exact match";
  std::string MatchStartHint = "Match occurs if the start of the field's value matches";
  std::string MatchAnyHint = "Match occurs if any part of the field matches";
  std::string BtnFirstHint = "Find first match";
  std::string BtnNextHint = "Find next match from current record";
  std::string FieldNameHint = "Select the field to search on";
};

// Several captions here also occur in the filter dialog's texts, but the two objects share
// nothing; a new wording for "Field &Value" has to be set in both.
class TwwLocateDialogIntl : public TPersistent, public TwwLocateDialogIntlValues {
  FW_CLASS(TwwLocateDialogIntl, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Hints of the record navigator's buttons.
struct TwwDBNavigatorIntlHintsValues {
  std::string FirstHint = "Move to first record";
  std::string PriorHint = "Move to prior record";
  std::string NextHint = "Move to next record";
  std::string LastHint = "Move to last record";
  std::string InsertHint = "Insert new record";
  std::string DeleteHint = "Delete current record";
  std::string EditHint = "Edit current record";
  std::string PostHint = "Post changes of current record";
  std::string CancelHint = "Cancel changes made to current record";
  std::string RefreshHint = "Refresh the contents of the dataset";
  // The %d stands for the number of records, so a page of 10 reads "Move backward 10 records". A
  // translation of this hint or of NextPageHint must keep exactly one %d, since the text is a
  // format string for one integer.
  std::string PriorPageHint = "Move backward %d records";
  std::string NextPageHint = "Move forward %d records";
  std::string SaveBookmarkHint = "Bookmark current record";
  std::string RestoreBookmarkHint = "Go back to saved bookmark";
  std::string RecordViewDialogHint = "View current record";
  std::string LocateDialogHint = "Locate a specific record";
  std::string FilterDialogHint = "Filter the dataset";
  std::string SearchDialogHint = "Search the dataset";
};

// Kept as an object of its own under TwwDBNavigatorIntl, so the hints are reached as
// Navigator()->Hints()->FirstHint, not through the navigator object directly.
class TwwDBNavigatorIntlHints : public TPersistent, public TwwDBNavigatorIntlHintsValues {
  FW_CLASS(TwwDBNavigatorIntlHints, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the record navigator.
struct TwwDBNavigatorIntlValues {
  // The only text held by the navigator object itself; the button hints are in the owned
  // sub-object.
  std::string ConfirmDeleteMessage = "Delete record?";
};

// Owning the hints through a unique_ptr rules out plain copying of this class, so Assign is the
// way to duplicate its contents.
class TwwDBNavigatorIntl : public TPersistent, public TwwDBNavigatorIntlValues {
  FW_CLASS(TwwDBNavigatorIntl, TPersistent)
 public:
  TwwDBNavigatorIntl();
  ~TwwDBNavigatorIntl() override;
  void Assign(TPersistent* Source) override;
  // The pointer stays owned by this object: callers may change the hints through it but must not
  // delete it or keep it beyond the navigator object's life.
  TwwDBNavigatorIntlHints* Hints() const { return FHints.get(); }

 private:
  std::unique_ptr<TwwDBNavigatorIntlHints> FHints;
};

// Option of the data-access controls.
struct TwwADOIntlValues {
  // Separate from TwwIntl::UseLocateMethodForSearch. Both start as true and both are copied to the
  // global instance, but setting one does not change the other.
  bool UseLocateWhenFindingValue = true;
};

// Holds an option and no texts, yet follows the same pattern as the text classes so that
// ApplyToGlobalIntl can treat it like them.
class TwwADOIntl : public TPersistent, public TwwADOIntlValues {
  FW_CLASS(TwwADOIntl, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the filter dialog.
struct TwwFilterDialogIntlValues {
  std::string BtnViewSummary = "View Su&mmary";
  std::string BtnViewSummaryHint = "View summary of current search criteria";
  std::string BtnNewSearch = "&New Search";
  std::string BtnNewSearchHint = "Start a new search";
  std::string FieldOrderLabel = "Field Order";
  std::string FieldOrderHint = "Sort field list alphabetically or in their natural logical order";
  std::string AlphabeticLabel = "Alpha&betic";
  std::string LogicalLabel = "&Logical";
  std::string AllFieldsLabel = "&All";
  std::string SearchedFieldsLabel = "&Searched";
  std::string StartingRangeLabel = "&Starting Range";
  std::string EndingRangeLabel = "En&ding Range";
  std::string StartingRangeHint = "Enter starting range for field";
  std::string EndingRangeHint = "Enter ending range for field";
  // The two range buttons use different keys, C here and E in BtnClearMax, so each can be reached
  // from the keyboard. BtnClearFilterValue has the same caption as this one but is set on its own.
  std::string BtnClearMin = "&Clear";
  std::string BtnClearMax = "Cl&ear";
  std::string BtnClearFilterValue = "&Clear";
  std::string BtnClearMinHint = "Clear starting range for field";
  std::string BtnClearMaxHint = "Clear ending range for field";
  std::string BtnClearFilterValueHint = "Clear the current field's search value";
  std::string ByValueLabel = "By &Value";
  std::string ByRangeLabel = "By &Range";
  std::string FieldValueLabel = "Field &Value";
  std::string FieldValueHint = "Enter field's search value";
  std::string SearchTypeLabel = "Search Type";
  std::string SearchTypeHint = "Specify how the Field Value should be compared";
  std::string MatchExactLabel = "&Exact Match";
  std::string MatchStartLabel = "&Partial Match at Beginning";
  // Uses W where the locate dialog uses A, because A is taken here by AllFieldsLabel.
  std::string MatchAnyLabel = "Partial Match Any&where";
  std::string CaseSensitiveLabel = "Case Sensi&tive";
  std::string CaseSensitiveHint = "Searching is case-sensitive";
  std::string NonMatchingLabel = "N&on-matching records";
  // Describes a reversal of the criteria: with it on, the records that fail the field's test are
  // the ones shown.
  std::string NonMatchingHint = "Show records that do not match the field value criteria";
  std::string SummaryFieldLabel = "Field";
  // Has the same words as SearchTypeLabel, but the two are independent, so renaming the search
  // type means changing both.
  std::string SummarySearchLabel = "Search Type";
  std::string SummaryValueLabel = "Value";
  std::string SummaryCaption = "";
  std::string FieldsLabel = "&Fields";
  std::string ValueRangeTabHint = "Search fields by value or by range";
  std::string AllSearchedTabHint = "Show all fields or only currently searched fields";
  std::string ViewSummaryNotText = "NOT";
};

// Assign copies the captions and their hints together, so a source with translated captions but
// default hints brings the default hints along.
class TwwFilterDialogIntl : public TPersistent, public TwwFilterDialogIntlValues {
  FW_CLASS(TwwFilterDialogIntl, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Captions of the rich-text editor's main menu.
struct TwwRichEditMenuLabelsValues {
  std::string FileCaption = "&File";
  std::string LoadCaption = "&Load";
  std::string SaveAsCaption = "Save &As";
  std::string SaveExitCaption = "&Save and Exit";
  std::string PrintCaption = "&Print";
  std::string PageSetupCaption = "Page Set&up";
  // Takes X because E belongs to EditCaption.
  std::string ExitCaption = "E&xit";
  std::string EditCaption = "&Edit";
  std::string UndoCaption = "&Undo";
  std::string CutCaption = "Cu&t";
  std::string CopyCaption = "&Copy";
  std::string PasteCaption = "&Paste";
  std::string ClearCaption = "Cle&ar";
  std::string SelectallCaption = "Select A&ll";
  std::string FindCaption = "&Find";
  std::string FindNextCaption = "Find &Next";
  // Takes E because R is used by RulerCaption.
  std::string ReplaceCaption = "R&eplace";
  std::string InsertObjectCaption = "&Object...";
  std::string ToolCaption = "&Tools";
  std::string SpellCheckCaption = "Check &Spelling";
  std::string InsertCaption = "&Insert";
  std::string RulerCaption = "&Ruler";
  std::string RedoCaption = "";
  std::string ViewCaption = "&View";
  std::string ToolbarCaption = "&Toolbar";
  std::string FormatBarCaption = "&Format Bar";
  std::string ViewStatusBarCaption = "&Status Bar";
  std::string OptionsCaption = "&Options";
  // Takes O because F is already the key of FileCaption, which is a top-level menu name too.
  std::string FormatCaption = "F&ormat";
  std::string FontCaption = "&Font";
  std::string BulletStyleCaption = "&Bullet Style";
  std::string ParagraphCaption = "&Paragraph";
  std::string TabsCaption = "&Tabs";
  std::string HelpCaption = "Help";
};

// Owned by TwwDBRichEditIntl and reached through MenuLabels(). Its captions are independent of the
// pop-up menu's, even where both menus offer the same command.
class TwwRichEditMenuLabels : public TPersistent, public TwwRichEditMenuLabelsValues {
  FW_CLASS(TwwRichEditMenuLabels, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Captions of the rich-text editor's pop-up menu.
struct TwwRichEditPopupMenuLabelsValues {
  std::string EditCaption = "&Edit";
  std::string ViewCaption = "&View";
  std::string CutCaption = "Cu&t";
  std::string CopyCaption = "&Copy";
  std::string PasteCaption = "&Paste";
  std::string FontCaption = "&Font";
  std::string BulletStyleCaption = "&Bullet Style";
  // Takes O because B is used by BulletStyleCaption.
  std::string BoldCaption = "B&old";
  std::string ItalicCaption = "&Italic";
  std::string UnderlineCaption = "&Underline";
  // Takes A because P is used by PasteCaption; the main menu gives the same command P.
  std::string ParagraphCaption = "P&aragraph";
  std::string TabsCaption = "&Tabs";
  // Takes D because F is used by FontCaption; in the main menu the same command has F.
  std::string FindCaption = "Fin&d";
  std::string ReplaceCaption = "&Replace";
  std::string InsertObjectCaption = "Insert &Object...";
  std::string ObjectPropertiesCaption = "Object P&roperties";
  std::string SpellCheckCaption = "Check &Spelling";
};

// Shares several field names with TwwRichEditMenuLabels but no base class, so a dynamic_cast from
// one to the other gives null and Assign between them does not copy the captions.
class TwwRichEditPopupMenuLabels : public TPersistent, public TwwRichEditPopupMenuLabelsValues {
  FW_CLASS(TwwRichEditPopupMenuLabels, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the rich-text editor's paragraph dialog.
struct TwwRichEditParagraphDlgValues {
  std::string ParagraphDlgCaption = "Paragraph";
  std::string IndentationGroupBoxCaption = "Indentation";
  std::string LeftEditHint = "Left Indentation";
  std::string RightEditHint = "Right Indentation";
  std::string FirstLineEditHint = "First Line of Paragraph Indentation";
  std::string AlignmentHint = "Changes Alignment of Paragraph";
  std::string LeftEditCaption = "Left:";
  std::string RightEditCaption = "Right:";
  std::string FirstLineEditCaption = "First line:";
  std::string SpacingGroupCaption = "Spacing";
  // The spacing labels use the keys B, E, N and A, which differ from one another; the "er" in
  // "Aft&er" avoids the A of WithinParagraphAtCaption.
  std::string BeforeParagraphCaption = "&Before";
  std::string AfterParagraphCaption = "Aft&er";
  std::string WithinParagraphCaption = "Li&ne Spacing";
  std::string WithinParagraphAtCaption = "&At";
  std::string AlignmentCaption = "Alignment";
  std::string AlignLeft = "Left";
  std::string AlignRight = "Right";
  std::string AlignCenter = "Center";
  std::string AlignJustify = "Justify";
  std::string SpacingSingle = "";
  std::string Spacing1_5 = "";
  std::string SpacingDouble = "";
  std::string SpacingAtLeast = "";
  std::string SpacingExactly = "";
  std::string SpacingMultiple = "";
  // A number among the texts, copied along with them by Assign; 0 is the VCL's value for having no
  // help topic.
  int HelpContext = 0;
};

// Reached through ParagraphDialog() of the rich-text object. Applying a connected TwwIntl
// overwrites HelpContext in the global instance as well as the captions.
class TwwRichEditParagraphDlg : public TPersistent, public TwwRichEditParagraphDlgValues {
  FW_CLASS(TwwRichEditParagraphDlg, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the rich-text editor's tab dialog.
struct TwwRichEditTabDlgValues {
  std::string TabDlgCaption = "Tab";
  // Independent of the paragraph dialog's HelpContext, so each dialog can have a help topic of its
  // own.
  int HelpContext = 0;
  std::string TabGroupBoxCaption = "&Tab Stop Position";
  std::string SetTabButtonCaption = "Set";
  std::string ClearTabButtonCaption = "Clear";
  // Differs from ClearTabButtonCaption in scope: one removes the selected tab position, the other
  // removes them all, and a translation has to keep them apart.
  std::string ClearAllButtonCaption = "Clear All";
  std::string TabPositionEditHint = "Tab Position Edit Box";
  std::string ListBoxHint = "List of tabs and their positions";
  std::string SetButtonHint = "Set a new tab position";
  std::string ClearButtonHint = "Clear the selected tab position";
  std::string ClearAllButtonHint = "Clear all the tabs";
};

// As with the other sub-objects, its life is bound to the TwwDBRichEditIntl that owns it.
class TwwRichEditTabDlg : public TPersistent, public TwwRichEditTabDlgValues {
  FW_CLASS(TwwRichEditTabDlg, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
};

// Texts of the rich-text editor.
struct TwwDBRichEditIntlValues {
  // Follows the VCL form for hints: the part before the bar is the short hint shown at the
  // control, the part after it the long one, for example for a status bar. A translation keeps the
  // bar and translates both sides.
  std::string FontNameComboHint = "Font | Changes the font of the selection";
  std::string FontSizeComboHint = "Font Size | Changes the font size of the selection";
  std::string NewButtonHint = "New | Creates a new document";
  std::string LoadButtonHint = "Load | Load from file";
  std::string SaveAsButtonHint = "Save As | Save to file";
  std::string PrintButtonHint = "Print | Prints the active document";
  std::string FindButtonHint = "Find | Finds the specified text";
  std::string CutButtonHint = "Cut | Cuts the selection and puts it on the Clipboard";
  std::string CopyButtonHint = "Copy | Copies the selection and puts it on the Clipboard";
  std::string UndoButtonHint = "Undo | Reverses the last action";
  std::string RedoButtonHint = "Redo | Reverses the last undo action";
  std::string PasteButtonHint = "Paste | Inserts Clipboard contents";
  std::string BoldButtonHint = "Bold | Makes the selection bold (toggle)";
  std::string ColorButtonHint = "Color | Formats the selection with a color";
  std::string UnderlineButtonHint =
      "Underline | Formats the selection with a continuous underline (toggle)";
  std::string ItalicButtonHint = "Italic | Makes the selection italic (toggle)";
  std::string LeftButtonHint = "Align Left | Left-justifies paragraph (toggle)";
  std::string CenterButtonHint = "Center | Center-justifies paragraph (toggle)";
  std::string RightButtonHint = "Align Right | Right-justifies paragraph (toggle)";
  std::string JustifyButtonHint = "Justify | Full Justification for paragraph (toggle)";
  std::string BulletButtonHint = "Bullets | Inserts a bullet on this line (toggle)";
  std::string HighlightButtonHint = "Highlight Text | Makes the selection highlighted";
  std::string SaveExitHint = "Save And Exit | Saves changes and exits editor";
  std::string PageSetupHint = "Page Setup | Changes page layout settings";
  // From here on the hints have no bar; under the VCL's rule the whole text then serves as both
  // the short and the long hint.
  std::string ExitHint = "Exit";
  std::string ClearHint = "Erases the Selection";
  std::string SelectAllHint = "Selects all of the text";
  std::string FindNextHint = "Repeats the last find";
  std::string ReplaceHint = "Replaces specific text with different text";
  std::string InsertObjectHint = "Inserts new embedded object";
  std::string SpellCheckHint = "Check spelling";
  std::string ToolbarHint = "Shows or hides the toolbar";
  std::string FormatBarHint = "Shows or hides the format bar";
  std::string ViewStatusBarHint = "Shows or hides the status bar";
  std::string OptionsHint = "Sets options";
  std::string FontHint = "Selects font for current selection";
  std::string ParagraphHint = "Formats current or selected paragraph(s)";
  std::string TabsHint = "Sets tabs";
  std::string CAPLockCaption = "CAP";
  std::string NUMLockCaption = "NUM";
};

// Holds the editor's hints itself and leaves menus and dialogs to four owned sub-objects, so
// changing a menu caption means going through MenuLabels() or PopupMenuLabels().
class TwwDBRichEditIntl : public TPersistent, public TwwDBRichEditIntlValues {
  FW_CLASS(TwwDBRichEditIntl, TPersistent)
 public:
  TwwDBRichEditIntl();
  ~TwwDBRichEditIntl() override;
  // Copies this object's hints first and then the contents of the sub-objects, whose addresses
  // stay the same.
  void Assign(TPersistent* Source) override;
  TwwRichEditMenuLabels* MenuLabels() const { return FMenuLabels.get(); }
  TwwRichEditPopupMenuLabels* PopupMenuLabels() const { return FPopupMenuLabels.get(); }
  TwwRichEditParagraphDlg* ParagraphDialog() const { return FParagraphDialog.get(); }
  TwwRichEditTabDlg* TabDialog() const { return FTabDialog.get(); }

 private:
  // The four pointers are set by the constructor and have no setter, so the accessors return
  // non-null for as long as this object lives.
  std::unique_ptr<TwwRichEditMenuLabels> FMenuLabels;
  std::unique_ptr<TwwRichEditPopupMenuLabels> FPopupMenuLabels;
  std::unique_ptr<TwwRichEditParagraphDlg> FParagraphDialog;
  std::unique_ptr<TwwRichEditTabDlg> FTabDialog;
};
