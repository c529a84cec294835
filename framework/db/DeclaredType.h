#pragma once
// The field type of a SQLite column, read from the type it was declared with. SQLite keeps
// declared types as written and stores values by affinity; the dataset layer needs the type
// the table's author meant (a VARCHAR(20) is a string of 20 characters, a DATE a date).

#include <string>

#include "framework/db/CursorProvider.h"

// The field definition of column Name declared as DeclaredType (as written in CREATE TABLE,
// any case): SMALLINT, INTEGER or INT, WORD, BIGINT, BOOLEAN, REAL, FLOAT, DOUBLE, CURRENCY or
// MONEY, DECIMAL(p,s) or NUMERIC(p,s) (Size: the s decimals), DATE, TIME, DATETIME, TIMESTAMP,
// VARCHAR(n) or CHAR(n) (Size: n characters), TEXT or MEMO, BLOB or GRAPHIC. AutoIncrement
// marks the table's INTEGER PRIMARY KEY AUTOINCREMENT column. Other names take SQLite's
// affinity rules; an empty type gives ftUnknown, for the caller to decide from the values.
TFieldDef FieldDefOfDeclaredType(const std::string& Name, const std::string& DeclaredType,
                                 bool AutoIncrement = false);
