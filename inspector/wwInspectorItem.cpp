/*
 * Stores an option row's text, key, binding and children, and gives each change the effects it
 * needs: the tree's write lock around the store, a stale mark on the key index, a call to the
 * inspector. An item keeps no pointer to its tree or owner; it finds both through its collection
 * on every call, so an item outside a tree runs the same code with no lock and no notice. A row
 * with a bound field takes its checked state from that field, and one without from its stored
 * text.
 */
#include "inspector/wwInspectorItem.h"

#include "framework/Component.h"
#include "framework/Exceptions.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwInspectorTree.h"
#include "inspector/wwStr.h"

namespace {

// An item may sit in any kind of collection or in none; both give nil here, which the callers take
// as "no tree, no lock".
TwwInspectorTree* TreeOf(TCollection* Collection) {
  auto* collection = dynamic_cast<TwwInspectorCollection*>(Collection);
  return collection ? collection->Tree() : nullptr;
}

}  // namespace

// ----- TwwInspectorItem -----

// The item joins its collection only when it is whole, so that readers of the tree on
// other threads never meet a half-made item.
TwwInspectorItem::TwwInspectorItem(TCollection* Collection)
    : TCollectionItem(nullptr),
      FItems(std::make_unique<TwwInspectorCollection>(nullptr, this)),
      FPickList(std::make_unique<TwwInspectorPickList>()),
      FPicture(std::make_unique<TwwDBPicture>(nullptr)),
      FDataLink(std::make_unique<TwwInspectorFieldDataLink>(this)) {
  // The base was built with no collection, so this is the first join and it goes through the
  // tree's lock. Inside a constructor the call runs this class's SetCollection, even for a derived
  // item.
  SetCollection(Collection);
  if (OwnerAlive()) Owner()->RowsChanged();
}

TwwInspectorItem::~TwwInspectorItem() {
  FItems->Clear();  // the children leave while this item still reaches its tree
  // The owner is fetched before the item leaves: afterwards Tree() is nil and the owner can no
  // longer be reached. It stays nil when the inspector is itself being destroyed, so nothing is
  // called on it then.
  IwwInspectorOwner* owner = OwnerAlive() ? Owner() : nullptr;
  // The key index holds plain item pointers. Leaving marks it stale, so the next lookup rebuilds
  // it before it could follow a pointer to this item.
  SetCollection(nullptr);
  if (owner) {
    owner->RowsChanged();
    owner->Invalidate();
  }
}

TwwInspectorTree* TwwInspectorItem::Tree() const { return TreeOf(Collection()); }

IwwInspectorOwner* TwwInspectorItem::Owner() const {
  TwwInspectorTree* tree = Tree();
  return tree ? tree->Owner() : nullptr;
}

// An owner that has no component counts as alive; only a component in csDestroying does not.
bool TwwInspectorItem::OwnerAlive() const {
  IwwInspectorOwner* owner = Owner();
  if (!owner) return false;
  TComponent* component = owner->OwnerComponent();
  return !component || !component->ComponentState().Contains(csDestroying);
}

// A move is a leave followed by a join, each under the lock of the tree concerned, and the two
// locks are never held together. In between the item is in no tree, so a reader on another thread
// can miss it even when both collections belong to one tree.
void TwwInspectorItem::SetCollection(TCollection* Value) {
  if (Value == Collection()) return;
  if (Collection()) {
    // Read before the item is detached, since Tree() goes through the collection.
    TwwInspectorTree* tree = Tree();
    auto lock = TwwInspectorTree::WriteLock(tree);
    TCollectionItem::SetCollection(nullptr);
    if (tree) tree->IndexChanged();
  }
  if (Value) {
    TwwInspectorTree* tree = TreeOf(Value);
    auto lock = TwwInspectorTree::WriteLock(tree);
    TCollectionItem::SetCollection(Value);
    if (tree) tree->IndexChanged();
  }
}

// The order of items decides which of two with the same key a lookup finds, so a move within the
// collection makes the index stale too.
void TwwInspectorItem::SetIndex(int Value) {
  TwwInspectorTree* tree = Tree();
  auto lock = TwwInspectorTree::WriteLock(tree);
  TCollectionItem::SetIndex(Value);
  if (tree) tree->IndexChanged();
}

void TwwInspectorItem::SetEditText(const std::string& Value) {
  if (Value == FEditText) return;
  TwwInspectorTree* tree = Tree();
  {
    // The lock covers only the store. The index maps keys to items and not to values, so it stays
    // valid.
    auto lock = TwwInspectorTree::WriteLock(tree);
    FEditText = Value;
  }
  // Called with the lock released, so a handler can itself call ReadOption, which takes the same
  // lock for reading. Writing an equal text returned earlier and does not come here.
  if (tree && tree->OnEditTextChanged) tree->OnEditTextChanged(this);
}

