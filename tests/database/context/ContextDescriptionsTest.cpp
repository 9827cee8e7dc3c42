// The objects of a data file the context hands out through its table (an
// item, the descriptions of a name, of a data file and their copies), the
// check of an analysis file and the automatic identifiers of a data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Every argument of a call through the context's table is a plain word, so texts, objects and
// places for results all pass as addresses. The address must stay valid until the call returns: a
// temporary such as (device_ + u"pad.wdd").c_str() lives to the end of the full expression, so it
// may be written inside the call but not kept as a word for a later one.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

constexpr uint32_t kGetItem = 260, kGetFileDescription = 261, kReadFileDescription = 262, kCheckAnalysis = 264,
                   kReserveAutoIds = 298, kCopyDescription = 372, kSetAutoIdState = 380, kGetAutoIdState = 381,
                   kGetItemQuiet = 544, kGetDescriptionInUse = 623;
constexpr uint32_t kGetPhysicalFileSize = 433, kDescribeFile = 257, kIsKnownName = 580, kGetDataFileSize = 434, kCopyBetweenAliases = 135, kDescribeItem = 258,
                   kDescribeFullTextIndex = 524;
constexpr int32_t kErrUnknownItem = 70202, kErrOption = 70501;

// Gives each test a folder of its own beside the program, an analysis of one file (Notes, with the
// single item Code) and two connections, and a context that has opened the analysis and created
// the data file. Tests can thus count on notes.fic and notes.ndx being on disk from their first
// line.
class ContextDescriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-descriptions-XXXXXX").string();
    // mkdtemp replaces the six X in the buffer it is given and creates the folder, so pattern has
    // to be a writable string, and the name is taken from the result.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // No extension here: the engine adds .fic and .ndx. Tests that need a sibling file cut the
    // last five characters, the length of "notes", and append another name.
    physical_ = Utf8ToUtf16(name) + u"\\notes";
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    fixture::AnalysisItem code;
    code.name = u"Code";
    code.size = 3;
    code.keyWord = 0x2000;
    notes.items = {code};
    fixture::AnalysisSpec spec;
    spec.name = u"Pad";
    spec.files = {notes};
    fixture::AnalysisConnection local, provider;
    local.name = u"Local";
    local.provider = u"NodraSQL";
    // device_ ends in a backslash so that file names can be appended to it; the connection's
    // source is given without it.
    local.source = device_.substr(0, device_.size() - 1);
    provider.name = u"Provided";
    provider.provider = u"MySQL";
    spec.connections = {local, provider};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // pad.wdd before the context opens it below.
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Stored in the member before the first assertion: when one of those below fails, the test
    // body is skipped but TearDown still runs and can release the context.
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Notes"), Word(u"")), 1u) << nError();
  }
  // The context is released first, while the device root still leads to its files; only then is
  // the root reset and the folder removed.
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // The answer is a bare word whose meaning depends on the position: 1 or 0 for done or failed, or
  // the address of an object, with 0 for none.
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // LastError is consulted only when the status reports an error, so a code left from an earlier
  // call is not mistaken for a new one; 0 stands for no error.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // The name of the description handed out, its use given back.
  std::u16string NameOf(uintptr_t word) {
    auto* description = reinterpret_cast<CFileDescription*>(word);
    if (!description) return u"(none)";
    // Copied before Release, since giving back the last use may destroy the description together
    // with its name.
    const std::u16string name = description->Name();
    description->Release();
    return name;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_, physical_;
};

