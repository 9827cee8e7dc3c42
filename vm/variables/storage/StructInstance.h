#pragma once
// CStructInstance: the counted structure object behind structure values: its
// count in the second word, its storage count in the third, its data
// block in the fifth and its description (one reference held) in the
// seventh.
#include <atomic>
#include <cstdint>

class CClassDescription;
class CExecContext;
class CXError;

class CStructInstance {
 public:
  // A structure with a zeroed data block of the description's instance size;
  // null when no memory is left.
  static CStructInstance* pNew(CClassDescription* pDescription) noexcept;
  CStructInstance(const CStructInstance&) = delete;
  CStructInstance& operator=(const CStructInstance&) = delete;

  void AddRef() noexcept;
  // A count of the data block alone, for a variable bound into it: the
  // members still go with the last count; the block, zeroed then, and this
  // object go with the last storage count (ReleaseStructureStorage).
  void AddStorageRef() noexcept;
  uint8_t* pData() const noexcept { return m_pData; }
  CClassDescription* pDescription() const noexcept { return m_pDescription; }
  int32_t nRefCount() const noexcept { return m_nRefCount.load(std::memory_order_relaxed); }
  // Its members went with its last count; its block is kept for storage counts.
  bool bDestroyed() const noexcept { return m_bDestroyed.load(std::memory_order_acquire); }

 protected:
  explicit CStructInstance(CClassDescription* pDescription) noexcept;
  virtual ~CStructInstance();

 private:
  friend int32_t ReleaseStructureInstance(CStructInstance*, CExecContext*) noexcept;
  friend void ReleaseStructureStorage(CStructInstance*, CExecContext*) noexcept;
  // Frees the members (handing the block over to a structure reference on
  // it first).
  void FreeMembers(CExecContext* pContext) noexcept;

  std::atomic<int32_t> m_nRefCount{1};
  std::atomic<int32_t> m_nStorageRefs{1};  // the counts together hold one
  std::atomic<bool> m_bDestroyed{false};
  uint8_t* m_pData = nullptr;
  [[maybe_unused]] uint32_t m_nReserved2 = 0;
  CClassDescription* m_pDescription = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(CStructInstance) == 28);

// Drops one count; at 0 frees the members (handing the block over to a
// structure reference on it first) and gives back the counts' storage
// count. Answers the remaining count.
int32_t ReleaseStructureInstance(CStructInstance* pStructure, CExecContext* pContext) noexcept;
// Drops one storage count; at 0 frees the block and deletes the structure.
void ReleaseStructureStorage(CStructInstance* pStructure, CExecContext* pContext) noexcept;
// 3 when the structure has its data block and its members; else 5 when a mode is given, else
// 4 with error 2402 naming the structure.
int32_t nCheckStructureValid(CStructInstance* pStructure, int32_t nMode, const char16_t* pszName,
                             CXError* pError) noexcept;
