// The links of the analysis checked by the writes of a data source: an
// order needs its buyer among the customers, a customer whose link refuses
// deletion or modification keeps its number while orders hold it, the
// refused write leaves no record or key entry behind, the skip option and
// the switched-off rules let the write through, cascading rules delete or
// renumber the orders, clearing rules empty their buyer, and a customer
// whose orders need one cannot go without a rule.
#include <gtest/gtest.h>

#include <cstring>

#include "database/datasource/FileDataSource.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/database/datasource/LinkedSourcesFixture.h"

namespace {

// Passed as the options of an add or a delete, it lets that one write through without the link
// checks; other writes keep them.
constexpr uint32_t kSkipIntegrity = 0x10000;

// The two source pointers stay null until Open or the test body sets them, and the helpers use
// them unchecked, so one of these must run first. The helpers send their writes through Refusal,
// so an error comes back as its number and 0 means the write went through.
class LinkIntegrityTest : public LinkedSourcesTest {
 protected:
  // The context has to exist before Source is called, because Source asks it for the file. With -1
  // a customer may hold several orders, as Fill needs; a limit of 1 already refuses the second.
  void Open(uint32_t flags = kLinkDeleteRefuse | kLinkModifyRefuse, int32_t ordersPerCustomer = -1) {
    context_ = pContextWith(Shop(flags, ordersPerCustomer));
    customers_ = Source(u"Customer");
    orders_ = Source(u"Orders");
  }
  // Customer 7 with orders 1 and 2, customer 8 without; answers the
  // record number of customer 7.
  int64_t Fill() {
    EXPECT_EQ(AddCustomer(7), 0u);
    // Taken before customer 8 is added, since that add moves the current record. The checks here
    // are EXPECT because an ASSERT cannot be used in a function that returns a value.
    const int64_t customer = customers_->wGetCurrentRecordNumber();
    EXPECT_EQ(AddCustomer(8), 0u);
    EXPECT_EQ(AddOrder(1, 7), 0u);
    EXPECT_EQ(AddOrder(2, 7), 0u);
    return customer;
  }
  // Reads the record first so that it is the current one, then changes Id in the working record
  // and writes it back. After a refusal the working record still holds the new number, so a test
  // must read again to see what is stored.
  uint32_t Renumber(int64_t customer, int32_t id) {
    EXPECT_TRUE(customers_->bReadRecord(customer, 0, 0, true));
    Set(*customers_, 0, id);
    return Refusal([&] { customers_->bModifyRecord(0, 0); });
  }
  uint32_t AddCustomer(int32_t id) {
    Set(*customers_, 0, id);
    return Refusal([&] { customers_->bAddRecord(0); });
  }
  uint32_t AddOrder(int32_t number, int32_t buyer, uint32_t options = 0) {
    Set(*orders_, 0, number);
    Set(*orders_, 1, buyer);
    return Refusal([&] { orders_->bAddRecord(options); });
  }
  // How many orders (up to 3) hold the buyer in their key.
  int32_t OrdersOf(int32_t buyer) {
    const CItemDescription& item = *orders_->pGetDescription()->pGetItem(1);
    const auto* value = reinterpret_cast<const uint8_t*>(&buyer);
    // Asks the key for exactly n entries, from 0 up. With two orders of customer 7 the questions
    // for 0 and 1 fail and the one for 2 succeeds, giving 2. A result of 3 means that none of
    // these counts fitted.
    for (int32_t n = 0; n < 3; ++n)
      if (orders_->pGetPhysicalFile()->CheckKeyValue(item, value, 4, n, n, nullptr)) return n;
    return 3;
  }