TEST_F(ContextDescriptions, AnItemIsHandedOutWithAUseAndTheQuietFormRecordsNothing) {
  auto* item = reinterpret_cast<IDatabaseItemFace*>(nCall(kGetItem, Word(u"Notes"), Word(u"Code")));
  ASSERT_NE(item, nullptr) << nError();
  // The item is reached through an interface with a table of operations, so its use is given back
  // by a function that takes the item itself. Each successful call hands out one use and needs one
  // such release.
  item->pOperations->Release(item);
  EXPECT_EQ(nCall(kGetItem, Word(u"Notes"), Word(u"Phone")), 0u);
  EXPECT_EQ(nError(), kErrUnknownItem);

  ASSERT_EQ(nCall(kOpSetAlias, Word(u"Notes"), Word(u"Memo")), 1u) << nError();
  item = reinterpret_cast<IDatabaseItemFace*>(nCall(kGetItemQuiet, Word(u"Memo"), Word(u"Code")));
  ASSERT_NE(item, nullptr);
  item->pOperations->Release(item);
  // Fails like the call for Phone above, but leaves the status alone. The check for 0 after it
  // also relies on the successful calls in between having cleared the error that Phone left.
  EXPECT_EQ(nCall(kGetItemQuiet, Word(u"Nobody"), Word(u"Code")), 0u);
  EXPECT_EQ(nError(), 0) << "the last error stays as it was";
  for (const char16_t* known : {u"Notes", u"Memo"}) EXPECT_EQ(nCall(kIsKnownName, Word(known)), 1u);
  EXPECT_EQ(nCall(kIsKnownName, Word(u"Nobody")), 0u);
}

TEST_F(ContextDescriptions, TheDescriptionsOfANameOfTheFileInUseOfADataFileAndACopy) {
  ASSERT_EQ(nCall(kOpSetAlias, Word(u"Notes"), Word(u"Memo")), 1u) << nError();
  EXPECT_EQ(NameOf(nCall(kGetFileDescription, Word(u"Memo"))), u"Notes") << "the alias's file";
  EXPECT_EQ(NameOf(nCall(kGetDescriptionInUse, Word(u"Notes"))), u"Notes");
  // 0 is the expected answer here: an empty file has no first record. The call is made for its
  // side effect, the use of the file, so that the description in use can then be asked for through
  // the alias.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Notes"), Word(u"Code"), 0), 0u) << "the file is open and empty";
  EXPECT_EQ(NameOf(nCall(kGetDescriptionInUse, Word(u"Memo"))), u"Notes");
  const std::u16string data = device_ + u"notes.fic";
  // This description comes from the data file named by a device path, not from a logical name of
  // the analysis. It carries a use that the caller gives back.
  auto* stored = reinterpret_cast<CFileDescription*>(nCall(kReadFileDescription, Word(data.c_str()), 0, 0));
  ASSERT_NE(stored, nullptr) << nError();
  // The copy is a separate object with its own use, hence the two releases below; releasing one
  // does not give back the other.
  auto* copy = reinterpret_cast<CFileDescription*>(nCall(kCopyDescription, Word(stored)));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, stored);
  EXPECT_EQ(copy->Name(), stored->Name());
  copy->Release();
  stored->Release();

  EXPECT_EQ(nCall(kGetFileDescription, Word(u"Nobody")), 0u);
  EXPECT_NE(nError(), 0);
  const std::u16string missing = device_ + u"missing.fic";
  EXPECT_EQ(nCall(kReadFileDescription, Word(missing.c_str()), 0, 0), 0u);
  EXPECT_NE(nError(), 0);
}

TEST_F(ContextDescriptions, AnAnalysisFileIsToldFromOtherFiles) {
  struct Row {
    std::u16string path;
    uint32_t accepted;
  };
  const Row rows[] = {{device_ + u"pad.wdd", 1}, {device_ + u"notes.fic", 0}, {device_ + u"missing.wdd", 0}};
  for (const Row& row : rows) {
    // The call answers 1 for all three rows, even for the path where no file exists; the verdict
    // comes only through the second argument. Starting from 9 shows that the 0 of a refused file
    // was really written.
    uint32_t accepted = 9;
    EXPECT_EQ(nCall(kCheckAnalysis, Word(row.path.c_str()), Word(&accepted)), 1u);
    EXPECT_EQ(accepted, row.accepted);
  }
}

