// Files the analysis does not describe, declared through the context's
// table: a data file that describes itself under a logical name of its
// own, a file of a second description file with its data file where the
// program says, a declaration cancelled, and a file given a new physical
// name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tests/database/context/SizeFileFolder.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Drives a database context through numbered operations, passing each argument as an integer-sized
// word with pointers cast by Word, and checks the 1 or 0 that comes back before reading the reason
// through nError. The fixture writes two description files to a temporary folder but opens only
// the first, so People is known from the start while Visit becomes known only once a test declares
// it. Every test works on its own folder and context, so the data files and declarations of one
// cannot reach another.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The numbers the errors are published under.
constexpr int32_t kNameTaken = 70207, kAnalysisFileForgotten = 70405, kUntrimmedName = 70220,
                  kOptionOutsideMask = 70501;

class ContextDeclarations : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The root is the parent of the program's directory, so a device path starts with that
    // directory's name: with the program in /x/bin, town.wdd is reached as
    // \bin\kp-declare-ab12cd\town.wdd.
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-declare-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern has to be a writable buffer.
    folder_ = mkdtemp(pattern.data());
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(folder_).filename().string());
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + name + u"\\";
    people_ = name + u"\\people";
    visit_ = name + u"\\visit";
    Write("town.wdd", u"Town", SizeFile(u"People", people_));
    Write("visits.wdd", u"Visits", SizeFile(u"Visit", visit_));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"town.wdd").c_str()), Word(u"")), 1u);
  }
  // The context is released first, while the device root and the folder it works with still exist.
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  void Write(const char* file, const char16_t* name, const fixture::AnalysisFile& described) {
    fixture::AnalysisSpec spec;
    spec.name = name;
    spec.files = {described};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The stream is a temporary, closed at the end of the statement, so the description is fully
    // on disk before the context opens it.
    std::ofstream(folder_ + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // The last error's code counts only while the status reports an error; otherwise the answer is
  // 0.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Fills item 1 of the file's record, then adds the record. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void Add(const char16_t* file, int32_t size) {
    CTypedValue value;
    value.SetInt32(size);
    ASSERT_EQ(nCall(kOpSetItemValue, Word(file), 1, uint32_t(-1), Word(u""), Word(&value)), 1u) << nError();
    ASSERT_EQ(nCall(kOpAddRecord, Word(file), 0x80), 1u) << nError();
  }
  // The count comes back as two 32-bit halves, low half first: {2, 0} is 2 and {0, 1} is
  // 4294967296. The call's result is not looked at, so a call that writes nothing counts as 0.
  int64_t nCount(const char16_t* file) {
    uint32_t words[2] = {};
    nCall(kOpGetRecordCount, Word(words), Word(file), 0);
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  }

  // Creates the context, and outlives it: TearDown releases the context before the fixture's
  // members are destroyed.
  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  // device_ is folder_ in device form, ending in a backslash. The other two are physical names
  // without extension: kp-declare-ab12cd\people becomes people.fic in the folder.
  std::u16string device_, people_, visit_;
};

TEST_F(ContextDeclarations, ADataFileThatDescribesItselfIsDeclaredOpenedAndCancelled) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << nError();
  Add(u"People", 4);
  Add(u"People", 9);
  // Closes every open file, so that the declaration below starts from the data file on disk.
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  const std::u16string path = device_ + u"people.fic";
  ASSERT_TRUE(context_->DeclareExternalFile(path, u"Guests", u"")) << nError();
  // No opening call comes between the declaration and this count: declaring is enough to reach the
  // two records.
  EXPECT_EQ(nCount(u"Guests"), 2);
  ASSERT_EQ(nCall(kOpReadFirst, Word(u""), Word(u""), 0x80), 1u) << "the declared file is current";
  Add(u"Guests", 16);
  EXPECT_EQ(nCount(u"People"), 3) << "the same data file";

  struct SRow {
    const char16_t* name;
    const std::u16string path;
    int32_t error;
  };
  // A leading space, a trailing tab and an empty name share one error. People is taken by the
  // analysis, Guests by the declaration above. The -1 of the last row means that some error is
  // expected, whichever it is.
  const SRow rows[] = {{u" Guests", path, kUntrimmedName},
                       {u"Guests\t", path, kUntrimmedName},
                       {u"", path, kUntrimmedName},
                       {u"People", path, kNameTaken},
                       {u"Guests", path, kNameTaken},
                       {u"Missing", device_ + u"nothing.fic", -1}};
  for (const SRow& row : rows) {
    EXPECT_FALSE(context_->DeclareExternalFile(row.path, row.name, u""));
    if (row.error > 0) EXPECT_EQ(nError(), row.error) << Utf16ToUtf8(row.name);
    else EXPECT_NE(nError(), 0);
  }
  EXPECT_EQ(nCall(kOpReadFirst, Word(u"Missing"), Word(u""), 0x80), 0u) << "a refused declaration leaves nothing";

  ASSERT_EQ(nCall(kOpCancelDeclaration, Word(u"Guests")), 1u) << nError();
  EXPECT_EQ(nCall(kOpReadFirst, Word(u"Guests"), Word(u""), 0x80), 0u) << "closed and forgotten";
  EXPECT_EQ(nCall(kOpCancelDeclaration, Word(u"People")), 0u);
  EXPECT_EQ(nError(), kAnalysisFileForgotten);
  ASSERT_TRUE(context_->DeclareExternalFile(path, u"Guests", u"")) << "the name is free again";
  // Declaring Guests again made it the current file, which an empty name stands for. Once it is
  // cancelled, the same call has nothing to act on.
  ASSERT_EQ(nCall(kOpCancelDeclaration, Word(u"")), 1u) << "the current file's";
  EXPECT_EQ(nCall(kOpCancelDeclaration, Word(u"")), 0u) << "no current file";
}

