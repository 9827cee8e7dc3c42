#pragma once
// CConversionFailure: the record of a failed conversion, prepared from a
// type code, value types or a stack entry and its target, then reported
// once into an error object with the place that failed ("UEL = %d"). The
// report names one type (shape 1) or the source and the target (shape 2)
// by their display names.
#include <cstdint>

#include "vm/types/valuetypes/ValueType.h"

class CXError;
struct CStackEntry;

// Error numbers of conversion failures.
enum : uint32_t {
  kErrConversionFailed = 1021,
  kErrConversionToTypeText = 1019,
  kErrConversionAlternative = 1143,
  kErrBufferToType80 = 1184,
  kErrType30ToBuffer = 1127,
};

// Shapes of the report.
enum : int32_t { kFailureNamesSource = 1, kFailureNamesBoth = 2 };

class CConversionFailure {
 public:
  CConversionFailure() noexcept = default;
  ~CConversionFailure() { Release(); }
  CConversionFailure(const CConversionFailure&) = delete;
  CConversionFailure& operator=(const CConversionFailure&) = delete;

  // Each initialiser clears the record first.
  void InitFromType(const CValueType& type) noexcept;
  void InitFromCode(uint16_t nSourceCode, const CValueType& target) noexcept;
  void InitFromTypes(const CValueType& source, const CValueType& target) noexcept;
  void InitFromStackEntry(const CStackEntry& source) noexcept;
  void InitFromEntryAndCode(const CStackEntry& source, uint16_t nTargetCode) noexcept;
  void InitFromEntry(const CStackEntry& source, const CValueType& target) noexcept;
  // Both codes bare (the usual one-line form).
  void InitFromCodes(uint16_t nSourceCode, uint16_t nTargetCode) noexcept;
  // Releases the value types' references.
  void Release() noexcept;

  // Any report of this record uses error 1143.
  void SetAlternative() noexcept { m_nAlternative = 1; }

  // Chooses the error (first match: the alternative flag 1143; a buffer to
  // type 80 1184; type 30 to a buffer 1127; to type 119 1019; else 1021)
  // and reports it. Nothing without an error object.
  void Report(CXError* pError, int32_t nUel) const noexcept;
  // The given error with the type names, then "UEL = %d" (no line for 0).
  void ReportAs(CXError* pError, int32_t nUel, uint32_t nError) const noexcept;
  // The same with a name before the type names.
  void ReportNamedAs(CXError* pError, int32_t nUel, uint32_t nError, const char16_t* pszName) const noexcept;

  uint16_t nSourceCode() const noexcept { return uint16_t(m_source.nCode() & 0xfeff); }
  uint16_t nTargetCode() const noexcept { return uint16_t(m_target.nCode() & 0xfeff); }
  int32_t nShape() const noexcept { return m_nShape; }

 private:
  void Clear() noexcept;
  uint32_t nChosenError() const noexcept;

  CValueType m_source;
  const CStackEntry* m_pSourceData = nullptr;
  CValueType m_target;
  uint32_t m_nAlternative = 0;
  int32_t m_nShape = kFailureNamesBoth;
};

// The usual one-line form: prepare from two codes and report.
void ReportConversionFailure(CXError* pError, uint16_t nSourceCode, uint16_t nTargetCode, int32_t nUel) noexcept;
