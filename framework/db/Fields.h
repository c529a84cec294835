#pragma once
// The field classes of each type: text, whole and decimal numbers, Booleans, dates and times,
// and BLOBs (bytes or memo text). Default display widths are in characters.

#include <string>

#include "framework/db/Field.h"

class TStream;
class TStrings;

// Text; Size (20 by default) is its display width.
class TStringField : public TField {
  FW_CLASS(TStringField, TField)
 public:
  explicit TStringField(TComponent* AOwner);

 protected:
  Variant ConvertValue(const Variant& Value) const override;
  int DefaultWidth() const override { return Size(); }
};

// Numbers: right-aligned, shown through DisplayFormat (FormatFloat's formats) when one is set.
class TNumericField : public TField {
  FW_CLASS(TNumericField, TField)
 public:
  TNumericField(TComponent* AOwner, TFieldType ADataType);
  const std::string& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);
  // Numbers line up at the right.
  TAlignment TypeAlignment() const override { return taRightJustify; }

 protected:
  std::string GetText(bool Display) const override;

 private:
  std::string FDisplayFormat;
};

// Whole numbers within the type's range: digits and signs only.
class TIntegerField : public TNumericField {
  FW_CLASS(TIntegerField, TNumericField)
 public:
  explicit TIntegerField(TComponent* AOwner) : TIntegerField(AOwner, ftInteger) {}
  bool IsValidChar(char InputChar) const override;

 protected:
  TIntegerField(TComponent* AOwner, TFieldType ADataType);
  Variant ConvertValue(const Variant& Value) const override;
  int DefaultWidth() const override;
};

class TSmallintField : public TIntegerField {
  FW_CLASS(TSmallintField, TIntegerField)
 public:
  explicit TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint) {}
};

class TWordField : public TIntegerField {
  FW_CLASS(TWordField, TIntegerField)
 public:
  explicit TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord) {}
};

// Numbered by the cursor when a record is added with none.
class TAutoIncField : public TIntegerField {
  FW_CLASS(TAutoIncField, TIntegerField)
 public:
  explicit TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc) {}
};

class TLargeintField : public TIntegerField {
  FW_CLASS(TLargeintField, TIntegerField)
 public:
  explicit TLargeintField(TComponent* AOwner) : TIntegerField(AOwner, ftLargeint) {}
};

// Decimal numbers: digits, signs, the decimal separator and an exponent.
class TFloatField : public TNumericField {
  FW_CLASS(TFloatField, TNumericField)
 public:
  explicit TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat) {}
  bool IsValidChar(char InputChar) const override;

 protected:
  TFloatField(TComponent* AOwner, TFieldType ADataType) : TNumericField(AOwner, ADataType) {}
  Variant ConvertValue(const Variant& Value) const override;
};

class TCurrencyField : public TFloatField {
  FW_CLASS(TCurrencyField, TFloatField)
 public:
  explicit TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency) {}
};

// Fixed-point decimals held as floating-point numbers.
class TBCDField : public TFloatField {
  FW_CLASS(TBCDField, TFloatField)
 public:
  explicit TBCDField(TComponent* AOwner) : TFloatField(AOwner, ftBCD) {}
};

class TFMTBCDField : public TFloatField {
  FW_CLASS(TFMTBCDField, TFloatField)
 public:
  explicit TFMTBCDField(TComponent* AOwner) : TFloatField(AOwner, ftFMTBcd) {}
};

// "True" and "False"; a text is taken as ReadBooleanText (TypedText.h) reads it, as the
// stored texts are read, and refused when it names no Boolean.
class TBooleanField : public TField {
  FW_CLASS(TBooleanField, TField)
 public:
  explicit TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}

 protected:
  Variant ConvertValue(const Variant& Value) const override;
  int DefaultWidth() const override { return 5; }
};

// Date-time values (days since 1899-12-30), written as FormatDateTime writes them: the type's
// format, or DisplayFormat for the shown text when one is set.
class TDateTimeField : public TField {
  FW_CLASS(TDateTimeField, TField)
 public:
  explicit TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}
  const std::string& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);

 protected:
  TDateTimeField(TComponent* AOwner, TFieldType ADataType) : TField(AOwner, ADataType) {}
  Variant ConvertValue(const Variant& Value) const override;
  std::string GetAsString() const override { return GetText(false); }
  std::string GetText(bool Display) const override;
  int DefaultWidth() const override;

 private:
  std::string FDisplayFormat;
};

class TDateField : public TDateTimeField {
  FW_CLASS(TDateField, TDateTimeField)
 public:
  explicit TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
};

class TTimeField : public TDateTimeField {
  FW_CLASS(TTimeField, TDateTimeField)
 public:
  explicit TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}
};

class TSQLTimeStampField : public TDateTimeField {
  FW_CLASS(TSQLTimeStampField, TDateTimeField)
 public:
  explicit TSQLTimeStampField(TComponent* AOwner) : TDateTimeField(AOwner, ftTimeStamp) {}
};

// Bytes (ftBlob, ftGraphic, ftOraBlob) or text (ftMemo, ftOraClob) of any length, read and
// written whole or through streams; shown as "(BLOB)", "(MEMO)" or "(GRAPHIC)" (in title case
// while empty).
class TBlobField : public TField {
  FW_CLASS(TBlobField, TField)
 public:
  explicit TBlobField(TComponent* AOwner, TFieldType ADataType = ftBlob)
      : TField(AOwner, ADataType) {}
  // The content from the stream's position to its end; the content written at the stream's
  // position.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;
  // A string list's lines become the content as its Text.
  void Assign(TPersistent* Source) override;

 protected:
  Variant ConvertValue(const Variant& Value) const override;
  std::string GetText(bool Display) const override;
};

class TMemoField : public TBlobField {
  FW_CLASS(TMemoField, TBlobField)
 public:
  explicit TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}
};

// The field class for a column type (a TBlobField for the BLOB types), owned by AOwner.
TField* CreateField(TComponent* AOwner, TFieldType DataType);

// A text as the locale writes a date, a time, or a date followed by a time (the short date
// format's order of day, month and year, the date and time separators, AM or PM). Written,
// when given, receives what the text held: ftDate, ftTime or ftDateTime.
bool TryTextToDateTime(const std::string& Text, TDateTime& Value, TFieldType* Written = nullptr);
