#pragma once
// CInstance: one instance of a class of the language: a 36-byte header with
// two counts (the storage count keeps the memory, the object count keeps the
// object alive), 24 reserved bytes and the member data. It is also the
// variable object (kind 18) through which values of object type reach it.
#include <atomic>
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

class CClassDescription;
class CExecContext;
class CInstance;
class CInstanceExtensions;
class IInstanceImplementation;
class IComponentClass;
class CXError;
struct SComponentTypeId;

// Bits of the instance flags word.
enum : uint32_t {
  kInstanceDestroying = 0x1,
  kInstanceDestroyed = 0x2,
  kInstancePlaceholder = 0x4,
  kInstanceFromPool = 0x8,      // the block came from the instance free list
  kInstanceFromItemPool = 0x10,  // ... from the record-item instance free list
  kInstanceNeverConstructed = 0x20,  // destroying it frees the members without the destructor
  kInstanceFromSmallPool = 0x40,  // ... from the free list of instances with a little member data
};

// Flags of CInstance::Release (the object-slot flags are handed down).
enum : uint32_t {
  kReleaseWeak = 0x1,         // only the storage count is given back
  kReleaseForce = 0x2,        // destroy even while other object counts remain
  kReleaseComposition = 0x4,  // the holder's owner is removed from the instance's owners
  kReleaseAssociation = 0x8,  // the instance's association identifier is cleared
};

// What holds an object slot, asked by composition and association.
class IInstanceHolder {
 public:
  // The identifier of the association the slot stands for; 0 when none.
  virtual uint32_t nAssociationId() noexcept = 0;
  // The instance that owns the slot; null when none.
  virtual CInstance* pOwnerInstance() noexcept = 0;

 protected:
  ~IInstanceHolder() = default;
};

// Flag of CInstance::ReleaseExplicit: destroy the object now.
enum : uint32_t { kReleaseDestroyNow = 0x80000000u };

// Answers of CInstance::nCheckValid and nCheckObjectValid.
enum : int32_t {
  kInstanceNullAccepted = 2,  // null, and the caller accepts it
  kInstanceUsable = 3,
  kInstanceNotUsable = 4,
  kInstanceGoneAccepted = 5,  // destroyed (or never allocated), and the caller accepts it
};

// Flags of nCheckObjectValid.
enum : uint32_t {
  kCheckIgnoreFailure = 0x2,  // the failure record is not looked at
  kCheckAcceptNull = 0x4,     // a null or unallocated object is answered, not reported
};

// Kind number of class instances as variable objects.
inline constexpr int32_t kVariableKindInstance = 18;

// The second table, 4 bytes into the header: it gives the instance itself.
class CInstanceSelf {
 public:
  virtual int32_t nZero() noexcept { return 0; }
  virtual void* pSelf() noexcept = 0;

 protected:
  ~CInstanceSelf() = default;
};

// The object count is the variable object's reference count.
class CInstance final : public CVariableObject, public CInstanceSelf {
 public:
  static constexpr uint32_t kDataBaseOffset = 36;
  static constexpr uint32_t kReservedSize = 24;

  // A zeroed instance of the class with both counts at 1, linked into the
  // live-instance list; null when no memory is left.
  static CInstance* pNew(CClassDescription* pDescription) noexcept;
  // A new instance with every member's storage initialised (members named
  // "name#member"); null with error 1063 when no memory is left, or with the
  // error of the member that failed.
  static CInstance* pCreate(CClassDescription* pDescription, CExecContext* pContext, const char16_t* pszName,
                            CXError* pError) noexcept;
  // Runs the destructor and frees the members; answers the destructor's
  // result (1 when none ran). The memory stays while storage counts remain.
  static int32_t Destroy(CInstance* pInstance, CExecContext* pContext) noexcept;

  void ReleaseStorage() noexcept;  // drops one storage count; frees at 0
  // Its constructor never ran: its destruction skips the destructor.
  void MarkNeverConstructed() noexcept { m_nFlags |= kInstanceNeverConstructed; }
  void MarkConstructed() noexcept { m_nFlags &= ~kInstanceNeverConstructed; }

