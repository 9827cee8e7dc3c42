#pragma once
// The fixture of the tests that write through the data sources of linked
// files: customers and their orders joined by a link, the context made
// from their analysis, its sources by name, raw values set in their
// current records and the error number of a refused write.
#include <functional>
#include <vector>

#include "database/datasource/FileDataSource.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/records/RecordBuffer.h"
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

class LinkedSourcesTest : public EngineCoreTest {
 protected:
  // Customer (Id unique) and Orders (Number unique, Buyer with
  // duplicates), joined by Buys from Customer.Id to Orders.Buyer: every
  // order has one customer; the rules of deletion and modification are
  // the flags'. Orders may hold more items after these two.
  static fixture::AnalysisSpec Shop(uint32_t flags, int32_t ordersPerCustomer,
                                    std::vector<const char16_t*> orderItems = {u"Number", u"Buyer"}) {
    fixture::AnalysisFile customer = Table(u"Customer", u"cust", {u"Id"});
    customer.items[0].keyWord = kKeyUnique;
    fixture::AnalysisFile orders = Table(u"Orders", u"orders", orderItems);
    orders.items[0].keyWord = kKeyUnique;
    orders.items[1].keyWord = kKeyWithDuplicates;
    fixture::AnalysisLinkSpec buys;
    buys.name = u"Buys";
    buys.sourceFile = u"Customer";
    buys.sourceItem = u"Id";
    buys.sourceMinimum = 1;
    buys.sourceMaximum = 1;
    buys.targetFile = u"Orders";
    buys.targetItem = u"Buyer";
    buys.targetMaximum = ordersPerCustomer;
    buys.flags = flags;
    fixture::AnalysisSpec spec;
    spec.name = u"Shop";
    spec.files = {customer, orders};
    spec.links = {buys};
    return spec;
  }
  void TearDown() override {
    if (context_) manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  CFileDataSource* Source(const char16_t* name) {
    auto* source = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(name, kNeedReadWrite, true, u""));
    EXPECT_NE(source, nullptr);
    return source;
  }
  static void Set(CFileDataSource& source, uint32_t item, int32_t value) {
    const CItemDescription& description = *source.pGetDescription()->pGetItem(item);
    source.pGetCurrentRecordBuffer()->WriteRawValue(description, reinterpret_cast<const uint8_t*>(&value), 4, 0);
  }
  // The number of the write's error (1 for a system error), 0 when it
  // succeeded.
  static uint32_t Refusal(const std::function<void()>& write) {
    try {
      write();
    } catch (_CXErrorModule7& error) {
      return error.Error().nCode ? uint32_t(error.Error().nCode) : 1;
    }
    return 0;
  }

  CDatabaseContext* context_ = nullptr;
};

}  // namespace
