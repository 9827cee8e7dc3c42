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
  // Kind 12 with one count of the structure (defined with the structures).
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

// The operations on the objects that references of kinds 12 (structures)
// and 31 (element objects) hold. The layer that owns those objects installs
// them at library start; until then such references take and give back no
// count and hold no usable object.
struct SHeldObjectOps {
  void (*AddRef)(void* pObject) noexcept;
  void (*Release)(void* pObject, CExecContext* pContext) noexcept;
  // 1 when the object is usable; 0 with the error filled. Null: the kind
  // holds no object with data (error 2418).
  int32_t (*nCheckValid)(void* pObject, CXError* pError) noexcept;
  // The base of the object's data; null: the kind has none.
  void* (*pData)(void* pObject) noexcept;
};
void SetHeldObjectOps(uint32_t nKind, const SHeldObjectOps* pOps) noexcept;
