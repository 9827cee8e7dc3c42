#pragma once
// The print document object made for the printing caller: a reference-
// counted record {size 468, version 56} and a name. The driver reads none
// of it; operations are in the order the caller calls them by.
#include <atomic>
#include <cstdint>

#include "common/strings/CRefString.h"

inline constexpr uint32_t kDocumentRecordSize = 468;
inline constexpr uint32_t kDocumentRecordVersion = 56;

class CPclPrintDocument final {
 public:
  CPclPrintDocument() noexcept;
  CPclPrintDocument(const CPclPrintDocument&) = delete;
  CPclPrintDocument& operator=(const CPclPrintDocument&) = delete;

  // 0-4
  virtual uint32_t AddRef() noexcept { return uint32_t(++m_refCount); }
  virtual uint32_t Release() noexcept;
  virtual uint32_t nKind() noexcept { return 2; }
  virtual uint32_t* pRecord() noexcept { return m_record; }
  virtual CPclPrintDocument* pSelf() noexcept { return this; }
  // 5, 6: a null or empty text empties the name.
  virtual void SetName(const char16_t* name) noexcept;
  virtual const char16_t* pszName() noexcept { return m_name.pszGet(); }
  // 7, 8
  virtual uint32_t nReserved7() noexcept { return 0; }
  virtual uint32_t nReserved8() noexcept { return 0; }

 protected:
  ~CPclPrintDocument() = default;

 private:
  uint32_t m_record[kDocumentRecordSize / 4] = {};
  CRefString m_name;
  uint32_t m_words[2] = {128, 128};
  std::atomic<int32_t> m_refCount{1};
};