TEST_F(ContextDeclarations, AFileOfADescriptionFileGoesWhereTheProgramSays) {
  const std::u16string description = device_ + u"visits.wdd", data = device_ + u"elsewhere.fic";
  // Modes run from 0 to 3, so 4 is refused, and the refusal leaves Visit free for the next
  // declaration.
  EXPECT_EQ(nCall(kOpDeclareEx, Word(u"Visit"), Word(description.c_str()), Word(data.c_str()), Word(u""), 4), 0u);
  EXPECT_EQ(nError(), kOptionOutsideMask) << "one past the last mode";
  ASSERT_EQ(nCall(kOpDeclareEx, Word(u"Visit"), Word(description.c_str()), Word(data.c_str()), Word(u""), 0), 1u)
      << nError();
  // The declaration supplies the description and the place; the data file itself appears with this
  // creation.
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Visit"), Word(u"")), 1u) << nError();
  Add(u"Visit", 1);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/elsewhere.fic"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/visit.fic"));
  ASSERT_EQ(nCall(kOpCancelDeclaration, Word(u"Visit")), 1u);
  EXPECT_EQ(nCall(kOpDeclare, Word(u"People"), Word(description.c_str()), Word(u""), Word(u"")), 0u);
  EXPECT_EQ(nError(), kNameTaken);
  // This time no data path is given. The one record counted below is the one written to
  // elsewhere.fic, as no visit.fic was ever created.
  ASSERT_EQ(nCall(kOpDeclare, Word(u"Visit"), Word(description.c_str()), Word(u""), Word(u"")), 1u) << nError();
  ASSERT_EQ(nCall(kOpOpenFile, Word(u"Visit"), Word(u""), 2), 1u) << nError();
  EXPECT_EQ(nCount(u"Visit"), 1) << "the file's settings keep the place given before";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/visit.fic"));
}

TEST_F(ContextDeclarations, ANewPhysicalNameTakesEffectAtTheNextOpening) {
  constexpr uint32_t kSetPhysicalName = 152;
  for (const auto& [position, name] : {std::pair{uint32_t(kOpChangeName), "renamed"}, {kSetPhysicalName, "stored"}}) {
    // Cuts the six characters of "people" and keeps the folder: kp-declare-ab12cd\people becomes
    // kp-declare-ab12cd\renamed.
    const std::u16string renamed = people_.substr(0, people_.size() - 6) + Utf8ToUtf16(name);
    // The file is closed before its name changes, and the creation that follows uses the new name.
    // As no creation precedes the first change, people.fic never appears.
    ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
    ASSERT_EQ(nCall(position, Word(u"People"), Word(renamed.c_str())), 1u) << nError();
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << nError();
    Add(u"People", 2);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/" + name + ".fic")) << position;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/people.fic"));
}

}  // namespace

