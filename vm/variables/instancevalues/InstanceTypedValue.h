#pragma once
// Class instances in typed values (code 111): the value holds a small
// counted holder that keeps one count of the instance, so that copying
// and destroying typed values counts the instance like any other object.
#include <cstdint>

class CExecContext;
class CInstance;
class CTypedValue;
class CVariantMember;
class CXError;

inline constexpr uint16_t kInstanceValueCode = 111;

// The value becomes code 111 holding the instance (one more count); null
// gives an empty object reference. False when no memory is left.
bool bStoreInstanceInValue(CInstance* pInstance, CTypedValue* pOut) noexcept;
// The instance a code-111 value holds, without a count; null otherwise.
CInstance* pInstanceFromValue(const CTypedValue& value) noexcept;

// The shared value state (a variant node) the instance's implementation
// stands for, with a reference; null for other instances.
CVariantMember* pSharedValueState(CInstance* pInstance) noexcept;

// The instance as a typed value: null gives an empty object reference; an
// instance whose implementation stands for a shared value state (a variant
// node) gives code 143 holding that state when nothing else shares it, else
// a copy of it; otherwise the value holds a copy of the instance (same class, members
// copied), so that the value does not change with the instance. False with
// the error set when the copy fails. The third argument is not used.
bool pInstanceToValue(CInstance* pInstance, CTypedValue* pOut, void* pUnused, CExecContext* pContext,
                      CXError* pError) noexcept;