// Property 0 of a data file is its name: no number, so the answer is 0. A
// file that was not open is opened for the call only.
TEST_F(ContextDescriptions, TheNumberOfAFilesFirstPropertyIsAskedWithoutKeepingTheFileOpen) {
  constexpr uint32_t kGetFileProperty = 306;
  int32_t number = -1;
  EXPECT_EQ(nCall(kGetFileProperty, Word(u"Notes"), Word(&number)), 1u) << nError();
  EXPECT_EQ(number, 0);
  CEngineCore& core = context_->Core();
  // Closed through the core so that the next call meets a file that is not open; the assertion
  // after it makes sure of that state before the property is asked again.
  core.CloseDataSource(core.pFindOpenDataSource(u"Notes"));
  ASSERT_EQ(core.pFindOpenDataSource(u"Notes"), nullptr);
  number = -1;
  EXPECT_EQ(nCall(kGetFileProperty, Word(u"Notes"), Word(&number)), 1u) << nError();
  EXPECT_EQ(number, 0);
  EXPECT_EQ(core.pFindOpenDataSource(u"Notes"), nullptr) << "opened for the call only";
  // Set back to -1 because a failing call must also write its result: for an unknown name the
  // answer is 0 and the number becomes 0.
  number = -1;
  EXPECT_EQ(nCall(kGetFileProperty, Word(u"Nobody"), Word(&number)), 0u);
  EXPECT_EQ(number, 0);
  EXPECT_NE(nError(), 0);
}

// A data file's storage kind allows it; so does a name whose kind cannot
// be read.
TEST_F(ContextDescriptions, TheStorageKindOfADataFileAllowsIt) {
  constexpr uint32_t kProperty12Allowed = 454;
  EXPECT_EQ(nCall(kProperty12Allowed, Word(u"Notes")), 1u);
  EXPECT_EQ(nCall(kProperty12Allowed, Word(u"Nobody")), 1u);
  CTypedValue kind;
  ASSERT_EQ(nCall(kOpGetNameProperty, Word(u"Notes"), 12, Word(&kind)), 1u) << nError();
  int32_t code = 0;
  ASSERT_EQ(kind.nGetInt32(&code), 0);
  EXPECT_EQ(code, 60) << "the kind of a data file of the analysis";
}

TEST_F(ContextDescriptions, TheAutomaticIdentifiersOfADataFile) {
  int64_t first = -1, last = -1;
  // Each 64-bit value travels as two 32-bit words, low half first. The pair 5, 0 is 5; the pair 9,
  // 1 is 1 * 4294967296 + 9 = 4294967305, which shows that the high half is not lost.
  ASSERT_EQ(nCall(kSetAutoIdState, Word(u"Notes"), 5, 0, 9, 1), 1u) << nError();
  ASSERT_EQ(nCall(kGetAutoIdState, Word(u"Notes"), Word(&first), Word(&last)), 1u) << nError();
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, (int64_t(1) << 32) + 9);
  struct Row {
    uint32_t count;
    int64_t first, last;
  };
  // The order of the rows matters, as each reservation continues where the one before ended: three
  // identifiers give 1 to 3, the next two give 4 to 5. Asking for none succeeds and writes 0 for
  // both ends. The state set above does not move the start, which is 1 and not 5 or 6.
  for (const Row& row : {Row{3, 1, 3}, Row{2, 4, 5}, Row{0, 0, 0}}) {
    ASSERT_EQ(nCall(kReserveAutoIds, Word(u"Notes"), row.count, 0, Word(&first), Word(&last)), 1u) << nError();
    EXPECT_EQ(first, row.first) << row.count;
    EXPECT_EQ(last, row.last) << row.count;
  }
  EXPECT_EQ(nCall(kReserveAutoIds, Word(u"Nobody"), 1, 0, Word(&first), Word(&last)), 0u);
  EXPECT_NE(nError(), 0);
}

