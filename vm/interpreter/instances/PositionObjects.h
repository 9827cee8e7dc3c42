#pragma once
// Position objects for reports: a position in compiled code (the code block
// and the line of the running code), or a position outside compiled code
// given by a name and four numbers.
#include <atomic>
#include <cstdint>
#include <string>

#include "vm/interpreter/project/ProjectLink.h"

class CExecContext;

// The project's extra record a context is made with (m_pProjectExtra): the
// name and the two numbers of positions outside compiled code.
struct SProjectExtraRecord {
  const char16_t* pszName = nullptr;
  int32_t nFirst = 0;
  int32_t nSecond = 0;
};

class CPositionObject {
 public:
  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  bool bInCode() const noexcept { return m_bInCode; }

  SCodePosition code;  // in compiled code
  std::u16string name;  // outside compiled code: the name and the numbers
  int32_t nFirst = 0;
  int32_t nA = -1;
  int32_t nB = -1;
  int32_t nSecond = 0;

 private:
  friend CPositionObject* pNewCodePositionOf(const CExecContext* pContext) noexcept;
  friend CPositionObject* pNewTextPositionOf(const CExecContext* pContext, const char16_t* pszName, int32_t a,
                                             int32_t b) noexcept;
  explicit CPositionObject(bool bInCode) noexcept : m_bInCode(bInCode) {}
  ~CPositionObject() = default;
  std::atomic<int32_t> m_nRefs{1};
  bool m_bInCode;
};

// The position of the running code (null without running code or memory).
CPositionObject* pNewCodePositionOf(const CExecContext* pContext) noexcept;
// A position outside compiled code: the name, the extra record's first
// number, a, b and its second number (null when out of memory).
CPositionObject* pNewTextPositionOf(const CExecContext* pContext, const char16_t* pszName, int32_t a,
                                    int32_t b) noexcept;
// The current position: in the running code, else the project's extra
// record's position (its name or the empty text, -1, -1); null when there
// is neither.
CPositionObject* pNewCurrentPosition(const CExecContext* pContext) noexcept;
