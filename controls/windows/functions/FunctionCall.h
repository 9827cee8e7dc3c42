#pragma once
// One call of a language function of the control library as its handler
// sees it: the machine's call record, the error object of the calling
// context and the arguments' addresses, read by the types of the syntax
// the machine chose; the result goes back through the machine's context.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CComponentBase;
class IArrayArgument;
class CRefString;
class CTypedValue;
class CXError;

// The machine's record of the running element call.
struct MachineCallRecord {
  void* context;
  uint32_t component;
  uint32_t element;
  uint32_t syntax;
  uint32_t argumentCount;  // the call's stack slots
  uint32_t lockRequired;
  uint32_t lockHeld;
};
static_assert(sizeof(void*) != 4 || sizeof(MachineCallRecord) == 28);

class CFunctionCall {
 public:
  CFunctionCall(void* call, CComponentBase* library, void** arguments) noexcept;

  // Whether the call can be served: a record, a context and an error object.
  bool bUsable() const noexcept { return record_ && record_->context && error_; }
  void* pContext() const noexcept { return record_ ? record_->context : nullptr; }
  uint32_t nSyntax() const noexcept { return record_ ? record_->syntax : 0; }
  // The number of the element the machine runs.
  uint32_t nElement() const noexcept { return record_ ? record_->element : 0; }
  CXError* pError() const noexcept { return error_; }
  // How many arguments the call gives.
  uint32_t nCount() const noexcept;

  // The 0-based argument of a text parameter (empty when not given).
  const char16_t* pszText(uint32_t index) const noexcept;
  int32_t nInteger(uint32_t index, int32_t omitted = 0) const noexcept;
  bool bBoolean(uint32_t index) const noexcept { return nInteger(index) != 0; }
  // The argument of a buffer parameter (null when not given).
  const CRefString* pBuffer(uint32_t index) const noexcept {
    return static_cast<const CRefString*>(pArgument(index));
  }
  // The argument of an any-value parameter (null when not given).
  const CTypedValue* pValue(uint32_t index) const noexcept;

  // The argument of an array parameter: the machine's face of the array
  // for the call (null when not given).
  IArrayArgument* pArray(uint32_t index) const noexcept {
    return static_cast<IArrayArgument*>(const_cast<void*>(pArgument(index)));
  }

  // The values of the arguments an open syntax gives beyond its
  // `declared` parameters, in their order; false with the call's error
  // set when one cannot be read (throws when memory runs out).
  bool bFurtherValues(uint32_t declared, std::vector<CTypedValue>* values) const;

  // The results.
  void ReturnInteger(int32_t value) const noexcept;
  void ReturnBoolean(bool value) const noexcept;
  void ReturnHandle(uintptr_t handle) const noexcept;
  void ReturnText(std::u16string_view text) const noexcept;
  void ReturnValue(const CTypedValue& value) const noexcept;

 private:
  const void* pArgument(uint32_t index) const noexcept;

  const MachineCallRecord* record_;
  CXError* error_;
  void** arguments_;
};

class CWindow;
// The window the call's text argument names (the current one for none or
// an empty name); 10001 is raised when there is none.
CWindow* pCallWindow(const CFunctionCall& call, uint32_t index) noexcept;
class CField;
// The field the call's text argument names in the current window; 10063
// (the name, "?") is raised when there is none.
CField* pCallField(const CFunctionCall& call, uint32_t index) noexcept;
// The field as the language names it (its full name from the current
// window) for the call's result; empty for none.
void ReturnFieldReference(const CFunctionCall& call, CField* field) noexcept;
