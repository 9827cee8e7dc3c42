#pragma once
// CSequenceBinder: what a built-in container function binds its container
// argument with. The container hands itself to the binder (its
// accept-binder operation), which calls the binder's operation for the
// container's kind; the binder then holds one reference on the container
// and remembers which of its interfaces the function uses.
#include <cstdint>

#include "vm/types/valuetypes/ValueType.h"

class CListContainer;
class CSequenceContainer;

// The interfaces of a container a binder can keep.
enum class ESequenceInterface : int32_t {
  kNone,
  kValueArray,  // count and append values (all kinds)
  kPushPop,     // push and pop (stack, queue)
  kClear,       // clearing under the lock
  kListEdit,    // add, insert and delete (list)
  kListSplice,  // append and insert a whole list (list)
};

class CSequenceBinder {
 public:
  // What the function binds for.
  enum EPurpose : int32_t {
    kBindValueArray,  // any kind: the value-array interface
    kBindSequence,    // a stack or queue: push and pop; a list: clearing
    kBindClear,       // a stack or queue: clearing
    kBindListEdit,    // a list: editing
    kBindListSplice,  // a list of the declared type: splicing
  };

  // pDeclaredType: for kBindListSplice, the declared list type (code 113
  // with its description) the argument must match.
  explicit CSequenceBinder(EPurpose ePurpose, const CValueType* pDeclaredType = nullptr) noexcept;
  // Releases the container kept (DestroyBinder).
  ~CSequenceBinder();
  CSequenceBinder(const CSequenceBinder&) = delete;
  CSequenceBinder& operator=(const CSequenceBinder&) = delete;

  // The binder's operations, one per kind in table order. Each keeps the
  // container (one more reference, the one kept before released) when the
  // purpose has an interface for that kind; false, binding nothing, else.
  bool bBindQueue(CSequenceContainer& queue) noexcept;
  bool bBindStack(CSequenceContainer& stack) noexcept;
  bool bBindList(CListContainer& list) noexcept;

  CSequenceContainer* pContainer() const noexcept { return m_pContainer; }
  ESequenceInterface eInterface() const noexcept { return m_eInterface; }

 private:
  // The binder's operation for each purpose: one more reference on the
  // container, the interface it keeps recorded.
  bool BindValueArrayItf(CSequenceContainer& container) noexcept;
  // A stack or queue: push and pop; a list: clearing.
  bool BindSequenceItf(CSequenceContainer& container) noexcept;
  bool BindClearItf(CSequenceContainer& container) noexcept;
  bool BindListEditItf(CListContainer& list) noexcept;
  // Only a list of the declared element type; false binding nothing else.
  bool bBindListSpliceItf(CListContainer& list) noexcept;
  bool bKeep(CSequenceContainer& container, ESequenceInterface eInterface) noexcept;
  bool bMatchesDeclared(const CSequenceContainer& list) const noexcept;

  EPurpose m_ePurpose;
  CValueType m_declaredType;
  CSequenceContainer* m_pContainer = nullptr;
  ESequenceInterface m_eInterface = ESequenceInterface::kNone;
};