TEST_F(ContextDescriptions, ItemsAndFullTextIndexesAreAddedToADescriptionBuiltByProgram) {
  auto* made = new CFileDescription;
  made->SetName(u"Made");
  struct Row {
    const char16_t* name;
    uint32_t type;
    uintptr_t answer;
  };
  // Type 24 is an automatic identifier: a file has one at most.
  const Row rows[] = {{u"Code", 2, 1}, {u"code", 2, 0}, {u"Id", 24, 1}, {u"Other", 24, 0}, {u"Label", 2, 1}};
  for (const Row& row : rows) {
    auto* item = new CItemDescription(row.name, row.type, 4);
    EXPECT_EQ(nCall(kDescribeItem, Word(made), Word(item)), row.answer) << Utf16ToUtf8(row.name);
    // Both sides are truth values, so the row checks two things at once: a refusal records an
    // error, and an accepted item leaves none.
    EXPECT_EQ(nError() != 0, row.answer == 0) << Utf16ToUtf8(row.name);
    // Gives back only the use taken by new. The description holds its own use of an accepted item,
    // which is why Label can still be read after the loop.
    item->Release();
  }
  ASSERT_EQ(made->nGetItemCount(), 3u);
  EXPECT_EQ(made->pGetItem(2)->Name(), u"Label");

  // The names differ only in case, so the second index counts as a duplicate. The message quotes
  // the name as the refused index spells it, WORDS, along with the name of the file.
  const CFullTextDescription words(u"Words", 1), again(u"WORDS", 2);
  EXPECT_EQ(nCall(kDescribeFullTextIndex, Word(made), Word(&words)), 1u) << nError();
  EXPECT_EQ(nCall(kDescribeFullTextIndex, Word(made), Word(&again)), 0u);
  EXPECT_NE(nError(), 0);
  ASSERT_NE(context_->LastError().pszMessage, nullptr);
  EXPECT_NE(std::u16string(context_->LastError().pszMessage).find(u"Made already has a full-text index named WORDS"),
            std::u16string::npos);
  EXPECT_EQ(made->FullTextIndexes().size(), 1u);
  made->Release();
}

// Texts of 65535 characters, 255 of them: about 16 MB an item, so that
// some 256 items fill what a record of 32-bit size can place.
CItemDescription* pHugeText(uint32_t n) {
  // The names must differ, or an item would be refused as a duplicate before its size counts. The
  // remainder picks a letter and the quotient the next character: 27 gives TB1. Past 259 the last
  // character runs beyond the digits (299 gives "TN;"), which still keeps the names distinct.
  return new CItemDescription(u"T" + std::u16string(1, char16_t(u'A' + n % 26)) + char16_t(u'0' + n / 26), 2, 65535,
                              255);
}

TEST_F(ContextDescriptions, ItemsThatDoNotFitARecordAreRefusedAsAFileHeaderIs) {
  constexpr int kDamagedHeader = 70055;  // a file header error, as published
  auto* made = new CFileDescription;
  made->SetName(u"Huge");
  uint32_t added = 0;
  // Each item takes 65535 * 255 = 16711425 bytes, and 4294967296 / 16711425 is just over 257, so
  // the refusal is expected between 250 and 300. The counter does not advance on the refused item
  // and therefore equals the number of items held.
  for (; added < 300; ++added) {
    CItemDescription* item = pHugeText(added);
    const uintptr_t answer = nCall(kDescribeItem, Word(made), Word(item));
    // Released before the answer is looked at, so that the refused item is given back as well as
    // the accepted ones.
    item->Release();
    if (answer == 0) break;
  }
  EXPECT_GT(added, 250u);
  EXPECT_LT(added, 300u) << "refused before the offsets pass 32 bits";
  EXPECT_EQ(nError(), kDamagedHeader);
  EXPECT_EQ(made->nGetItemCount(), added) << "the refused item is not added";
  EXPECT_TRUE(made->bLayoutFits());
  made->Release();

  auto* built = new CFileDescription;
  built->SetName(u"Built");
  for (uint32_t n = 0; n < 300; ++n) {
    CItemDescription* item = pHugeText(n);
    // Added directly to the description, past the check the context makes for each item. All 300
    // go in, about 5.0 billion bytes, so it is the declaration of the whole file that has to
    // refuse them, with the same code, and the name must stay unknown afterwards.
    built->AddItem(item);
    item->Release();
  }
  EXPECT_EQ(nCall(kDescribeFile, Word(built)), 0u);
  EXPECT_EQ(nError(), kDamagedHeader);
  EXPECT_EQ(nCall(kIsKnownName, Word(u"Built")), 0u);
  built->Release();
}

