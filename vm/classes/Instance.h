#pragma once
// CInstance: one instance of a class of the language: a 36-byte header with
// two counts (the storage count keeps the memory, the object count keeps the
// object alive), 24 reserved bytes and the member data. This is the part of
// the instance that object references rely on.
#include <atomic>
#include <cstdint>

class CClassDescription;
class CExecContext;
class CXError;

// Bits of the instance flags word.
enum : uint32_t {
  kInstanceDestroying = 0x1,
  kInstanceDestroyed = 0x2,
  kInstancePlaceholder = 0x4,
};

// Flags of CInstance::Release.
enum : uint32_t {
  kReleaseWeak = 0x1,   // only the storage count is given back
  kReleaseForce = 0x2,  // destroy even while other object counts remain
};

// Flag of CInstance::ReleaseExplicit: destroy the object now.
enum : uint32_t { kReleaseDestroyNow = 0x80000000u };

// Answers of CInstance::nCheckValid.
enum : int32_t {
  kInstanceUsable = 3,
  kInstanceNotUsable = 4,
};

// The instance's first operation table.
class CInstanceOperations {
 public:
  virtual void ReleaseStorage() noexcept = 0;  // drops one storage count; frees at 0

 protected:
  ~CInstanceOperations() = default;
};

// The second table, 4 bytes into the header: it gives the instance itself.
class CInstanceSelf {
 public:
  virtual int32_t nZero() noexcept { return 0; }
  virtual void* pSelf() noexcept = 0;

 protected:
  ~CInstanceSelf() = default;
};

class CInstance : public CInstanceOperations, public CInstanceSelf {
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

  void ReleaseStorage() noexcept override;

  void* pSelf() noexcept override { return this; }
  void AddRef() noexcept;         // one storage and one object count
  void AddStorageRef() noexcept;  // one storage count
  static int32_t Release(CInstance* pInstance, uint32_t nFlags, void* pHolder, CExecContext* pContext) noexcept;
  // Drops the counts of an explicit release; kReleaseDestroyNow destroys
  // the object first. Answers the destruction's result or 1.
  static int32_t ReleaseExplicit(CInstance* pInstance, uint32_t nFlags, CExecContext* pContext) noexcept;
  static int32_t nCheckValid(CInstance* pInstance, int32_t nMode, const char16_t* pszName, CXError* pError) noexcept;

  CClassDescription* pDescription() const noexcept { return m_pDescription; }
  uint8_t* pDataBase() noexcept { return reinterpret_cast<uint8_t*>(this) + kDataBaseOffset; }
  uint32_t nFlags() const noexcept { return m_nFlags; }
  int32_t nStorageCount() const noexcept { return m_nStorageCount.load(std::memory_order_relaxed); }
  int32_t nObjectCount() const noexcept { return m_nObjectCount.load(std::memory_order_relaxed); }

 private:
  explicit CInstance(CClassDescription* pDescription) noexcept : m_pDescription(pDescription) {}
  ~CInstance() = default;
  bool bDestroyable() const noexcept {
    return !(m_nFlags & (kInstanceDestroying | kInstanceDestroyed | kInstancePlaceholder));
  }

  uint32_t m_nFlags = 0;
  CClassDescription* m_pDescription = nullptr;
  std::atomic<int32_t> m_nStorageCount{1};
  std::atomic<int32_t> m_nObjectCount{1};
  void* m_pExtensions = nullptr;
  CInstance* m_pNext = nullptr;
  CInstance* m_pPrevious = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(CInstance) == CInstance::kDataBaseOffset);
