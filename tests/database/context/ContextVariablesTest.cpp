// The numbered variables of a context through its operation table: the
// numbers that name nothing, the values put back in range after a write,
// the folder text ended with a separator, the flags handed to every open
// file, and the figures a file's refresh and version leave in them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/language/DatabaseLibraryObject.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Works on a context's variables by address: kOpGetVariable gives the cell of a number, the test
// stores straight into it, and kOpVariableChanged then lets the context correct the value or pass
// it on. Written and Folder wrap that sequence and read the cell again, since the kept value may
// differ from the stored one. SetUp only writes an analysis with one file, Note, and makes the
// context; a test that needs the file calls OpenNote, which opens the analysis before creating the
// data file.
uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class ContextVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The root is the parent of the program's folder, so device_ starts with the program's folder
    // name, followed by that of the new folder.
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-variables-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // The physical name carries the new folder, as in kp-variables-x1y2z3\note, so the data file
    // is made there as note.fic and TearDown removes it with the rest.
    physical_ = Utf8ToUtf16(name) + u"\\note";
    fixture::AnalysisFile note;
    note.name = u"Note";
    // This points into physical_, which must stay unchanged until WriteAnalysis has run.
    note.physicalName = physical_.c_str();
    fixture::AnalysisItem size;
    size.name = u"Size";
    size.type = 5;
    size.size = 4;
    note.items.push_back(size);
    fixture::AnalysisSpec pad;
    pad.name = u"Pad";
    pad.files = {note};
    const fixture::Bytes bytes = fixture::WriteAnalysis(pad);
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
  }
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0) {
    return nCallContext(context_, position, a1, a2, a3);
  }
  // A failed ASSERT in here leaves only this helper; the calling test goes on to its next line.
  void OpenNote() {
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Note"), Word(u"")), 1u) << context_->LastError().nCode;
  }
  // T has to be the real type of the cell, since the cast from void* checks nothing. The pointer
  // starts as 1, neither null nor a real address, so a refused number passes only if the call
  // itself writes null.
  template <class T>
  T* pCell(uint32_t number) {
    void* cell = reinterpret_cast<void*>(1);
    const uintptr_t found = nCall(kOpGetVariable, number, Word(&cell));
    EXPECT_EQ(found != 0, cell != nullptr) << number;
    return static_cast<T*>(cell);
  }
  template <class T>
  T Written(uint32_t number, T value) {
    *pCell<T>(number) = value;
    // Storing into the cell tells the context nothing; its checks run on this notice, so it comes
    // after the store and before the value is read back.
    nCall(kOpVariableChanged, number);
    return *pCell<T>(number);
  }
  std::u16string Folder(const char16_t* text) {
    pCell<CRefString>(92)->nAssignWideZ(text);
    nCall(kOpVariableChanged, 92);
    const CRefString& kept = *pCell<CRefString>(92);
    // A string without a buffer gives a null pointer, which std::u16string must not be built from,
    // so it is turned into an empty text.
    return kept.pszGet() ? std::u16string(kept.pszGet(), kept.nWideLength()) : std::u16string();
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_, physical_;
};

// A read that fails before it has a file (one not known, or options
// refused) leaves no record, nothing found and out, not the state of the
// file read before.
TEST_F(ContextVariables, AReadThatFailsWithoutAFileLeavesNothingFound) {
  OpenNote();
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  struct SRow {
    const char16_t* file;
    // The first row fails on the name, the second on options 0x40 with a file that is known and
    // open.
    uint32_t options;
  } rows[] = {{u"Nobody", 0}, {u"Note", 0x40}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.options);
    // A good read comes before each failing one and sets found to 1 and the record number to 1, so
    // the values checked afterwards can only come from the failure.
    ASSERT_EQ(nCall(kOpReadFirst, Word(u"Note"), Word(u""), 0), 1u);
    ASSERT_EQ(*pCell<int32_t>(30), 1);
    ASSERT_EQ(*pCell<int64_t>(27), 1);
    EXPECT_EQ(nCall(kOpReadFirst, Word(row.file), Word(u""), row.options), 0u);
    EXPECT_EQ(*pCell<int32_t>(30), 0) << "not found";
    EXPECT_EQ(*pCell<int32_t>(8), 1) << "out";
    EXPECT_EQ(*pCell<int64_t>(27), -1) << "no record";
  }
}

