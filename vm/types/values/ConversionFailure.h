#pragma once
// CConversionFailure: the record of a failed conversion, prepared from a
// type code, two value types or a stack entry and its target, then reported
// once into an error object with the place that failed ("UEL = %d").
#include <cstdint>

class CValueType;
class CXError;
struct CStackEntry;

class CConversionFailure {
 public:
  // Only the target is known (the source is reported as type 0).
  void InitFromCode(uint16_t nTargetCode) noexcept;
  void InitFromTypes(const CValueType& source, const CValueType& target) noexcept;
  void InitFromEntry(const CStackEntry& source, const CValueType& target) noexcept;
  void InitFromCodes(uint16_t nSourceCode, uint16_t nTargetCode) noexcept;

  // Sets the conversion error naming both types, then the line "UEL = %d"
  // with nUel (no line for 0). Nothing without an error object.
  void Report(CXError* pError, int32_t nUel) const noexcept;

  uint16_t nSourceCode() const noexcept { return m_nSource; }
  uint16_t nTargetCode() const noexcept { return m_nTarget; }

 private:
  uint16_t m_nSource = 0;
  uint16_t m_nTarget = 0;
};

// The usual one-line form: prepare from two codes and report.
void ReportConversionFailure(CXError* pError, uint16_t nSourceCode, uint16_t nTargetCode, int32_t nUel) noexcept;
