#pragma once
// A database context that finds no file and no record and builds no key:
// the base of the doubles that only watch the errors it is told of.
#include "vm/interpreter/loops/DatabaseBrowse.h"

namespace sourcetest {

class CRefusingDatabase : public IDatabaseContext {
 public:
  // What each browse answers: a failure, or any other answer (no record).
  explicit CRefusingDatabase(int nBrowseAnswer = kBrowseFailed) noexcept : m_nBrowseAnswer(nBrowseAnswer) {}

  bool bFindFileNumber(const char16_t*, int32_t*, CExecContext*, CXError*) noexcept override { return false; }
  bool bPrepareBrowse(const char16_t*, const char16_t*, const CTypedValue*, const CTypedValue*,
                      const SBrowseCondition*, char16_t**, CExecContext*, CXError*) noexcept override {
    return false;
  }
  void ReleaseText(char16_t*) noexcept override {}
  int nBrowseFirst(uint32_t, uint32_t*, const char16_t*, const char16_t*, CExecContext*, CXError*) noexcept override {
    return m_nBrowseAnswer;
  }
  int nBrowseFirstWithValue(uint32_t, uint32_t, uint32_t*, const char16_t*, const char16_t*, const CTypedValue*,
                            CExecContext*, CXError*) noexcept override {
    return m_nBrowseAnswer;
  }
  int nBrowseNext(uint32_t, uint32_t*, CExecContext*, CXError*) noexcept override { return m_nBrowseAnswer; }
  bool bEndExplicitBrowse(const char16_t*, const char16_t*, CExecContext*, CXError*) noexcept override {
    return false;
  }
  void AbandonBrowse(int32_t) noexcept override {}
  bool bEndBrowse(int32_t, CExecContext*, CXError*) noexcept override { return false; }
  bool bBuildKeyValue(const char16_t*, const char16_t*, const CTypedValue&, CTypedValue*, CXError*) noexcept override {
    return false;
  }

 private:
  int m_nBrowseAnswer;
};

}  // namespace sourcetest
