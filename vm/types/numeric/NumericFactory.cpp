/*
 * Hands out numeric objects from a pool and builds the creating forms of the arithmetic on it.
 * Objects live in pages of 128 that the factory keeps until it is destroyed; a free list, guarded
 * by a lock, holds those not in use. Creating takes from the end of that list and adds a page when
 * it is empty, and releasing puts the object back.
 */
#include "vm/types/numeric/NumericFactory.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "common/values/NumericLink.h"

namespace {

constexpr size_t kNumericsPerPage = 128;

class CNumericFactory final : public INumericFactory {
 public:
  CNumeric* pCreate(const CNumeric* pSource) noexcept override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_free.empty() && !bAddPage()) return nullptr;
    CNumeric* pNumeric = m_free.back();
    m_free.pop_back();
    *pNumeric = pSource ? *pSource : CNumeric();
    return pNumeric;
  }

  // Each object must be released once: the list is not searched, and an object listed twice would
  // be handed to two callers.
  void Release(CNumeric* pNumeric) noexcept override {
    if (!pNumeric) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_free.push_back(pNumeric);  // capacity for every object is reserved
  }

 private:
  bool bAddPage() noexcept {
    auto pPage = std::unique_ptr<CNumeric[]>(new (std::nothrow) CNumeric[kNumericsPerPage]);
    if (!pPage) return false;
    try {
      m_pages.reserve(m_pages.size() + 1);
      // Room for every object of every page, the new one included, means that later insertions
      // never allocate and so cannot throw in Release. Both reservations come before any change,
      // so a failure leaves the lists as they were.
      m_free.reserve((m_pages.size() + 1) * kNumericsPerPage);
    } catch (...) {
      return false;
    }
    // Filled backwards, so that the page's first object is handed out first.
    for (size_t i = kNumericsPerPage; i > 0; --i) m_free.push_back(&pPage[i - 1]);
    m_pages.push_back(std::move(pPage));
    return true;
  }

  std::recursive_mutex m_lock;
  std::vector<std::unique_ptr<CNumeric[]>> m_pages;
  std::vector<CNumeric*> m_free;
};

CNumeric* pCreateFromExact(const CNumeric& a, const CNumeric& b,
                           int (*operation)(const CNumeric&, const CNumeric&, CNumeric*) noexcept) {
  CNumeric* pResult = pNumericFactory()->pCreate(nullptr);
  // An inexact result is kept. A null answer can mean no memory, an overflow or a zero divisor.
  if (pResult && (operation(a, b, pResult) & (kNumericOverflow | kNumericInvalid))) {
    pNumericFactory()->Release(pResult);
    return nullptr;
  }
  return pResult;
}

}  // namespace

INumericFactory* pNumericFactory() noexcept {
  static CNumericFactory factory;
  return &factory;
}

void BindNumericFactoryToValues() noexcept {
  SNumericLink link;
  // The link deals in untyped pointers; each function casts them back, so only pointers to
  // CNumeric objects may be passed.
  link.pCreate = [](const void* pSource) -> void* {
    return pNumericFactory()->pCreate(static_cast<const CNumeric*>(pSource));
  };
  link.Release = [](void* pNumeric) { pNumericFactory()->Release(static_cast<CNumeric*>(pNumeric)); };
  link.Store = [](const void* pNumeric, uint8_t* pOut) { static_cast<const CNumeric*>(pNumeric)->Serialize(pOut); };
  link.nLoad = [](void* pNumeric, const uint8_t* pBytes, uint32_t nCount) {
    return static_cast<CNumeric*>(pNumeric)->nLoad(pBytes, nCount);
  };
  link.bIsNegative = [](const void* pNumeric) { return static_cast<const CNumeric*>(pNumeric)->bIsNegative(); };
  BindNumerics(link);
}

CNumeric* pNumericFromInt32(int32_t n) noexcept { return pNumericFromInt64(n); }

CNumeric* pNumericFromInt64(int64_t n) noexcept {
  CNumeric* pNumeric = pNumericFactory()->pCreate(nullptr);
  // The flags can be ignored: an int64_t needs at most 8 bytes, which gives precision 19 with 9
  // storage bytes.
  if (pNumeric) pNumeric->nFromInt64(n);
  return pNumeric;
}

CNumeric* pNumericProduct(const CNumeric& a, const CNumeric& b) noexcept {
  return pCreateFromExact(a, b, nNumericMultiply);
}

CNumeric* pNumericQuotient(const CNumeric& a, const CNumeric& b) noexcept {
  return pCreateFromExact(a, b, nNumericDivide);
}

int nNumericToInt64(const CNumeric& value, int64_t* pOut) noexcept { return value.nToInt64(pOut); }
