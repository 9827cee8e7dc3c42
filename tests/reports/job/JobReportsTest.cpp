// The reports a print job holds: found by name without regard to case,
// the first one told apart, the current one while a document is open, and
// each leaving the job once it has run.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/engine/job/PrintJob.h"
#include "reports/engine/layout/ReportLayout.h"

namespace reports {
namespace {

CReportDefinition* Named(const char16_t* name) {
  auto* definition = new CReportDefinition();
  definition->SetName(name);
  return definition;
}

TEST(JobReports, ReportsAreFoundByNameAndLeaveTheJobOnceRun) {
  CPrintJob job(nullptr, nullptr);
  CReportDefinition* first = Named(u"RPT_Customers");
  CReportDefinition* second = Named(u"RPT_Orders");
  ASSERT_TRUE(job.AddReport(*first, nullptr));
  ASSERT_TRUE(job.AddReport(*second, nullptr));
  first->Release();
  second->Release();
  bool isFirst = false;
  CReportLayout* orders = job.pFindReport(u"rpt_ORDERS", &isFirst);
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(&orders->Definition(), second);
  EXPECT_FALSE(isFirst);
  ASSERT_NE(job.pFindReport(u"RPT_CUSTOMERS", &isFirst), nullptr);
  EXPECT_TRUE(isFirst);
  EXPECT_EQ(job.pFindReport(u"RPT_Customer", &isFirst), nullptr) << "a shorter name is another name";
  EXPECT_TRUE(job.bHasReportName(u"rpt_customers"));
  EXPECT_FALSE(job.bHasReportName(u""));
  EXPECT_EQ(job.pCurrentLayout(), nullptr) << "no document open";
  job.state = 0;
  EXPECT_EQ(job.pCurrentLayout(), orders) << "the last report while a document is open";
  job.state = -1;
  CXError error;
  EXPECT_FALSE(job.RunReport(orders, &error)) << "no printing object";
  EXPECT_EQ(job.pFindReport(u"RPT_Orders", nullptr), nullptr);
  EXPECT_TRUE(job.bHasReportName(u"RPT_Orders")) << "its name stays among the job's names";
  job.Stop();
  EXPECT_TRUE(job.RunReport(job.pFindReport(u"RPT_Customers", nullptr), &error)) << "a stopped job runs nothing";
}

}  // namespace
}  // namespace reports
