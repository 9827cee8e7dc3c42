#pragma once
// The default member of a class instance: the value an instance stands for
// where code uses the object as a value. Classes of components whose
// instances hold a value (record items, variant members) have one, read
// through their class machinery; compiled classes have none.
#include <cstdint>

class CExecContext;
class CInstance;
class CValueType;
class CXError;
struct CStackEntry;

// Errors of default-member access.
enum : uint32_t {
  kErrNoDefaultMember = 3304,  // the class has no default member (class name)
};
// The place reported with the conversion failure of an instance that has
// no default member where a value of a type was expected.
constexpr int32_t kConversionPlaceDefaultMember = 107;

// Whether the instance's class has a default member.
bool bHasDefaultMember(const CInstance* pInstance) noexcept;
// Writes the instance's default member into pDestination. False when the
// instance is not usable, when the read fails, or when the class has none:
// then, with pError given, a conversion failure from the instance to the
// expected type when one is given (its code not 0), else error 3304.
bool bGetDefaultMember(CExecContext* pContext, CInstance* pInstance, CStackEntry* pDestination,
                       const CValueType* pExpected, CXError* pError) noexcept;
// Assigns the source to the instance's default member. False when the
// instance is not usable, when the write fails, or, with error 3304 (the
// class name) when pError is given, when the class has none.
bool bSetDefaultMember(CExecContext* pContext, CInstance* pInstance, const CStackEntry& source,
                       CXError* pError) noexcept;
// A code-111 slot whose instance has a default member becomes the
// member's value (the instance is released): 2 changed, 0 failed (the
// slot unchanged, pError filled). An instance without one, or none (a slot
// that owns nothing), stands for itself: 1.
int nResolveInstanceReference(CStackEntry* pSlot, CExecContext* pContext, CXError* pError) noexcept;
