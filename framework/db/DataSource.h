#pragma once
// TDataSource: the meeting point of one dataset and the data links of the controls that show
// it; it passes the dataset's events on to its links and its own event handlers.

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Component.h"
#include "framework/db/DataSet.h"

class TDataLink;
class TField;

class TDataSource : public TComponent {
  FW_CLASS(TDataSource, TComponent)
 public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  // dsInactive without a dataset.
  TDataSetState State() const { return FDataSet ? FDataSet->State() : dsInactive; }
  // Whether a control may put the dataset into dsEdit on the user's first change.
  bool AutoEdit = true;
  // Puts a browsing dataset into dsEdit when AutoEdit allows.
  void Edit();

  std::function<void(TObject* Sender)> OnStateChange;
  // Field: the changed field, or nil when the record or the window changed.
  std::function<void(TObject* Sender, TField* Field)> OnDataChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, intptr_t Info);
  void AddLink(TDataLink* Link);
  void RemoveLink(TDataLink* Link);

  TDataSet* FDataSet = nullptr;
  std::vector<TDataLink*> FLinks;
};
