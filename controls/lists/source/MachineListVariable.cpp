/*
 * Lets a list walk and write the array held by a variable of the running program, reaching the
 * machine's objects by operation number. pFind wraps the variable. pAccess then fetches the access
 * table of its contents, of one dimension (a line) or two (a grid), and each method tries the
 * dimensions in its own order. A new cursor takes over the table's reference and delivers elements
 * that only borrow the table, so an element must not be read once its cursor is deleted. Machine
 * errors met during reads, walks and writes stay in local objects; the caller sees just the
 * result.
 */
#include "controls/lists/source/MachineListVariable.h"

#include <new>

#include "common/component/NumberedOperation.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"

namespace {

// Places in the machine's tables: the context's variable by name; a
// variable's release, typed value and element interface; an element's
// release, access tables and variable; the access tables' release, counts
// and elements.
constexpr uint32_t kContextVariableByName = 120;
constexpr uint32_t kVariableRelease = 10, kVariableSetValue = 20, kVariableValue = 24, kVariableElement = 86;
constexpr uint32_t kElementRelease = 1, kElementLineAccess = 15, kElementGridAccess = 16, kElementVariable = 21;
// Numbers count within one interface: 7 is a line's count but a grid's rows, and 8 fetches a
// line's element but counts a grid's columns. A table called with the constants of the other
// dimension would run a different operation with the wrong arguments.
constexpr uint32_t kAccessRelease = 1, kLineCount = 7, kLineElement = 8, kGridRows = 7, kGridColumns = 8,
                   kGridCell = 9;
void ReleaseVariable(void* variable) noexcept {
  if (variable) CallNumberedOperation<int32_t>(variable, kVariableRelease);
}
void ReleaseElement(void* element) noexcept {
  if (element) CallNumberedOperation<int32_t>(element, kElementRelease);
}
void ReleaseAccess(void* access) noexcept {
  if (access) CallNumberedOperation<int32_t>(access, kAccessRelease);
}

// The value of an element interface (given back), into `out`.
bool bElementValue(void* element, CTypedValue* out) noexcept {
  // The element's reference passes to this function, so callers must not release it again. It is
  // given back as soon as its variable is fetched, before the null test, so both outcomes release
  // it.
  if (!element) return false;
  void* variable = CallNumberedOperation<void*>(element, kElementVariable);
  ReleaseElement(element);
  if (!variable) return false;
  CXError error;
  const bool read = CallNumberedOperation<bool, CTypedValue*, CXError*>(variable, kVariableValue, out, &error);
  ReleaseVariable(variable);
  return read;
}

// An element of a line (its cell of index), or a row of a grid (cells by
// column).
class CArrayElement final : public IListElement {
 public:
  // The context and the table are borrowed without a reference. The column count is the one read
  // when the element was delivered.
  CArrayElement(void* context, void* access, bool grid, int32_t index, int32_t columns) noexcept
      : context_(context), access_(access), grid_(grid), index_(index), columns_(columns) {}
  void Release() noexcept override { delete this; }
  bool bGetValue(int32_t column, CTypedValue* out) noexcept override {
    // A line has one column, so column 0 reads the element and column 1 gives false without a call
    // to the machine.
    if (column < 0 || column >= columns_) return false;
    CXError error;
    void* element = grid_ ? CallNumberedOperation<void*, int32_t, int32_t, void*, CXError*>(
                                access_, kGridCell, index_, column, context_, &error)
                          : CallNumberedOperation<void*, int32_t, void*, CXError*>(access_, kLineElement, index_,
                                                                                    context_, &error);
    return bElementValue(element, out);
  }
  int32_t nColumns() noexcept override { return columns_; }
  int32_t nIndex() noexcept override { return index_; }

 private:
  void* context_;
  void* access_;  // the cursor's
  bool grid_;
  int32_t index_, columns_;
};

// The walk over the indices of an access table (the cursor holds its
// reference); the count is read at every step, so elements added or
// removed during the walk are met or passed by.
class CIndexedCursor final : public IListElementCursor {
 public:
  CIndexedCursor(void* context, void* access, bool grid) noexcept : context_(context), access_(access), grid_(grid) {}
  // The table goes back before the cursor frees itself, which ends the use of elements still held
  // by the list.
  void Delete() noexcept override {
    ReleaseAccess(access_);
    delete this;
  }
  int32_t nFirst(IListElement** element) noexcept override { return nGoTo(0, element); }
  int32_t nNext(IListElement** element) noexcept override { return nGoTo(index_ + 1, element); }

 private:
  int32_t nCount() noexcept {
    CXError error;
    return grid_ ? CallNumberedOperation<int32_t, CXError*>(access_, kGridRows, &error)
                 : CallNumberedOperation<int32_t>(access_, kLineCount);
  }
  int32_t nGoTo(int32_t index, IListElement** element) noexcept {
    *element = nullptr;
    // The place is recorded before the end test, so a call that returns kElementsEnded has also
    // moved the walk. Since index_ starts at -1, nNext on a fresh cursor begins at element 0, as
    // nFirst does.
    index_ = index;
    if (index >= nCount()) return kElementsEnded;
    CXError error;
    // A negative column count becomes 0 in the element, which then refuses every column.
    const int32_t columns = grid_ ? CallNumberedOperation<int32_t, CXError*>(access_, kGridColumns, &error) : 1;
    *element = new (std::nothrow) CArrayElement(context_, access_, grid_, index, columns < 0 ? 0 : columns);
    // kElementFailed means that memory ran out, as distinct from the regular end of the walk.
    return *element ? kElementDelivered : kElementFailed;
  }

