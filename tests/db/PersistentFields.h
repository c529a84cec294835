#pragma once
// Persistent fields laid on a closed dataset by hand, as a form's designer lays them: data
// fields by name and type, and lookup fields over another dataset.

#include <string>

#include "framework/db/DataSet.h"
#include "framework/db/Fields.h"

// A persistent field Name of DataSet, of the class that holds values of Type.
inline TField* AddPersistentField(TDataSet* DataSet, const std::string& Name, TFieldType Type,
                                  TFieldKind Kind = fkData) {
  TField* field = CreateField(DataSet, Type);
  field->SetFieldName(Name);
  field->SetFieldKind(Kind);
  field->SetDataSet(DataSet);
  return field;
}

// A string lookup field Name of DataSet: the LookupDataSet record whose LookupKeyFields equal
// DataSet's KeyFields gives its ResultField (key lists ";"-separated, of one length).
inline TField* AddLookupField(TDataSet* DataSet, const std::string& Name,
                              const std::string& KeyFields, TDataSet* LookupDataSet,
                              const std::string& LookupKeyFields, const std::string& ResultField) {
  auto* field = new TStringField(DataSet);
  field->SetFieldName(Name);
  field->SetFieldKind(fkLookup);
  field->KeyFields = KeyFields;
  field->LookupDataSet = LookupDataSet;
  field->LookupKeyFields = LookupKeyFields;
  field->LookupResultField = ResultField;
  field->SetDataSet(DataSet);
  return field;
}
