// Trigger operation names and the trigger table of a data file: codes by
// name in every language, running, enabling, listing and cloning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/TriggerTable.h"

namespace {

// Turns a raised engine error into a plain number so that a test can compare it. An action that
// returns normally gives 0, and an exception of another type passes through and fails the test.
uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// A program with the procedures "Before" and "Failing"; calls are recorded
// with the trigger information set for them.
class CProgram final : public ITriggerContext {
 public:
  // The returned addresses serve only as identities: bCallProcedure compares them and nothing
  // reads the integers behind them. A name outside these two, such as "Missing", gives null, which
  // is how the tests provoke an unresolved procedure.
  void* pResolveProcedure(const std::u16string& name) override {
    if (name == u"Before") return &m_before;
    if (name == u"Failing") return &m_failing;
    return nullptr;
  }
  void SetTriggerInformation(const std::u16string& fileName, const char16_t* timing,
                             const char16_t* operation) override {
    // Kept until the next call replaces it, in the form "Customer|A|HAjoute".
    m_information = fileName + u"|" + timing + u"|" + operation;
  }
  // Records the information set last, so a recorded text is right only if the table sets the
  // information before it calls. The push comes before the failure test, so a failing call is
  // recorded too. A pointer other than &m_failing succeeds, including one the test passes to
  // SetTrigger itself.
  bool bCallProcedure(void* procedure, const std::u16string&, CXError& error) override {
    m_calls.push_back(m_information);
    if (procedure != &m_failing) return true;
    error.nCode = 12345;
    return false;
  }
  std::vector<std::u16string> m_calls;

 private:
  int m_before = 0, m_failing = 0;
  std::u16string m_information;
};

// Remembers which source already has a copy, by address and without owning either side. A null
// answer from pFindCopy means that the source has not been copied yet.
class CCopies final : public ITriggerCopyContext {
 public:
  const void* pFindCopy(const void* source) override {
    const auto found = m_copies.find(source);
    return found == m_copies.end() ? nullptr : found->second;
  }
  void RememberCopy(const void* source, const void* copy) override { m_copies[source] = copy; }

