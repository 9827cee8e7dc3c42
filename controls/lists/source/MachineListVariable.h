#pragma once
// CMachineListVariable: a language variable of the running program as a
// list's content model walks it. The variable is found by its name through
// the code context of the list; an array of one dimension gives its
// elements, an array of two dimensions its rows, whose cells are the
// columns. The machine's objects are reached through their fixed tables of
// operations only.
#include <atomic>
#include <cstdint>
#include <string>

#include "controls/lists/content/ListVariable.h"

class CXError;

class CMachineListVariable final : public IListVariable {
 public:
  // The variable of that name seen from the code context (one reference);
  // null, with the machine's error in *error, when none has that name.
  static CMachineListVariable* pFind(void* context, const std::u16string& name, CXError* error) noexcept;

  void AddRef() noexcept override { ++references_; }
  void Release() noexcept override;
  int32_t nSize() noexcept override;
  IListElementCursor* pNewElementCursor() noexcept override;
  IListElementCursor* pNewRowCursor(int32_t* members, int32_t* rows) noexcept override;
  bool bWriteElement(int32_t index, int32_t column, const CTypedValue& value) noexcept override;

 private:
  CMachineListVariable(void* context, void* variable) noexcept : context_(context), variable_(variable) {}
  ~CMachineListVariable();
  // The one- or two-dimension access table of what the variable holds (one
  // reference), else null.
  void* pAccess(bool grid) noexcept;

  void* context_;
  void* variable_;  // one reference
  std::atomic<int32_t> references_{1};
};
