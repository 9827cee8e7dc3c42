#pragma once
// CStructRef: a counted object standing for one structure block: either a
// reference into someone else's storage (an inline structure variable, an
// array element of type 36, a structure member), listed in one global table
// so that each block has at most one such reference, or the owner of a
// private block. A referenced block that is about to be destroyed is handed
// over to its reference, which keeps working on a private copy.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vm/variables/arrays/StructItemBinding.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/VariableObject.h"

class CExecContext;
class CMemberScope;
class CTypedValue;
class CXError;
struct CStackEntry;

enum : uint32_t {
  kErrStructNull = 2401,
  kErrStructNoData = 2402,
  kErrStructNullSource = 2420,
  kErrStructNotAssignable = 1047,
};

// Flags bit of CStructRef::bAssign: values of another kind are bound by their members.
constexpr uint32_t kAssignBindOtherKinds = 0x1;

class CStructRef final : public CVariableObject, public CElementDefaults, public IStructItemBinding {
 public:
  CStructRef(const CStructRef&) = delete;
  CStructRef& operator=(const CStructRef&) = delete;

  // IVariable: the structure reference's own slots.
  int32_t nGetKind() noexcept override { return kVariableKindStructRef; }
  void AddRef() noexcept override;
  int32_t Release() noexcept override { return Release(nullptr); }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 4132; }  // structure by reference
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  const char16_t* pszGetName2() noexcept override { return pszName(); }
  IElement* pGetElement() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  // IElement.
  IElement* pGetValueElement() noexcept override { return pGetElement(); }
  int32_t nGetElementKind() noexcept override { return kElementKindStructRef; }
  IVariable* piGetVariable() noexcept override;
  void* pQuery28() noexcept override { return piGetVariable(); }
  // Database item binding: the accessor keeps one reference to this object.
  void ReleaseBinding() noexcept override { Release(nullptr); }
  uint32_t nBindMember(IItemAccessorMaker* pMaker, int32_t nMember, IItemAccessor** ppOut) noexcept override;
  uint32_t nBindWhole(IItemAccessorMaker* pMaker, IItemAccessor** ppOut) noexcept override;
  // The binding table, with one reference.
  IStructItemBinding* pItemBinding() noexcept {
    AddRef();
    return this;
  }

  // The reference of a block seen through that description (a structure
  // nested first in another has a reference of its own at the same
  // address; without a description, one made without a description): the
  // existing one with one more reference, or a new one; null when no memory
  // is left.
  static CStructRef* pFind(uint8_t* pData, CMemberScope* pDescription) noexcept;
  // A new owning reference on a fresh, initialised block; null on failure.
  static CStructRef* pNewOwned(CMemberScope* pDescription, CExecContext* pContext, CXError* pError) noexcept;
  // As pNewOwned, with the members copied from the source block.
  static CStructRef* pNewCopy(const uint8_t* pSource, CMemberScope* pDescription, CExecContext* pContext,
                              CXError* pError) noexcept;
  // Called before an inline block is destroyed: its reference (the one of
  // that description, else one made without a description, which takes
  // this one), if any, takes the bytes over into a private block, and the
  // references into its members follow them there; else the members are
  // destroyed.
  static bool bDetachStorage(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept;
  // Re-points the references into [pFrom, pFrom + nBytes) to the same
  // offsets from pTo (raw moves of inline structures).
  static void Repoint(const uint8_t* pFrom, size_t nBytes, uint8_t* pTo) noexcept;
  // The same for a range given by its former address (storage that moved).
  static void Repoint(uintptr_t nFrom, size_t nBytes, uint8_t* pTo) noexcept;
  // Whether a reference points into [pFrom, pFrom + nBytes): one look at
  // the table for a whole run of blocks.
  static bool bAnyReferenceInto(const uint8_t* pFrom, size_t nBytes) noexcept;
  // Number of references into other storage that exist now.
  static size_t nLiveReferences() noexcept;

  // Copy-on-share for a value hand-over: itself with one more reference when
  // it is held once, else a new owning copy; null for null or on failure.
  static CStructRef* pShareOrCopy(CStructRef* pReference, CExecContext* pContext, CXError* pError) noexcept;
  // Hands the reference to a typed value (type 108, its element interface)
  // with the same copy-on-share; a null reference stores null. False with
  // the error set when the copy fails.
  static bool bStoreInTypedValue(CStructRef* pReference, CTypedValue* pOut, CExecContext* pContext,
                                 CXError* pError) noexcept;

  // A variable (one reference) on the member of that name in the referenced
  // block; it points into the block, so the caller keeps the reference while
  // using it. Error 2401 (the member name) for a null reference, 2402 for
  // one without data, 2405 (name, structure name) for an unknown or static
  // member.
  static IVariable* pGetMember(CStructRef* pReference, const char16_t* pszName, CExecContext* pContext,
                               CXError* pError) noexcept;
  // The same on a block seen through its description (errors 2402 and
  // 2405); the caller keeps the block alive while the variable is used.
  static IVariable* pGetBlockMember(uint8_t* pData, CMemberScope* pDescription, const char16_t* pszName,
                                    CXError* pError) noexcept;

  int32_t Release(CExecContext* pContext) noexcept;
  uint8_t* pData() const noexcept { return m_pData; }
  bool bOwnsData() const noexcept { return m_bOwnsData; }
  CMemberScope* pDescription() const noexcept { return m_pDescription; }
  const char16_t* pszName() const noexcept;

  // Assigns a stack value to the block: an inline structure (36: the data
  // address in the first word, the description in the value type) or a
  // structure reference (4132: a CStructRef in the first word) of a
  // compatible description, or a list literal stored into the members in
  // order. With flags bit 0 any other value is offered to the binding of
  // values of another kind (StructBinding.h). Error 2420 for a null
  // reference, 1047 for a value that cannot be assigned.
  bool bAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError, uint32_t nFlags = 0) noexcept;
  // A stack entry of type 4132 on this object, with one more reference.
  void StoreInStackEntry(CStackEntry* pEntry) noexcept;

 private:
  CStructRef(uint8_t* pData, bool bOwns, CMemberScope* pDescription) noexcept;
  ~CStructRef();
  void Destroy(CExecContext* pContext) noexcept;
  // The reference of the block moves the bytes into a private block (see
  // bDetachStorage); false when the block has none, or when no memory was
  // left (the reference then has no data).
  static bool bTakeOver(CMemberScope* pDescription, uint8_t* pData) noexcept;
  // Takes out of the table the reference that takes over the block seen
  // through that description, given that description when it had none;
  // null when there is none (the table lock is held).
  static CStructRef* pTakeHeir(const uint8_t* pData, CMemberScope* pDescription) noexcept;
  // An owning reference going hands its block to the reference that takes
  // it over (see pTakeHeir); false when there is none.
  bool bHandBlockOver() noexcept;
  // One more reference unless the count already reached 0 (the object is
  // on its way to Destroy); the table lock is held.
  bool bAddRefUnlessDying() noexcept;
  uint32_t nBindItem(IItemAccessorMaker* pMaker, int32_t nMember, IItemAccessor** ppOut) noexcept;
  bool bAssignBlock(const uint8_t* pSource, CMemberScope* pSourceDescription, CExecContext* pContext,
                    CXError* pError) noexcept;

  uint8_t* m_pData;
  bool m_bOwnsData;
  CMemberScope* m_pDescription;  // one reference held
  CElementValueRef m_valueRef{static_cast<IElement*>(this)};  // what typed values holding it keep
};

// 3 when the reference exists and has data. A null reference: 2 when quiet,
// else 4 with error 2401; no data: 5 when quiet, else 4 with error 2402 (and
// the line "Structure:VerifieValidite"). The access name is the variable's
// name with its indices, "name[1,2]".
int32_t nCheckStructureValid(const CStructRef* pReference, bool bQuiet, const char16_t* pszName,
                             const int32_t* pIndices, uint32_t nIndices, CXError* pError) noexcept;
// The access name above.
std::u16string AccessName(const char16_t* pszName, const int32_t* pIndices, uint32_t nIndices);