namespace {

TEST_F(ContextDeclarations, TheDeclarationWithStatusTellsWhyItFailed) {
  const std::u16string description = device_ + u"visits.wdd";
  struct SRow {
    const char16_t* name;
    const char16_t* password;
    uintptr_t done;
    uint32_t status;
  };
  // The taken name gives status 3 with an empty password but 2 with a null one, while a null
  // password does not stop Visit. The last row has to succeed, since the creation after the loop
  // relies on its declaration.
  const SRow rows[] = {{u"People", u"", 0, 3}, {u"People", nullptr, 0, 2}, {u"Visit", nullptr, 1, 0}};
  for (const SRow& row : rows) {
    // The upper bytes are preset so that a wider write would show: status 3 must leave 0xABCDEF03.
    uint32_t status = 0xABCDEF00u;
    EXPECT_EQ(nCall(193, Word(&status), Word(row.name), Word(description.c_str()), Word(u""), Word(row.password)),
              row.done);
    EXPECT_EQ(status, 0xABCDEF00u | row.status) << "only the low byte is written";
  }
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Visit"), Word(u"")), 1u) << nError();
}

TEST_F(ContextDeclarations, FilesOpenAgainOnlyUnderANameTheContextKnows) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << nError();
  Add(u"People", 1);
  // The file is already open here, and the call succeeds without losing its record.
  EXPECT_EQ(nCall(393, Word(u"People")), 1u) << nError();
  EXPECT_EQ(nCount(u"People"), 1) << "the file open as before";
  EXPECT_EQ(nCall(393, Word(u"*")), 1u);
  EXPECT_EQ(nCall(393, Word(u"Nowhere")), 0u);
  EXPECT_EQ(nError(), 70018) << "neither open nor known";
}

}  // namespace

namespace {

TEST_F(ContextDeclarations, AnAnalysisOpensWithAnOptionOrLocallyBeforeItsServerFails) {
  const std::u16string analysis = device_ + u"town.wdd";
  EXPECT_EQ(nCall(441, Word(analysis.c_str()), Word(u""), 7), 1u) << nError();
  EXPECT_EQ(nCall(438, Word(analysis.c_str()), 0), 1u) << nError();
  // The empty analysis name is reported with its own code, ahead of the error that the same host
  // gives once an analysis is named.
  EXPECT_EQ(nCall(229, Word(u""), Word(u""), Word(u"host"), Word(u""), Word(u"")), 0u);
  EXPECT_EQ(nError(), 70236) << "no analysis named";
  EXPECT_EQ(context_->nStatus(), kErrorLevelWarning) << "reported through the result";
  EXPECT_EQ(nCall(229, Word(analysis.c_str()), Word(u""), Word(u"host"), Word(u""), Word(u"")), 0u);
  EXPECT_EQ(nError(), 73101);
  std::u16string text;
  ASSERT_TRUE(context_->bGetErrorInfo(&text, 1070));
  EXPECT_NE(text.find(u"ANONYMOUS"), std::u16string::npos) << "the anonymous login";
  EXPECT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << "the analysis is open locally";
}

}  // namespace

namespace {

TEST_F(ContextDeclarations, WithoutARemoteCallServerEveryFileStaysOnTheDirectRoute) {
  uint32_t previous = 9;
  // Writes the previous setting and stores the new one: the first call reads 1 and stores 0, the
  // second reads that 0 and puts 1 back.
  ASSERT_EQ(nCall(182, Word(&previous), 0), 1u);
  EXPECT_EQ(previous, 1u) << "enabled at the start";
  ASSERT_EQ(nCall(182, Word(&previous), 1), 1u);
  EXPECT_EQ(previous, 0u);
  int32_t answer = 9;
  // The call returns 1 either way; whether the route asked for is available comes through answer.
  // The preset 9 shows that it was written.
  ASSERT_EQ(nCall(394, Word(&answer), Word(u"People"), 1), 1u);
  EXPECT_EQ(answer, 0) << "no remote route to switch to";
  ASSERT_EQ(nCall(394, Word(&answer), Word(u"People"), 0), 1u);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << "the file still opens directly";
}

}  // namespace

namespace {

TEST_F(ContextDeclarations, ForgettingANameClosesItsFileUnlessTheAnalysisDescribesIt) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << nError();
  // Refused for a file the opened analysis describes, and the refusal comes before anything is
  // closed.
  EXPECT_EQ(nCall(275, Word(u"People")), 0u) << "a file of the analysis";
  EXPECT_NE(context_->Core().pFindOpenDataSource(u"People"), nullptr) << "nothing closed";
  const std::u16string description = device_ + u"visits.wdd";
  ASSERT_EQ(nCall(kOpDeclare, Word(u"Visit"), Word(description.c_str()), Word(u""), Word(u"")), 1u) << nError();
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Visit"), Word(u"")), 1u) << nError();
  EXPECT_EQ(nCall(275, Word(u"Visit")), 1u);
  EXPECT_EQ(context_->Core().pFindOpenDataSource(u"Visit"), nullptr) << "closed";
  // A result of 1 therefore does not prove that a file was open, only that the name was not
  // refused.
  EXPECT_EQ(nCall(275, Word(u"Never")), 1u) << "an unknown name has nothing to close";
}

}  // namespace
