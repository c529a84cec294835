#pragma once
// TDataSet: records of a cursor provider, one current, shown to controls through a window of
// record buffers (framework/db/README.md states its rules), edited one record at a time and
// posted back whole.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Component.h"
#include "framework/db/CursorProvider.h"
#include "framework/db/DBTypes.h"
#include "framework/db/Variant.h"

class TDataSet;
class TDataSource;
class TField;

// What a dataset tells its data sources (and they their links).
enum TDataEvent {
  deFieldChange,    // Info: the field
  deRecordChange,   // Info: none (the whole record)
  deDataSetChange,  // the window was refilled
  deDataSetScroll,  // Info: how far the buffers moved (see README.md)
  deLayoutChange,   // fields shown, sized, labelled or ordered differently
  deUpdateRecord,   // controls write pending edits into the fields
  deUpdateState,    // State or Active changed
  deFocusControl,   // Info: a TField** the control that takes the focus clears
};

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
// A filter handler: reads the fields of the record considered and clears Accept to leave it out.
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;

class TDataSet : public TComponent {
  FW_CLASS(TDataSet, TComponent)
 public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  // ----- opening -----
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }

  // ----- moving -----
  // BOF: a move toward the start found none (or First ran); EOF likewise at the end. Both
  // hold on an empty dataset. (Spelt Bof and Eof: <cstdio> takes EOF as a macro.)
  bool Bof() const { return FBOF; }
  bool Eof() const { return FEOF; }
  bool IsEmpty() const { return FRecordCount == 0; }
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Moves from the active record; answers the records really moved.
  int MoveBy(int Distance);
  // 1-based; -1 without a current record or when the cursor is not sequenced.
  int RecNo() const;
  void SetRecNo(int Value);
  int RecordCount() const;
  // Whether RecNo numbers the records a user may be shown (a scroll bar's range).
  virtual bool IsSequenced() const;

  // ----- editing -----
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return FModified; }
  bool CanModify() const;
  // Posts a modified edit, cancels an unmodified one; raises on a closed dataset.
  void CheckBrowseMode();
  // Asks the controls to write their pending edits into the fields.
  void UpdateRecord();
  // Reads the cursor again and refills the window around the current record.
  void Refresh();
  void Resync();
  // Positions are read from the active buffer, so there is no cursor to bring there; kept
  // for callers that bring it before reading RecNo.
  void UpdateCursorPos() {}

  // ----- controls -----
  // Nested; while disabled, controls hear nothing but requests to write their edits and to
  // focus, and the last EnableControls tells them once what changed meanwhile.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // ----- bookmarks -----
  // Empty without a current record (an empty dataset, or a record being inserted).
  TBookmark GetBookmark() const;
  // Raises EDatabaseError for an empty or invalid bookmark.
  void GotoBookmark(const TBookmark& Bookmark);
  // False for the bookmark of a deleted record.
  bool BookmarkValid(const TBookmark& Bookmark);
  // Whether the record of each bookmark is still stored, also while a filter or a range hides
  // it (where BookmarkValid is false): false once the record was deleted (or for an empty
  // bookmark). A list is answered at once, without asking the file for each record.
  std::vector<bool> RecordsExist(const std::vector<TBookmark>& Bookmarks);
  // -1, 0 or 1 by the records' order; an empty bookmark comes first.
  int CompareBookmarks(const TBookmark& A, const TBookmark& B);

  // ----- fields -----
  const std::vector<TField*>& Fields() const { return FFields; }
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  // By name, ignoring case; nil when there is none.
  TField* FindField(const std::string& FieldName) const;
  // Raises EDatabaseError "Field 'X' not found".
  TField* FieldByName(const std::string& FieldName) const;

  // ----- searching -----
  // Makes current the first record whose KeyFields (";"-separated) hold KeyValues; false,
  // without moving, when none does.
  bool Locate(const std::string& KeyFields, const std::vector<Variant>& KeyValues,
              TLocateOptions Options);
  // ResultField of the first record whose KeyFields hold KeyValues, without moving; null when
  // none does.
  Variant Lookup(const std::string& KeyFields, const std::vector<Variant>& KeyValues,
                 const std::string& ResultField);

  // ----- the record window (README.md) -----
  int ActiveRecord() const { return FActiveRecord; }
  int BufferCount() const { return static_cast<int>(FBuffers.size()); }
  // Buffers holding records (at most BufferCount).
  int BufferedRecordCount() const { return FRecordCount; }

  TDataSetNotifyEvent AfterOpen;
  // Raising refuses the edit: the dataset stays browsing (a record locked elsewhere).
  TDataSetNotifyEvent BeforeEdit;
  TDataSetNotifyEvent BeforePost;
  TDataSetNotifyEvent OnCalcFields;
  // Runs for a record made by Insert or Append, in dsInsert, after the dataset gave it its
  // first values: the place to give fields their defaults.
  TDataSetNotifyEvent OnNewRecord;

 protected:
  // Opens the cursor and binds the fields to its columns (making one field per column when
  // none were made beforehand); closing undoes that.
  virtual void OpenCursor();
  virtual void CloseCursor();
  virtual void DoAfterOpen();
  virtual void DoBeforeEdit();
  virtual void DoBeforePost();
  // Runs for each record read while calculated or lookup fields exist, with the record
  // current and State dsCalcFields; the calculated fields start null.
  virtual void DoOnCalcFields();
  virtual void DoOnNewRecord();
  // Gives the record being made its first values (InitFieldValue), before any event; a detail
  // table gives its link fields the master's key.
  virtual void InitNewRecord() {}
  void InitFieldValue(TField* Field, const Variant& Value);
  // Runs Handler on Row as the record its fields read, State dsFilter (the calculated fields
  // calculated), and answers whether it kept the record. Nothing is told to the controls.
  bool FilterRecord(const TFilterRecordEvent& Handler, const TRecordValues& Row);
  // The cursor's rows were listed again: the current record stays current where it still is,
  // else the record now at its place; the window is refilled.
  void CursorRowsChanged();
  // The provider the next Open reads; the dataset does not own it. Only while closed.
  void SetCursor(TCursorProvider* Value);
  TCursorProvider* Cursor() const { return FCursor; }
  // Key editing: in dsSetKey field writes go to a key buffer, not the record, and fields read
  // it. Leaving dsSetKey (EndSetKey, Cancel, CheckBrowseMode) keeps the record as it was.
  void BeginSetKey();
  void EndSetKey();
  // The value written to Field's key since BeginSetKey; nullopt when none was.
  std::optional<Variant> KeyValueOf(const TField* Field) const;
  // Makes the record at Position current, refilling the window.
  void GotoPosition(int Position);
  // The runs of the cursor's positions, in order and apart, outside of which no record
  // matches a Locate or Lookup of Values in Fields (a Boolean's value read as True or False);
  // nullopt when every record must be read.
  // The runs are read in order and the first match among them is the one found, so they
  // must hold every match: then the answer is the same as a read of every record.
  virtual std::optional<std::vector<TPositionRun>> LocateRuns(const std::vector<TField*>& Fields,
                                                              const std::vector<Variant>& Values,
                                                              TLocateOptions Options);
  // Tells the data sources (and they their links) what happened; a descendant that must act
  // after every refill or change of state hooks in here.
  virtual void DataEvent(TDataEvent Event, intptr_t Info = 0);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TField;
  friend class TDataSource;
  friend class TDataLink;

  struct TRecordBuffer {
    TRecordValues Values;
    TBookmark Bookmark;
    // The record's position in the cursor; -1 for a record being inserted.
    int Position = -1;
    // Member by member: the window rotates its buffers on every step, and this trades their
    // storage where a swap through a moved copy would move each member three times.
    friend void swap(TRecordBuffer& A, TRecordBuffer& B) noexcept {
      A.Values.swap(B.Values);
      A.Bookmark.swap(B.Bookmark);
      std::swap(A.Position, B.Position);
    }
  };

  // Window (DataSetWindow.cpp)
  void FetchRecord(TRecordBuffer& Buffer, int Position);
  void FillWindow(int Top, int ActivePosition);
  void ResyncAt(int Position, int PreferredIndex);
  void ShowRecordAgain(const TBookmark& Bookmark, int Position, int PreferredIndex);
  void ShowRecord(int Position);
  int ScrollWindow(int NewTop);
  void ShowInsertedRecord(TRecordBuffer Record, int Top);
  int WindowTop() const;
  void UpdateBufferCount();
  const TRecordBuffer* CurrentBuffer() const;
  int ActivePosition() const;
  void ClearWindow();

  // Fields (DataSet.cpp)
  void AddField(TField* Field);
  void RemoveField(TField* Field);
  void MoveField(TField* Field, int NewIndex);
  void BindFields();
  void CreateDefaultFields();
  void DestroyDefaultFields();
  void CalculateFields(TRecordBuffer& Buffer);
  Variant GetFieldValue(const TField* Field) const;
  void SetFieldValue(TField* Field, const Variant& Value);

  // Editing (DataSetEditing.cpp)
  void MakeNewRecord(int Top);
  void BeginNewRecord();
  void CheckRequiredFields();
  // The values of Buffer's cursor columns.
  TRecordValues ColumnValues(const TRecordBuffer& Buffer) const;
  void ShowPostedRecord(const TBookmark& Bookmark);
  bool ForgetRecordDeletedElsewhere(const TBookmark& Bookmark, int Position);
  void BrowseAt(int Position, int PreferredIndex);
  void ResyncAfterWrite(int Position, int PreferredIndex, const TBookmark& Written,
                        const std::string& Write);
  void LeaveDeletedRecordOut();

  // Events
  void SetState(TDataSetState Value);
  void CheckActive() const;
  void CheckEditing() const;
  std::vector<TField*> FieldList(const std::string& FieldNames) const;
  void ReadRow(TRecordBuffer& Row, int Position, const std::vector<TField*>& Fields);
  int FindRecord(const std::vector<TField*>& Fields, const std::vector<Variant>& Values,
                 TLocateOptions Options);

  TCursorProvider* FCursor = nullptr;
  TDataSetState FState = dsInactive;
  std::vector<TField*> FFields;
  bool FDefaultFields = false;
  bool FHasCalcFields = false;
  // Cursor columns, and value slots of a record buffer (the columns, then the calculated and
  // lookup fields).
  int FColumnCount = 0;
  int FSlotCount = 0;
  std::vector<TDataSource*> FDataSources;

  std::vector<TRecordBuffer> FBuffers;
  int FRecordCount = 0;
  int FActiveRecord = 0;
  bool FBOF = true;
  bool FEOF = true;
  bool FModified = false;
  // The record as it was before Edit, for Cancel; where an inserted record will go.
  TRecordBuffer FOldRecord;
  int FInsertPosition = 0;
  // The buffer the calculated-field pass is filling, and the record a filter considers.
  TRecordBuffer* FCalcBuffer = nullptr;
  const TRecordBuffer* FFilterBuffer = nullptr;

  std::vector<std::optional<Variant>> FKeyBuffer;

  int FDisableCount = 0;
  bool FDataChangedWhileDisabled = false;
  bool FLayoutChangedWhileDisabled = false;
};