TEST_F(ContextDescriptions, ADescriptionBuiltByProgramIsDeclaredAndItsFileMade) {
  auto* made = new CFileDescription;
  made->SetName(u"Made");
  // Dropping the five characters of "notes" leaves the test's folder and its backslash, so the new
  // file lands beside notes.fic as made.fic.
  made->SetPhysicalName(physical_.substr(0, physical_.size() - 5) + u"made");
  auto* item = new CItemDescription(u"Label", 2, 4);
  ASSERT_EQ(nCall(kDescribeItem, Word(made), Word(item)), 1u) << nError();
  item->Release();
  ASSERT_EQ(nCall(kDescribeFile, Word(made)), 1u) << nError();
  // The declaration outlives this use: the context answers for the name, and hands out a
  // description of it, after the program has let go of its own.
  made->Release();
  EXPECT_EQ(nCall(kIsKnownName, Word(u"Made")), 1u);
  auto* declared = reinterpret_cast<CFileDescription*>(nCall(kGetFileDescription, Word(u"Made")));
  ASSERT_NE(declared, nullptr) << nError();
  EXPECT_EQ(declared->Extension(), u".fic") << "completed with its defaults";
  EXPECT_EQ(declared->Folder(), u".\\");
  declared->Release();
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Made"), Word(u"")), 1u) << nError();
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/made.fic"));
  CTypedValue value;
  value.SetAnsiText("abcd");
  ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Made"), 1, uint32_t(-1), Word(u""), Word(&value)), 1u) << nError();
  EXPECT_EQ(nCall(kOpAddRecord, Word(u"Made"), 0), 1u) << nError();

  struct Row {
    const char16_t* name;
  };
  // Made is refused only because it was declared above, so this loop has to come after that
  // declaration.
  for (const Row& row : {Row{u""}, Row{u"Notes"}, Row{u"Made"}}) {
    auto* refused = new CFileDescription;
    refused->SetName(row.name);
    EXPECT_EQ(nCall(kDescribeFile, Word(refused)), 0u) << Utf16ToUtf8(row.name);
    EXPECT_NE(nError(), 0) << "an empty name, a file of the analysis, a declared name";
    refused->Release();
  }
}

TEST_F(ContextDescriptions, TheRecordIsCopiedBetweenTwoNamesOfOneFile) {
  ASSERT_EQ(nCall(kOpSetAlias, Word(u"Notes"), Word(u"Memo")), 1u) << nError();
  CTypedValue value;
  value.SetAnsiText("abc");
  ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Notes"), 1, uint32_t(-1), Word(u""), Word(&value)), 1u) << nError();
  CTypedValue before;
  // The reading call takes the place for its result first and the file name second, while the
  // writing call above takes the file first and the value last.
  ASSERT_EQ(nCall(kOpGetItemValue, Word(&before), Word(u"Memo"), 1, uint32_t(-1), Word(u"")), 1u) << nError();
  const char* empty = nullptr;
  ASSERT_EQ(before.nGetTextA(&empty), 0);
  EXPECT_STREQ(empty, "") << "the alias has a record of its own";
  uint32_t result = 9;
  // The destination comes before the source: the record of Memo receives that of Notes. The result
  // word is 0 here and also after the failure further down, so only the answer of the call tells
  // success from failure.
  ASSERT_EQ(nCall(kCopyBetweenAliases, Word(&result), Word(u"Memo"), Word(u"Notes"), 0), 1u) << nError();
  EXPECT_EQ(result, 0u);
  CTypedValue copied;
  ASSERT_EQ(nCall(kOpGetItemValue, Word(&copied), Word(u"Memo"), 1, uint32_t(-1), Word(u"")), 1u) << nError();
  const char* text = nullptr;
  ASSERT_EQ(copied.nGetTextA(&text), 0);
  EXPECT_STREQ(text, "abc");
  result = 9;
  EXPECT_EQ(nCall(kCopyBetweenAliases, Word(&result), Word(u"Memo"), Word(u"Other"), 1), 0u);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(nError(), 70018) << "an unknown file fails before the names are compared";
  // Other is declared and created only now, because the call above needed it unknown. It has an
  // item of the same name and size as Notes, so the refusal that follows rests on its being
  // another file, not on a different layout.
  auto* other = new CFileDescription;
  other->SetName(u"Other");
  other->SetPhysicalName(physical_.substr(0, physical_.size() - 5) + u"other");
  auto* item = new CItemDescription(u"Code", 2, 3);
  ASSERT_EQ(nCall(kDescribeItem, Word(other), Word(item)), 1u) << nError();
  item->Release();
  ASSERT_EQ(nCall(kDescribeFile, Word(other)), 1u) << nError();
  other->Release();
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Other"), Word(u"")), 1u) << nError();
  EXPECT_EQ(nCall(kCopyBetweenAliases, Word(&result), Word(u"Memo"), Word(u"Other"), 1), 0u);
  EXPECT_EQ(nError(), 70500) << "two different files (70109 as published)";
  ASSERT_NE(context_->LastError().pszMessage, nullptr);
  EXPECT_NE(std::u16string(context_->LastError().pszMessage).find(u"Memo and Other are not names of the same"),
            std::u16string::npos);
}