TEST_F(ContextVariables, NumbersThatNameNothingGiveNoAddress) {
  // 79 and 82 are refused here because no link object is set; once SetCallerLink has been given
  // one, the same numbers have cells.
  for (uint32_t number : {0u, 31u, 36u, 41u, 77u, 98u, 79u, 82u}) {
    void* cell = reinterpret_cast<void*>(1);
    EXPECT_EQ(nCall(kOpGetVariable, number, Word(&cell)), 0u) << number;
    EXPECT_EQ(cell, nullptr) << number;
  }
  EXPECT_EQ(*pCell<uint32_t>(94), context_->nGetNumber()) << "the context number";
  EXPECT_EQ(*pCell<int32_t>(8), 1) << "out before any read";
  EXPECT_EQ(*pCell<int32_t>(30), 0) << "not found";
  EXPECT_EQ(*pCell<int64_t>(50), 100000);
  EXPECT_EQ(*pCell<int32_t>(49), 100);
  EXPECT_EQ(*pCell<char16_t>(44), 5001);
  EXPECT_EQ(std::u16string(pCell<CRefString>(86)->pszGet()), u"*");
}

TEST_F(ContextVariables, AWrittenValueIsPutBackInRange) {
  struct SRow {
    uint32_t number;
    int32_t written, kept;
  };
  // A value out of range mostly goes back to a default, not to the nearest limit: 99 in variable
  // 78 becomes 10240 though 100 is accepted, and 4 in variable 83 becomes 1 though 3 is. Variable
  // 67 is the exception, cut to 0xffff. In variable 52, -1 gives 30000 and 0 gives 2000, while
  // other values below 500, such as 499 and -5, give 10000.
  const SRow rows[] = {
      {52, -1, 30000}, {52, 0, 2000},     {52, 499, 10000}, {52, 500, 500},       {52, -5, 10000},
      {49, 0, 100},    {49, -3, 100},     {49, 1, 1},       {67, 0x10000, 0xffff}, {67, 0xffff, 0xffff},
      {78, 99, 10240}, {78, 100, 100},    {83, 4, 1},       {83, -1, 1},          {83, 3, 3},
      {22, -1, -1},    {22, 7, 7},        {65, -9, -9},
  };
  for (const SRow& row : rows) EXPECT_EQ(Written<int32_t>(row.number, row.written), row.kept) << row.number;
  // Variable 50 is 64 bits wide, so it is written apart from the rows. A negative value returns to
  // 100000, but 0 is a valid value and stays.
  EXPECT_EQ(Written<int64_t>(50, -3), 100000);
  EXPECT_EQ(Written<int64_t>(50, 0), 0);
  Written<int32_t>(52, 10000);
  Written<int32_t>(78, 10240);
}

TEST_F(ContextVariables, TheWordsSentToTheServersAreKeptByTheManager) {
  EXPECT_EQ(manager_.ServerWord(0), 50);
  Written<int32_t>(22, -1);
  EXPECT_EQ(manager_.ServerWord(0), 2100000000) << "-1 stands for the longest wait";
  Written<int32_t>(48, 70);
  EXPECT_EQ(manager_.ServerWord(1), 70);
  // 0 and -2 are not passed on: the manager keeps the word from the last accepted write, here the
  // one made by -1.
  for (int32_t ignored : {0, -2}) {
    Written<int32_t>(22, ignored);
    EXPECT_EQ(manager_.ServerWord(0), 2100000000) << ignored;
  }
}

TEST_F(ContextVariables, TheFolderTextEndsWithASeparator) {
  EXPECT_EQ(Folder(u"C:\\data"), u"C:\\data\\");
  EXPECT_EQ(Folder(u"C:\\data\\"), u"C:\\data\\");
  // A forward slash counts as a separator too, so no backslash is added after it. An empty folder
  // becomes a lone backslash.
  EXPECT_EQ(Folder(u"/data/"), u"/data/");
  EXPECT_EQ(Folder(u""), u"\\");
}

