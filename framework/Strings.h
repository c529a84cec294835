#pragma once
// Lists of strings, each with an optional object: the abstract TStrings with the text,
// name=value and file conveniences, and TStringList that stores them.

#include <functional>
#include <string>
#include <vector>

#include "framework/Persistent.h"

class TStream;

class TStrings : public TPersistent {
  FW_CLASS(TStrings, TPersistent)
 public:
  virtual int Count() const = 0;
  std::string Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const std::string& S) { Put(Index, S); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

  virtual int Add(const std::string& S);
  virtual int AddObject(const std::string& S, TObject* AObject);
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void InsertObject(int Index, const std::string& S, TObject* AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  virtual void AddStrings(TStrings* Strings);
  // Replaces the strings and objects by those of another TStrings.
  void Assign(TPersistent* Source) override;

  // Searches compare as CompareStrings does: without regard to case unless a list says so.
  virtual int IndexOf(const std::string& S) const;
  int IndexOfObject(TObject* AObject) const;

  // Entries of the form name=value.
  int IndexOfName(const std::string& Name) const;
  std::string Names(int Index) const;
  std::string ValueFromIndex(int Index) const;
  // The value of the first entry called Name; empty when there is none.
  std::string Values(const std::string& Name) const;
  // Replaces the value, appends a new entry, or deletes the entry for an empty Value.
  void SetValues(const std::string& Name, const std::string& Value);

  // Each string followed by CR LF. Setting splits at CR LF, LF or CR; a final line break
  // adds no empty string.
  virtual std::string Text() const;
  virtual void SetText(const std::string& Value);
  // Strings joined by Delimiter, those with blanks, delimiters, quotes or control
  // characters quoted by QuoteChar. Setting also splits at blanks outside quotes.
  std::string DelimitedText() const;
  void SetDelimitedText(const std::string& Value);
  // DelimitedText with "," and '"'.
  std::string CommaText() const;
  void SetCommaText(const std::string& Value);
  char Delimiter = ',';
  char QuoteChar = '"';

  virtual void LoadFromFile(const std::string& FileName);
  virtual void SaveToFile(const std::string& FileName);
  // From the stream's position to its end; a leading UTF-8 byte-order mark is skipped.
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream);

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

 protected:
  virtual std::string Get(int Index) const = 0;
  virtual void Put(int Index, const std::string& S);
  virtual TObject* GetObject(int Index) const { return nullptr; }
  virtual void PutObject(int Index, TObject* AObject) {}
  // Told when the outermost BeginUpdate opens (true) and closes (false).
  virtual void SetUpdateState(bool Updating) {}
  virtual int CompareStrings(const std::string& S1, const std::string& S2) const;

 private:
  int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  FW_CLASS(TStringList, TStrings)
 public:
  using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

  int Count() const override { return static_cast<int>(FList.size()); }
  // In a sorted list Add puts S at its place and answers that index; Duplicates decides
  // about an equal string.
  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  // Raises EStringListError on a sorted list.
  void Insert(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const std::string& S) const override;

  // Binary search of a sorted list: true when found; Index is where S is or would go.
  bool Find(const std::string& S, int& Index) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  TDuplicates Duplicates = dupIgnore;
  // When set the list owns its objects: deleting a row, clearing and freeing the list free them.
  bool OwnsObjects = false;
  ~TStringList() override;

  std::function<void(TObject* Sender)> OnChange;
  std::function<void(TObject* Sender)> OnChanging;

 protected:
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const std::string& S1, const std::string& S2) const override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct TStringItem {
    std::string String;
    TObject* Object;
  };
  void CheckIndex(int Index, int Limit) const;
  void InsertItem(int Index, const std::string& S, TObject* AObject);

  std::vector<TStringItem> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
};
