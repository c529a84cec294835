#pragma once
// Option rows: an item holds a caption, its value as text (EditText), its key
// (TagString), a pick list and its child items. The items of one inspector form a tree
// whose top-level collection belongs to a TwwInspectorTree.

#include <functional>
#include <memory>
#include <string>

#include "framework/Collection.h"
#include "framework/ControlTypes.h"
#include "framework/Set.h"
#include "framework/Types.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwInspectorPickList.h"

class TDataLink;
class TDataSource;
class TField;
class TWinControl;
class TwwDataInspector;
class TwwInspectorFieldDataLink;
class TwwInspectorCollection;
class TwwInspectorTree;
class IwwInspectorOwner;

enum TwwInspectorItemOption { iioAutoDateTimePicker, iioAutoLookupCombo };
using TwwInspectorItemOptions = TSet<TwwInspectorItemOption>;

class TwwInspectorItem;
using TwwInspectorItemChanged =
    std::function<void(TwwDataInspector* Sender, TwwInspectorItem* Item, std::string NewValue)>;
using TwwInspectorItemNotifyEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorItem* Item)>;

class TwwInspectorItem : public TCollectionItem {
  FW_CLASS(TwwInspectorItem, TCollectionItem)
 public:
  // Appends the new item to Collection, which may be any collection or none.
  explicit TwwInspectorItem(TCollection* Collection);
  ~TwwInspectorItem() override;

  // The value. The writer stores a different text and does nothing else: no event, no
  // repaint, no editor touched. Other threads read through TwwInspectorTree::ReadOption.
  const std::string& EditText() const { return FEditText; }
  void SetEditText(const std::string& Value);
  // True when the pick list has entries and the value (a bound item's field text) is entry 0
  // exactly.
  bool IsChecked() const;
  // Writes entry 0 (on) or entry 1 (off); nothing with fewer than two entries. A bound item
  // writes its field, only when the inspector lets it edit the record.
  void SetChecked(bool Value);
  // The text shown for Value: with a mapped pick list the shown part of the entry whose
  // stored part is Value (empty when none is), else Value itself.
  virtual std::string DisplayTextOf(const std::string& Value) const;
  std::string DisplayText() const { return DisplayTextOf(FEditText); }

  const std::string& TagString() const { return FTagString; }
  void SetTagString(const std::string& Value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  int CellHeight() const { return FCellHeight; }
  void SetCellHeight(int Value);
  // The row's binding. Without a data source of its own the item follows the inspector's;
  // a data source equal to the inspector's is kept as none, so it goes on following it.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  // The field's name: the own link's while it has a data source, else the one given.
  std::string DataField() const;
  void SetDataField(const std::string& Value);
  // The bound field of the data source's dataset; nil without a data source, a dataset or
  // such a field.
  TField* GetField() const;
  // The item's own link when it has a data source, else the inspector's.
  TDataLink* EffectiveDataLink() const;
  TwwInspectorFieldDataLink* FieldDataLink() const { return FDataLink.get(); }
  TWinControl* CustomControl() const { return FCustomControl; }
  void SetCustomControl(TWinControl* Value);
  // Both writers rebuild the inspector's rows when the value changes; neither fires an
  // expand or collapse event.
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TwwInspectorCollection* Items() const { return FItems.get(); }
  void SetItems(TwwInspectorCollection* Value);
  TwwInspectorPickList* PickList() const { return FPickList.get(); }
  void SetPickList(TwwInspectorPickList* Value) { FPickList->Assign(Value); }
  // The picture mask an edit control placed on the row, or the in-place editor, takes.
  TwwDBPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TwwDBPicture* Value) { FPicture->Assign(Value); }

  bool ReadOnly = false;
  bool CustomControlAlwaysPaints = true;
  bool Resizeable = false;
  int Tag = 0;
  TwwInspectorItemOptions Options{iioAutoDateTimePicker};
  bool TabStop = true;
  bool WordWrap = false;
  bool DisableDefaultEditor = false;
  TAlignment Alignment = taLeftJustify;
  bool CustomControlHighlight = false;
  // Centre of the row's expand button, written when the row is drawn.
  TPoint ExpandButtonPoint;
  TwwInspectorItemChanged OnItemChanged;
  TwwInspectorItemNotifyEvent OnEditButtonClick;

  // Copies the row's settings, its children (only when Source has any) and its pick list.
  void Assign(TPersistent* Source) override;

  TwwInspectorItem* ParentItem() const;
  // The number of ancestors.
  int Level() const;
  TwwDataInspector* Inspector() const;
  bool IsComboRow() const;
  bool ItemsStored() const;
  // "<inspector name>.Items[i]Items[j]..." from the top-level ancestor down.
  std::string GetNamePath() const;

  // Reports a committed edit: first to OnItemChanged with the value before the call,
  // then to the inspector with the value after it. Raises EInvalidCast outside an inspector.
  virtual void DoItemChanged();

  void SetCollection(TCollection* Value) override;
  void SetIndex(int Value) override;

 protected:
  std::string GetDisplayName() const override;

 private:
  friend class TwwInspectorTree;
  friend class TwwInspectorCollection;
  friend class TwwInspectorFieldDataLink;
  TwwInspectorTree* Tree() const;
  IwwInspectorOwner* Owner() const;
  bool OwnerAlive() const;

  std::string FEditText;
  std::unique_ptr<TwwInspectorCollection> FItems;
  TWinControl* FCustomControl = nullptr;
  std::string FCaption;
  int FCellHeight = 0;
  std::string FDataField;
  bool FExpanded = false;
  std::unique_ptr<TwwInspectorPickList> FPickList;
  std::unique_ptr<TwwDBPicture> FPicture;
  std::unique_ptr<TwwInspectorFieldDataLink> FDataLink;
  bool FVisible = true;
  std::string FTagString;
};

class TwwInspectorCollection : public TCollection {
  FW_CLASS(TwwInspectorCollection, TCollection)
 public:
  // The top-level collection of Tree, or the children of ParentItem.
  explicit TwwInspectorCollection(TwwInspectorTree* Tree, TwwInspectorItem* ParentItem = nullptr);
  ~TwwInspectorCollection() override;

  TwwInspectorItem* Items(int Index) const {
    return static_cast<TwwInspectorItem*>(TCollection::Items(Index));
  }
  TwwInspectorItem* Add() { return static_cast<TwwInspectorItem*>(TCollection::Add()); }
  TwwInspectorItem* ParentItem() const { return FParentItem; }
  // The tree the collection belongs to, nil outside one.
  TwwInspectorTree* Tree() const;
  // The inspector component, nil outside one.
  TPersistent* GetOwner() const override;

 private:
  TwwInspectorTree* FTree;
  TwwInspectorItem* FParentItem;
};
