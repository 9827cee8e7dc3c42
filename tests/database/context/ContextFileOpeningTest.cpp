// Opening and creating data files by logical name through the context's
// table: the access modes a program may give, a file that is not there,
// which the program can test and go on from, and names standing for
// several files (a group of the analysis, a list, "*").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/text/Utf8.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The number an unknown name of a list is published under.
constexpr int32_t kUnknownNameInList = 70055;

fixture::AnalysisFile File(const char16_t* name, const std::u16string& physical) {
  fixture::AnalysisFile file;
  file.name = name;
  file.physicalName = physical.c_str();
  fixture::AnalysisItem size;
  size.name = u"Size";
  size.type = 5;
  size.size = 4;
  file.items = {size};
  return file;
}

class ContextFileOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-open-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(folder_).filename().string());
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + name + u"\\";
    const std::u16string contact = name + u"\\contact", visit = name + u"\\visit";
    fixture::AnalysisSpec spec;
    spec.name = u"Book";
    spec.files = {File(u"Contact", contact), File(u"Visit", visit)};
    spec.groups = {{u"Everyone", {u"Contact", u"Visit"}}};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"book.wdd").c_str()), Word(u"")), 1u);
  }
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0) {
    return nCallContext(context_, position, a1, a2, a3, 0, 0);
  }

  bool bExists(const char* file) const { return std::filesystem::exists(folder_ + "/" + file); }
  void CloseAll() { ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u); }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
};

TEST_F(ContextFileOpening, OnlyTheThreeAccessModesOpenAFile) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  const struct {
    uint32_t mode;
    bool opens;
  } rows[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {0xFFFFFFFF, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(nCall(kOpOpenFile, Word(u"Contact"), Word(u""), row.mode), row.opens ? 1u : 0u) << row.mode;
    EXPECT_EQ(context_->nStatus(), row.opens ? kErrorLevelNone : kErrorLevelError) << row.mode;
    nCall(kOpCloseFiles, Word(u"*"));
  }
}

TEST_F(ContextFileOpening, AFileThatIsNotThereFailsAtLevelTwoForEveryWayOfNamingIt) {
  for (const char16_t* name : {u"Contact", u"*"}) {
    EXPECT_EQ(nCall(kOpOpenFile, Word(name), Word(u""), 2), 0u);
    EXPECT_EQ(context_->nStatus(), kErrorLevelWarning) << Utf16ToUtf8(name);
    EXPECT_EQ(context_->LastError().nSystemError, 2) << Utf16ToUtf8(name);
  }
  EXPECT_FALSE(bExists("contact.fic")) << "nothing created";
}

TEST_F(ContextFileOpening, AFileThatCannotBeWrittenOpensReadOnlyUnlessWritingIsAskedFor) {
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  CloseAll();
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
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
  for (const char16_t* names : {u"Everyone", u"Contact,Visit", u" Visit , Contact", u"*"}) {
    const std::string shown = Utf16ToUtf8(names);
    ASSERT_EQ(nCall(kOpCreateIfAbsent, Word(names), Word(u"")), 1u) << shown;
    EXPECT_TRUE(bExists("contact.fic") && bExists("visit.fic")) << shown;
    CloseAll();
    EXPECT_EQ(nCall(kOpOpenFile, Word(names), Word(u""), 2), 1u) << shown;
    CloseAll();
    std::filesystem::remove(folder_ + "/contact.fic");
    std::filesystem::remove(folder_ + "/visit.fic");
    std::filesystem::remove(folder_ + "/contact.ndx");
    std::filesystem::remove(folder_ + "/visit.ndx");
  }
}

TEST_F(ContextFileOpening, AListWithANameTheAnalysisLacksOpensNothing) {
  for (uint32_t operation : {uint32_t(kOpCreateIfAbsent), uint32_t(kOpOpenFile)}) {
    EXPECT_EQ(nCall(operation, Word(u"Contact,Nobody"), Word(u""), 2), 0u) << operation;
    EXPECT_EQ(context_->LastError().nCode, kUnknownNameInList) << operation;
    EXPECT_FALSE(bExists("contact.fic")) << operation;
  }
}

}  // namespace