TEST_F(ContextDescriptions, TheSizeOfADataFileAndOfTheCompanionsAsked) {
  const auto bytes = [&](const char* file) { return std::filesystem::file_size(folder_ + "/" + file); };
  // Both files must hold something, or a row that left one of them out would give the same sum as
  // a row that counted it.
  ASSERT_GT(bytes("notes.fic"), 0u);
  ASSERT_GT(bytes("notes.ndx"), 0u);
  struct Row {
    uint32_t options;
    uint64_t size;
  };
  // Bit 0x1 counts the data file and bit 0x2 the index, and the sizes are added: with 200 and 100
  // bytes, 0x3 would give 300. Bits for companions the file does not have add nothing. All sixteen
  // low bits are accepted; 0x10000 is the first one refused.
  const Row rows[] = {{0x1, bytes("notes.fic")},
                      {0x3, bytes("notes.fic") + bytes("notes.ndx")},
                      {0x2, bytes("notes.ndx")},
                      {0xC, 0},  // no memo, no full-text index described
                      {0xFFFF, bytes("notes.fic") + bytes("notes.ndx")}};
  for (const Row& row : rows) {
    CTypedValue value;
    ASSERT_EQ(nCall(kGetDataFileSize, Word(&value), Word(u"Notes"), row.options), 1u) << nError();
    EXPECT_EQ(value.nType(), kTypeUInt64);
    uint64_t size = 0;
    value.nGetRaw(&size);
    EXPECT_EQ(size, row.size) << row.options;
  }
  CTypedValue value;
  EXPECT_EQ(nCall(kGetDataFileSize, Word(&value), Word(u"Notes"), 0x10000), 0u);
  EXPECT_EQ(nError(), kErrOption);
  EXPECT_EQ(nCall(kGetDataFileSize, Word(&value), Word(u"Nobody"), 1), 0u);
  EXPECT_NE(nError(), 0);
}

TEST_F(ContextDescriptions, TheSizeOfADataFileOfALocalConnectionByItsPath) {
  const uint64_t data = std::filesystem::file_size(folder_ + "/notes.fic");
  const uint64_t index = std::filesystem::file_size(folder_ + "/notes.ndx");
  struct Row {
    std::u16string path;
    uint32_t options;
    uint64_t size;
  };
  const Row rows[] = {{u".\\notes.fic", 0x1, data},
                      {u".\\notes.fic", 0x3, data + index},
                      {device_ + u"notes.fic", 0x2, index},
                      {u".\\notes", 0x2, 0},  // no file of that path
                      {u".\\missing.fic", 0xF, 0}};
  for (const Row& row : rows) {
    CTypedValue value;
    ASSERT_EQ(nCall(kGetPhysicalFileSize, Word(&value), Word(u"Local"), Word(row.path.c_str()), row.options), 1u)
        << nError();
    uint64_t size = 99;
    value.nGetRaw(&size);
    EXPECT_EQ(size, row.size) << Utf16ToUtf8(row.path) << " " << row.options;
  }
  // Holds 7 as a 32-bit integer beforehand. The call for the provider's connection succeeds
  // without writing, which shows in the type staying as it was; an unknown connection is a failure
  // instead.
  CTypedValue untouched;
  untouched.SetInt32(7);
  EXPECT_EQ(nCall(kGetPhysicalFileSize, Word(&untouched), Word(u"Provided"), Word(u".\\notes.fic"), 1), 1u);
  EXPECT_EQ(untouched.nType(), kTypeInt32) << "an access provider measures nothing";
  EXPECT_EQ(nCall(kGetPhysicalFileSize, Word(&untouched), Word(u"Nowhere"), Word(u".\\notes.fic"), 1), 0u);
  EXPECT_NE(nError(), 0);
}

}  // namespace
