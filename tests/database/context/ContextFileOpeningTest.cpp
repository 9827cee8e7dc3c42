// Opening data files by logical name through the context's table: the
// access modes a program may give, and a file that is not there, which
// the program can test and go on from.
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

class ContextFileOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-open-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(folder_).filename().string());
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + name + u"\\";
    fixture::AnalysisFile file;
    file.name = u"Contact";
    const std::u16string physical = name + u"\\contact";
    file.physicalName = physical.c_str();
    fixture::AnalysisItem size;
    size.name = u"Size";
    size.type = 5;
    size.size = 4;
    file.items = {size};
    fixture::AnalysisSpec spec;
    spec.name = u"Book";
    spec.files = {file};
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
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/contact.fic")) << "nothing created";
}

}  // namespace
