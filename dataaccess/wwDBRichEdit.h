#pragma once
// TwwDBRichEdit: the rich edit bound to one field of a dataset. BLOB fields hold the control's
// rich text (plain text loads as plain text), other fields are shown as their text. BLOB
// content loads on demand (AutoDisplay), the record goes into edit when the user starts to
// change the text, the content is written back when the record is posted, and grids and
// inspectors paint copies of the control for the rows they are not editing.
//
// Members by family: the field, its loads and saves (wwDBRichEdit.cpp), keys, characters,
// focus and the mouse (wwDBRichEditInput.cpp), painting as a copy and the grid's cell text
// (wwDBRichEditPaint.cpp).

#include <memory>
#include <string>

#include "dataaccess/wwRichEdit.h"

class TDataSource;
class TFieldDataLink;
class TStream;

class TwwDBRichEdit : public TwwCustomRichEdit {
  FW_CLASS(TwwDBRichEdit, TwwCustomRichEdit)
 public:
  explicit TwwDBRichEdit(TComponent* AOwner);
  ~TwwDBRichEdit() override;

  // Moving to another parent is no edit of the user's; the content is read from the field
  // again when next shown.
  void SetParent(TWinControl* AParent) override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  // The link's, the dataset's or the field's read-only state once a field is named; the
  // window's own flag before.
  bool ReadOnly() const { return IsReadOnly(); }
  void SetReadOnly(bool Value);
  // Loads BLOB content as soon as the record changes; off, the control shows the field's
  // label in parentheses until Enter, a double click, painting or the editor asks for it.
  // Acts only while a field is bound.
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool Value);
  // Nothing draws a border; without one, a grid or an inspector lays the text out closer to
  // the cell's edges.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TFieldDataLink* DataLink() const { return FDataLink.get(); }

  // The bound field is a BLOB (memo, rich text, binary).
  bool IsBlobField() const;
  // The whole content of Field, rich text unless PlainText (bytes that are not rich text
  // load as plain text).
  void LoadFromBlobField(TField* Field);
  // The first ChunkLimit blocks of Field's bytes, read as rich text where they are rich text
  // (an open group is closed at the cut): the start of a long text, cheaply, for a cell. The
  // content counts as not loaded afterwards.
  void LoadPlainTextFromField(TField* Field, int ChunkLimit);

  // The control made on first need to paint copies of this one; nil before.
  TwwDBRichEdit* PaintCopyControl() const { return FPaintCopy; }

  // The field's content is in the control.
  bool IsContentLoaded() const override { return FContentLoaded; }
  TField* GetBoundField() const override;
  bool IsReadOnly() const override;
  // Also a record that only the program may put into edit (the data source's AutoEdit off).
  bool CanStartEditing() const override;
  void StartEditing() override;
  void UpdateFieldData() override;
  void LoadFieldContent() override;

  // An action the control does not take itself goes to its data link: dataset actions work on
  // the dataset of its field.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

 protected:
  // A stream that reads Field's bytes from the start (also the text of a field that is no
  // BLOB).
  virtual std::unique_ptr<TStream> OpenBlobStream(TField* Field);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  // Loads a field not yet shown first; draws the focus frame of a data grid's cell.
  void PaintWindow(TCanvas* DC) override;

 private:
  // The data link's notifications.
  void FieldDataChanged();
  void FieldEditingChanged();
  void FieldUpdateData();
  void ShowFieldLabel(TField* Field);
  void SetPlatformText(const std::string& Text);
  void StartEmptyFieldPlain();

  // Keys a grid takes over from the control; true when the grid got it.
  bool PassKeyToGrid(uint16_t& Key, TShiftState Shift);
  void UseNonFocusColor();

  // Painting (wwDBRichEditPaint.cpp).
  void PaintCopy(TCanvas* DC);
  TwwDBRichEdit* PreparePaintCopy();
  void RenderPaintCopy(TwwDBRichEdit* Source, TCanvas* DC);
  void PaintFocusedGridCell(TCanvas* DC);
  void LoadGridCellText(TField* Field, int ChunkLimit);

  std::unique_ptr<TFieldDataLink> FDataLink;
  bool FAutoDisplay = true;
  bool FContentLoaded = false;
  // The field's text taken just before the control puts the record into edit: the data
  // change that follows came from the control itself and reloads nothing.
  std::string FSavedFieldText;
  bool FHasFocus = false;
  bool FParentChanging = false;
  TBorderStyle FBorderStyle = bsSingle;
  TwwDBRichEdit* FPaintCopy = nullptr;
};
