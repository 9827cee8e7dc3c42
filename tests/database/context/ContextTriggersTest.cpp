// Triggers declared by program through the context's table: declared on
// the files of an analysis, enabled, disabled and removed per operation
// and moment, and listed back from the files' settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/text/Utf8.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Writes an analysis of two files into a new folder beside the program, opens it in a fresh
// context, then declares, switches, removes and lists triggers by operation number. Listed turns
// the stored settings into text, so most checks compare that text before and after a call. The
// last test goes on to real record writes, where the trigger settings and the context's switch
// together decide what passes. The device root is set outside the context, so TearDown puts it
// back to empty.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

// The positions kDescribeWithResult, kSetActive and kDestroyWithResult take the address of a
// result first, which moves the file list and the arguments after it one place along.
constexpr uint32_t kEnable = 180, kDestroy = 181, kDisable = 196, kDescribe = 348, kDescribeWithResult = 349,
                   kSetActive = 350, kDestroyWithResult = 351, kList = 88;
// The published numbers of 72603-72605 and of an unknown name (72123).
constexpr int32_t kErrTrigger = 70180, kErrUnknownName = 70018;

class ContextTriggers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device path is built from the last two folder names. For a program in /a/b the root is
    // /a, the new folder is /a/b/kp-triggers-x1y2z3, and device_ is \b\kp-triggers-x1y2z3\.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
    // string.
    std::string pattern = (program / "kp-triggers-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" +
                                  Utf8ToUtf16(std::filesystem::path(folder_).filename().string()) + u"\\";
    fixture::AnalysisSpec book;
    book.name = u"Book";
    for (const char16_t* name : {u"Contact", u"Order"}) {
      fixture::AnalysisFile file;
      file.name = name;
      fixture::AnalysisItem item;
      item.name = u"Name";
      file.items = {item};
      book.files.push_back(file);
    }
    const fixture::Bytes bytes = fixture::WriteAnalysis(book);
    // The stream is a temporary, closed at the end of this statement, so the analysis is fully on
    // disk before the context opens it.
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(Call(kOpOpenAnalysis, Word((device_ + u"book.wdd").c_str()), Word(u"")), 1u);
  }
  void TearDown() override {
    // The context is released before the folder is removed, so that nothing it holds open is
    // deleted under it.
    if (context_) Call(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t Call(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                 uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // The status decides first: a code from LastError counts only while the status reports a
  // failure, so this gives 0 after a success.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  std::u16string Listed(const char16_t* files = u"*") {
    char16_t* text = nullptr;
    Call(kList, reinterpret_cast<uintptr_t>(&text), Word(files));
    // The text is copied before its pointer goes to operation 10, and a null pointer reads as an
    // empty list.
    const std::u16string listed = text ? std::u16string(text) : u"";
    Call(10, reinterpret_cast<uintptr_t>(&text));
    return listed;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_;
};

TEST_F(ContextTriggers, DeclaredTriggersAreEnabledDisabledAndRemovedPerMoment) {
  // Operation names are taken in either language and any case: HADD and HAjoute are the same
  // operation, listed as HAjoute. A line holds file, procedure, operation, moment and state
  // between tabs; type 1 is listed as A and type 2 as P, and no line break follows the last line.
  ASSERT_EQ(Call(kDescribe, Word(u"Contact"), Word(u"HADD"), Word(u"Check"), 1), 1u) << nError();
  ASSERT_EQ(Call(kDescribe, Word(u"Contact"), Word(u"HAjoute"), Word(u"Audit"), 2), 1u) << nError();
  EXPECT_EQ(Listed(u"Contact"), u"Contact\tCheck\tHAjoute\tA\t1\r\nContact\tAudit\tHAjoute\tP\t1");

  // Only moment 1 is disabled, so Check drops to 0 while Audit, on the same file and operation,
  // stays at 1.
  EXPECT_EQ(Call(kDisable, Word(u"Contact"), Word(u"HAdd"), 1), 1u);
  EXPECT_EQ(Listed(u"Contact"), u"Contact\tCheck\tHAjoute\tA\t0\r\nContact\tAudit\tHAjoute\tP\t1");
  EXPECT_EQ(Call(kEnable, 0, 0, 0), 1u) << "null lists: every file and operation, both moments";
  EXPECT_EQ(Listed(u"Contact"), u"Contact\tCheck\tHAjoute\tA\t1\r\nContact\tAudit\tHAjoute\tP\t1");
  EXPECT_EQ(Call(kDestroy, Word(u"Contact"), Word(u"HAjoute"), 0), 1u);
  EXPECT_EQ(Listed(u"Contact"), u"") << "type 0 removes both moments";
  EXPECT_EQ(nError(), 0);
}

TEST_F(ContextTriggers, EveryFileAndEveryOperation) {
  // A star for the operations stands for the five listed below, so this one call declares ten
  // triggers over the two files.
  ASSERT_EQ(Call(kDescribe, Word(u"*"), Word(u"*"), Word(u"Audit"), 2), 1u) << nError();
  EXPECT_EQ(Listed(u"Order"), u"Order\tAudit\tHAjoute\tP\t1\r\nOrder\tAudit\tHEcrit\tP\t1\r\n"
                              u"Order\tAudit\tHModifie\tP\t1\r\nOrder\tAudit\tHRaye\tP\t1\r\n"
                              u"Order\tAudit\tHSupprime\tP\t1");
  // 9 is a value the call does not answer, so the 0 below shows that the result was written.
  uint32_t result = 9;
  EXPECT_EQ(Call(kDestroyWithResult, reinterpret_cast<uintptr_t>(&result), Word(u"Order"), Word(u"*"), 0), 1u);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(Listed(u"Order"), u"");
  EXPECT_NE(Listed(u"Contact"), u"");
}

TEST_F(ContextTriggers, EnablingAFileWithoutTriggersCreatesNoSettings) {
  EXPECT_EQ(Call(kEnable, Word(u"Order"), Word(u"*"), 0), 1u) << nError();
  // The enable answered 1 although it matched nothing; a null here shows that it did not make
  // settings for Order on the way.
  EXPECT_EQ(context_->Core().pGetFileSettings(u"Order", nullptr, false, true), nullptr);
  EXPECT_EQ(Listed(), u"");
}

TEST_F(ContextTriggers, RefusedArguments) {
  struct Row {
    uintptr_t files, operations, procedure, type;
    int32_t error;
  };
  // Each row spoils one argument of a valid declaration. Type 0 is among them: it means both
  // moments when enabling or removing, but a declaration has to choose 1 or 2.
  const Row rows[] = {
      {Word(u"Contact"), Word(u"HAdd"), Word(u""), 1, kErrTrigger},
      {Word(u"Contact"), Word(u"HAdd"), 0, 1, kErrTrigger},
      {Word(u"Contact"), Word(u"HAdd"), Word(u"Check"), 0, kErrTrigger},
      {Word(u"Contact"), Word(u"HAdd"), Word(u"Check"), 3, kErrTrigger},
      {Word(u"Contact"), Word(u"HRead"), Word(u"Check"), 1, kErrTrigger},
      {Word(u"Nobody"), Word(u"HAdd"), Word(u"Check"), 1, kErrUnknownName},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Call(kDescribe, row.files, row.operations, row.procedure, row.type), 0u);
    EXPECT_EQ(nError(), row.error);
  }
  uint32_t result = 9;
  EXPECT_EQ(Call(kDescribeWithResult, reinterpret_cast<uintptr_t>(&result), Word(u"Contact"), Word(u"HAdd"),
                 Word(u""), 1),
            0u);
  EXPECT_EQ(result, 0u);
  // The type is checked for enabling too, and the message quotes the refused number.
  EXPECT_EQ(Call(kEnable, Word(u"Contact"), Word(u"*"), 3), 0u);
  EXPECT_EQ(nError(), kErrTrigger);
  const char16_t* message = context_->LastError().pszMessage;
  ASSERT_NE(message, nullptr);
  EXPECT_NE(std::u16string(message).find(u"3 is not a type of trigger"), std::u16string::npos);
  EXPECT_EQ(Listed(), u"") << "nothing was declared";
}

TEST_F(ContextTriggers, TheCompatibilityFormsAnswerOneAndKeepTheFailure) {
  ASSERT_EQ(Call(kDescribe, Word(u"Contact"), Word(u"HDelete"), Word(u"Check"), 1), 1u) << nError();
  uint32_t result = 9;
  // The last argument is the wanted state, 0 to disable and 1 to enable. The answer is 1 even when
  // the file is unknown, as further down, so a caller learns of the failure only from the
  // context's error.
  EXPECT_EQ(Call(kSetActive, reinterpret_cast<uintptr_t>(&result), Word(u"Contact"), Word(u"HDelete"), 1, 0), 1u);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(Listed(), u"Contact\tCheck\tHSupprime\tA\t0");
  EXPECT_EQ(Call(kSetActive, reinterpret_cast<uintptr_t>(&result), Word(u"Contact"), Word(u"HDelete"), 1, 1), 1u);
  EXPECT_EQ(Listed(), u"Contact\tCheck\tHSupprime\tA\t1");
  EXPECT_EQ(Call(kSetActive, reinterpret_cast<uintptr_t>(&result), Word(u"Nobody"), Word(u"*"), 0, 1), 1u);
  EXPECT_EQ(nError(), kErrUnknownName);
  EXPECT_EQ(Call(kDestroyWithResult, reinterpret_cast<uintptr_t>(&result), Word(u"Nobody"), Word(u"*"), 0), 1u);
  EXPECT_EQ(nError(), kErrUnknownName);
}

// Without a machine to run them, a declared trigger's procedure cannot be
// found: a write it guards fails and writes nothing, unless the triggers
// are switched off; crossing out runs its triggers whatever the switch.
TEST_F(ContextTriggers, WritesRunTheirFilesTriggers) {
  // The directory is set before the file is created, so the data file lands in the test's own
  // folder and goes with it in TearDown.
  ASSERT_TRUE(context_->ChangeDirectory(u"Contact", device_)) << nError();
  ASSERT_TRUE(context_->bCreateFile(u"Contact", u"")) << nError();
  const auto count = [&] {
    // Starting from -1 keeps a count that was never written from passing for an empty file.
    int64_t records = -1;
    context_->DoGetRecordCount(&records, u"Contact", 0, 0);
    return records;
  };
  ASSERT_TRUE(context_->AddRecord(u"Contact", 0x80)) << nError();
  ASSERT_EQ(count(), 1);
  ASSERT_EQ(Call(kDescribe, Word(u"Contact"), Word(u"HAdd,HModify,HDelete,HCross"), Word(u"Check"), 1), 1u);
  EXPECT_FALSE(context_->AddRecord(u"Contact", 0x80));
  EXPECT_EQ(nError(), kErrTrigger);
  EXPECT_EQ(count(), 1);
  EXPECT_FALSE(context_->ModifyRecord(u"Contact", 1, 0x80));
  EXPECT_FALSE(context_->DeleteRecord(u"Contact", 1));
  EXPECT_EQ(count(), 1) << "nothing added nor deleted";

  // Only the delete trigger is disabled; those for adding, modifying and crossing out stay
  // enabled, which is why the save just below still fails.
  EXPECT_EQ(Call(kDisable, Word(u"Contact"), Word(u"HDelete"), 1), 1u);
  EXPECT_FALSE(context_->SaveRecord(u"Contact", 0x80)) << "a save is guarded as well";
  uint32_t previous = 9;
  ASSERT_TRUE(context_->SetTriggersEnabled(&previous, 0));
  EXPECT_EQ(previous, 1u);
  // The add trigger is still enabled here. It is the context's switch, now off, that lets the
  // record in and brings the count to 2.
  EXPECT_TRUE(context_->AddRecord(u"Contact", 0x80)) << nError();
  EXPECT_TRUE(context_->ModifyRecord(u"Contact", 1, 0x80)) << nError();
  EXPECT_EQ(count(), 2);
  EXPECT_FALSE(context_->CrossRecord(u"Contact", 1, 0x80)) << "crossing out ignores the switch";
  EXPECT_EQ(nError(), kErrTrigger);

  ASSERT_TRUE(context_->SetTriggersEnabled(&previous, 1));
  EXPECT_EQ(previous, 0u);
  // The switch is on again, so this delete passes only because its own trigger was disabled
  // earlier; it takes the count from 2 back to 1.
  EXPECT_TRUE(context_->DeleteRecord(u"Contact", 2)) << "a disabled trigger is not run: " << nError();
  EXPECT_EQ(count(), 1);
}

}  // namespace
