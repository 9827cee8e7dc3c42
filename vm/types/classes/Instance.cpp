/*
 * Manages the life of class instances under two counts. The reference count decides when an
 * instance is destroyed; the storage count, which AddRef raises too, decides when its memory is
 * given back, so a holder of storage alone can still ask about an instance that is gone. pCreate
 * completes the class, has its statics set up and initialises the members; Release runs Destroy on
 * the last reference and then ReleaseStorage. Failure, owners and association sit in an extensions
 * object made on first need.
 */
#include "vm/types/classes/Instance.h"

#include <atomic>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceLock.h"
#include "vm/types/instances/InstanceList.h"
#include "vm/types/instances/InstanceMembers.h"
#include "vm/types/instances/InstancePools.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// Null and destroyed instances are reported under different numbers by the two checks: 2401 and
// 2402 by nCheckValid, 3301 and 3302 by nCheckObjectValid.
constexpr uint32_t kErrNullInstance = 2401;
constexpr uint32_t kErrDestroyedInstance = 2402;
constexpr uint32_t kErrAssociationSet = 2432;
constexpr uint32_t kErrHolderGaveNothing = 2433;
// Put into the text added to error 2433, which both holder calls share: 144 tells that
// AddComposition failed, 143 that SetAssociation did.
constexpr int32_t kPlaceComposition = 144;
constexpr int32_t kPlaceAssociation = 143;
constexpr uint32_t kErrNullObject = 3301;
constexpr uint32_t kErrNotAllocated = 3302;
constexpr uint32_t kErrFailureRecorded = 5769;
constexpr uint32_t kErrFailedNamed = 5770;
constexpr uint32_t kErrFailedClass = 5798;

const char16_t* ClassName(const CInstance* instance) noexcept {
  const CClassDescription* description = instance->pDescription();
  return description ? description->Name().c_str() : u"";
}

// The caller's count is the instance's only one of either kind, and
// without extensions no implementation site can hand the instance out:
// every count is taken by a holder of one, so no other thread can reach
// the instance. The fence orders the reads after the other holders' last
// releases.
bool bSoleHolder(const CInstance* instance) noexcept {
  // AddRef raises the storage count together with the references, so looking at the storage count
  // alone covers both kinds.
  if (instance->nStorageCount() != 1) return false;
  std::atomic_thread_fence(std::memory_order_acquire);
  return !instance->pExtensions();
}

// Drops one of the instance's counts; with the caller the only holder no
// other thread can change it.
int32_t nDropCount(std::atomic<int32_t>& count, bool soleHolder) noexcept {
  return soleHolder ? nChangeUncontendedCount(count, -1) : nChangeCount(count, -1);
}

}  // namespace

// Gives a bare instance: members are not initialised and no constructor runs. Null means that the
// data is too large or that no block was to be had.
CInstance* CInstance::pNew(CClassDescription* description) noexcept {
  if (description && description->m_nInstanceSize > kMaxInstanceDataSize) return nullptr;
  const size_t bytes = sizeof(CInstance) + kReservedSize + (description ? description->m_nInstanceSize : 0);
  uint32_t poolFlag = 0;
  void* block = pTakeInstanceBlock(description, bytes, &poolFlag);
  if (!block) return nullptr;
  auto* instance = new (block) CInstance(description);
  // Remembered in the flags because ReleaseStorage has to tell GiveInstanceBlock how the block was
  // taken.
  instance->m_nFlags |= poolFlag;
  // The instance keeps its class alive; ReleaseStorage drops this count at the very end.
  if (description) description->AddRef();
  LinkLiveInstance(instance);
  return instance;
}

namespace {

// The class's statics are initialised before its first instance when its
// library asks for it; false when that initialisation failed.
bool bStaticsReady(CClassDescription* description, CExecContext* context) noexcept {
  // Unlike the description's method of the same name, this one runs the set-up. A class that makes
  // an instance of itself during its static initialisation gets true here, because a re-entered
  // bInitStatics answers true.
  CClassCatalog* catalog = description ? description->pCatalog() : nullptr;
  IClassLibrary* library = catalog ? catalog->pLibrary() : nullptr;
  if (!library || !library->bInitialisesStatics()) return true;
  return description->bInitStatics(context);
}

}  // namespace

