#pragma once
// What the debugger shows of a stored value: its type, a display text or the
// raw bytes of the value, and whether it can be expanded into members. The
// storage-level choice by type code; objects describe themselves.
#include <cstdint>
#include <string>

#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CXError;
class IVariable;

// Flags of a value description.
enum : uint32_t {
  kDescriptionHasValue = 0x1,
  kDescriptionExpandable = 0x2,
};

// The debugger link's value description, as far as values fill it.
class IValueDescription {
 public:
  // Takes the raw bytes of the value; true when they were taken.
  virtual bool bTakeRawBytes(const void* pBytes, uint32_t nBytes) noexcept = 0;
  uint32_t nFlags = 0;
  std::u16string displayText;
  CValueType type;  // plain copy: holds no reference

 protected:
  ~IValueDescription() = default;
};

// True when the description is complete; false tells the caller to use the
// generic description (the value formatted as text).
bool bDescribeStoredValue(IValueDescription& description, const void* pStorage, const CValueType& type,
                          CExecContext* pContext, CXError* pError) noexcept;

// The description of a variable: its stored value by type when that answers
// (read into a stack entry first when the variable has no direct storage),
// else the generic one: flag bit 0 cleared, the type and the value's text.
bool bDescribeVariable(IValueDescription& description, IVariable* pVariable, CExecContext* pContext,
                       CXError* pError) noexcept;
