/*
 * Looks a property up by its English name in a table of rows and calls the row's getter or setter
 * directly, without a running program. The small builders make the stack entry a setter takes, and
 * TextOf turns an entry read back into a string to compare. An unknown name, a row with no handler
 * and a handler result other than 0 all come out as false.
 */
#pragma once
// Runs the property handlers of the machine's type records by property
// name, the value in a stack entry.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/typerecords/VmTypeRecords.h"
#include "vm/types/variablemodel/IVariable.h"

namespace typerecords {

inline const SVmPropertyRow* pRow(std::span<const SVmPropertyRow> rows, const char16_t* english) {
  for (const SVmPropertyRow& row : rows)
    if (std::u16string(row.english) == english) return &row;
  return nullptr;
}

// The value read into a stack entry that the caller clears.
inline bool bGet(std::span<const SVmPropertyRow> rows, const char16_t* english, IObjectBase* object, CStackEntry* out,
                 CXError* error = nullptr) {
  const SVmPropertyRow* row = pRow(rows, english);
  out->SetEmpty();
  return row && row->getter && row->getter(object, out, error) == 0;
}

inline bool bSet(std::span<const SVmPropertyRow> rows, const char16_t* english, IObjectBase* object, CStackEntry value,
                 CXError* error = nullptr) {
  const SVmPropertyRow* row = pRow(rows, english);
  const bool done = row && row->setter && row->setter(object, &value, error) == 0;
  // The value is cleared on the refused paths too, so a caller passes a temporary such as
  // Text(u"b") and has nothing to release.
  value.Clear(nullptr);
  return done;
}

inline CStackEntry Int(int32_t n) {
  CStackEntry e{};
  e.SetInt32(n);
  return e;
}

inline CStackEntry Int64(int64_t n) {
  CStackEntry e{};
  e.SetInt64(n);
  return e;
}

inline CStackEntry Real(double d) {
  CStackEntry e{};
  e.SetRaw(12, &d, sizeof d, 0);
  return e;
}

inline CStackEntry Text(const char16_t* text) {
  CRefString s;
  s.nAssignWideZ(text);
  CStackEntry e{};
  e.SetString(s);
  return e;
}

inline std::u16string TextOf(CStackEntry& e) {
  CRefString text;
  e.nToRefString(&text, 0);
  return text.pszGet() ? text.pszGet() : u"";
}

}  // namespace typerecords
