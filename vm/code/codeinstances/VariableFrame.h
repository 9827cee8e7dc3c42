#pragma once
// CVariableFrame: the variables of one code instance (its locals) or of one
// owner of globals. Each variable gets its own storage block; a variable
// passed by reference records the storage of the argument it refers to.
// A frame released for reuse keeps its plain number variables, which the
// next binding of declarations of the same types takes again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/types/frames/FrameAssociations.h"

class CBinaryStream;
class CRefString;
class CExecContext;
class CValueType;
class CVariable;
class IInstanceHolder;
class IValueTypeContext;
class CXError;
struct CStackEntry;
struct SCodeVariable;

// The size of a value of a plain number type, which a stack slot and a
// variable's storage hold alike; 0 for every other type.
inline uint32_t nPlainNumberSize(uint16_t nCode) noexcept {
  switch (nCode) {
    case kTypeUInt8: case kTypeInt8: return 1;
    case kTypeUInt16: case kTypeInt16: return 2;
    case kTypeUInt32: case kTypeInt32: case kTypeReal32: return 4;
    case kTypeUInt64: case kTypeInt64: case kTypeReal64: return 8;
    default: return 0;
  }
}

class CVariableFrame {
 public:
  CVariableFrame() = default;
  CVariableFrame(const CVariableFrame&) = delete;
  CVariableFrame& operator=(const CVariableFrame&) = delete;
  ~CVariableFrame();

  // Room for nCount more variables; false when out of memory.
  bool bReserve(uint32_t nCount) noexcept;
  // Binds one declared variable from an argument (or, with none, its
  // default); false with the error filled.
  bool bBind(const SCodeVariable& declaration, const CStackEntry* pArgument, CExecContext* pContext,
             CXError* pError) noexcept;
  // How the caller's variable an argument designates is bound to a typed
  // parameter passed by reference: 0 it is the parameter, 1 refused (the
  // error set) rather than converted, 2 the parameter takes a copy of its
  // value. 0 for any other argument or parameter.
  static int nReferenceBinding(const SCodeVariable& declaration, const CStackEntry& argument,
                               CExecContext* pContext, CXError* pError) noexcept;
  // Once the reference check bound the caller's variable (answer 0): the
  // class instance it holds, given to a parameter with the association
  // attribute, is associated with the call's owner until the frame is
  // released. False with the error set when it is associated elsewhere.
  bool bAssociateReference(const SCodeVariable& declaration, const CStackEntry& argument, IInstanceHolder* pOwner,
                           CXError* pError) noexcept;
  // An unnamed variable of the generic type holding an extra argument.
  bool bBindExtra(const CStackEntry& argument, CExecContext* pContext, CXError* pError) noexcept;
  // Releases every variable's value. Each variable goes too, unless bKeep
  // and every one is a plain number by value that nothing else holds: the
  // frame then keeps them for its next binding (its count is 0 meanwhile).
  void Release(CExecContext* pContext, bool bKeep = false) noexcept;

  // A frame kept bound from one call to the next of the same declarations:
  // whether every variable is a plain number by value that only the frame
  // and nOtherRefs holders reference (their marks are then cleared, as a
  // new binding would find them).
  bool bKeepsNumbers(const std::vector<SCodeVariable>& declarations, uint32_t nOtherRefs) noexcept;
  // Gives the variables of such a frame the values of the n arguments from
  // pFirst (by parameter) again, zero where none is passed; false when the
  // declarations are no longer the variables' (types and shared names) or
  // an argument is neither of its variable's type nor an integer the
  // integer variable holds exactly (the frame is then to be released and
  // bound anew).
  bool bRebindNumbers(const std::vector<SCodeVariable>& declarations, const CStackEntry* pFirst,
                      uint32_t n) noexcept;
  // The same for a frame whose declarations are known to stand (a light
  // call's): each argument must be of its variable's own type, which takes
  // its bytes, or an integer it holds exactly; false otherwise, the values
  // then left for the next binding to set.
  bool bStoreOwnNumbers(const std::vector<SCodeVariable>& declarations, const CStackEntry* pFirst,
                        uint32_t n) noexcept;

