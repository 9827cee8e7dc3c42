// Opening and creating data files by logical name through the context's
// table: the access modes a program may give, a file that is not there,
// which the program can test and go on from, and names standing for
// several files (a group of the analysis, a list, "*"); a file made anew
// over an existing one, and the existence test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/settings/FileSettings.h"
#include "tests/database/context/SizeFileFolder.h"

namespace {

// Calls through the context's table take plain words, so texts and places for results are passed
// as addresses that must stay valid until the call returns.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The number an unknown name of a list is published under.
constexpr int32_t kUnknownNameInList = 70055;
// The code found when a protected file is opened with a wrong password, and also when none was
// given for it.
constexpr int32_t kPublishedWrongPassword = 70022;
constexpr int32_t kSystemSharingViolation = 32;
constexpr uint32_t kOpCreateFileEx = 297, kOpChangeConnection = 215, kOpTestPasswordError = 51;

// Each test gets a folder and a context with an open analysis of two files, but no data file: a
// test creates those it needs. The group Everyone can be resolved in full; Strangers names Nobody,
// which the analysis lacks, and serves the refusals.
class ContextFileOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::u16string contact = folder_.name + u"\\contact", visit = folder_.name + u"\\visit";
    fixture::AnalysisSpec spec;
    spec.name = u"Book";
    spec.files = {SizeFile(u"Contact", contact), SizeFile(u"Visit", visit)};
    spec.groups = {{u"Everyone", {u"Contact", u"Visit"}}, {u"Strangers", {u"Contact", u"Nobody"}}};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The temporary stream is closed at the end of this statement, so the analysis is complete on
    // disk before the context opens it.
    std::ofstream(folder_.host + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((folder_.device + u"book.wdd").c_str()), Word(u"")), 1u);
  }
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0) {
    return nCallContext(context_, position, a1, a2, a3, 0, 0);
  }

  bool bExists(const char* file) const { return std::filesystem::exists(folder_.host + "/" + file); }
  // The count arrives as two 32-bit words, low one first: {2, 0} is 2 and {0, 1} is 4294967296.
  // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // The context is a parameter so that a second context can be asked too.
  int64_t nCount(CDatabaseContext* context) {
    uint32_t words[2] = {};
    EXPECT_EQ(nCallContext(context, kOpGetRecordCount, Word(words), Word(u"Contact"), 0, 0, 0), 1u);
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  }
  // A failed assertion in this helper or the next one leaves only the helper; the test is marked
  // as failed but runs on.
  void AddRecord() { ASSERT_EQ(nCall(kOpAddRecord, Word(u"Contact"), 0x80), 1u); }
  void CloseAll() { ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u); }

  // Declared first and therefore destroyed last: the folder outlives the manager, which may still
  // refer to files in it.
  DeviceFolder folder_{"kp-open"};
  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
};

TEST_F(ContextFileOpening, OnlyTheThreeAccessModesOpenAFile) {
  // The file has to exist, so that a refused open can only come from the mode and not from an
  // absent file.
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  const struct {
    uint32_t mode;
    bool opens;
  } rows[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {0xFFFFFFFF, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(nCall(kOpOpenFile, Word(u"Contact"), Word(u""), row.mode), row.opens ? 1u : 0u) << row.mode;
    EXPECT_EQ(context_->nStatus(), row.opens ? kErrorLevelNone : kErrorLevelError) << row.mode;
    // Closes what an accepted mode opened, so that each row starts from a closed file. It comes
    // after the status is read, because it is itself a call on the same context.
    nCall(kOpCloseFiles, Word(u"*"));
  }
}

TEST_F(ContextFileOpening, AFileThatIsNotThereFailsAtLevelTwoForEveryWayOfNamingIt) {
  for (const char16_t* name : {u"Contact", u"*"}) {
    // An absent file is reported as a warning with the system's error 2, file not found, where a
    // wrong mode is reported at error level. That difference is what lets a program tell the two
    // apart and go on.
    EXPECT_EQ(nCall(kOpOpenFile, Word(name), Word(u""), 2), 0u);
    EXPECT_EQ(context_->nStatus(), kErrorLevelWarning) << Utf16ToUtf8(name);
    EXPECT_EQ(context_->LastError().nSystemError, 2) << Utf16ToUtf8(name);
  }
  EXPECT_FALSE(bExists("contact.fic")) << "nothing created";
}

TEST_F(ContextFileOpening, AFileThatCannotBeWrittenOpensReadOnlyUnlessWritingIsAskedFor) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  CloseAll();
  // Every file in the folder becomes read-only, the index and the analysis included. The context
  // has already opened the analysis, so only the data file openings below are affected.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.host))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
  // Modes 1 and 2 both open such a file, mode 2 by falling back to reading, while mode 3 insists
  // on writing and fails. The create-if-absent call finds the file there and opens it without
  // needing to write.
  const struct {
    uint32_t operation, mode;
    bool opens;
  } rows[] = {{kOpOpenFile, 1, true}, {kOpOpenFile, 2, true}, {kOpOpenFile, 3, false}, {kOpCreateIfAbsent, 0, true}};
  for (const auto& row : rows) {
    EXPECT_EQ(nCall(row.operation, Word(u"Contact"), Word(u""), row.mode), row.opens ? 1u : 0u)
        << row.operation << " " << row.mode;
    CloseAll();
  }
}

