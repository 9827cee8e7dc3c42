#pragma once
// What the class machinery gives the instances of a class that a component
// provides through a type description: the members compiled code reaches by
// index, and the value conversion of classes whose instances hold a value.
#include <cstdint>

class CExecContext;
class CInstance;
class CKVUnknown;
class CXError;
struct CStackEntry;

// Owner component and type index of the component classes that instances
// treat specially.
struct SComponentTypeId {
  int32_t nComponent;
  int32_t nTypeIndex;
  constexpr bool operator==(const SComponentTypeId&) const = default;
};
inline constexpr SComponentTypeId kRecordClass{7, 7};         // Enregistrement
inline constexpr SComponentTypeId kRecordItemClass{7, 8};     // RubriqueEnregistrement
inline constexpr SComponentTypeId kVariantMemberClass{0, 9};  // MembreVariant

// The capability level from which a class compares its own instances.
inline constexpr int32_t kCompareByClass = 4;

class IComponentClass {
 public:
  // Members counted by the compiled class information.
  virtual int32_t nTotalMemberCount() noexcept = 0;
  // Completes the class description before its member table is used.
  virtual bool bComplete(CXError* pError) noexcept = 0;
  // Entries of the member table this machine knows; an entry may be absent.
  virtual int32_t nMemberTableCount() noexcept = 0;
  virtual const void* pMemberAccessor(int32_t nIndex) noexcept = 0;
  // The member's collection object (one reference for the caller), null
  // when the member gives none.
  virtual CKVUnknown* pGetMemberCollection(CInstance* pInstance, const void* pAccessor, CExecContext* pContext,
                                           CXError* pError) noexcept = 0;

  // Whether instances hold a value read and written through the conversion.
  virtual bool bHoldsValue() noexcept = 0;
  virtual bool bReadValue(CInstance* pInstance, CStackEntry* pOut, CExecContext* pContext,
                          CXError* pError) noexcept = 0;
  virtual bool bWriteValue(CInstance* pInstance, const CStackEntry& value, CExecContext* pContext,
                           CXError* pError) noexcept = 0;

  // What the class lets comparisons do with an instance: from
  // kCompareByClass on, two instances are equal when nInstancesEqual says so.
  virtual int32_t nCapabilityLevel(CInstance*) noexcept { return 0; }
  // Whether the instance equals the other object of code 111: 0 or 1.
  virtual int32_t nInstancesEqual(CInstance*, CInstance*) noexcept { return 0; }

 protected:
  ~IComponentClass() = default;
};
