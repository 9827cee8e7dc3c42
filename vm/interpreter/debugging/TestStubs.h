#pragma once
// The stubs an automated test run puts in place of language functions: the
// test runner fills the run's table, and the call instructions of compiled
// code ask it (CExecContext::nTestStubCall) before calling a function.
#include <cstdint>
#include <vector>

#include "vm/types/state/StackEntry.h"

class CExecContext;

// What a stub does in place of the function.
enum : int32_t {
  kStubNoResult = 1,     // the function is skipped; a call wanting a result fails
  kStubValue = 2,        // the stub's value is the function's result
  kStubValueOnce = 3,    // the same, for a stub the runner arms per call
};

struct STestStub {
  uint32_t nComponent = 0;
  uint32_t nElement = 0;
  int32_t nKind = 0;
  bool bActive = true;
  CStackEntry value{};  // owned by the record (kinds 2 and 3)
};

// The run object of an automated test (the context's m_pTestRun).
class ITestRun {
 public:
  // The stub record the run keeps for the function, or null.
  virtual const STestStub* pStubFor(uint32_t nComponent, uint32_t nElement) noexcept = 0;

 protected:
  ~ITestRun() = default;
};

// A run object that is nothing but a table of stubs.
class CTestStubTable final : public ITestRun {
 public:
  CTestStubTable() = default;
  CTestStubTable(const CTestStubTable&) = delete;
  CTestStubTable& operator=(const CTestStubTable&) = delete;
  ~CTestStubTable();

  // Adds a stub; the table takes a new reference on the value. False when
  // there is no memory for it.
  bool bAdd(uint32_t nComponent, uint32_t nElement, int32_t nKind, const CStackEntry& value) noexcept;
  // Switches the function's stub on or off.
  void SetActive(uint32_t nComponent, uint32_t nElement, bool bActive) noexcept;
  const STestStub* pStubFor(uint32_t nComponent, uint32_t nElement) noexcept override;

 private:
  STestStub* pFind(uint32_t nComponent, uint32_t nElement) noexcept;
  std::vector<STestStub> m_stubs;
};