  void* pSelf() noexcept override { return this; }
  void AddRef() noexcept override;  // one storage and one object count
  // Gives back one count of each kind, destroying the object at the last one.
  int32_t Release() noexcept override { return Release(this, 0, nullptr, nullptr); }
  void AddStorageRef() noexcept;  // one storage count
  static int32_t Release(CInstance* pInstance, uint32_t nFlags, IInstanceHolder* pHolder,
                         CExecContext* pContext) noexcept;
  // Drops the counts of an explicit release; kReleaseDestroyNow destroys
  // the object first. Answers the destruction's result or 1.
  static int32_t ReleaseExplicit(CInstance* pInstance, uint32_t nFlags, CExecContext* pContext) noexcept;
  // 3 usable; 4 not usable (error 2401 null, 2402 destroyed, or the
  // placeholder's error); with a non-zero mode a null instance answers 2
  // and a destroyed one 5 without error. pszName names the class in errors.
  static int32_t nCheckValid(CInstance* pInstance, int32_t nMode, const char16_t* pszName, CXError* pError) noexcept;
  // The check made before an object of the language is touched: 3 usable;
  // 4 not usable (error 3301 null, 3302 destroyed, or the recorded failure
  // with 5770/5798 in front); kCheckAcceptNull answers 2 for null and 5 for
  // destroyed. pszName names what was used.
  static int32_t nCheckObjectValid(CInstance* pInstance, uint32_t nFlags, const char16_t* pszName,
                                   CXError* pError) noexcept;

  // Marks the instance unusable with a copy of the error (level 3, error
  // 5769 with the two code-position values in front); with bit 0 of the
  // option a check with flags whose low 16 bits are 1 passes over it.
  void RecordFailure(uint32_t nOption, const CXError& error, int32_t nPosition1, int32_t nPosition2) noexcept;
  void DropFailure() noexcept;
  // True when a recorded failure applies to a check with these flags; the
  // record is then copied into pError with 5770 (name and class) or 5798
  // (class) in front.
  bool bFailed(uint32_t nFlags, const char16_t* pszName, CXError* pError) noexcept;

  // A new instance of the class bound to a component's implementation (the
  // site registered, its two words kept, one reference taken on it).
  static CInstance* pCreateFor(CClassDescription* pDescription, IInstanceImplementation* pImplementation) noexcept;
  // The one instance of an implementation: the registered site's instance
  // (one more count; a weak one becomes strong when bTakeReference), else a
  // new instance of the implementation's class. Without bTakeReference a new
  // instance holds no reference on the implementation and goes with it.
  // Null when none can be made.
  static CInstance* pFromImplementation(IInstanceImplementation* pImplementation, bool bTakeReference) noexcept;
  // Unregisters the site and releases the implementation (with a call block
  // of the context from interface version 12 on); forgets it and its words.
  void DetachImplementation(CExecContext* pContext) noexcept;
  IInstanceImplementation* pImplementation() const noexcept;
  // Clears the changed flag; an implementation of interface version 8 or
  // above is told so.
  void ClearChanged(CExecContext* pContext) noexcept;

  // Composition: the holder's owner instance is kept (one storage count)
  // in the instance's owner list; association: one identifier per instance.
  bool bAddOwner(CInstance* pOwner, CXError* pError) noexcept;
  // The holder's owner joins the owners; error 2433 when it gives none.
  bool AddComposition(IInstanceHolder* pHolder, CXError* pError) noexcept;
  // The holder's identifier becomes the association; error 2433 when it
  // gives none, 2432 when another identifier is already set.
  bool SetAssociation(IInstanceHolder* pHolder, CXError* pError) noexcept;
  void RemoveOwner(CInstance* pOwner) noexcept;
  bool SetAssociation(uint32_t nIdentifier, CXError* pError) noexcept;
  void ClearAssociation() noexcept;
  uint32_t nAssociation() const noexcept;

  // The extensions, null until first made; Extensions() makes them (null
  // when no memory is left).
  CInstanceExtensions* pExtensions() const noexcept { return m_pExtensions.load(std::memory_order_acquire); }
  CInstanceExtensions* Extensions() noexcept;

