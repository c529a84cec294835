#include "inspector/wwCommon.h"

#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "inspector/wwIntl.h"

namespace {

const TPropInfo* OrdinalProp(TObject* Instance, std::string_view Name) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  return info && info->IsOrdinal() ? info : nullptr;
}

bool GetBoolProp(TObject* Instance, std::string_view Name) {
  const TPropInfo* info = OrdinalProp(Instance, Name);
  return info && info->GetOrd(Instance) != 0;
}

bool SetOrdPropIfPublished(TObject* Instance, std::string_view Name, int64_t Value) {
  const TPropInfo* info = OrdinalProp(Instance, Name);
  if (!info || !info->SetOrd) return false;
  info->SetOrd(Instance, Value);
  return true;
}

bool IsWindowed(const TObject* Instance) { return IsClassByName(Instance, "TWinControl"); }

}  // namespace

bool ClassNameInherits(const TClassInfo* Class, std::string_view Name) {
  for (const TClassInfo* info = Class; info; info = info->Parent)
    if (SameText(info->Name, Name)) return true;
  return false;
}

bool IsEditControlTypeName(std::string_view Name) {
  for (const char* edit : {"CustomEdit", "LookupCombo", "Combo", "RichEdit"})
    if (SameText(Name, edit)) return true;
  return false;
}

bool IsControlTransparent(TObject* Control) {
  if (OrdinalProp(Control, "AlwaysTransparent")) return GetBoolProp(Control, "AlwaysTransparent");
  return GetBoolProp(Control, "Transparent");
}

TStrings* GetPictureMasksList(TObject* Component) {
  const TPropInfo* info = GetPropInfo(Component, "PictureMasks");
  if (!info || info->Kind != tkClass) return nullptr;
  return dynamic_cast<TStrings*>(info->GetObject(Component));
}

bool SetDataFieldProp(TObject* Component, const std::string& Name) {
  if (!IsWindowed(Component)) return false;
  const TPropInfo* info = GetPropInfo(Component, "DataField");
  if (!info || info->Kind != tkString || !info->SetStr) return false;
  info->SetStr(Component, Name);
  return true;
}

std::string GetDataFieldProp(TObject* Control) {
  if (!IsWindowed(Control)) return "";
  const TPropInfo* info = GetPropInfo(Control, "DataField");
  return info && info->Kind == tkString ? info->GetStr(Control) : "";
}

bool SetReadOnlyProp(TObject* Control, bool Value) { return SetOrdPropIfPublished(Control, "ReadOnly", Value); }

bool SetBorderStyleProp(TObject* Control, bool Flag) {
  return SetOrdPropIfPublished(Control, "BorderStyle", Flag ? 1 : 0);
}

bool HasBorderStyle(TObject* Control) { return GetBoolProp(Control, "BorderStyle"); }

bool GetWantReturnsProp(TObject* Control) { return GetBoolProp(Control, "WantReturns"); }

bool GetEditCalculatedProp(TObject* Control) { return GetBoolProp(Control, "EditCalculated"); }

int64_t GetOrdPropByName(TObject* Control, std::string_view Name) {
  const TPropInfo* info = OrdinalProp(Control, Name);
  return info ? info->GetOrd(Control) : 0;
}

bool IsGridEditChar(char Ch) {
  const auto c = static_cast<unsigned char>(Ch);
  return c == 8 || c == ' ' || c == '.' || (c >= 0x30 && c <= 0x6F) || c > 145;
}

int MulDiv96(int A, int B) { return A * B / 96; }
int IntMax(int A, int B) { return A > B ? A : B; }
int IntMin(int A, int B) { return A < B ? A : B; }
int ClampInt(int Value, int Min, int Max) { return Value < Min ? Min : IntMin(Value, Max); }
int RectWidth(const TRect& R) { return R.Right - R.Left; }
int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
std::string BoolToTF(bool Value) { return Value ? "T" : "F"; }
int GetFilterMemoSize() { return GlobalIntl()->FilterMemoSize; }

std::string StringListToPChar(TStrings* List, bool SpaceSeparated) {
  const char* separator = SpaceSeparated ? " " : "\r\n";
  std::string text;
  for (int i = 0; i < List->Count(); ++i) {
    if (i > 0) text += separator;
    text += List->Strings(i);
  }
  return text;
}