CInstance* CInstance::pCreate(CClassDescription* description, CExecContext* context, const char16_t* name,
                              CXError* error) noexcept {
  // Comes first because the instance size and the member list used below are known only once the
  // class has been read.
  if (description && !bCompleteClassDescription(description, error)) return nullptr;
  if (!bStaticsReady(description, context)) {
    // The catalogue cannot be null here: the statics can fail only when a library was reached
    // through it.
    if (error) error->CopyFrom(description->pCatalog()->Error());
    return nullptr;
  }
  CInstance* instance = pNew(description);
  if (!instance) {
    if (error) error->SetError(VmModuleInfo(), kErrNoMemory);
    return nullptr;
  }
  // The block comes zeroed, which is all that plain members need.
  if (description && !description->bAllMembersPlain() &&
      !description->bInitMembers(instance->pDataBase() + description->nDataDisplacement(), context, 0, name,
                                 error)) {
    // Only the storage is released: going through Release could run the destructor on members that
    // were never fully set up.
    instance->ReleaseStorage();
    return nullptr;
  }
  return instance;
}

// Ends the object but not its memory: the caller still holds a storage count and has to release it
// afterwards. The result is the destructor's, or 1 when none is run.
int32_t CInstance::Destroy(CInstance* instance, CExecContext* given) noexcept {
  // An instance that goes with its last reference outside any given
  // context still runs its destructor in the current thread's context.
  CExecContext* context = pGetCurrentExecContext(given);
  // Set before the extensions' hook and the destructor, so code reached from them already finds
  // the flag.
  instance->m_nFlags |= kInstanceDestroying;
  if (CInstanceExtensions* extensions = instance->pExtensions()) extensions->BeforeDestruction();
  IInstanceProcedures* runner = pInstanceProcedures();
  // An instance that was never constructed skips its destructor, but its members are still freed
  // below.
  const bool bDestructor = runner && !(instance->m_nFlags & kInstanceNeverConstructed);
  const int32_t result = bDestructor ? runner->nDestruct(instance, context) : 1;
  if (CClassDescription* description = instance->m_pDescription) {
    // Presents this instance as the owner while its members are freed; Release needs the owner to
    // take it off a composed instance's list.
    COwnerHolder holder(instance);
    description->FreeMembers(instance->pDataBase() + description->nDataDisplacement(), context, &holder);
  }
  instance->DetachImplementation(context);
  // Fetched anew instead of reusing the earlier pointer, since the destructor may have caused the
  // extensions to be made.
  if (CInstanceExtensions* extensions = instance->pExtensions()) extensions->AfterDestruction();
  instance->m_nFlags |= kInstanceDestroyed;
  return result;
}

void CInstance::AddRef() noexcept {
  nChangeCount(m_nStorageCount, 1);
  nChangeCount(m_nRefs, 1);
}

// Keeps the memory but not the object: the instance can be destroyed while this count is held, and
// nCheckValid then reports it as gone.
void CInstance::AddStorageRef() noexcept { nChangeCount(m_nStorageCount, 1); }

void CInstance::ReleaseStorage() noexcept {
  if (nDropCount(m_nStorageCount, bSoleHolder(this)) != 0) return;
  UnlinkLiveInstance(this);
  CClassDescription* description = m_pDescription;
  delete m_pExtensions.load(std::memory_order_acquire);
  // Flags and description are copied out first, because the members can't be read once the
  // destructor has run.
  const uint32_t flags = m_nFlags;
  this->~CInstance();
  GiveInstanceBlock(flags, this);
  if (description) description->Release();
}

// With one reference and one extra storage holder the counts are 1 and 2. Release brings the
// references to 0, destroys the instance and leaves storage at 1; the other holder's release with
// kReleaseWeak skips the references and frees the memory.
int32_t CInstance::Release(CInstance* instance, uint32_t flags, IInstanceHolder* holder,
                           CExecContext* context) noexcept {
  if (!instance) return 1;
  if ((flags & kReleaseComposition) && holder)
    if (CInstance* owner = holder->pOwnerInstance()) instance->RemoveOwner(owner);
  if (flags & kReleaseAssociation) instance->ClearAssociation();
  // kReleaseForce destroys the instance even while other references remain; their holders then
  // find it flagged as destroyed.
  bool last = (flags & kReleaseForce) != 0;
  if (!(flags & kReleaseWeak) && nDropCount(instance->m_nRefs, bSoleHolder(instance)) == 0) last = true;
  const int32_t result = last && instance->bDestroyable() ? Destroy(instance, context) : 1;
  // Released after Destroy, so the caller's own count keeps the memory in place while the
  // destructor runs.
  instance->ReleaseStorage();
  return result;
}

