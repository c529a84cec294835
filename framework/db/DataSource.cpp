// TDataSource: hands its dataset's events to its links, then to its own handlers.

#include "framework/db/DataSource.h"

#include <algorithm>

#include "framework/db/DataLink.h"

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  // A source going away tells its links, not its handlers, whose owners may be gone.
  OnStateChange = nullptr;
  OnDataChange = nullptr;
  // Must come before the links are dropped: detaching a dataset walks FLinks so that the links
  // update their state while they still point here.
  SetDataSet(nullptr);
  for (TDataLink* link : FLinks) link->FDataSource = nullptr;
  FLinks.clear();
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  TDataSet* old = FDataSet;
  if (old) {
    std::erase(old->FDataSources, this);
    RemoveFreeNotification(old);
  }
  // Set before the links and handlers are told, so that State() already answers for the new
  // dataset, or dsInactive for none.
  FDataSet = Value;
  if (Value) {
    Value->FDataSources.push_back(this);
    FreeNotification(Value);
  }
  for (TDataLink* link : std::vector<TDataLink*>(FLinks)) link->UpdateState();
  // The window is as large as the largest link needs; without this source's links the old dataset
  // may shrink it, unless it is being destroyed.
  if (old && !old->ComponentState().Contains(csDestroying)) old->UpdateBufferCount();
  if (OnStateChange) OnStateChange(this);
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::Edit() {
  // State() is dsInactive without a dataset, so FDataSet is not null once the test passes.
  if (AutoEdit && State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::AddLink(TDataLink* Link) { FLinks.push_back(Link); }

void TDataSource::RemoveLink(TDataLink* Link) { std::erase(FLinks, Link); }

void TDataSource::DataEvent(TDataEvent Event, intptr_t Info) {
  for (TDataLink* link : std::vector<TDataLink*>(FLinks)) {
    // The loop walks a copy, as a link's reaction may change FLinks: one removed meanwhile is
    // skipped, one added waits for the next event.
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) continue;
    link->DataEvent(Event, Info);
    // Here Info is the address of a TField pointer; a link that sets it to null ends the search,
    // and later links are not asked.
    if (Event == deFocusControl && *reinterpret_cast<TField**>(Info) == nullptr) return;
  }
  switch (Event) {
    case deUpdateState:
      if (OnStateChange) OnStateChange(this);
      break;
    case deFieldChange:
      if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    default: break;
  }
}
