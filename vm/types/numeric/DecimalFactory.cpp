/*
 * Hands out decimal numbers from a free list that grows by whole pages, and takes them back for
 * reuse, the last one returned going out first. Pages stay allocated until the factory is
 * destroyed, so memory follows the peak use. The value hooks of the common library and the
 * integer, product and quotient helpers all draw on this one pool.
 */
#include "vm/types/numeric/DecimalFactory.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "common/values/NumericLink.h"

namespace {

constexpr size_t kDecimalsPerPage = 128;

class CDecimalFactory final : public IDecimalFactory {
 public:
  CDecimal* pCreate(const CDecimal* pSource) noexcept override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_free.empty() && !bAddPage()) return nullptr;
    CDecimal* pDecimal = m_free.back();
    m_free.pop_back();
    *pDecimal = pSource ? *pSource : CDecimal();
    return pDecimal;
  }

  // A number must come back only once: a second release would list it twice and hand the same
  // object to two callers.
  void Release(CDecimal* pDecimal) noexcept override {
    if (!pDecimal) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_free.push_back(pDecimal);  // capacity for every object is reserved
  }

 private:
  // Called with the lock held.
  bool bAddPage() noexcept {
    auto pPage = std::unique_ptr<CDecimal[]>(new (std::nothrow) CDecimal[kDecimalsPerPage]);
    if (!pPage) return false;
    try {
      m_pages.reserve(m_pages.size() + 1);
      // Reserving room for all numbers of all pages here keeps Release free of allocation. If it
      // throws, the new page is freed and the lists keep their contents.
      m_free.reserve((m_pages.size() + 1) * kDecimalsPerPage);
    } catch (...) {
      return false;
    }
    // Filled backwards, since numbers are taken from the end: the page's first number goes out
    // first.
    for (size_t i = kDecimalsPerPage; i > 0; --i) m_free.push_back(&pPage[i - 1]);
    m_pages.push_back(std::move(pPage));
    return true;
  }

  std::recursive_mutex m_lock;
  std::vector<std::unique_ptr<CDecimal[]>> m_pages;
  std::vector<CDecimal*> m_free;
};

CDecimal* pCreateFromExact(const CDecimal& a, const CDecimal& b,
                           int (*operation)(const CDecimal&, const CDecimal&, CDecimal*) noexcept) {
  CDecimal* pResult = pDecimalFactory()->pCreate(nullptr);
  // Dropped digits are no failure: 1 / 3 comes back rounded, while 1 / 0 returns its number to the
  // pool and gives null.
  if (pResult && (operation(a, b, pResult) & (kDecimalOverflow | kDecimalInvalid))) {
    pDecimalFactory()->Release(pResult);
    return nullptr;
  }
  return pResult;
}

}  // namespace

IDecimalFactory* pDecimalFactory() noexcept {
  static CDecimalFactory factory;
  return &factory;
}

void BindDecimalFactoryToValues() noexcept {
  SNumericLink link;
  link.pCreate = [](const void* pSource) -> void* {
    return pDecimalFactory()->pCreate(static_cast<const CDecimal*>(pSource));
  };
  link.Release = [](void* pDecimal) { pDecimalFactory()->Release(static_cast<CDecimal*>(pDecimal)); };
  link.Store = [](const void* pDecimal, uint8_t* pOut) { static_cast<const CDecimal*>(pDecimal)->Serialize(pOut); };
  link.nLoad = [](void* pDecimal, const uint8_t* pBytes, uint32_t nCount) {
    return static_cast<CDecimal*>(pDecimal)->nLoad(pBytes, nCount);
  };
  link.bIsNegative = [](const void* pDecimal) { return static_cast<const CDecimal*>(pDecimal)->bIsNegative(); };
  BindNumerics(link);
}

CDecimal* pDecimalFromInt32(int32_t n) noexcept { return pDecimalFromInt64(n); }

CDecimal* pDecimalFromInt64(int64_t n) noexcept {
  CDecimal* pDecimal = pDecimalFactory()->pCreate(nullptr);
  // Any 64-bit integer at scale 0 lies far inside 128 bits, so the flags are not looked at.
  if (pDecimal) pDecimal->nFromInt64(n);
  return pDecimal;
}

CDecimal* pDecimalProduct(const CDecimal& a, const CDecimal& b) noexcept {
  return pCreateFromExact(a, b, CDecimal::nMultiply);
}

CDecimal* pDecimalQuotient(const CDecimal& a, const CDecimal& b) noexcept {
  return pCreateFromExact(a, b, CDecimal::nDivide);
}