  // The count, then per variable a sized block with its name and value.
  // 0, or the error number of the first variable that could not be
  // written (its error copied into pError when given).
  uint32_t nWriteImage(CBinaryStream& stream, IValueTypeContext* pTypes, CXError* pError) const noexcept;

  // The variable of that name (case and accents ignored) that is still
  // defined, or null.
  CVariable* pFind(const std::u16string& name) const noexcept;
  CVariable* pAt(uint32_t i) const noexcept { return i < m_nBound ? m_slots[i].pVariable : nullptr; }
  // The variable the running code uses for variable i, which its name
  // finds: the caller's own for a parameter passed by reference (set by the
  // call while it runs), else the frame's.
  CVariable* pNamed(uint32_t i) const noexcept {
    return i < m_nBound ? (m_slots[i].pStandsFor ? m_slots[i].pStandsFor : m_slots[i].pVariable) : nullptr;
  }
  void StandFor(uint32_t i, CVariable* pVariable) noexcept {
    if (i < m_nBound) m_slots[i].pStandsFor = pVariable;
  }
  uint32_t nCount() const noexcept { return m_nBound; }

 private:
  // Gives a storage block back: one of the smallest size to the thread's
  // pool, any other to the heap.
  struct SStorageRelease {
    uint32_t nSize;
    void operator()(uint8_t* pBlock) const noexcept;
  };
  struct SSlot {
    CVariable* pVariable = nullptr;
    mutable std::u16string folded;  // the variable's name folded, made at the first search (m_foldLock)
    std::unique_ptr<uint8_t, SStorageRelease> storage;
    // What a by-reference variable refers to: the argument's value, else its
    // own storage; null for a variable passed by value.
    const void* pReferenced = nullptr;
    // The variable the code uses instead of this one, when another (not
    // referenced by the frame).
    CVariable* pStandsFor = nullptr;
  };
  // A variable's name: the declaration's shared text when made, else a copy
  // of psz.
  struct SName {
    const CRefString* pShared;
    const char16_t* psz;
  };
  static void Name(CVariable& variable, const SName& name) noexcept;
  // The caller's variable an argument gives to a typed parameter passed by
  // reference, which the reference check decides on; null otherwise.
  static CVariable* pCheckedCaller(const SCodeVariable& declaration, const CStackEntry& argument) noexcept;
  static bool bFoldedName(const SSlot& slot) noexcept;
  // A plain number by value referenced by nRefs holders, the frame included.
  static bool bKeepable(const SSlot& slot, int32_t nRefs) noexcept;
  // Frees the value of each variable from first on and drops the frame's
  // reference, then the slots; a variable another holder still references
  // takes its storage block along.
  void ReleaseSlots(std::vector<SSlot>::iterator first) noexcept;
  // Releases the kept variables after the bound ones.
  void DropKept() noexcept;
  // Binds the kept variable at the next place again when it is of the
  // declaration's type and the argument (if any) of its own type; false
  // when none fits.
  bool bRebindKept(const SCodeVariable& declaration, const CStackEntry* pArgument) noexcept;
  // The variable just bound from what the indirection designates; a
  // by-reference one refers to the designated slot's value.
  CVariable* pDesignating(const CStackEntry& indirection) noexcept;
  // Binds the declaration as if no argument were given, its variable
  // marked defined (the call gave a Null).
  bool bBindDefinedDefault(const SCodeVariable& declaration, CExecContext* pContext, CXError* pError) noexcept;
  bool bAdd(const SName& name, const CValueType& type, uint32_t nStorageSize, const CStackEntry* pArgument,
            CExecContext* pContext, CXError* pError) noexcept;

  // The bound variables, then those kept from earlier bindings (their
  // values freed) for the next one.
  std::vector<SSlot> m_slots;
  uint32_t m_nBound = 0;
  CFrameAssociations m_associations;
  mutable std::mutex m_foldLock;  // guards the folded names pFind makes
};