 private:
  std::map<const void*, const void*> m_copies;
};

TEST(TriggerNames, NamesOfEveryLanguageGiveTheirCodeIgnoringCase) {
  // Names in several languages and letter cases share one code: "hajoute", "HADD" and the Chinese
  // name all have to give kTriggerAdd.
  const struct {
    const char16_t* name;
    uint16_t code;
  } rows[] = {
      {u"hajoute", kTriggerAdd},         {u"HADD", kTriggerAdd},           {u"H\u6dfb\u52a0\u8bb0\u5f55", kTriggerAdd},
      {u"HModify_55", kTriggerModify},   {u"H\u4fee\u6539_55", kTriggerModify}, {u"HSupprime", kTriggerDelete},
      {u"hwrite", kTriggerWrite},        {u"HRaye", kTriggerCrossOut},     {u"HCross", kTriggerCrossOut},
  };
  for (const auto& row : rows) EXPECT_EQ(nGetTriggerOperationCode(row.name), row.code);
}

TEST(TriggerNames, AnUnknownNameRaisesItsErrorAndDisplayNamesAreFrench) {
  // "HAjout" lacks only the last letter of "HAjoute", so a match on a prefix would wrongly accept
  // it.
  EXPECT_EQ(nRaisedCode([] { nGetTriggerOperationCode(u"HAjout"); }), kErrUnknownTriggerOperation);
  EXPECT_EQ(nRaisedCode([] { nGetTriggerOperationCode(u""); }), kErrUnknownTriggerOperation);
  EXPECT_EQ(std::u16string(pszGetTriggerOperationName(kTriggerDelete)), u"HSupprime");
  // The reverse lookup answers null for a number without a name, where the lookup by name raises.
  EXPECT_EQ(pszGetTriggerOperationName(1), nullptr);
}

TEST(TriggerTable, RunsOnlyActiveTriggersOfTheKeyWithTheirInformation) {
  CProgram program;
  CTriggerTable table(u"Customer");
  table.AddTrigger(kTriggerAdd, kTriggerBefore, u"Before", program);
  // The argument order differs between the methods: RunTrigger takes the timing first, while
  // AddTrigger, bSetActive and bRemoveTrigger take the operation first.
  EXPECT_EQ(table.RunTrigger(kTriggerAfter, kTriggerAdd, program), 0) << "no trigger after the add";
  EXPECT_EQ(table.RunTrigger(kTriggerBefore, kTriggerModify, program), 0);
  // The result tells whether a trigger ran: 1 here, and 0 when the pair has no entry or its entry
  // is disabled.
  EXPECT_EQ(table.RunTrigger(kTriggerBefore, kTriggerAdd, program), 1);
  ASSERT_EQ(program.m_calls.size(), 1u);
  // The timing reaches the program as a letter, "A" for before and "P" for after, and the
  // operation as its French name.
  EXPECT_EQ(program.m_calls[0], u"Customer|A|HAjoute");

  ASSERT_TRUE(table.bSetActive(kTriggerAdd, kTriggerBefore, false));
  EXPECT_EQ(table.RunTrigger(kTriggerBefore, kTriggerAdd, program), 0) << "a disabled trigger is not run";
  // Enabling a pair without an entry answers false and creates nothing; the count is 0 once the
  // one entry is removed.
  EXPECT_FALSE(table.bSetActive(kTriggerDelete, kTriggerBefore, true));
  EXPECT_TRUE(table.bRemoveTrigger(kTriggerAdd, kTriggerBefore));
  EXPECT_EQ(table.nCount(), 0u);
  // Still the single call from the active run, which shows that the disabled trigger never reached
  // the program.
  EXPECT_EQ(program.m_calls.size(), 1u);
}

TEST(TriggerTable, SettingAPairAgainReplacesItsEntryAsActive) {
  CProgram program;
  CTriggerTable table(u"Customer");
  int first = 0;
  table.SetTrigger(kTriggerModify, kTriggerAfter, &first, u"First");
  table.bSetActive(kTriggerModify, kTriggerAfter, false);
  // Same pair as the disabled entry above, so this replaces the procedure and makes the entry
  // active again.
  table.AddTrigger(kTriggerModify, kTriggerAfter, u"Failing", program);
  table.SetTrigger(kTriggerModify, kTriggerBefore, &first, u"First");
  EXPECT_EQ(table.nCount(), 2u) << "one entry per operation and timing";
  std::u16string text;
  table.ListTriggers(text);
  // The before entry is listed first although it was set last, so the order is not that of
  // insertion. Lines are joined by "\r\n" with none after the last one.
  EXPECT_EQ(text, u"Customer\tFirst\tHModifie\tA\t1\r\nCustomer\tFailing\tHModifie\tP\t1");
  // Code 12345 can come only from "Failing". With &first still in place the call would succeed,
  // and with the entry still disabled nothing would be called; both would give 0.
  EXPECT_EQ(nRaisedCode([&] { table.RunTrigger(kTriggerAfter, kTriggerModify, program); }), 12345u)
      << "the replacing procedure runs, active again";
}

TEST(TriggerTable, AnUnresolvedProcedureIsRefusedAndAFailedCallRaisesItsError) {
  CProgram program;
  CTriggerTable table(u"Customer");
  EXPECT_EQ(nRaisedCode([&] { table.AddTrigger(kTriggerAdd, kTriggerBefore, u"Missing", program); }),
            kErrUnknownTriggerProcedure);
  // The refusal leaves no entry behind.
  EXPECT_EQ(table.nCount(), 0u);
  table.AddTrigger(kTriggerDelete, kTriggerAfter, u"Failing", program);
  EXPECT_EQ(nRaisedCode([&] { table.RunTrigger(kTriggerAfter, kTriggerDelete, program); }), 12345u);
  // The information was set and the call recorded before the error was raised.
  EXPECT_EQ(program.m_calls.back(), u"Customer|P|HSupprime");
}

TEST(TriggerTable, ListsOneLinePerEntry) {
  CProgram program;
  CTriggerTable table(u"Customer");
  std::u16string text;
  table.ListTriggers(text);
  EXPECT_TRUE(text.empty());
  table.AddTrigger(kTriggerAdd, kTriggerBefore, u"Before", program);
  table.ListTriggers(text);
  EXPECT_EQ(text, u"Customer\tBefore\tHAjoute\tA\t1");
  // Five after entries join the one before entry for the add, which makes six, since the timing is
  // part of the key.
  for (uint16_t code : kTriggerOperations) table.AddTrigger(code, kTriggerAfter, u"Before", program);
  table.bSetActive(kTriggerCrossOut, kTriggerAfter, false);
  // Cleared so that the counts below concern this listing alone.
  text.clear();
  table.ListTriggers(text);
  EXPECT_EQ(table.nCount(), 6u) << "\"*\" stands for the five operations";
  EXPECT_NE(text.find(u"Customer\tBefore\tHRaye\tP\t0"), std::u16string::npos);
  // Six lines need five separators.
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 5);
}

TEST(TriggerTable, ClonesCopyEachTableOnce) {
  CProgram program;
  CCopies copies;
  // The clones start with an empty file name, so "Customer" in their listings shows that the name
  // is copied along with the entries.
  CTriggerTable source(u"Customer"), first(u""), second(u"");
  source.AddTrigger(kTriggerWrite, kTriggerBefore, u"Before", program);
  source.bSetActive(kTriggerWrite, kTriggerBefore, false);
  CloneTriggerTable(copies, source, first);
  // Changes the source after its first clone. A second clone made afresh from it would list two
  // entries; one taken from the remembered copy lists one.
  source.AddTrigger(kTriggerAdd, kTriggerBefore, u"Before", program);
  CloneTriggerTable(copies, source, second);
  std::u16string listed, again;
  first.ListTriggers(listed);
  second.ListTriggers(again);
  EXPECT_EQ(listed, u"Customer\tBefore\tHEcrit\tA\t0");
  EXPECT_EQ(again, listed) << "the second clone answers the existing copy";
  // The disabled state was cloned as well, so the entry exists but does not run.
  EXPECT_EQ(second.RunTrigger(kTriggerBefore, kTriggerWrite, program), 0);
}

}  // namespace