// Differs from Release in that the count reaching 0 does not destroy the instance; only
// kReleaseDestroyNow does, whatever the count is.
int32_t CInstance::ReleaseExplicit(CInstance* instance, uint32_t flags, CExecContext* context) noexcept {
  if (!instance) return 1;
  const int32_t result =
      (flags & kReleaseDestroyNow) && instance->bDestroyable() ? Destroy(instance, context) : 1;
  if (!(flags & kReleaseWeak)) nChangeCount(instance->m_nRefs, -1);
  instance->ReleaseStorage();
  return result;
}

int32_t CInstance::nCheckValid(CInstance* instance, int32_t mode, const char16_t* name, CXError* error) noexcept {
  if (!instance) {
    if (mode) return kInstanceNullAccepted;
    if (error) error->SetError(VmModuleInfo(), kErrNullInstance, pszOrEmpty(name));
    return kInstanceNotUsable;
  }
  // Tested before mode is looked at, so a placeholder is refused even where null and destroyed
  // instances are accepted. Its recorded failure becomes the caller's error.
  if (instance->m_nFlags & kInstancePlaceholder) {
    CInstanceExtensions* extensions = instance->pExtensions();
    if (error && extensions && extensions->pFailure) error->Assign(extensions->pFailure);
    return kInstanceNotUsable;
  }
  if (instance->m_nFlags & kInstanceDestroyed) {
    if (mode) return kInstanceGoneAccepted;
    if (error) {
      error->SetError(VmModuleInfo(), kErrDestroyedInstance, name ? name : ClassName(instance));
      error->AddText(u"Classe:VerifieValidite");
    }
    return kInstanceNotUsable;
  }
  return kInstanceUsable;
}

int32_t CInstance::nCheckObjectValid(CInstance* instance, uint32_t flags, const char16_t* name,
                                     CXError* error) noexcept {
  if (!instance) {
    if (flags & kCheckAcceptNull) return kInstanceNullAccepted;
    if (error) error->SetError(VmModuleInfo(), kErrNullObject, pszOrEmpty(name));
    return kInstanceNotUsable;
  }
  // One test of both flags lets a usual instance go straight on. The placeholder case can pass
  // mode 0, since nCheckValid answers it without reading the mode.
  if (instance->m_nFlags & (kInstanceDestroyed | kInstancePlaceholder)) {
    if (instance->m_nFlags & kInstancePlaceholder) return nCheckValid(instance, 0, name, error);
    if (flags & kCheckAcceptNull) return kInstanceGoneAccepted;
    if (error) error->SetError(VmModuleInfo(), kErrNotAllocated, pszOrEmpty(name));
    return kInstanceNotUsable;
  }
  if (flags & kCheckIgnoreFailure) return kInstanceUsable;
  return instance->bFailed(flags, name, error) ? kInstanceNotUsable : kInstanceUsable;
}

CInstanceExtensions* CInstance::Extensions() noexcept {
  CInstanceExtensions* extensions = pExtensions();
  if (extensions) return extensions;
  auto* made = new (std::nothrow) CInstanceExtensions(this);
  // When the exchange fails it writes the winner's pointer into extensions, which is why that
  // variable can be returned below.
  if (!made) return nullptr;
  // Another thread may have made them meanwhile: its object wins.
  if (m_pExtensions.compare_exchange_strong(extensions, made, std::memory_order_acq_rel)) return made;
  delete made;
  return extensions;
}

// Keeps a copy of the error with one more message on top. When memory runs out nothing is
// recorded, and the caller is not told.
void CInstance::RecordFailure(uint32_t option, const CXError& error, int32_t position1, int32_t position2) noexcept {
  CInstanceExtensions* extensions = Extensions();
  if (!extensions) return;
  extensions->DropFailure();
  auto* record = new (std::nothrow) CXError(error);
  if (!record) return;
  record->nLevel = kErrorLevelError;
  record->SetError(VmModuleInfo(), kErrFailureRecorded, position1, position2);
  extensions->pFailure = record;
  // Only bit 0 of option counts: 1 and 3 make the failure ignorable, 2 does not.
  extensions->bFailureIgnorable = (option & 1) != 0;
}

void CInstance::DropFailure() noexcept {
  if (CInstanceExtensions* extensions = pExtensions()) extensions->DropFailure();
}

bool CInstance::bFailed(uint32_t flags, const char16_t* name, CXError* error) noexcept {
  CInstanceExtensions* extensions = pExtensions();
  if (!extensions || !extensions->pFailure) return false;
  // An ignorable failure is passed over only when the low 16 bits of flags are exactly 1: 0x10001
  // passes it over, 3 does not.
  if (extensions->bFailureIgnorable && (flags & 0xFFFF) == 1) return false;
  if (!error) return true;
  // The caller may hand in the recorded failure itself, which must not be assigned to itself.
  if (error != extensions->pFailure) error->Assign(extensions->pFailure);
  if (name && *name)
    error->SetError(VmModuleInfo(), kErrFailedNamed, name, ClassName(this));
  else
    error->SetError(VmModuleInfo(), kErrFailedClass, ClassName(this));
  return true;
}

