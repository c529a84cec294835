// The property readers, control types and typed-text checks of the data-access routines.

#include "dataaccess/wwPropertyRoutines.h"

#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwDateTimeText.h"

// ----- published properties -----

TStrings* GetControlTypeList(TObject* Component) { return GetControlTypeProp(Component); }

// Name is always overwritten: a dataset without a readable string property of this name gives an
// empty text, not the caller's old value.
void GetDatabaseNameProp(TObject* DataSet, std::string& Name) {
  const TPropInfo* info = GetPropInfo(DataSet, "DatabaseName");
  Name = info && info->Kind == tkString && info->GetStr ? info->GetStr(DataSet) : std::string();
}

// ----- control types and configuration entries -----

void GetFieldControlType(TObject* Component, const std::string& FieldName, std::string& TypeName,
                         std::string& Parameters) {
  GetControlTypeEntry(GetControlTypeList(Component), FieldName, TypeName, Parameters);
}

bool IsDataSetAssigned(TDataSet* DataSet) { return DataSet != nullptr; }

bool NeedsFieldLevelRead(TField* Field) {
  // Calculated and lookup fields are tested first, so they need this reading whatever class their
  // dataset has.
  if (IsCalcOrLookupField(Field)) return true;
  if (!Field->DataSet()) return false;
  // The ancestor is recognised by its class name, so renaming that class would silently change the
  // answer.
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
    // A date without a time is accepted for date-time fields too, but a time alone is not.
    case ftTimeStamp: return IsDateTimeText(Text) || IsDateText(Text);
    default: return true;
  }
}

bool IsValidFieldTypeText(TField* Field, const std::string& Text) {
  return IsValidTextForType(Field->DataType(), Text);
}

// Empty text is decided by type alone and never reaches the text parsers; other text goes through
// the same check as IsValidFieldTypeText.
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

// BCD types do not count as numeric here, although IsValidTextForType checks their text as a
// number.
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
