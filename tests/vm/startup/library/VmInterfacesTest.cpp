// The machine's environment, host services and type services as
// components call them: the nation of the run's messages, the character set
// stored without telling the components, conversion results as errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/charsets/CharacterSets.h"
#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/code/project/ProjectSettingsInterface.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/components/SmallInterface.h"
#include "vm/startup/components/TypeServices.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

class VmInterfaces : public ::testing::Test {
 protected:
  // The host services are reached through a global function that takes no machine, yet the tests
  // read their effects in vm, so vm has to be published first. It is withdrawn in TearDown, while
  // the member still exists.
  void SetUp() override { CVM::Publish(&vm); }
  void TearDown() override { CVM::Publish(nullptr); }
  CVM vm{nullptr};
};

TEST_F(VmInterfaces, SettingTheNationReportsAChangeOnlyWhenThereIsOne) {
  // The rows run in order on one machine: each expects a change or none against the nation the row
  // before it left, so they cannot be reordered or run alone.
  struct SRow {
    const char* why;
    uint32_t nation;
    bool changed;
  } rows[] = {
      {"the first nation set counts as a change, the default included", kDefaultNation, true},
      {"the same nation again", kDefaultNation, false},
      {"another nation", 3, true},
      {"that nation again", 3, false},
      {"back", 1, true},
  };
  IVmEnvironment& environment = vm;
  for (const SRow& row : rows) {
    // Starts as the opposite of the expected value, so a call that never writes its result fails
    // the row.
    bool changed = !row.changed;
    EXPECT_TRUE(environment.bEnvSetNation(row.nation, &changed, 0)) << row.why;
    EXPECT_EQ(changed, row.changed) << row.why;
    EXPECT_EQ(vm.nNation, row.nation) << row.why;
    EXPECT_EQ(vm.nCurrentNation(), row.nation) << row.why;
  }
  // "Not set" is state of its own beside the nation's number, which is how the first row can pass
  // the default nation and still count as a change.
  EXPECT_FALSE(vm.bNationNotSet);
}

TEST_F(VmInterfaces, HostServicesStoreTheCharacterSetAndDeriveItsLanguage) {
  IVmHostServices& host = VmHostServices();
  // In a language identifier the low ten bits are the primary language: 0x419 gives 0x19 and is
  // stored as it is, while 0x400 below gives 0, so the language has to be derived from the
  // character set.
  EXPECT_TRUE(host.bStoreCharacterSet(204, 0x419));
  EXPECT_EQ(vm.nCharacterSet, 204u);
  EXPECT_EQ(vm.nLanguageId, 0x419u);
  EXPECT_FALSE(host.bStoreCharacterSet(204, 0x419)) << "the same pair";
  EXPECT_TRUE(host.bStoreCharacterSet(161, 0x400)) << "no primary language: derived from the set";
  EXPECT_EQ(vm.nLanguageId, nCharsetToLanguage(161));
  EXPECT_FALSE(host.bStoreCharacterSet(161, 0x400)) << "the same pair again, its language derived alike";
  // After the derivation the stored pair is 161 with its derived language, so giving 0x400 again
  // or giving that language outright both compare equal and answer false.
  EXPECT_FALSE(host.bStoreCharacterSet(161, nCharsetToLanguage(161))) << "the derived pair given whole";
  // Query 4 reads back the stored character set, here the last one accepted.
  EXPECT_EQ(host.pQuery(4, 0), 161u);
}

// Host operation 51 reads a project description from its stored bytes and
// hands out its settings interface, whose last release deletes it (the leak
// check sees it go); bytes one short, one byte, or none read to nothing.
TEST_F(VmInterfaces, HostServicesReadADescriptionThatTheirInterfaceOwns) {
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  spec.folder = u"\\App";
  // The description blocks below only point into these bytes, so the vector has to outlive every
  // read.
  const fixture::Bytes stored = fixture::WriteProjectDescription(spec);
  IVmHostServices& host = VmHostServices();
  CXError error;
  const SHostDescription whole{stored.data(), uint32_t(stored.size())};
  IProjectSettings* settings = host.pReadDescription(&whole, &error);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(settings->nInterfaceVersion(), 27u);
  settings->Release();
  const struct {
    const char* why;
    SHostDescription bytes;
    // Tells two empty cases apart: "no bytes" passes a block with a null pointer and size 0, "no
    // block" passes a null block. Both give no interface and no error; the error is kept for bytes
    // that were there but could not be read.
    bool given;
    bool readError;  // the reading tells why
  } refused[] = {
      {"one byte short", {stored.data(), uint32_t(stored.size() - 1)}, true, true},
      {"one byte", {stored.data(), 1}, true, true},
      {"no bytes", {nullptr, 0}, true, false},
      {"no block", {}, false, false},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.why);
    // One error object serves all rows; without the reset, the error of the short reads would
    // still be set in the rows that expect none.
    error.Reset();
    EXPECT_EQ(host.pReadDescription(row.given ? &row.bytes : nullptr, &error), nullptr);
    EXPECT_EQ(error.bIsError(), row.readError);
    EXPECT_EQ(host.pReadDescription(row.given ? &row.bytes : nullptr, nullptr), nullptr) << "without an error object";
  }
}

