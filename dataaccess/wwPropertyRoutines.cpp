// The property readers, control types, configuration entries, selected fields and typed-text
// checks of the data-access routines.

#include "dataaccess/wwPropertyRoutines.h"

#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwDateTimeText.h"

namespace {

TStrings* StringListProp(TObject* Instance, const char* Name) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  if (!info || info->Kind != tkClass || !info->GetObject) return nullptr;
  return dynamic_cast<TStrings*>(info->GetObject(Instance));
}

std::string FieldPart(const std::string& Entry) { return Entry.substr(0, Entry.find(';')); }

// Walks List deleting the entries whose field the dataset lacks, with Partner's entry at the
// same place when there is one.
void PruneList(TDataSet* DataSet, TStrings* List, TStrings* Partner) {
  int i = 0;
  while (i < List->Count()) {
    if (HasFieldNamed(DataSet, FieldPart(List->Strings(i)))) {
      ++i;
      continue;
    }
    List->Delete(i);
    if (Partner && i < Partner->Count()) Partner->Delete(i);
  }
}

std::string TabPart(const std::string& Entry, int Index) {
  size_t start = 0;
  for (int i = 0; i < Index; ++i) {
    start = Entry.find('\t', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return Entry.substr(start, Entry.find('\t', start) - start);
}

int TabPartCount(const std::string& Entry) {
  return 1 + static_cast<int>(std::count(Entry.begin(), Entry.end(), '\t'));
}

}  // namespace

// ----- published properties -----

TStrings* GetControlTypeList(TObject* Component) { return GetControlTypeProp(Component); }

TStrings* GetLookupFieldsList(TObject* DataSet) { return StringListProp(DataSet, "LookupFields"); }

TStrings* GetLookupLinksList(TObject* DataSet) { return StringListProp(DataSet, "LookupLinks"); }

void GetDatabaseNameProp(TObject* DataSet, std::string& Name) {
  const TPropInfo* info = GetPropInfo(DataSet, "DatabaseName");
  Name = info && info->Kind == tkString && info->GetStr ? info->GetStr(DataSet) : std::string();
}

// ----- control types and configuration entries -----

void GetFieldControlType(TObject* Component, const std::string& FieldName, std::string& TypeName,
                         std::string& Parameters) {
  GetControlTypeEntry(GetControlTypeList(Component), FieldName, TypeName, Parameters);
}

bool HasFieldNamed(TDataSet* DataSet, const std::string& Name) {
  return DataSet && DataSet->FindField(Name) != nullptr;
}

bool IsDataSetAssigned(TDataSet* DataSet) { return DataSet != nullptr; }

void PruneMissingFieldEntries(TDataSet* DataSet, TStrings* Paired, TStrings* Partner,
                              TStrings* Own) {
  if (Paired) PruneList(DataSet, Paired, Partner);
  if (Own) PruneList(DataSet, Own, nullptr);
}

void ApplySelectedFields(TDataSet* DataSet, TStrings* List) {
  DataSet->DisableControls();
  struct TEnable {
    TDataSet* DataSet;
    ~TEnable() { DataSet->EnableControls(); }
  } enable{DataSet};
  for (TField* field : DataSet->Fields()) field->SetVisible(false);
  if (!List) return;
  for (int i = 0; i < List->Count(); ++i) {
    const std::string& entry = List->Strings(i);
    TField* field = DataSet->FindField(TabPart(entry, 0));
    if (!field) continue;
    int width = 0;
    if (TryStrToInt(TabPart(entry, 1), width)) field->SetDisplayWidth(width);
    if (TabPartCount(entry) > 2) field->SetDisplayLabel(TabPart(entry, 2));
    field->SetIndex(i);
    field->SetVisible(true);
  }
}

bool NeedsFieldLevelRead(TField* Field) {
  if (IsCalcOrLookupField(Field)) return true;
  if (!Field->DataSet()) return false;
  return !ClassNameInherits(Field->DataSet()->ClassInfo(), "TBDEDataSet");
}

// ----- typed text -----

bool IsValidTextForType(TFieldType DataType, const std::string& Text) {
  switch (DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return IsIntegerText(Text);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return IsFloatText(Text);
    case ftDate: return IsDateText(Text);
    case ftTime: return IsTimeText(Text);
    case ftDateTime:
    case ftTimeStamp: return IsDateTimeText(Text) || IsDateText(Text);
    default: return true;
  }
}

bool IsValidFieldTypeText(TField* Field, const std::string& Text) {
  return IsValidTextForType(Field->DataType(), Text);
}

bool IsValidFieldText(TField* Field, const std::string& Text) {
  if (!Field) return false;
  if (!Text.empty()) return IsValidFieldTypeText(Field, Text);
  switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftAutoInc:
    case ftTimeStamp:
    case ftFMTBcd: return false;
    default: return true;
  }
}

bool IsNumericIndexType(TFieldType DataType) {
  switch (DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftAutoInc: return true;
    default: return false;
  }
}
