#include "vm/variables/model/LocalViews.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Every leased block is at least one stack value wide, as a frame's own
// storage blocks are.
constexpr uint32_t kMinStorage = 32;

bool bBuiltInHoldersBlock(const CVariable& variable) noexcept {
  const int32_t nKind = variable.nKind();
  return (nKind == kVarKindEmbeddedSimple || nKind == kVarKindEmbeddedFull) && !(variable.m_nFlags & kVarNotOwned);
}

// Bound to the local: its storage being freed moves the views to the
// leased block. Counted by the local and by each view's binding.
class CLocalLease final : public IStorageBinding {
 public:
  // Null without memory.
  static CLocalLease* pFor(CVariable& local) noexcept {
    const uint32_t nSize = std::max(local.m_type.nStorageSize(), kMinStorage);
    void* pBlock = std::calloc(1, nSize);
    CVariable* pOwn = pBlock ? pAllocVariable(local.m_type, pBlock, local.m_pOwner, 0) : nullptr;
    auto* pLease = pOwn ? new (std::nothrow) CLocalLease(local, pOwn, nSize) : nullptr;
    if (pLease) {
      pOwn->m_name = local.m_name;
      return pLease;
    }
    if (pOwn) pOwn->Release();
    std::free(pBlock);
    return nullptr;
  }

  bool bJoin(CVariable* pView) noexcept {
    const std::lock_guard<std::mutex> hold(m_lock);
    try {
      m_views.push_back(pView);
    } catch (...) {
      return false;
    }
    m_nRefs.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  void Leave(CVariable* pView) noexcept {
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      const auto found = std::find(m_views.begin(), m_views.end(), pView);
      if (found != m_views.end()) m_views.erase(found);
    }
    Release();
  }

  bool bActive() noexcept override { return true; }
  // The local's storage is freed: the views that remain move to the block.
  void Stop() noexcept override {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_views.empty() || m_pLocalStorage == nullptr) return;
    auto* pBlock = static_cast<uint8_t*>(m_pOwn->m_pStorage);
    const auto* pLocal = static_cast<const uint8_t*>(m_pLocalStorage);
    for (CVariable* pView : m_views) {
      const auto* pAt = static_cast<const uint8_t*>(pView->m_pStorage);
      if (pAt >= pLocal && pAt < pLocal + m_nSize) pView->m_pStorage = pBlock + (pAt - pLocal);
    }
    m_pLocalStorage = nullptr;
    m_pOwn->bInitVariable(0, nullptr, nullptr);
    m_pOwn->TakeStorageBlock();
  }
  void Release() noexcept override {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  CLocalLease(CVariable& local, CVariable* pOwn, uint32_t nSize) noexcept
      : m_pLocalStorage(local.m_pStorage), m_nSize(nSize), m_pOwn(pOwn) {}
  ~CLocalLease() {
    // Not handed over: the block is still a bare one.
    void* pBlock = m_pLocalStorage ? m_pOwn->m_pStorage : nullptr;
    m_pOwn->Release();
    std::free(pBlock);
  }

  std::atomic<int32_t> m_nRefs{1};
  std::mutex m_lock;
  const void* m_pLocalStorage;  // null once the views moved
  uint32_t m_nSize;
  CVariable* m_pOwn;  // over the leased block; holds the block once the views moved
  std::vector<CVariable*> m_views;
};

// Bound to a view: it leaves the lease when the view goes.
class CLeasedView final : public IStorageBinding {
 public:
  CLeasedView(CLocalLease& lease, CVariable& view) noexcept : m_lease(lease), m_view(view) {}
  CLocalLease& Lease() const noexcept { return m_lease; }

  bool bActive() noexcept override { return false; }
  void Stop() noexcept override {}
  void Release() noexcept override {
    m_lease.Leave(&m_view);
    delete this;
  }

 private:
  CLocalLease& m_lease;
  CVariable& m_view;
};

// The lease of the local the source is (made on its first view) or views;
// null for any other source. *pbNoMemory when a lease was due and could
// not be made.
CLocalLease* pLeaseOf(CVariable& source, bool* pbNoMemory) noexcept {
  IStorageBinding* pBound = source.pBoundObject();
  if (auto* pView = dynamic_cast<CLeasedView*>(pBound)) return &pView->Lease();
  if (!bBuiltInHoldersBlock(source)) return nullptr;
  if (auto* pLease = dynamic_cast<CLocalLease*>(pBound)) return pLease;
  // A local bound to another object keeps its old rule: its views keep nothing.
  if (pBound) return nullptr;
  CLocalLease* pLease = CLocalLease::pFor(source);
  if (!pLease) *pbNoMemory = true;
  else source.SetBoundObject(pLease);
  return pLease;
}

}  // namespace

ELocalView nKeepLocalView(CVariable& source, CVariable& view) noexcept {
  bool bNoMemory = false;
  CLocalLease* pLease = pLeaseOf(source, &bNoMemory);
  if (!pLease) return bNoMemory ? ELocalView::kNoMemory : ELocalView::kNotLocal;
  auto* pBinding = new (std::nothrow) CLeasedView(*pLease, view);
  if (!pBinding || !pLease->bJoin(&view)) {
    delete pBinding;
    return ELocalView::kNoMemory;
  }
  view.SetBoundObject(pBinding);
  return ELocalView::kKept;
}