void TwwInspectorItem::SetTagString(const std::string& Value) {
  if (Value == FTagString) return;
  TwwInspectorTree* tree = Tree();
  auto lock = TwwInspectorTree::WriteLock(tree);
  FTagString = Value;
  if (tree) tree->IndexChanged();
}

// A bound item's value is its field's: the stored text may be a record behind.
bool TwwInspectorItem::IsChecked() const {
  const TStringList* entries = FPickList->Items();
  if (entries->Count() == 0) return false;
  const TField* field = GetField();
  return (field ? field->Text() : FEditText) == entries->Strings(0);
}

// With entries "On" and "Off", true writes "On" and false writes "Off". A row without a field goes
// through SetEditText and so reaches OnEditTextChanged.
void TwwInspectorItem::SetChecked(bool Value) {
  const TStringList* entries = FPickList->Items();
  if (entries->Count() < 2) return;
  const std::string entry = entries->Strings(Value ? 0 : 1);
  TField* field = GetField();
  if (!field) {
    SetEditText(entry);
    return;
  }
  // CanEditItem comes before the write because it puts the record in edit. When it refuses, field
  // and stored text both stay as they were.
  if (!OwnerAlive() || !Owner()->CanEditItem(this)) return;
  field->SetText(entry);
  // The text is read back from the field, so the row stores what the field reports after the write
  // and not the entry it was given.
  SetEditText(field->Text());
}

std::string TwwInspectorItem::DisplayTextOf(const std::string& Value) const {
  if (!FPickList->MapList) return Value;
  const TStringList* entries = FPickList->Items();
  for (int i = 0; i < entries->Count(); ++i) {
    const std::string entry = entries->Strings(i);
    // GetTokenAt moves pos on, so the order of the two calls matters: for "Red", TAB, "R" the
    // first gives the shown "Red", the second the stored "R". The first entry that matches wins.
    int pos = 1;
    const std::string shown = GetTokenAt(entry, "\t", pos);
    if (GetTokenAt(entry, "\t", pos) == Value) return shown;
  }
  return "";
}

void TwwInspectorItem::SetCellHeight(int Value) {
  if (Value == FCellHeight) return;
  FCellHeight = Value;
  if (IwwInspectorOwner* owner = Owner()) owner->RecalcRowHeight(this);
}

// The inspector itself is refused without an error. The new control is stored before the owner is
// told, so the owner finds the new one in the item and gets the old one as an argument.
void TwwInspectorItem::SetCustomControl(TWinControl* Value) {
  IwwInspectorOwner* owner = Owner();
  if (owner && owner->IsInspectorControl(Value)) return;
  if (Value == FCustomControl) return;
  TWinControl* old = FCustomControl;
  FCustomControl = Value;
  if (owner) owner->CustomControlChanged(this, old);
}

void TwwInspectorItem::SetExpanded(bool Value) {
  // RebuildRows works at once, so an unchanged value must not reach it.
  if (Value == FExpanded) return;
  FExpanded = Value;
  if (IwwInspectorOwner* owner = Owner()) owner->RebuildRows();
}

void TwwInspectorItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (IwwInspectorOwner* owner = Owner()) owner->RebuildRows();
}

void TwwInspectorItem::SetItems(TwwInspectorCollection* Value) { FItems->Assign(Value); }

// Values with a setter go through it, so locking, index marks and owner calls happen as for single
// writes. A source of another class is left to the base.
void TwwInspectorItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwInspectorItem*>(Source);
  if (!source) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetEditText(source->FEditText);
  SetCaption(source->FCaption);
  SetCellHeight(source->FCellHeight);
  ReadOnly = source->ReadOnly;
  SetCustomControl(source->FCustomControl);
  SetDataField(source->FDataField);
  Resizeable = source->Resizeable;
  SetVisible(source->FVisible);
  Tag = source->Tag;
  SetTagString(source->FTagString);
  SetExpanded(source->FExpanded);
  // A source without children leaves the children already here in place.
  if (source->ItemsStored()) FItems->Assign(source->FItems.get());
  FPickList->Assign(source->FPickList.get());
}

TwwInspectorItem* TwwInspectorItem::ParentItem() const {
  auto* collection = dynamic_cast<TwwInspectorCollection*>(Collection());
  return collection ? collection->ParentItem() : nullptr;
}

