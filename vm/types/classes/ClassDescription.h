#pragma once
// CClassDescription: the run-time description of a class or structure of
// compiled code: its member scope read from the class block, the root of its
// member-table tree, the member resolution caches and the state kept for its
// library (static data, cached constructor and destructor, live instances).
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/binarystream/BinaryStream.h"
#include "common/strings/CRefString.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/classes/MemberTable.h"

class CClassCatalog;
class CExecContext;
class IComponentClass;
class CMemberAccessor;
class CProcedure;
class IClassReaderContext;
class CXError;

// djb2 over the UTF-16 units of an already folded name.
struct SFoldedNameHash {
  size_t operator()(std::u16string_view name) const noexcept {
    uint32_t h = 5381;
    for (char16_t c : name) h = h * 33 + c;
    return h;
  }
};
// A resolution cache: folded name (the accessor's own text) to accessor.
using CAccessorCache = std::unordered_map<std::u16string_view, CMemberAccessor*, SFoldedNameHash>;

// Reading flag handed down by a code module of format 1 or 2.
inline constexpr uint32_t kClassReadNarrowTexts = 0x100;
// Data displacement of descriptions loaded by name.
inline constexpr uint32_t kLoadedByNameDisplacement = 24;

class CClassDescription : public CMemberScope {
 public:
  CClassDescription(CClassCatalog* pCatalog, IClassReaderContext* pContext, uint32_t nIdentity,
                    uint32_t nDataDisplacement) noexcept;
  ~CClassDescription() override;

  // Reads the class block at the cursor and builds the root member table;
  // false when the block is refused (the description is then partly filled).
  bool bRead(CBinaryStream& stream, uint32_t nFlags) noexcept;
  using CMemberScope::bRead;  // the value-type description's reading stays reachable
  bool bReadBlock(CBinaryStream& stream, uint32_t nFlags) noexcept;
  // Reads what the description still lacks; true when it is complete.
  virtual bool bComplete() noexcept { return true; }
  // Also empties the caches and frees the member table, which refer to the
  // entries and bases that the scope deletes.
  void Clear() noexcept override;

  // The library's text of the class's code element, "." and the class name;
  // the bare name when the library has no text. Built once.
  const std::u16string& FullName() noexcept;

  // Resolution caches: the accessor of a lookup name, null when the name is
  // no member. Owned by the cache; it lives as long as the description.
  CMemberAccessor* pFindVariableAccessor(const CNameKey& key) noexcept;
  CMemberAccessor* pFindPropertyAccessor(const CNameKey& key) noexcept;
  CMemberAccessor* pFindMethodAccessor(const CNameKey& key) noexcept;

  CMemberTable& MemberTable() noexcept { return m_memberTable; }
  IClassReaderContext* pReaderContext() const noexcept { return m_pReaderContext; }
  CClassCatalog* pCatalog() const noexcept { return m_pCatalog; }
  uint32_t nIdentity() const noexcept { return m_nIdentity; }
  uint32_t nDataDisplacement() const noexcept { return m_nDataDisplacement; }
  // A number no other description and no earlier layout of this one has
  // had: it changes whenever the resolution caches are emptied, so a
  // binding kept under it holds while it is unchanged.
  uint32_t nLayoutSerial() const noexcept { return m_nLayoutSerial.load(std::memory_order_acquire); }

  // The static members: set up once, the bases' first (when the library
  // asks for it), then the class's own in its static block, and its static
  // initialisation code run (0x20000); a set-up asked for while it runs
  // answers 1 (warning 6004 where the library reports). The stored result
  // answers every later call.
  bool bInitStatics(CExecContext* pContext) noexcept;
  // Once: the static termination code (0x20002), then the statics released.
  bool bTermStatics(CExecContext* pContext) noexcept;
  // Whether the set-up of the statics ended (done or failed), and whether
  // it ended done.
  bool bStaticsSetUp() const noexcept { return m_nStaticsInitialised != 0; }
  bool bStaticsReady() const noexcept;
  // Releases what the static members hold and frees the block.
  void FreeStatics(CExecContext* pContext) noexcept;
  // The statics as never set up, to be set up again: their block freed,
  // their state cleared and the class off the catalogue's initialised list.
  // Live statics are ended (bTermStatics) by the caller first.
  void ForgetStatics(CExecContext* pContext) noexcept;

  CRefString m_texts[3];
  uint8_t* m_pStaticData = nullptr;  // malloc block of the static size
  CProcedure* m_pCachedConstructor = nullptr;
  CProcedure* m_pCachedDestructor = nullptr;
  int32_t m_nStaticsInitialised = 0;
  bool m_bInitialising = false;
  bool m_bStaticsTerminated = false;
  std::atomic<int32_t> m_nLiveInstances{0};
  // A class provided by a component: its owner component and type index
  // (-1 for compiled classes) and its class machinery (not owned).
  int32_t m_nOwnerComponent = -1;
  int32_t m_nTypeIndex = -1;
  IComponentClass* m_pComponentClass = nullptr;

 private:
  enum class ECache { kVariables, kProperties, kMethods };
  CMemberAccessor* pResolve(ECache cache, const char16_t* pszLookup) noexcept;
  CMemberAccessor* pResolveOwn(ECache cache, const char16_t* pszLookup) noexcept;
  CMemberAccessor* pResolveInherited(ECache cache, const char16_t* pszLookup) noexcept;
  CMemberAccessor* pCache(ECache cache, CMemberAccessor* pAccessor) noexcept;
  void ReleaseCaches() noexcept;
  CAccessorCache& CacheTable(ECache cache) noexcept;

  CClassCatalog* m_pCatalog;
  IClassReaderContext* m_pReaderContext;
  CAccessorCache m_variableCache;
  CAccessorCache m_propertyCache;
  CAccessorCache m_methodCache;
  std::u16string m_fullName;
  bool m_bFullNameBuilt = false;
  bool m_bResolving = false;  // guards promotion through classes that compose each other
  CMemberTable m_memberTable;
  uint32_t m_nIdentity;
  uint32_t m_nDataDisplacement;
  std::atomic<uint32_t> m_nLayoutSerial;
};

// A description kept unread until first use, with its class block.
class CDeferredClassDescription : public CClassDescription {
 public:
  CDeferredClassDescription(CClassCatalog* pCatalog, IClassReaderContext* pContext, std::u16string registeredName,
                            uint32_t nIdentity, uint32_t nDataDisplacement) noexcept;

  CBinaryStream& Block() noexcept { return m_block; }
  const std::u16string& RegisteredName() const noexcept { return m_registeredName; }
  // Writes the reference to the class: u32 2 and the registered name as
  // zero-terminated UTF-8 text when a name is registered, else u32 1 and a
  // string record of the class name.
  bool bWriteClassReference(CBinaryStream& stream) const noexcept;
  // Writes u32 1 and a string record of the registered name.
  bool bWriteRegisteredName(CBinaryStream& stream) const noexcept;
  // Reads the stored block once (a class that uses itself while loading
  // answers true); the block is emptied after a successful read.
  bool bLoad() noexcept;
  bool bComplete() noexcept override { return m_block.nSize() == 0 || bLoad(); }

 private:
  std::u16string m_registeredName;
  CBinaryStream m_block{CBinaryStream::kSmallGrowthStep};
  bool m_bLoading = false;
};

// Completes a description before its members are used: a class of a
// component through its class machinery, a deferred class by reading its
// block. False when that fails (the component's error in pError).
bool bCompleteClassDescription(CClassDescription* pDescription, CXError* pError) noexcept;