  // Neither pointer is released by the tests; TearDown gives back the context they came from.
  CFileDataSource* customers_ = nullptr;
  CFileDataSource* orders_ = nullptr;
};

TEST_F(LinkIntegrityTest, AnOrderNeedsItsBuyerAndARefusedOneLeavesNothing) {
  Open();
  ASSERT_EQ(AddCustomer(7), 0u);
  EXPECT_EQ(AddOrder(1, 7), 0u);
  EXPECT_EQ(AddOrder(2, 8), uint32_t(kErrLinkOwnerMissing));
  EXPECT_EQ(orders_->wGetRecordCount(), 1);
  // The key is counted apart from the records, so an entry left by the refused write would show
  // even with a correct record count.
  EXPECT_EQ(OrdersOf(8), 0);
  // The number of the refused order stays free.
  EXPECT_EQ(AddOrder(2, 7), 0u);
  EXPECT_EQ(OrdersOf(7), 2);
}

TEST_F(LinkIntegrityTest, ALinkTheProgramDeclaresCountsFromTheNextWrite) {
  fixture::AnalysisSpec shop = Shop(0, -1);
  CAnalysisLink buys;
  buys.name = shop.links[0].name;
  buys.sourceFile = u"Customer";
  buys.sourceItem = u"Id";
  buys.sourceMinimum = buys.sourceMaximum = 1;
  buys.targetFile = u"Orders";
  buys.targetItem = u"Buyer";
  // The link is taken out of the analysis here and given to the open context later; Shop supplies
  // just the two files and the link's name.
  shop.links.clear();
  context_ = pContextWith(shop);
  customers_ = Source(u"Customer");
  orders_ = Source(u"Orders");
  ASSERT_EQ(AddCustomer(7), 0u);
  // This write has to come before DescribeLink: the orders settle their links while there are
  // none, so the refusal of the same buyer 9 afterwards proves that they look again.
  EXPECT_EQ(AddOrder(1, 9), 0u) << "no link yet";
  ASSERT_TRUE(context_->DescribeLink(&buys));
  EXPECT_EQ(AddOrder(2, 9), uint32_t(kErrLinkOwnerMissing)) << "the links kept by the orders are stale";
  EXPECT_EQ(AddOrder(2, 7), 0u);
}

TEST_F(LinkIntegrityTest, ACustomerGoesWhenTheOrdersWereNeverMade) {
  context_ = pContextWith(Shop(kLinkDeleteRefuse, -1));
  // Open is not used because it would open the orders too. The refusing rule must cope with a
  // linked file that does not exist and find nothing to hold the customer.
  customers_ = Source(u"Customer");
  ASSERT_EQ(AddCustomer(7), 0u);
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customers_->wGetCurrentRecordNumber()); }), 0u);
  EXPECT_EQ(customers_->wGetRecordCount(), 0);
}

TEST_F(LinkIntegrityTest, ACustomerTakesNoMoreOrdersThanTheLinkAllows) {
  // No deletion or modification rule is set, so the refusal of the second order comes from the
  // limit of 1 alone.
  Open(0, 1);
  ASSERT_EQ(AddCustomer(7), 0u);
  EXPECT_EQ(AddOrder(1, 7), 0u);
  EXPECT_EQ(AddOrder(2, 7), uint32_t(kErrLinkCardinality));
  EXPECT_EQ(OrdersOf(7), 1);
  EXPECT_EQ(orders_->wGetRecordCount(), 1);
}

TEST_F(LinkIntegrityTest, TheErrorNamesTheSourceTheItemAndTheLink) {
  Open();
  Set(*orders_, 0, 1);
  Set(*orders_, 1, 9);
  // The order is filled in by hand because AddOrder would keep just the error number, while the
  // texts attached to the error are needed here.
  const CXError error = Raised([&] { orders_->bAddRecord(0); });
  EXPECT_EQ(error.nCode, int32_t(kErrLinkOwnerMissing));
  EXPECT_EQ(Info(error, EIT_LOGICALTABLENAME), u"Orders");
  EXPECT_EQ(Info(error, EIT_ITEMNAME), u"Buyer");
  EXPECT_EQ(Info(error, EIT_LINKNAME), u"Buys");
  ASSERT_NE(error.pszMessage, nullptr);
  // The two numbers are the link's sourceMinimum and sourceMaximum, both 1 in Shop.
  EXPECT_NE(std::u16string(error.pszMessage).find(u"1 to 1 records of Customer"), std::u16string::npos);
  // The link pass puts its own message in front of the refusal's.
  ASSERT_EQ(error.nMessageIdCount(), 2u);
  EXPECT_EQ(error.nMessageId(0), uint32_t(kLinkPassMessage));
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // message begins with the heading.
  EXPECT_EQ(std::u16string(error.pszMessage).rfind(u"Integrity of the links:\r\n", 0), 0u);
}

