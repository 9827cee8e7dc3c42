#pragma once
// CCodeHandler: a handler that a procedure declares at the head of its byte
// code, by name or by error code. Reference-counted, one reference at
// creation.
#include <atomic>
#include <cstdint>
#include <string>

class CCodeInstance;

enum : uint8_t {
  kHandlerOpcode = 0x83,
  kHandlerByName = 1,
  kHandlerByError = 2,
};

class CCodeHandler {
 public:
  CCodeHandler(uint8_t nKind, uint32_t nCodePosition, uint32_t nWord0, uint32_t nWord1,
               CCodeInstance* pDeclarer) noexcept
      : nKind(nKind), nCodePosition(nCodePosition), anWords{nWord0, nWord1}, pDeclarer(pDeclarer) {}
  CCodeHandler(const CCodeHandler&) = delete;
  CCodeHandler& operator=(const CCodeHandler&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // A handler by name matches its own name, case and accents ignored.
  bool bMatchesName(const std::u16string& other) const noexcept;
  bool bMatchesError(uint8_t nFamily, uint16_t nNumber) const noexcept {
    return nKind == kHandlerByError && nErrorFamily == nFamily && nErrorNumber == nNumber;
  }

  const uint8_t nKind;
  const uint32_t nCodePosition;  // offset of its byte code from the code start
  const uint32_t anWords[2];
  CCodeInstance* const pDeclarer;
  std::u16string name;  // by name: its own copy
  uint8_t nErrorFamily = 0;
  uint16_t nErrorNumber = 0;
  uint8_t nHandlerFlags = 0;

 private:
  ~CCodeHandler() = default;
  std::atomic<int32_t> m_nRefs{1};
};
