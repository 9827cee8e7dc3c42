// The failure an implementation records through its site names the code
// position of the context it was running in.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/common/errors/TestMessages.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceImplementation.h"

using namespace testclasses;

namespace {

// Plays both the implementation and its class, so pClass() answers with the object itself. The
// counting methods are empty because each object lives on the test's stack and must not be deleted
// when the instance gives it back.
class CSiteKeeper : public IInstanceImplementation, public IImplementationClass {
 public:
  explicit CSiteKeeper(CClassDescription* description) : m_pDescription(description) {}
  void AddRef() noexcept override {}
  void Release() noexcept override {}
  int32_t nInterfaceVersion() noexcept override { return 4; }
  IImplementationClass* pClass() noexcept override { return this; }
  IInstanceSite* pRegisteredSite() noexcept override { return site; }
  // The test reaches RecordFailure and pFailure through the site kept here, so creation has to
  // register one first.
  void RegisterSite(IInstanceSite* newSite, int32_t) noexcept override { site = newSite; }
  uint32_t nFirstWord() noexcept override { return 0; }
  uint32_t nSecondWord() noexcept override { return 0; }
  void ReleaseWith(SImplementationCallBlock*) noexcept override {}
  IElement* pElement() noexcept override { return nullptr; }
  bool bAccepts(const void*) noexcept override { return true; }
  CClassDescription* pDescription() noexcept override { return m_pDescription; }
  IInstanceSite* site = nullptr;

 private:
  CClassDescription* m_pDescription;
};

TEST(InstanceFailurePosition, TheRecordedFailureNamesTheRunningCodesOffsetAndLine) {
  testmessages::ScopedVmModule vm;
  // The number is 30000 above the code 5769 expected below; %1 receives the position and %2 the
  // line.
  testmessages::Set(35769, "at %1!d! line %2!d!");
  CClassDescription* record = NewClass(u"Record");
  Finish(record);
  const uint8_t bytes[16] = {};
  SCodeBlock block;
  block.pCode = bytes;
  block.nSize = sizeof bytes;
  block.lines = {{0, 10}, {8, 12}};
  CRunningCode code(&block);

  struct Case {
    bool bRunning;
    uint32_t nPosition;
    const char16_t* pszExpected;
  };
  const Case cases[] = {
      {true, 9, u"at 9 line 12"},   // the opcode just read starts the second line
      {true, 3, u"at 3 line 10"},
      {true, 17, u"at 17 line -1"},  // past the end: no line
      {false, 0, u"at 0 line -1"},   // no running code
  };
  for (const Case& c : cases) {
    CExecContext context;
    code.SetPosition(c.nPosition);
    // Without this pointer the position set on the code must not show up: the last case expects
    // offset 0 and line -1.
    if (c.bRunning) context.m_pCodeInstance = &code;
    CSiteKeeper implementation(record);
    CInstance* instance = CInstance::pCreateFor(record, &implementation);
    ASSERT_NE(implementation.site, nullptr);
    CXError cause;
    implementation.site->RecordFailure(&context, 0, cause);
    const CXError* failure = implementation.site->pFailure();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->nCode, 5769u);
    const std::u16string message = failure->pszMessage ? failure->pszMessage : u"";
    // Compares the text before the first carriage return; if there is none, find gives npos and
    // the whole message is compared.
    EXPECT_EQ(message.substr(0, message.find(u'\r')), c.pszExpected) << c.nPosition;
    // Cleared before the release, so the instance goes away with no running code in the context.
    context.m_pCodeInstance = nullptr;
    CInstance::Release(instance, 0, nullptr, nullptr);
  }
  Free({record});
}

}  // namespace