TEST_F(LinkIntegrityTest, TheSkipOptionAndTheSwitchedOffRulesLetTheOrderIn) {
  Open();
  EXPECT_EQ(AddOrder(1, 5, kSkipIntegrity), 0u);
  int32_t previous = 0;
  ASSERT_TRUE(context_->SetIntegrityChecks(&previous, u"", u"", 0x1, 0));
  EXPECT_EQ(AddOrder(2, 6), 0u);
  ASSERT_TRUE(context_->SetIntegrityChecks(&previous, u"", u"", 0x1, 1));
  // Order 2 with the same buyer 6 is already stored, but that does not help order 3: the check
  // looks for a customer, and switching the rules on again leaves the stored rows alone. The two
  // records are orders 1 and 2.
  EXPECT_EQ(AddOrder(3, 6), uint32_t(kErrLinkOwnerMissing));
  EXPECT_EQ(orders_->wGetRecordCount(), 2);
}

TEST_F(LinkIntegrityTest, ACustomerWithOrdersIsNeitherDeletedNorRenumbered) {
  Open();
  const int64_t customer = Fill();
  const int64_t other = customer + 1;  // customer 8, without orders

  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customer); }), uint32_t(kErrLinkRefuses));
  // Crossing a customer out obeys the same deletion rule as deleting it.
  EXPECT_EQ(Refusal([&] { customers_->bCrossAt(customer); }), uint32_t(kErrLinkRefuses));
  EXPECT_EQ(customers_->wGetRecordCount(), 2);
  EXPECT_EQ(Renumber(customer, 70), uint32_t(kErrLinkRefuses));
  // The stored record and its key keep the old number.
  ASSERT_TRUE(customers_->bReadRecord(customer, 0, 0, true));
  int32_t id = 0;
  std::memcpy(&id, customers_->pGetCurrentRecordBuffer()->pGetItemValue(*customers_->pGetDescription()->pGetItem(0), 0),
              4);
  EXPECT_EQ(id, 7);
  // Id is unique, so this add passes only if the refused renumbering left no key entry for 70.
  EXPECT_EQ(AddCustomer(70), 0u);

  // A customer without orders, and the skip option, pass.
  ASSERT_TRUE(customers_->bReadRecord(other, 0, 0, true));
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(other); }), 0u);
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customer, kSkipIntegrity); }), 0u);
  // Skipping the checks also skips any work on the orders: both still name customer 7, who is
  // gone.
  EXPECT_EQ(OrdersOf(7), 2);
}

TEST_F(LinkIntegrityTest, CascadingRulesDeleteAndRenumberTheOrders) {
  Open(kLinkDeleteCascade | kLinkModifyCascade);
  const int64_t customer = Fill();
  EXPECT_EQ(Renumber(customer, 70), 0u);
  EXPECT_EQ(OrdersOf(7), 0);
  EXPECT_EQ(OrdersOf(70), 2);
  // Renumbering changes Id but not the record number, so the number from Fill still finds the
  // customer, now 70. Its orders go with it and customer 8 remains.
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customer); }), 0u);
  EXPECT_EQ(OrdersOf(70), 0);
  EXPECT_EQ(orders_->wGetRecordCount(), 0);
  EXPECT_EQ(customers_->wGetRecordCount(), 1);
}

TEST_F(LinkIntegrityTest, ACustomerCrossedOutTakesItsOrdersOutButKeepsThem) {
  Open(kLinkDeleteCascade);
  const int64_t customer = Fill();
  EXPECT_EQ(Refusal([&] { customers_->bCrossAt(customer); }), 0u);
  // The key no longer finds the orders, although their records 1 and 2 still exist as crossed out.
  EXPECT_EQ(OrdersOf(7), 0);
  CPhysicalFile& orders = *orders_->pGetPhysicalFile();
  EXPECT_EQ(orders.GetRecordState(1), uint32_t(kStateCrossedOut));
  EXPECT_EQ(orders.GetRecordState(2), uint32_t(kStateCrossedOut));
}

