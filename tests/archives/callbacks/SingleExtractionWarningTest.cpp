// The warning after twenty extractions of one entry each, on a real
// execution context whose project listens for warnings: reached through the
// manager's extraction of one entry, once in the life of the archive, and
// not counting what a bulk extraction extracts.
#include <gtest/gtest.h>

#include "archives/manager/ArchiveManager.h"
#include "tests/archives/ArchiveFixtures.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/project/ProjectLink.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

constexpr uint32_t kListensToSecondWarnings = 0x100000;
constexpr int32_t kWarningCode = 420163;

class SingleExtractionWarningTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    SProjectLink* link = pNewProjectLink(&project);
    ASSERT_NE(link, nullptr);
    TakeProjectLink(link);
    h.context.m_pProjectLink = link;
    project.nListening = kListensToSecondWarnings;
    manager = new CArchiveManager;
    manager->AddRef();
    ASSERT_EQ(manager->nCreate(u"z", Device("z.zip"), 0), 0);
    ASSERT_EQ(manager->nAddBuffer(u"z", MixedBytes(500, 1), 0, true, u"a.txt"), 0);
    ASSERT_EQ(manager->nAddBuffer(u"z", MixedBytes(300, 2), 0, true, u"b.txt"), 0);
  }
  void TearDown() override {
    EXPECT_EQ(manager->Release(), 0);
    ArchiveTest::TearDown();
  }
  // Extracts a.txt one by one n times, in a language call of the context.
  void ExtractOne(int n, IExecContext* context) {
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(manager->nExtractTo(u"z", u"a.txt", Device("out"), 0, RefusingDiskPrompt, 0, 0, context), 0);
  }
  size_t Warnings() const {
    size_t n = 0;
    for (const auto& report : project.reports) n += report.nCode == kWarningCode;
    return n;
  }

  sourcetest::CTestProject project;
  CInterpreterHarness h;
  CArchiveManager* manager = nullptr;
};

TEST_F(SingleExtractionWarningTest, TheTwentiethSingleExtractionWarnsOnce) {
  ExtractOne(19, &h.context);
  EXPECT_TRUE(project.reports.empty());
  ExtractOne(1, &h.context);
  ASSERT_EQ(project.reports.size(), 1u);
  EXPECT_EQ(project.reports[0].nCode, kWarningCode);
  EXPECT_EQ(project.reports[0].nLevel, 0x10002) << "a warning of the kind the listener took";
  ExtractOne(30, &h.context);
  EXPECT_EQ(Warnings(), 1u) << "once in the life of the archive object";
  EXPECT_EQ(ReadHost("out/a.txt"), MixedBytes(500, 1));
}

TEST_F(SingleExtractionWarningTest, BulkExtractionsAreNotCounted) {
  ExtractOne(19, &h.context);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(manager->nExtractAll(u"z", Device("all"), 0, RefusingDiskPrompt, {}, 0), 0);
  EXPECT_TRUE(project.reports.empty()) << "the ten files of the bulk extractions are not counted";
  ExtractOne(1, &h.context);
  EXPECT_EQ(Warnings(), 1u);
}

TEST_F(SingleExtractionWarningTest, NoWarningWithoutAListeningContextAtTheTwentieth) {
  project.nListening = 0x80000;  // warnings of another kind only
  ExtractOne(20, &h.context);
  EXPECT_TRUE(project.reports.empty());
  project.nListening = kListensToSecondWarnings;
  ExtractOne(5, &h.context);
  EXPECT_TRUE(project.reports.empty()) << "the count went past twenty";
}

TEST_F(SingleExtractionWarningTest, NoWarningOutsideALanguageCall) {
  ExtractOne(19, &h.context);
  ExtractOne(1, nullptr);
  ExtractOne(5, &h.context);
  EXPECT_TRUE(project.reports.empty()) << "the twentieth had no progress context";
}

}  // namespace