  // Usable without a look at a failure record: neither destroyed nor a
  // placeholder, and no extensions (where a failure is recorded). False
  // says nothing: nCheckObjectValid decides.
  bool bPlainlyUsable() const noexcept {
    return !(m_nFlags & (kInstanceDestroyed | kInstancePlaceholder)) && !pExtensions();
  }
  CClassDescription* pDescription() const noexcept { return m_pDescription; }
  uint8_t* pDataBase() noexcept { return reinterpret_cast<uint8_t*>(this) + kDataBaseOffset; }
  uint32_t nFlags() const noexcept { return m_nFlags; }
  int32_t nStorageCount() const noexcept { return m_nStorageCount.load(std::memory_order_relaxed); }
  int32_t nObjectCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }

  // The instance as a variable object.
  int32_t nGetKind() noexcept override { return kVariableKindInstance; }
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override;
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kInstanceTypeCode; }
  // A type-111 value referring to the instance (one more count); an
  // instance of the record-item class gives its value instead.
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  // Instances of a class that holds a value are read and written through
  // the class's value conversion.
  bool bGetTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept override;
  // Other instances assign through the instance-value rules.
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  // The assignment with flags 1.
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  // Members: a compiled member descriptor's named method or collection
  // member (error 1180 when none); indexing through the collection members;
  // an element or member by name.
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override;
  // An instance whose class holds a value (a node of a variant tree found
  // as a member) is itself the current object; any other goes through the
  // value it reads as.
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  // Member by designation (pA the name, pB the context): kind 1 finds the
  // member, 3 goes by the descriptor, 4 reads the path through the
  // sub-element; any other kind gives a method or collection member by name.
  IVariable* pGetMemberBy(const void* pDesignation, int32_t nKind, void* pA, void* pB) noexcept override;
  // The class's member path for a name: pA is the name's key (CNameKey);
  // answers the head node (CMemberPathNode), null with the error set.
  void* pQuery89(void* pA, void* pB, CXError* pError) noexcept override;
  // The interpreter's reset of the instance.
  bool bReset(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept override;
  // The element of the implementation (one reference); null without one.
  IElement* pGetElement() noexcept override;
  // Tells the visitor of the instance when it is usable; false when it is
  // not or the visitor stops.
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override;
  // The debugger's description: a record by its type (47), a variant
  // member by the value it wraps, any other instance as "<class name>"
  // with the class's type 111.
  bool DescribeForDebugger(void* pDescription, CExecContext* pContext, CXError* pError) noexcept override;
  // Increment and decrement hold the instance lock while the value is read,
  // stepped and written back.
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override;
  CInstance* pGetObject() noexcept override { return this; }
  void* pGetObjectRef(CExecContext*, void*) noexcept override;
  // A record-item instance asked for as its own class: itself with one more
  // count; null for any other class or instance.
  CInstance* pAsClass(const CClassDescription* pAsked) noexcept;
  // Whether the class is the component class of that owner and type index.
  bool bIsComponentClass(const SComponentTypeId& id) const noexcept;
  const char16_t* pszGetName2() noexcept override;
  // Destroys the object (when not yet destroyed) and gives back one storage count.
  void DeleteThis(bool bFree) noexcept override;

  static constexpr uint16_t kInstanceTypeCode = 111;

 private:
  explicit CInstance(CClassDescription* pDescription) noexcept : m_pDescription(pDescription) {}
  ~CInstance() = default;
  bool bDestroyable() const noexcept {
    return !(m_nFlags & (kInstanceDestroying | kInstanceDestroyed | kInstancePlaceholder));
  }

  uint32_t m_nFlags = 0;
  CClassDescription* m_pDescription = nullptr;
  std::atomic<int32_t> m_nStorageCount{1};
  std::atomic<CInstanceExtensions*> m_pExtensions{nullptr};
  // The links of the live-instance list, kept by its owner.
  CInstance* m_pNext = nullptr;
  CInstance* m_pPrevious = nullptr;
  friend struct SLiveInstanceLinks;
};
static_assert(sizeof(void*) != 4 || sizeof(CInstance) == CInstance::kDataBaseOffset);
// The most member data an instance block can hold: the block with its
// header and reserved bytes must still be sized in 32 bits.
constexpr uint32_t kMaxInstanceDataSize = uint32_t(UINT32_MAX - sizeof(CInstance) - CInstance::kReservedSize);

// Keeps an instance alive while code that may give back its last outside
// reference runs (its class machinery, a native call).
class CInstanceGuard {
 public:
  explicit CInstanceGuard(CInstance* pInstance) noexcept : m_pInstance(pInstance) { m_pInstance->AddRef(); }
  ~CInstanceGuard() { m_pInstance->Release(); }
  CInstanceGuard(const CInstanceGuard&) = delete;
  CInstanceGuard& operator=(const CInstanceGuard&) = delete;

 private:
  CInstance* m_pInstance;
};