  void* context_;
  void* access_;
  bool grid_;
  int32_t index_ = -1;
};

}  // namespace

CMachineListVariable* CMachineListVariable::pFind(void* context, const std::u16string& name, CXError* error) noexcept {
  // Without a context the result is null and *error stays untouched, so null alone does not prove
  // that the machine reported an error.
  if (!context) return nullptr;
  void* variable = CallNumberedOperation<void*, const char16_t*, bool, CXError*>(context, kContextVariableByName,
                                                                                  name.c_str(), false, error);
  if (!variable) return nullptr;
  auto* found = new (std::nothrow) CMachineListVariable(context, variable);
  // The new object takes over the variable's reference. When it could not be allocated, nobody
  // else would give the reference back.
  if (!found) ReleaseVariable(variable);
  return found;
}

// Only the variable is released; the context is borrowed and must outlive this object.
CMachineListVariable::~CMachineListVariable() { ReleaseVariable(variable_); }

void CMachineListVariable::Release() noexcept {
  // fetch_sub returns the count before the subtraction, so 1 marks the last reference. The count
  // starts at 1, which is the reference pFind hands to its caller.
  if (references_.fetch_sub(1) == 1) delete this;
}

// The element's variable takes the value, converted to its type.
bool CMachineListVariable::bWriteElement(int32_t index, int32_t column, const CTypedValue& value) noexcept {
  // The grid is tried before the line, as in pNewRowCursor, so index is a row whenever the
  // variable has two dimensions.
  void* access = pAccess(true);
  const bool grid = access != nullptr;
  if (!grid) access = pAccess(false);
  if (!access) return false;
  CXError error;
  const int32_t columns = grid ? CallNumberedOperation<int32_t, CXError*>(access, kGridColumns, &error) : 1;
  // A column past the last is dropped and reported as success: column 1 of a line, or column 3 of
  // a grid with three columns, returns true with nothing written.
  if (column >= columns) {
    ReleaseAccess(access);
    return true;
  }
  void* element = grid ? CallNumberedOperation<void*, int32_t, int32_t, void*, CXError*>(access, kGridCell, index,
                                                                                          column, context_, &error)
                       : CallNumberedOperation<void*, int32_t, void*, CXError*>(access, kLineElement, index, context_,
                                                                               &error);
  // The table is needed only to fetch the element, so it is released before the null test and no
  // later return has to do it.
  ReleaseAccess(access);
  if (!element) return false;
  void* variable = CallNumberedOperation<void*>(element, kElementVariable);
  ReleaseElement(element);
  if (!variable) return false;
  const bool written = CallNumberedOperation<bool, const CTypedValue*, void*, CXError*>(variable, kVariableSetValue,
                                                                                      &value, context_, &error);
  ReleaseVariable(variable);
  return written;
}

// The variable's element interface offers the access tables of what it
// holds (an array's), or none.
void* CMachineListVariable::pAccess(bool grid) noexcept {
  // The table is fetched anew on each call, through an element interface held only for that long.
  // The caller owns the returned reference and must pass it to ReleaseAccess or to a cursor.
  void* element = CallNumberedOperation<void*>(variable_, kVariableElement);
  if (!element) return nullptr;
  void* access = CallNumberedOperation<void*>(element, grid ? kElementGridAccess : kElementLineAccess);
  ReleaseElement(element);
  return access;
}

int32_t CMachineListVariable::nSize() noexcept {
  void* access = pAccess(false);
  // -1 says that there is no line table, while an empty line gives 0.
  if (!access) return -1;
  const int32_t count = CallNumberedOperation<int32_t>(access, kLineCount);
  ReleaseAccess(access);
  return count;
}

IListElementCursor* CMachineListVariable::pNewElementCursor() noexcept {
  // Here the line comes first and the grid is the fallback, the reverse of pNewRowCursor.
  void* access = pAccess(false);
  const bool grid = !access;
  if (grid) access = pAccess(true);
  if (!access) return nullptr;
  auto* cursor = new (std::nothrow) CIndexedCursor(context_, access, grid);
  // The cursor releases the table in Delete; without a cursor it has to be released here.
  if (!cursor) ReleaseAccess(access);
  return cursor;
}

IListElementCursor* CMachineListVariable::pNewRowCursor(int32_t* members, int32_t* rows) noexcept {
  *members = *rows = 0;
  void* access = pAccess(true);
  const bool grid = access != nullptr;
  if (!grid) access = pAccess(false);
  if (!access) return nullptr;
  auto* cursor = new (std::nothrow) CIndexedCursor(context_, access, grid);
  if (!cursor) {
    ReleaseAccess(access);
    return nullptr;
  }
  // Both outputs were zeroed at the start, so they are 1 only with a cursor over a grid. A line's
  // cursor, or a null result, leaves them 0.
  if (grid) *members = *rows = 1;
  return cursor;
}