TEST_F(ContextVariables, TheOutAndFoundFlagsGoToEveryOpenFile) {
  OpenNote();
  auto* note = dynamic_cast<CFileDataSource*>(context_->Core().pFindOpenDataSource(u"Note"));
  ASSERT_NE(note, nullptr);
  // The flag is written through the context's variable and read from the file object, which shows
  // that the notice carried it across.
  Written<int32_t>(8, 0);
  EXPECT_FALSE(note->bIsOut());
  Written<int32_t>(8, 5);
  EXPECT_TRUE(note->bIsOut()) << "any other value is 1";
  Written<int32_t>(30, 1);
  EXPECT_TRUE(note->bIsFound());
  uint32_t out = 0;
  EXPECT_EQ(nCall(kOpIsOut, Word(&out), Word(u"Note")), 1u);
  EXPECT_EQ(out, 1u) << "the file's own flag answers";
}

TEST_F(ContextVariables, AFilesRefreshAndVersionLeaveItsFiguresInTheVariables) {
  OpenNote();
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  // Of the two records added, record 1 is crossed out, which leaves one active and one crossed out
  // for the counts below.
  ASSERT_EQ(nCall(kOpCrossRecord, Word(u"Note"), 1, 0), 1u) << context_->LastError().nCode;
  ASSERT_EQ(nCall(kOpRefreshFileInfo, Word(u"Note")), 1u) << context_->LastError().nCode;
  EXPECT_EQ(*pCell<int64_t>(21), 1) << "the active records";
  EXPECT_EQ(*pCell<int64_t>(24), 1) << "the crossed-out and deleted ones";
  const CRefString& physical = *pCell<CRefString>(13);
  EXPECT_EQ(std::u16string(physical.pszGet(), physical.nWideLength()), physical_);
  // The fixture's physical name begins with a folder, so it never equals Note and the length
  // expected is 4.
  EXPECT_EQ(pCell<CRefString>(28)->nWideLength(), physical_ == u"Note" ? 0u : 4u) << "the logical name";
  EXPECT_GT(*pCell<int32_t>(18), 0) << "the stored record size";

  // -2 is neither a version nor the -1 of a failure, so both calls must write their answer.
  // Variable 27 follows the answer each time, the failure included.
  int32_t version = -2;
  ASSERT_EQ(nCall(kOpGetFileVersion, Word(&version), Word(u"Note")), 1u);
  EXPECT_GE(version, 0);
  EXPECT_EQ(*pCell<int64_t>(27), version) << "kept as the last record number";
  EXPECT_EQ(nCall(kOpGetFileVersion, Word(&version), Word(u"Nobody")), 0u);
  EXPECT_EQ(version, -1);
  EXPECT_EQ(*pCell<int64_t>(27), -1);
  EXPECT_NE(*pCell<int32_t>(9), 0) << "the language's number of the failure";
}

// A refresh makes its file the current one, as the record operations do;
// one that fails leaves the current file as it was.
TEST_F(ContextVariables, AFilesRefreshMakesItTheCurrentFile) {
  OpenNote();
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  // The alias gives the same data a second name. Reading through Copy makes that the current one,
  // so the refresh of Note has a visible change to make.
  ASSERT_EQ(nCall(kOpSetAlias, Word(u"Note"), Word(u"Copy")), 1u) << context_->LastError().nCode;
  const auto current = [&] {
    char16_t name[16] = {};
    nCall(kOpGetCurrentSourceName, Word(name), 16);
    return std::u16string(name);
  };
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Copy"), 0, 0x80), 1u) << context_->LastError().nCode;
  ASSERT_EQ(current(), u"Copy");
  ASSERT_EQ(nCall(kOpRefreshFileInfo, Word(u"Note")), 1u) << context_->LastError().nCode;
  EXPECT_EQ(current(), u"Note");
  EXPECT_EQ(nCall(kOpRefreshFileInfo, Word(u"Nobody")), 0u);
  EXPECT_EQ(current(), u"Note");
}

