#pragma once
// Temporary value objects that wrap one object reference: a class instance
// (CInstanceValue) or an automation object (CAutomationValue). They put
// their value on the evaluation stack, give their reference, hand out
// member paths and test identity against each other.
#include <atomic>
#include <cstdint>

#include "vm/types/classes/ObjectRef.h"

class CMemberPathNode;
class CXError;
struct CNameKey;
class CExecContext;
struct CStackEntry;

// What an identity test compares: the object behind a value. Counted.
class IValueIdentity {
 public:
  virtual uintptr_t nIdentity() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IValueIdentity() = default;
};

class IValueObject {
 public:
  virtual void AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  // The identity object (one count), or null when the value has none.
  virtual IValueIdentity* pGetIdentity() noexcept = 0;
  // The value on the evaluation stack; false when it cannot be put there.
  virtual bool bPutIntoEntry(CStackEntry* pOut) noexcept = 0;
  // Copies the reference (with its counts) into *pOut; 1 when the object is
  // usable, else 0.
  virtual int32_t nGetObjectRef(CObjectRef* pOut) noexcept = 0;
  // The member path of a name (one count), or null with the error set.
  virtual CMemberPathNode* pGetMemberAccessor(const CNameKey& key, CXError* pError) noexcept = 0;
  // True when the other value object stands for the same object.
  virtual bool bSameObject(IValueObject* pOther) noexcept = 0;

 protected:
  ~IValueObject() = default;
};

// The base of both: the count, the reference, identity and the test.
class CObjectValueBase : public IValueObject {
 public:
  CObjectValueBase(const CObjectValueBase&) = delete;
  CObjectValueBase& operator=(const CObjectValueBase&) = delete;

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept override;
  IValueIdentity* pGetIdentity() noexcept override;
  bool bPutIntoEntry(CStackEntry*) noexcept override { return false; }
  int32_t nGetObjectRef(CObjectRef* pOut) noexcept override;
  bool bSameObject(IValueObject* pOther) noexcept override;
  const CObjectRef& Ref() const noexcept { return m_ref; }

 protected:
  CObjectValueBase() noexcept = default;
  virtual ~CObjectValueBase();

  CObjectRef m_ref;

 private:
  std::atomic<int32_t> m_nRefs{1};
};

// A class instance, held with both of its counts.
class CInstanceValue final : public CObjectValueBase {
 public:
  // Count 1; copies the reference and takes its counts.
  explicit CInstanceValue(const CObjectRef& ref) noexcept;
  // The entry becomes a type-37 value of the instance seen through the
  // reference's member table (one new count).
  bool bPutIntoEntry(CStackEntry* pOut) noexcept override;
  int32_t nGetObjectRef(CObjectRef* pOut) noexcept override;
  CMemberPathNode* pGetMemberAccessor(const CNameKey& key, CXError* pError) noexcept override;
  // Matches an evaluation-stack value against the wrapped instance's class
  // (nMatchInstance): 1 matched, 0 not (error 1149 when it cannot be made).
  int32_t nMatch(const CStackEntry& value, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept;
};

// An automation object, held through a bridge handle.
class CAutomationValue final : public CObjectValueBase {
 public:
  // Count 1; copies the reference (the bridge duplicates the handle).
  explicit CAutomationValue(const CObjectRef& ref) noexcept;
  CMemberPathNode* pGetMemberAccessor(const CNameKey& key, CXError* pError) noexcept override;
};
