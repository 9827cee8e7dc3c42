#pragma once
// Records the errors the interpreter raises while a test runs: the last
// code, its details and how many were raised.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

struct SRaised {
  int32_t nCode = 0;
  int nCount = 0;
  std::u16string details;
  std::u16string message;
  uint32_t nMessageId = 0;  // the first message of the error
};
inline SRaised gRaised;

inline void RecordRaised(CXError* pError, bool) noexcept {
  gRaised.nCode = pError->nCode;
  ++gRaised.nCount;
  gRaised.details = pError->pszDebug ? pError->pszDebug : u"";
  gRaised.message = pError->pszMessage ? pError->pszMessage : u"";
  gRaised.nMessageId = pError->nMessageIdCount() ? pError->nMessageId(0) : 0;
}

// A fixture whose tests see the raised errors in gRaised; the interpreter's
// hooks are given back after each test.
class CRaisedErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRaised = SRaised{};
    m_saved = InterpreterHooks();
    InterpreterHooks().NotifyFatalError = RecordRaised;
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

 private:
  SInterpreterHooks m_saved{};
};
