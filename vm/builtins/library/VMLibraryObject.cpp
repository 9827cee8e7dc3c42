/*
 * Keeps what built-in functions need from one call to the next: iteration entries, a list of names
 * with a read position, and a saved context state. Objects are made by pNewVMLibraryObject,
 * registered as the factory during static initialisation, and freed through Destroy. A listing
 * runs in the order StartListing, bCollectName for its names, then pszNextName until the empty
 * text. Query and Action form a pair that saves and restores the state of the current call's
 * context.
 */
#include "vm/builtins/library/VMLibraryObject.h"

#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/builtins/support/BuiltinSupport.h"
#include "vm/startup/components/VmExports.h"
#include "vm/startup/components/VmLibraryFactory.h"

namespace {

constexpr int32_t kAllKindsArgument = -130;
// Growth of an overflow array: 10 entries first, then 30 at a time.
constexpr size_t kFirstOverflowRoom = 10;
constexpr size_t kOverflowGrowth = 30;
constexpr uintptr_t kSaveStateFlag = 0;

CExecContext* pContextOf(const ComponentCall* call) noexcept {
  return call ? reinterpret_cast<CExecContext*>(call->word0) : nullptr;
}

CComponentBase* pNewForManager() noexcept { return pNewVMLibraryObject(); }

// The machine's pQueryProxy(60) makes its objects through this.
[[maybe_unused]] const bool gbInstalled = (SetVmLibraryObjectFactory(pNewForManager), true);

}  // namespace

SIterationEntry* pFindIterationEntry(SIterationEntry (&inlineEntries)[CVMLibraryObject::kInlineEntries],
                                     std::vector<SIterationEntry>& overflow, uintptr_t key) noexcept {
  // Free inline entries have key 0, so a search for 0 would return an unused one.
  if (key == 0) return nullptr;
  for (SIterationEntry& entry : inlineEntries)
    if (entry.key == key) return &entry;
  for (SIterationEntry& entry : overflow)
    if (entry.key == key) return &entry;
  return nullptr;
}

SIterationEntry* pAddIterationEntry(SIterationEntry (&inlineEntries)[CVMLibraryObject::kInlineEntries],
                                    std::vector<SIterationEntry>& overflow, const SIterationEntry& added) noexcept {
  for (SIterationEntry& entry : inlineEntries) {
    // There is no test for a key already present, so callers look it up first. An entry added with
    // key 0 would leave its place free.
    if (entry.key != 0) continue;
    entry = added;
    return &entry;
  }
  try {
    // Room is reserved for 10, then 40, then 70 entries when no more is granted than asked.
    // Growing moves the overflow entries.
    if (overflow.size() == overflow.capacity())
      overflow.reserve(overflow.empty() ? kFirstOverflowRoom : overflow.size() + kOverflowGrowth);
    overflow.push_back(added);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &overflow.back();
}

uint32_t nNormaliseListingKinds(int32_t kinds) noexcept {
  // Tested first because -130 is 0xFFFFFF7E, which has kind bits set and would otherwise keep its
  // high bits.
  if (kinds == kAllKindsArgument) return kListingAllKinds;
  uint32_t bits = uint32_t(kinds);
  // 0x800 has no kind bit and becomes 0xF7E; the addition cannot carry, as those bits are clear. 0
  // stays 0.
  if (bits != 0 && !(bits & kListingKindBits)) bits += kListingAllKinds;
  return bits;
}

CVMLibraryObject* pNewVMLibraryObject() noexcept {
  auto* object = new (std::nothrow) CVMLibraryObject;
  if (!object) return nullptr;
  if (!object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  object->pGetError()->SetModule(VmModuleInfo(), true);
  return object;
}

uint32_t CVMLibraryObject::ElementCount() noexcept { return kVmElementCount; }

void CVMLibraryObject::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  DeleteIfAsked(this, flags);
}

bool CVMLibraryObject::OnInit(uintptr_t, uintptr_t) noexcept {
  for (auto& entry : stringIterations) entry = {};
  return true;
}

void CVMLibraryObject::OnTerm(uintptr_t, uintptr_t) noexcept {
  // Swapping with an empty temporary gives the memory back, which clear() need not do.
  std::vector<SIterationEntry>().swap(stringIterationOverflow);
}

uintptr_t CVMLibraryObject::Query(uintptr_t flag) noexcept {
  CExecContext* context = pContextOf(pCurrentCall());
  if (flag != kSaveStateFlag || !context) return 0;
  // There is room for one saved state: a second Query overwrites the first, and the answered
  // address points into this object.
  const CExecContext::SSavedState saved = context->SaveState();
  m_savedState = saved.nState;
  m_savedRequestMark = saved.nMark;
  return reinterpret_cast<uintptr_t>(&m_savedState);
}

void CVMLibraryObject::Action(uintptr_t flag, uintptr_t) noexcept {
  CExecContext* context = pContextOf(pCurrentCall());
  if (flag == kSaveStateFlag && context) context->RestoreState({m_savedState, m_savedRequestMark});
}

bool CVMLibraryObject::bCollectName(const char16_t* prefix, const char16_t* name, bool bUnique) noexcept {
  if (!name) return false;
  try {
    // Prefix "A" and name "B" give "A.B". Uniqueness is tested on the joined name, so one name
    // under two prefixes is kept twice.
    std::u16string full = prefix && *prefix ? std::u16string(prefix) + u"." + name : std::u16string(name);
    return m_names.bAdd(full.c_str(), bUnique ? CRefStringArray::kAddUnique : 0);
  } catch (...) {
    return false;
  }
}

void CVMLibraryObject::StartListing(uint32_t kinds) noexcept {
  m_names.RemoveAll();
  m_listingKinds = kinds;
  m_readIndex = 0;
}

const char16_t* CVMLibraryObject::pszNextName() noexcept {
  // The index is -1 until the first StartListing, so reading before any listing gives the empty
  // text. The sign is tested before the cast.
  if (m_readIndex < 0 || uint32_t(m_readIndex) >= m_names.nCount()) return u"";
  const char16_t* name = m_names[uint32_t(m_readIndex++)].pszGet();
  return name ? name : u"";
}