// Variables 79 to 82 are texts of the machine's link object: each time
// its address is asked the text is empty, whatever was written before.
TEST_F(ContextVariables, TheLinkObjectsTextsAreEmptiedWhenAsked) {
  // The test owns the link object: it is taken off the context before it is destroyed, as the
  // context lives on until TearDown.
  CComponentBase* link = CDatabaseComponent::pCreate();
  ASSERT_NE(link, nullptr);
  context_->SetCallerLink(link);
  for (uint32_t number : {79u, 80u, 81u, 82u}) {
    CRefString* text = pCell<CRefString>(number);
    ASSERT_NE(text, nullptr) << number;
    EXPECT_TRUE(text->bIsNull()) << number;
    text->nAssignWideZ(u"written");
    EXPECT_TRUE(pCell<CRefString>(number)->bIsNull()) << "asked again: " << number;
    // The notice of a change must not move the cell: asking again gives the same address, so a
    // pointer held from before still reaches the text.
    pCell<CRefString>(number)->nAssignWideZ(u"again");
    nCall(kOpVariableChanged, number);
    EXPECT_EQ(pCell<CRefString>(number), text) << "the same cell";
  }
  EXPECT_NE(pCell<CRefString>(79), pCell<CRefString>(80));
  pCell<CRefString>(81)->nAssignWideZ(u"left for the link");
  context_->SetCallerLink(nullptr);
  link->Destroy(1);
}

// With the automatic creation on, a data file found missing is made by
// the operation that needs it.
TEST_F(ContextVariables, AMissingDataFileIsMadeWhileTheAutomaticCreationIsOn) {
  // The analysis is opened without OpenNote, which would create the data file and leave nothing
  // missing.
  ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"pad.wdd").c_str()), Word(u"")), 1u);
  uint32_t count[2] = {9, 9};
  EXPECT_EQ(nCall(kOpGetRecordCount, Word(count), Word(u"Note"), 0), 0u) << "off at the start";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/note.fic"));
  context_->SetAutoCreation(1);
  ASSERT_EQ(nCall(kOpGetRecordCount, Word(count), Word(u"Note"), 0), 1u) << context_->LastError().nCode;
  EXPECT_EQ(count[0], 0u);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/note.fic"));
  context_->SetAutoCreation(0);
  EXPECT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u) << "the file made stays";
}

TEST_F(ContextVariables, TheResetsPutTheirGroupsBackToTheStartingValues) {
  // Each reset has its own group: of the variables used here, 418 puts back 53, 65, 66, 68 and 95,
  // 419 puts back 61 and 97, and 456 puts back 72 and 76. Checks between the calls make sure that
  // a reset leaves the other groups alone.
  constexpr uint32_t kResetQueryDefaults = 418, kResetStrings4 = 419, kResetStrings5 = 456;
  const auto text = [&](uint32_t number) {
    const CRefString& kept = *pCell<CRefString>(number);
    return kept.pszGet() ? std::u16string(kept.pszGet(), kept.nWideLength()) : std::u16string();
  };
  // The values go straight into the cells without a notice of change, so no range check alters
  // them before the resets. The 7 used for 65 and 66 differs from their starting values, 1 and 0.
  for (uint32_t number : {53u, 61u, 72u, 76u, 95u, 97u, 91u}) pCell<CRefString>(number)->nAssignWideZ(u"kept");
  *pCell<int32_t>(65) = 7;
  *pCell<int32_t>(66) = 7;
  // Variable 68 is a character array inside the context, not a CRefString; its reset shows as a
  // zero first character.
  pCell<char16_t>(68)[0] = u'x';

  ASSERT_EQ(nCall(kResetQueryDefaults), 1u);
  EXPECT_EQ(text(53), u"");
  EXPECT_EQ(text(95), u"");
  EXPECT_EQ(*pCell<int32_t>(65), 1);
  EXPECT_EQ(*pCell<int32_t>(66), 0);
  EXPECT_EQ(pCell<char16_t>(68)[0], u'\0');
  EXPECT_EQ(text(61), u"kept") << "another group";

  ASSERT_EQ(nCall(kResetStrings4), 1u);
  EXPECT_EQ(text(61), u"");
  EXPECT_EQ(text(97), u"");
  EXPECT_EQ(text(72), u"kept");
  ASSERT_EQ(nCall(kResetStrings5), 1u);
  EXPECT_EQ(text(72), u"");
  EXPECT_EQ(text(76), u"");
  EXPECT_EQ(text(91), u"kept") << "no reset touches the connection texts";
}

}  // namespace
