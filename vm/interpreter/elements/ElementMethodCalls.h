#pragma once
// The call of an element's method by its number, sent along a context's
// chain of action handlers (operation 9): the element, the access kind
// (0, the element's own methods, is the only one), the method number, the
// accessor over the argument slots and the error object. The end of the
// chain hands the call to the carrier the element layer installs at
// library start.
#include <cstdint>

#include "vm/interpreter/events/ActionRequest.h"

class CSlotAccessor;
class CXError;
class ILanguageTarget;

inline constexpr int32_t kElementOwnMethods = 0;

struct SElementMethodRequest : SActionRequest {
  ILanguageTarget* pElement = nullptr;
  int32_t nAccessKind = kElementOwnMethods;
  int32_t nMethod = 0;
  CSlotAccessor* pArguments = nullptr;
  CXError* pError = nullptr;
};

// Calls the element's method; false when the element refused the call or
// it failed (the error in the request's error object).
using PFN_CallElementMethod = bool (*)(SElementMethodRequest& request) noexcept;
// Installs the carrier (null: none; the calls are then not supported).
void SetElementMethodCarrier(PFN_CallElementMethod pfnCall) noexcept;