bool CInstance::bAddOwner(CInstance* owner, CXError* error) noexcept {
  CInstanceExtensions* extensions = Extensions();
  if (extensions && extensions->bAddOwner(owner)) return true;
  if (error) error->SetError(VmModuleInfo(), kErrNoMemory);
  return false;
}

namespace {

void SetHolderError(CXError* error, int32_t place) noexcept {
  if (!error) return;
  error->SetError(VmModuleInfo(), kErrHolderGaveNothing);
  error->AddFormattedText(u"UEL = %d", place);
}

}  // namespace

bool CInstance::AddComposition(IInstanceHolder* holder, CXError* error) noexcept {
  CInstance* owner = holder ? holder->pOwnerInstance() : nullptr;
  if (!owner) {
    SetHolderError(error, kPlaceComposition);
    return false;
  }
  return bAddOwner(owner, error);
}

bool CInstance::SetAssociation(IInstanceHolder* holder, CXError* error) noexcept {
  // 0 stands for no association, so a holder that answers 0 is treated like a missing holder.
  const uint32_t identifier = holder ? holder->nAssociationId() : 0;
  if (!identifier) {
    SetHolderError(error, kPlaceAssociation);
    return false;
  }
  return SetAssociation(identifier, error);
}

// Uses pExtensions, which makes nothing: without extensions there is no owner to remove.
void CInstance::RemoveOwner(CInstance* owner) noexcept {
  if (CInstanceExtensions* extensions = pExtensions()) extensions->RemoveOwner(owner);
}

bool CInstance::SetAssociation(uint32_t identifier, CXError* error) noexcept {
  CInstanceExtensions* extensions = Extensions();
  if (!extensions) {
    if (error) error->SetError(VmModuleInfo(), kErrNoMemory);
    return false;
  }
  // Setting the same identifier again succeeds. With 7 stored, 7 is accepted and 8 is refused
  // until ClearAssociation puts 0 back.
  if (extensions->nAssociation && extensions->nAssociation != identifier) {
    if (error) error->SetError(VmModuleInfo(), kErrAssociationSet);
    return false;
  }
  extensions->nAssociation = identifier;
  return true;
}

void CInstance::ClearAssociation() noexcept {
  if (CInstanceExtensions* extensions = pExtensions()) extensions->nAssociation = 0;
}

uint32_t CInstance::nAssociation() const noexcept {
  CInstanceExtensions* extensions = pExtensions();
  return extensions ? extensions->nAssociation : 0;
}

void CInstance::GetValueType(CValueType* out, CExecContext*) noexcept {
  out->Release();
  *out = CValueType(kInstanceTypeCode, 0);
  if (m_pDescription) out->SetDescription(m_pDescription);
}

bool CInstance::bIncrement(CExecContext* context, CXError* error) noexcept {
  // The lock lasts until the method returns, so it covers the whole inherited operation; if it is
  // not held, the value is left alone.
  CInstanceLock lock(this);
  return lock.bHeld(error) && CVariableObject::bIncrement(context, error);
}

bool CInstance::bDecrement(CExecContext* context, CXError* error) noexcept {
  CInstanceLock lock(this);
  return lock.bHeld(error) && CVariableObject::bDecrement(context, error);
}

// A duplicate is the same instance with one more reference, not a copy, so changes through either
// are seen by both. The caller has to release it.
IVariable* CInstance::pDuplicate() noexcept {
  AddRef();
  return this;
}

void* CInstance::pGetObjectRef(CExecContext*, void*) noexcept {
  AddRef();
  return this;
}

const char16_t* CInstance::pszGetName2() noexcept { return ClassName(this); }

// Destroys without looking at the reference count, then drops one storage count. The null context
// makes Destroy use the current thread's.
void CInstance::DeleteThis(bool) noexcept {
  if (bDestroyable()) Destroy(this, nullptr);
  ReleaseStorage();
}

// Installed instance procedures take over the reset entirely; the inherited one serves only when
// there are none.
bool CInstance::bReset(uint32_t mode, CExecContext* context, CXError* error) noexcept {
  IInstanceProcedures* runner = pInstanceProcedures();
  return runner ? runner->bReset(this, mode, context, error) : CVariableObject::bReset(mode, context, error);
}