// A debugger link that answers window queries of the kinds it knows.
class CWindowsDebugger final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  // Records each query before deciding on the answer, so refused queries are seen too. A null text
  // is recorded as an empty one, so the texts do not tell which of the two the host passed.
  bool bExchangeWindow(int32_t kind, const char16_t* text, uint64_t* window) noexcept override {
    kinds.push_back(kind);
    texts.push_back(text ? text : u"");
    *window = kind == 1 ? 0x1234 : 0x5678;
    // The window has been written even when the query is refused. With answeredKind 2, query 1
    // leaves 0x1234 and answers false, and the host is still expected to hand out 0: it must go by
    // the answer, not by the value.
    return kind == answeredKind || answeredKind == 0;
  }
  int32_t answeredKind = 0;  // 0: both
  std::vector<int32_t> kinds;
  std::vector<std::u16string> texts;
};

// The host's window queries ask the debugger link for the window of a name
// (its query 1) and for its current window (query 2); without an active
// link, or when the link does not answer, they answer 0 and no window.
TEST_F(VmInterfaces, TheHostsWindowQueriesGoToTheActiveDebuggerLink) {
  CExecContext main;
  SetMainExecContext(&main);
  CWindowsDebugger debugger;
  SetRunDebuggerLink(&debugger);
  IVmHost& host = vm;
  struct SRow {
    const char* why;
    bool active;
    int32_t answeredKind;
    uintptr_t named, current;      // the answers
    uintptr_t namedWindow, currentWindow;
  } rows[] = {
      {"no active link", false, 0, 0, 0, 0, 0},
      {"an active link answering both", true, 0, 1, 1, 0x1234, 0x5678},
      {"an active link answering only the current window", true, 2, 0, 1, 0, 0x5678},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.why);
    debugger.m_bActive = row.active;
    debugger.answeredKind = row.answeredKind;
    debugger.kinds.clear();
    debugger.texts.clear();
    // 99 is no window expected in any row, so a query that leaves its result untouched fails, also
    // where the expected window is 0.
    uintptr_t named = 99, current = 99;
    EXPECT_EQ(host.nDebuggerWindow(u"FEN_Main", &named), row.named);
    EXPECT_EQ(host.nDebuggerCurrentWindow(&current), row.current);
    EXPECT_EQ(named, row.namedWindow);
    EXPECT_EQ(current, row.currentWindow);
    if (row.active) {
      // Comparing whole lists fixes the order and the number of calls: each host query reaches the
      // link once, even the one it refuses.
      EXPECT_EQ(debugger.kinds, (std::vector<int32_t>{1, 2}));
      EXPECT_EQ(debugger.texts, (std::vector<std::u16string>{u"FEN_Main", u""}));
    } else {
      // An inactive link is not asked at all, rather than asked and its answer dropped.
      EXPECT_TRUE(debugger.kinds.empty());
    }
  }
  // The link and the context are locals of this test, so the globals that point to them are
  // cleared before they go out of scope.
  SetRunDebuggerLink(nullptr);
  SetMainExecContext(nullptr);
}

TEST_F(VmInterfaces, TypeServicesReportConversionResults) {
  struct SRow {
    const char* why;
    // Results 0 and 99 come back unchanged and leave the error empty; 100 comes back unchanged but
    // is reported; 105 is reported and answered as 104. A type of -1 means that the type is not
    // given, which changes neither the answer nor whether an error is set.
    int32_t result, type1, type2, answer;
    bool reported;
  } rows[] = {
      {"success", 0, 8, 16, 0, false},
      {"success with a warning", 99, 8, -1, 99, false},
      {"no memory", 100, 8, 16, 100, true},
      {"a failure of its own kind becomes 104", 105, 8, 16, 104, true},
      {"neither type given", 105, -1, -1, 104, true},
  };
  for (const SRow& row : rows) {
    CXError error;
    EXPECT_EQ(VmTypeServices().nReportConversionResult(&error, row.result, row.type1, row.type2), row.answer)
        << row.why;
    EXPECT_EQ(error.nCode != 0, row.reported) << row.why;
  }
  // The answer does not depend on an error object being there: 105 still becomes 104.
  EXPECT_EQ(VmTypeServices().nReportConversionResult(nullptr, 105, 8, 16), 104) << "no error object";
}

}  // namespace
