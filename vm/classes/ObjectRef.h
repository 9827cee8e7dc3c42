#pragma once
// CObjectRef: the 16-byte value through which objects of the language are
// handed around: what the object is, the object, the description of its
// dynamic type and the member-table node of the static type it is seen
// through. Filled and cleared in place; Release gives back exactly the
// counts that the filling (or copying) took.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CInstance;
class CMemberTable;
class CStructInstance;
class CXError;

enum EObjectRefKind : uint32_t {
  kRefEmpty = 0,
  kRefStructData = 1,     // raw structure data, not counted
  kRefRecordData = 11,    // raw structure data of a record item, not counted
  kRefStructure = 12,     // counted structure instance
  kRefInstance = 21,      // class instance, counted by the filling mode
  kRefElementObject = 31, // counted element object of the virtual machine
  kRefAutomation = 41,    // handle of the automation bridge
};

// Modes of SetInstance.
enum : int32_t {
  kRefModeNone = 0,    // no count taken
  kRefModeStrong = 1,  // both counts of the instance
  kRefModeWeak = 2,    // the storage count only
};

struct CObjectRef {
  uint32_t nKind = kRefEmpty;
  void* pObject = nullptr;
  CClassDescription* pDescription = nullptr;
  CMemberTable* pMemberTable = nullptr;

  // Kind 21 is stored even for a null instance; the other words then stay.
  void SetInstance(CInstance* pInstance, CMemberTable* pTable, int32_t nMode) noexcept;
  void SetStructure(CStructInstance* pStructure) noexcept;
  // Copies the four words and takes the counts that Release gives back.
  static CObjectRef& Copy(CObjectRef& dst, const CObjectRef& src) noexcept;
  // Gives back what the reference holds and empties it: 1, or for kind 21
  // the answer of the instance release.
  int32_t Release(CExecContext* pContext) noexcept;
  // 1 when the object is usable; 0 (error filled) otherwise.
  int32_t nCheckValid(CXError* pError) const noexcept;
  // The base of the object's data (null for kinds without data).
  void* pGetData() const noexcept;
};
static_assert(sizeof(void*) != 4 || sizeof(CObjectRef) == 16);