TEST_F(LinkIntegrityTest, ClearingRulesEmptyTheBuyerOfTheOrders) {
  Open(kLinkDeleteClear | kLinkModifyClear);
  const int64_t customer = Fill();
  EXPECT_EQ(Renumber(customer, 70), 0u);
  EXPECT_EQ(OrdersOf(7), 0);
  EXPECT_EQ(OrdersOf(70), 0);
  // A cleared buyer is stored as 0 and stays in the key under that value, although no customer 0
  // exists; the need for a customer does not stop the clearing.
  EXPECT_EQ(OrdersOf(0), 2);
  EXPECT_EQ(orders_->wGetRecordCount(), 2);
  ASSERT_EQ(AddOrder(3, 70), 0u);
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customer); }), 0u);
  // Order 3 was added for customer 70 after the renumbering, so the deletion clears it too and it
  // joins orders 1 and 2.
  EXPECT_EQ(OrdersOf(0), 3);
  EXPECT_EQ(orders_->wGetRecordCount(), 3);
}

TEST_F(LinkIntegrityTest, WithoutARuleACustomerWhoseOrdersNeedOneStays) {
  Open(0);
  const int64_t customer = Fill();
  // The orders need a customer and no rule says what becomes of them, so the error differs from
  // that of a refusing rule.
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customer); }), uint32_t(kErrLinkedRecordsLeft));
  EXPECT_EQ(Renumber(customer, 70), uint32_t(kErrLinkedRecordsLeft));
  EXPECT_EQ(customers_->wGetRecordCount(), 2);
  EXPECT_EQ(OrdersOf(7), 2);
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(customer, kSkipIntegrity); }), 0u);
}

// Employees (Id unique, Boss with duplicates) whose boss is an employee:
// deleting one takes those under it away, down the chain.
TEST_F(LinkIntegrityTest, ALinkWithinOneFileCascadesDownItsChain) {
  fixture::AnalysisFile staff = Table(u"Staff", u"staff", {u"Id", u"Boss"});
  staff.items[0].keyWord = kKeyUnique;
  staff.items[1].keyWord = kKeyWithDuplicates;
  fixture::AnalysisLinkSpec manages;
  manages.name = u"Manages";
  manages.sourceFile = manages.targetFile = u"Staff";
  manages.sourceItem = u"Id";
  manages.targetItem = u"Boss";
  manages.sourceMinimum = manages.sourceMaximum = 1;
  manages.flags = kLinkDeleteCascade;
  fixture::AnalysisSpec spec;
  spec.name = u"Firm";
  spec.files = {staff};
  spec.links = {manages};
  context_ = pContextWith(spec);
  CFileDataSource& source = *Source(u"Staff");
  // Employee 1 is its own boss, so the first row has to satisfy the link by itself. The later rows
  // name a boss stored before them; another order would be refused.
  const int32_t rows[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 1}};
  for (const auto& row : rows) {
    Set(source, 0, row[0]);
    Set(source, 1, row[1]);
    ASSERT_EQ(Refusal([&] { source.bAddRecord(0); }), 0u) << row[0];
  }
  Set(source, 0, 6);
  Set(source, 1, 9);
  EXPECT_EQ(Refusal([&] { source.bAddRecord(0); }), uint32_t(kErrLinkOwnerMissing));
  // Record 2 is employee 2. Employee 3 has boss 2 and employee 4 has boss 3, so both follow,
  // leaving 1 and 5.
  EXPECT_EQ(Refusal([&] { source.bDeleteAt(2); }), 0u);
  EXPECT_EQ(source.wGetRecordCount(), 2);
  // Employee 5 follows its boss, and employee 1 names itself, so the cascade must also end when it
  // comes back to the record being deleted.
  EXPECT_EQ(Refusal([&] { source.bDeleteAt(1); }), 0u);
  EXPECT_EQ(source.wGetRecordCount(), 0);
}

}  // namespace
