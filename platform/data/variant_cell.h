// A value as the snapshot stores it in a column of a given field type:
// Null and Unassigned as null, yes/no and whole numbers as integers,
// fractions as reals, dates as ISO text, binary data as bytes and other
// text as UTF-8.
#pragma once

#include "platform/data/db_types.h"
#include "platform/data/row_store.h"
#include "platform/rtl/variant.h"

CellValue VariantToCell(const Variant& value, TFieldType type);
