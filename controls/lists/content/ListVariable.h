#pragma once
// IListVariable: what a list's content model asks of a language variable
// it shows instead of a data file: a walk over its elements, and a view of
// its rows of members (a grid's rows, whose cells are the columns). The
// machine's variables answer it through one adapter; the walk hands out
// elements whose values fill a row.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

// Answers of the walks: an element was delivered, no more elements, failure.
inline constexpr int32_t kElementDelivered = 0, kElementsEnded = 1, kElementFailed = 2;

// One element of a variable: its value (column 0) or, for a row of members,
// the value of a column (0-based).
class IListElement {
 public:
  virtual void Release() noexcept = 0;
  virtual bool bGetValue(int32_t column, CTypedValue* out) noexcept = 0;
  // The number of columns the element offers (1 for a plain value).
  virtual int32_t nColumns() noexcept = 0;
  // The element's 0-based place in its variable.
  virtual int32_t nIndex() noexcept = 0;

 protected:
  ~IListElement() = default;
};

// A walk over the elements (or the rows) of a variable, first to last.
class IListElementCursor {
 public:
  virtual void Delete() noexcept = 0;
  // kElementDelivered with *element set (one reference), else null.
  virtual int32_t nFirst(IListElement** element) noexcept = 0;
  virtual int32_t nNext(IListElement** element) noexcept = 0;

 protected:
  ~IListElementCursor() = default;
};

class IListVariable {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // The number of elements (-1 when unknown).
  virtual int32_t nSize() noexcept = 0;
  // A walk over the elements; null when the variable cannot be walked.
  virtual IListElementCursor* pNewElementCursor() noexcept = 0;
  // A walk over the rows of members, with the view's capabilities (members
  // and rows, 0 or 1); null (both 0) when the variable offers no view.
  virtual IListElementCursor* pNewRowCursor(int32_t* members, int32_t* rows) noexcept = 0;
  // Writes a value into the element of a 0-based place (in its row of
  // members, the column's cell); a column the element does not have is
  // nothing to write. False when the element cannot be written.
  virtual bool bWriteElement(int32_t, int32_t, const CTypedValue&) noexcept { return false; }

 protected:
  ~IListVariable() = default;
};