// A top-level item gives 0, its child 1, its grandchild 2.
int TwwInspectorItem::Level() const {
  int level = 0;
  for (TwwInspectorItem* parent = ParentItem(); parent; parent = parent->ParentItem()) ++level;
  return level;
}

TwwDataInspector* TwwInspectorItem::Inspector() const {
  IwwInspectorOwner* owner = Owner();
  return owner ? owner->Inspector() : nullptr;
}

// Check box entries alone do not make a combo row, but an edit button handler does, whatever the
// pick list holds.
bool TwwInspectorItem::IsComboRow() const {
  return (!FPickList->DisplayAsCheckbox && FPickList->Items()->Count() > 0) ||
         OnEditButtonClick != nullptr;
}

bool TwwInspectorItem::ItemsStored() const { return FItems->Count() > 0; }

std::string TwwInspectorItem::GetNamePath() const {
  std::string path;
  // The walk goes upwards, so each part is put in front: item 2 below top-level item 0 gives
  // "Items[0]Items[2]".
  for (const TwwInspectorItem* item = this; item; item = item->ParentItem())
    path.insert(0, "Items[" + std::to_string(item->Index()) + "]");
  IwwInspectorOwner* owner = Owner();
  TComponent* component = owner ? owner->OwnerComponent() : nullptr;
  return (component ? component->Name() : std::string()) + "." + path;
}

std::string TwwInspectorItem::GetDisplayName() const {
  return std::to_string(Index()) + " - " + (FCaption.empty() ? "<InspectorItem>" : FCaption);
}

void TwwInspectorItem::DoItemChanged() {
  IwwInspectorOwner* owner = Owner();
  // Tested before either event, so outside an inspector neither fires.
  if (!owner) throw EInvalidCast("Invalid class typecast");
  if (OnItemChanged) OnItemChanged(owner->Inspector(), this, FEditText);
  owner->DoInspectorItemChanged(this, FEditText);
}

// ----- data binding -----

TDataSource* TwwInspectorItem::DataSource() const {
  if (TDataSource* own = FDataLink->DataSource()) return own;
  IwwInspectorOwner* owner = Owner();
  return owner ? owner->DataSource() : nullptr;
}

void TwwInspectorItem::SetDataSource(TDataSource* Value) {
  IwwInspectorOwner* owner = Owner();
  // A nil own source makes DataSource() fall back to the inspector's, also after the inspector is
  // given another one.
  if (owner && Value == owner->DataSource()) Value = nullptr;
  FDataLink->SetDataSource(Value);
}

std::string TwwInspectorItem::DataField() const {
  return FDataLink->DataSource() ? FDataLink->FieldName() : FDataField;
}

void TwwInspectorItem::SetDataField(const std::string& Value) {
  if (Value != FDataField) {
    TwwInspectorTree* tree = Tree();
    auto lock = TwwInspectorTree::WriteLock(tree);
    // The data field is no key of the index, so the lock is enough and no stale mark is needed.
    FDataField = Value;
  }
  FDataLink->SetFieldName(Value);
}

// Looked up by name on each call; the item keeps no field pointer that could outlive its dataset.
TField* TwwInspectorItem::GetField() const {
  TDataSource* source = DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  return dataSet ? dataSet->FindField(DataField()) : nullptr;
}

TDataLink* TwwInspectorItem::EffectiveDataLink() const {
  if (FDataLink->DataSource()) return FDataLink.get();
  IwwInspectorOwner* owner = Owner();
  return owner ? owner->DataLink() : nullptr;
}

// ----- TwwInspectorCollection -----

TwwInspectorCollection::TwwInspectorCollection(TwwInspectorTree* Tree, TwwInspectorItem* ParentItem)
    : TCollection(nullptr, ItemFactory<TwwInspectorItem>()), FTree(Tree), FParentItem(ParentItem) {}

// The items leave while the collection still knows its tree, so that they take its lock.
TwwInspectorCollection::~TwwInspectorCollection() { Clear(); }

// A child collection is built without a tree and asks its parent item, which asks its own
// collection, up to the top. Moving an item therefore takes its whole subtree along with nothing
// to update below it.
TwwInspectorTree* TwwInspectorCollection::Tree() const {
  if (FTree) return FTree;
  return FParentItem ? FParentItem->Tree() : nullptr;
}

TPersistent* TwwInspectorCollection::GetOwner() const {
  TwwInspectorTree* tree = Tree();
  return tree && tree->Owner() ? tree->Owner()->OwnerComponent() : nullptr;
}