TEST_F(ContextFileOpening, AGroupOrAListNamesEachOfItsFiles) {
  // The third form shows that blanks around the names of a list are ignored.
  for (const char16_t* names : {u"Everyone", u"Contact,Visit", u" Visit , Contact", u"*"}) {
    const std::string shown = Utf16ToUtf8(names);
    ASSERT_EQ(nCall(kOpCreateIfAbsent, Word(names), Word(u"")), 1u) << shown;
    EXPECT_TRUE(bExists("contact.fic") && bExists("visit.fic")) << shown;
    CloseAll();
    EXPECT_EQ(nCall(kOpOpenFile, Word(names), Word(u""), 2), 1u) << shown;
    CloseAll();
    // The data files and their indexes are removed, after closing, so that the next way of naming
    // them has to create both files itself instead of finding those of the round before.
    std::filesystem::remove(folder_.host + "/contact.fic");
    std::filesystem::remove(folder_.host + "/visit.fic");
    std::filesystem::remove(folder_.host + "/contact.ndx");
    std::filesystem::remove(folder_.host + "/visit.ndx");
  }
}

TEST_F(ContextFileOpening, AListOrAGroupWithANameTheAnalysisLacksOpensNothing) {
  // Contact is a valid name and comes first in both, yet it must not appear on disk: the names are
  // all resolved before any file is touched, so one unknown name stops the whole call.
  for (const char16_t* names : {u"Contact,Nobody", u"Strangers"})
    for (uint32_t operation : {uint32_t(kOpCreateIfAbsent), uint32_t(kOpOpenFile)}) {
      EXPECT_EQ(nCall(operation, Word(names), Word(u""), 2), 0u) << operation;
      EXPECT_EQ(context_->LastError().nCode, kUnknownNameInList) << operation;
      EXPECT_FALSE(bExists("contact.fic")) << operation;
    }
}

TEST_F(ContextFileOpening, CreatingAFileThatIsThereMakesItAnewAndEmpty) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  AddRecord();
  AddRecord();
  ASSERT_EQ(nCount(context_), 2);
  EXPECT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u) << "open in this context";
  EXPECT_EQ(nCount(context_), 0);
  // Puts one record back, so that the second creation, this time over a closed file, again has
  // something to empty.
  AddRecord();
  CloseAll();
  const uint32_t options = 0x100;  // a create form with an option the creation takes
  EXPECT_EQ(nCall(kOpCreateFileEx, Word(u"Contact"), Word(u""), options), 1u) << "closed";
  EXPECT_EQ(nCount(context_), 0);
}

TEST_F(ContextFileOpening, AFileAnotherContextHoldsOpenIsNotMadeAnew) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  AddRecord();
  // A second context of the same manager starts without an analysis and must open it before it
  // knows Contact. It then holds the file open while the first context tries to create it.
  CDatabaseContext* other = manager_.pCreateContext();
  const std::u16string analysis = folder_.device + u"book.wdd";
  ASSERT_EQ(nCallContext(other, kOpOpenAnalysis, Word(analysis.c_str()), Word(u""), 0, 0, 0), 1u);
  ASSERT_EQ(nCallContext(other, kOpOpenFile, Word(u"Contact"), Word(u""), 2, 0, 0), 1u);
  EXPECT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 0u);
  EXPECT_EQ(context_->nStatus(), kErrorLevelWarning);
  EXPECT_EQ(context_->LastError().nSystemError, kSystemSharingViolation);
  // Read through the other context while it still has the file open: the refused creation must not
  // have emptied the file before failing.
  EXPECT_EQ(nCount(other), 1) << "the other context's record is kept";
  ASSERT_EQ(nCallContext(other, kOpCloseFiles, Word(u"*"), 0, 0, 0, 0), 1u);
  EXPECT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u) << "once the other let it go";
  EXPECT_EQ(nCount(context_), 0);
  // Released here by hand, because TearDown knows only context_.
  nCallContext(other, kOpRelease, 0, 0, 0, 0, 0);
}

TEST_F(ContextFileOpening, OptionOneOfCreateIfAbsentOnlyGivesAnExistingFileThePassword) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"right")), 1u);
  AddRecord();
  CloseAll();
  // With option 0 the password is used to open the existing file, so a wrong one fails at once.
  // With option 1 below, the same wrong password is accepted, because the call only notes it and
  // does not try it on the file.
  EXPECT_EQ(nCall(kOpCreateIfAbsentEx, Word(u"Contact"), Word(u"wrong"), 0), 0u) << "opened with it";
  EXPECT_EQ(context_->LastError().nCode, kPublishedWrongPassword);
  uint32_t tested = 0;
  // Asked right after the failed open, since it reports on that last error: 1 says that it was a
  // password error.
  ASSERT_EQ(nCall(kOpTestPasswordError, Word(&tested)), 1u);
  EXPECT_EQ(tested, 1u);
  EXPECT_EQ(nCall(kOpCreateIfAbsentEx, Word(u"Contact"), Word(u"wrong"), 1), 1u) << "only recorded";
  CloseAll();
  EXPECT_EQ(nCall(kOpCreateIfAbsentEx, Word(u"Contact"), Word(u"right"), 1), 1u);
  EXPECT_EQ(nCount(context_), 1) << "not made again";
  CloseAll();
  // With the data file gone, option 1 no longer stops at noting the password and creates the file.
  std::filesystem::remove(folder_.host + "/contact.fic");
  EXPECT_EQ(nCall(kOpCreateIfAbsentEx, Word(u"Contact"), Word(u""), 1), 1u) << "missing: made";
  EXPECT_TRUE(bExists("contact.fic"));
}

TEST_F(ContextFileOpening, ANameTheEngineDoesNotKnowDoesNotExistNorADeletedFile) {
  // Starts at 9 so that the 0 for an unknown name is seen to be written. Not knowing the name is a
  // valid answer and no error: the call gives 1 and the status stays clear.
  uint32_t exists = 9;
  EXPECT_EQ(nCall(kOpFileExists, Word(u"Nobody"), Word(&exists)), 1u);
  EXPECT_EQ(exists, 0u);
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone);
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  constexpr uint32_t kOpDeleteDataFile = 464;
  ASSERT_EQ(nCall(kOpDeleteDataFile, Word(u""), Word(u"Contact"), 0), 1u);
  EXPECT_FALSE(bExists("contact.fic"));
  EXPECT_EQ(nCall(kOpFileExists, Word(u"Contact"), Word(&exists)), 1u);
  EXPECT_EQ(exists, 0u) << "its data file deleted";
}

TEST_F(ContextFileOpening, AGroupOrAListTakesTheConnectionForEachOfItsFiles) {
  SConnectionValues values;
  values.name = u"Elsewhere";
  values.provider = u"NodraSQL";
  ASSERT_TRUE(context_->DescribeConnection(values));
  // Gives an empty text when the file has no settings or no connection, so that a connection that
  // was not set shows up as a failed comparison and not as a null access.
  const auto connectionOf = [&](const char16_t* file) {
    const CFileSettings* settings = context_->Core().pGetFileSettings(file, nullptr, false, true);
    const CConnectionDescription* connection = settings ? settings->pGetConnection() : nullptr;
    return connection ? Utf16ToUtf8(connection->name) : std::string();
  };
  for (const char16_t* names : {u"Everyone", u"Visit,Contact"}) {
    ASSERT_EQ(nCall(kOpChangeConnection, Word(names), Word(u"Elsewhere")), 1u) << Utf16ToUtf8(names);
    EXPECT_EQ(connectionOf(u"Contact"), "Elsewhere") << Utf16ToUtf8(names);
    EXPECT_EQ(connectionOf(u"Visit"), "Elsewhere") << Utf16ToUtf8(names);
    // Takes the connection away from both files again; otherwise the second way of naming them
    // would pass on what the first had set.
    for (const char16_t* file : {u"Contact", u"Visit"})
      if (CFileSettings* settings = context_->Core().pGetFileSettings(file, nullptr, false, true))
        settings->SetConnection(nullptr);
  }
  EXPECT_EQ(nCall(kOpChangeConnection, Word(u"Contact,Nobody"), Word(u"Elsewhere")), 0u);
  EXPECT_EQ(context_->LastError().nCode, kUnknownNameInList);
}

TEST_F(ContextFileOpening, AGroupOrAListClosesAndReopensEachOfItsOpenFiles) {
  constexpr uint32_t kOpReopenFiles = 393;
  // A data source alone does not count as open: it must also have its physical file.
  const auto open = [&](const char16_t* file) {
    const CDataSource* source = context_->Core().pFindOpenDataSource(file);
    return source && source->pGetPhysicalFile() != nullptr;
  };
  for (const char16_t* names : {u"Everyone", u"Visit,Contact"}) {
    const std::string shown = Utf16ToUtf8(names);
    // Both files are created or opened afresh in each round, because the round before ended with
    // them closed.
    ASSERT_EQ(nCall(kOpCreateIfAbsent, Word(u"*"), Word(u"")), 1u);
    EXPECT_EQ(nCall(kOpReopenFiles, Word(names)), 1u) << shown;
    EXPECT_EQ(nCall(kOpCloseFiles, Word(names)), 1u) << shown;
    EXPECT_FALSE(open(u"Contact") || open(u"Visit")) << shown;
    EXPECT_EQ(nCall(kOpReopenFiles, Word(names)), 1u) << shown << ": nothing open to reopen";
  }
  EXPECT_EQ(nCall(kOpCloseFiles, Word(u"Contact,Nobody")), 0u);
  EXPECT_EQ(context_->LastError().nCode, kUnknownNameInList);
}

TEST_F(ContextFileOpening, APasswordGivenForAGroupAListOrEveryFileOpensEachOfItsFiles) {
  for (const char16_t* names : {u"Everyone", u"Visit,Contact", u"*"}) {
    const std::string shown = Utf16ToUtf8(names);
    // This context must let the files go first: the other one is about to make them anew, which is
    // refused while they are held open here.
    CloseAll();
    CDatabaseContext* other = manager_.pCreateContext();
    const std::u16string analysis = folder_.device + u"book.wdd";
    ASSERT_EQ(nCallContext(other, kOpOpenAnalysis, Word(analysis.c_str()), Word(u""), 0, 0, 0), 1u);
    ASSERT_EQ(nCallContext(other, kOpCreateFile, Word(u"Contact"), Word(u"pw"), 0, 0, 0), 1u) << shown;
    ASSERT_EQ(nCallContext(other, kOpCreateFile, Word(u"Visit"), Word(u"pw"), 0, 0, 0), 1u) << shown;
    // The password was given only to the other context, which is now gone. This context has never
    // been told it, so the open that follows must fail until the password is set through the
    // group, the list or "*".
    nCallContext(other, kOpRelease, 0, 0, 0, 0, 0);
    EXPECT_EQ(nCall(kOpOpenFile, Word(u"Contact"), Word(u""), 2), 0u) << shown << ": protected";
    EXPECT_EQ(context_->LastError().nCode, kPublishedWrongPassword) << shown;
    uint32_t tested = 0;
    ASSERT_EQ(nCall(kOpTestPasswordError, Word(&tested)), 1u);
    ASSERT_EQ(nCall(kOpSetPassword, Word(names), Word(u"pw")), 1u) << shown;
    EXPECT_EQ(nCall(kOpOpenFile, Word(u"Contact"), Word(u""), 2), 1u) << shown;
    EXPECT_EQ(nCall(kOpOpenFile, Word(u"Visit"), Word(u""), 2), 1u) << shown;
    CloseAll();
    // Cleared through the same names, so that the next round again starts with a context that
    // holds no password and its first open can fail as expected.
    ASSERT_EQ(nCall(kOpSetPassword, Word(names), Word(u"")), 1u) << shown << ": taken back";
  }
  for (const char16_t* names : {u"Strangers", u"Contact,Nobody"}) {
    EXPECT_EQ(nCall(kOpSetPassword, Word(names), Word(u"pw")), 0u) << Utf16ToUtf8(names);
    EXPECT_EQ(context_->LastError().nCode, kUnknownNameInList) << Utf16ToUtf8(names);
  }
}

}  // namespace
