// Local views through the database context: a view of chosen items of a
// data file with a selection and a sort, read forward and backward,
// searched, sorted again and destroyed; its rows against a model of the
// same records; the fill on a worker read while it runs; the rows written
// back to the file; and the failures that leave no view behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/ViewBuilder.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineFiles.h"
#include "database/descriptions/FileDescription.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "platform/DevicePaths.h"
#include "platform/ui/Input.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Runs views over a real data file of two integer items and compares what they return with vectors
// of SRow computed in the test. The fixture writes the analysis, opens it and creates Orders; Fill
// adds records by a fixed formula, Create makes a view, and Rows walks it through the context's
// read calls. ContextQueryResults goes one level lower: it builds result sources straight from the
// core, which the tests must release themselves. A view reads the records as its fill finds them,
// so tests add records before creating it. The helpers work on whatever context_ points to.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Equality covers both fields, so comparing two vectors checks the number of rows, their order and
// their contents at once.
struct SRow {
  int32_t code = 0;
  int32_t amount = 0;
  bool operator==(const SRow& other) const { return code == other.code && amount == other.amount; }
};

class ContextLocalViews : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-localviews-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // The physical name begins with the temporary folder's own name and has no leading backslash,
    // unlike the device path above it.
    physical_ = Utf8ToUtf16(name) + u"\\orders";
    fixture::AnalysisFile orders;
    orders.name = u"Orders";
    orders.physicalName = physical_.c_str();
    for (const char16_t* item : {u"Code", u"Amount"}) {
      fixture::AnalysisItem column;
      column.name = item;
      column.type = 5;
      // Rows in the derived fixture copies exactly four bytes per item into an int32_t, so this
      // size and that copy must change together.
      column.size = 4;
      orders.items.push_back(column);
    }
    fixture::AnalysisSpec shop;
    shop.name = u"Shop";
    shop.files = {orders};
    const fixture::Bytes bytes = fixture::WriteAnalysis(shop);
    std::ofstream(folder_ + "/shop.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCallContext(context_, kOpOpenAnalysis, Word((device + u"shop.wdd").c_str()), Word(u"")), 1u);
    // Comes after the analysis is opened, because the name Orders is described there.
    ASSERT_EQ(nCallContext(context_, kOpCreateFile, Word(u"Orders"), Word(u"")), 1u) << context_->LastError().nCode;
  }
  void TearDown() override {
    if (context_) nCallContext(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Sets items 1 (Code) and 2 (Amount), then adds the record; it serves a view as well as the
  // file. A failed ASSERT leaves only this function, and the caller goes on.
  void Add(const std::u16string& file, int32_t code, int32_t amount) {
    CTypedValue value;
    value.SetInt32(code);
    ASSERT_TRUE(context_->SetItemValue(file, 1, -1, u"", value));
    value.SetInt32(amount);
    ASSERT_TRUE(context_->SetItemValue(file, 2, -1, u"", value));
    ASSERT_TRUE(context_->AddRecord(file, 0)) << nError();
  }
  // Records with codes 1..count and amounts that repeat.
  std::vector<SRow> Fill(int32_t count) {
    std::vector<SRow> rows;
    for (int32_t code = 1; code <= count; ++code) {
      // Codes 1 to 5 give 37, 74, 11, 48 and 85. As 37 and 100 share no factor, the first 100
      // codes have 100 different amounts, and code 101 starts again at 37.
      const int32_t amount = (code * 37) % 100;
      Add(u"Orders", code, amount);
      rows.push_back({code, amount});
    }
    return rows;
  }
  int32_t Item(const std::u16string& file, int32_t item) {
    CTypedValue value;
    // EXPECT is used because ASSERT cannot leave a function that returns a value. If no number is
    // obtained, the result stays 0.
    EXPECT_TRUE(context_->GetItemValue(&value, file, item, -1, u"")) << nError();
    int32_t number = 0;
    value.nConvert(kTypeInt32, 0, nullptr);
    value.nGetInt32(&number);
    return number;
  }
  SRow Current(const std::u16string& view) { return {Item(view, 1), Item(view, 2)}; }
  // The rows of the view in its order, forward or backward.
  std::vector<SRow> Rows(const std::u16string& view, bool backward = false) {
    std::vector<SRow> rows;
    // Each read moves the current record of the view, so a caller loses its position by calling
    // Rows.
    bool found = backward ? context_->ReadLast(view, u"", 0) : context_->ReadFirst(view, u"", 0);
    while (found) {
      rows.push_back(Current(view));
      found = backward ? context_->ReadPrevious(view, u"", 0) : context_->ReadNext(view, u"", 0);
    }
    return rows;
  }
  bool Create(const std::u16string& view, const char16_t* items, const char16_t* sort, const char16_t* selection,
              uint32_t options) {
    // Null and empty differ: a null argument reaches CreateViewEx as a null pointer, an empty one
    // as the address of an empty text. The locals keep the texts alive during the call.
    const std::u16string list = items ? items : u"", sorted = sort ? sort : u"";
    CTypedValue condition;
    // Without a selection the value stays as constructed, and its own type is what goes along with
    // it.
    if (selection) condition.SetString(selection);
    return context_->CreateViewEx(view, u"Orders", items ? &list : nullptr, sort ? &sorted : nullptr, condition,
                                  condition.nLowType(), options, 0);
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

TEST_F(ContextLocalViews, AViewKeepsTheSelectedRowsInTheOrderOfItsSort) {
  std::vector<SRow> model = Fill(60);
  ASSERT_TRUE(Create(u"Big", u"Code,Amount", u"-Amount,Code", u"Amount >= 50", 0)) << nError();
  std::erase_if(model, [](const SRow& row) { return row.amount < 50; });
  std::stable_sort(model.begin(), model.end(), [](const SRow& a, const SRow& b) {
    // Swapping a and b for the amount alone sorts it downwards while the code goes upwards. For
    // {27, 99} and {8, 96} it compares (96, 27) with (99, 8), which is less, so 99 comes first.
    return std::tie(b.amount, a.code) < std::tie(a.amount, b.code);
  });
  EXPECT_EQ(Rows(u"Big"), model);
  std::vector<SRow> backward = model;
  std::reverse(backward.begin(), backward.end());
  // Reads from the last record with ReadPrevious, so the backward walk is checked by itself and
  // not derived from the forward one.
  EXPECT_EQ(Rows(u"Big", true), backward);
  int64_t count = -1;
  EXPECT_TRUE(context_->DoGetRecordCount(&count, u"Big", 0, 0));
  EXPECT_EQ(count, int64_t(model.size()));
}

TEST_F(ContextLocalViews, AViewIsSearchedSortedAgainAndDestroyed) {
  std::vector<SRow> model = Fill(40);
  ASSERT_TRUE(Create(u"Seen", u"*", u"Amount", nullptr, 0)) << nError();
  CTypedValue wanted;
  // The 40 amounts are all different, so the value stands for one row: model[7] is code 8 with
  // amount 96.
  wanted.SetInt32(model[7].amount);
  ASSERT_TRUE(context_->SearchFirstByValue(u"Seen", u"Amount", &wanted, 0)) << nError();
  EXPECT_EQ(Item(u"Seen", 2), model[7].amount);
  const std::u16string byCode = u"-Code";
  ASSERT_TRUE(context_->SortView(u"Seen", &byCode)) << nError();
  std::vector<SRow> expected = model;
  // The model was built with rising codes, so reversing it gives the order of -Code.
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(Rows(u"Seen"), expected);
  const std::u16string name = u"Seen";
  EXPECT_TRUE(context_->DestroyView(&name));
  // The name must be gone from the core's open sources, and a read by that name then fails.
  EXPECT_EQ(context_->Core().pFindOpenDataSource(u"Seen"), nullptr);
  EXPECT_FALSE(context_->ReadFirst(u"Seen", u"", 0));
}

TEST_F(ContextLocalViews, TheRowsOfAWorkerFillAreReadWhileItRunsAndCountedWhenItEnds) {
  const std::vector<SRow> model = Fill(3000);
  ASSERT_TRUE(Create(u"Live", u"Code,Amount", nullptr, nullptr, 0)) << nError();
  // Nothing waits between Create and this read, so the first row has to be served whether or not
  // the fill has ended.
  ASSERT_TRUE(context_->ReadFirst(u"Live", u"", 0)) << nError();
  EXPECT_EQ(Current(u"Live"), model.front());
  // Without a sort the rows come in the order they were added to the file, which is that of the
  // model.
  EXPECT_EQ(Rows(u"Live"), model);
  int64_t count = -1;
  EXPECT_TRUE(context_->DoGetRecordCount(&count, u"Live", 0, 0));
  EXPECT_EQ(count, 3000);
}

TEST_F(ContextLocalViews, TheRowsWrittenBackReachTheFile) {
  Fill(5);
  ASSERT_TRUE(Create(u"Edit", u"Code,Amount", u"Code", nullptr, 0x4 | 0x1000)) << nError();
  // The second row modified, the fourth deleted, a new row added.
  ASSERT_TRUE(context_->ReadFirst(u"Edit", u"", 0));
  // The view is sorted by Code, so this moves from code 1 to code 2, whose amount changes from 74
  // to 999.
  ASSERT_TRUE(context_->ReadNext(u"Edit", u"", 0));
  CTypedValue value;
  value.SetInt32(999);
  ASSERT_TRUE(context_->SetItemValue(u"Edit", 2, -1, u"", value));
  ASSERT_TRUE(context_->ModifyRecord(u"Edit", 0, 0)) << nError();
  // Two steps, past code 3, which stays untouched, to code 4, which is deleted.
  ASSERT_TRUE(context_->ReadNext(u"Edit", u"", 0));
  ASSERT_TRUE(context_->ReadNext(u"Edit", u"", 0));
  ASSERT_TRUE(context_->DeleteRecord(u"Edit", 0)) << nError();
  // Adds to the view; the record reaches Orders only with ViewToFile.
  Add(u"Edit", 6, 66);
  ASSERT_TRUE(context_->ViewToFile(u"Edit")) << nError();
  const std::u16string orders = u"Orders";
  std::vector<SRow> file;
  for (bool found = context_->ReadFirst(orders, u"", 0); found; found = context_->ReadNext(orders, u"", 0))
    file.push_back(Current(orders));
  // The record freed by the deletion takes the new one.
  std::sort(file.begin(), file.end(), [](const SRow& a, const SRow& b) { return a.code < b.code; });
  const std::vector<SRow> expected = {{1, 37}, {2, 999}, {3, 11}, {5, 85}, {6, 66}};
  EXPECT_EQ(file, expected);
  // A second pass finds every row carried already.
  ASSERT_TRUE(context_->ViewToFile(u"Edit")) << nError();
  int64_t count = -1;
  EXPECT_TRUE(context_->DoGetRecordCount(&count, u"Orders", 0, 0));
  // Five records less one deleted plus one added. If the second pass carried the new row again,
  // the count would be 6.
  EXPECT_EQ(count, 5);
}

TEST_F(ContextLocalViews, FailuresLeaveNoViewBehind) {
  Fill(3);
  // 65536 opening brackets, used below as a selection too long to be taken.
  const std::u16string longCondition(65536, u'(');
  const struct {
    const char* what;
    const char16_t* items;
    const char16_t* sort;
    const char16_t* selection;
  } rows[] = {
      {"a selection that does not read", u"*", nullptr, u"Amount >> 3"},
      {"an item the file does not have", u"Code,Price", nullptr, nullptr},
      {"a sort naming an item twice", u"*", u"Code,-Code", nullptr},
      {"a sort on an item the view does not have", u"Code", u"Amount", nullptr},
      {"a selection of 64 KB", u"*", nullptr, longCondition.c_str()},
  };
  // All the rows use the same view name, so a source left behind by one failure would be found
  // under it.
  for (const auto& row : rows) {
    EXPECT_FALSE(Create(u"Bad", row.items, row.sort, row.selection, 0)) << row.what;
    EXPECT_NE(nError(), 0) << row.what;
    EXPECT_EQ(context_->Core().pFindOpenDataSource(u"Bad"), nullptr) << row.what;
  }
}

}  // namespace

namespace {

// Rows of the model with codes in the range, amounts as Fill gives them.
std::vector<SRow> Model(int32_t from, int32_t to) {
  std::vector<SRow> rows;
  // Must stay the same formula as in Fill. Model(5, 8) is {5, 85}, {6, 22}, {7, 59}, {8, 96}.
  for (int32_t code = from; code <= to; ++code) rows.push_back({code, (code * 37) % 100});
  return rows;
}

// Compares the code alone, as the merges do, which get Code as their key.
bool bHasCode(const std::vector<SRow>& rows, int32_t code) {
  return std::any_of(rows.begin(), rows.end(), [code](const SRow& row) { return row.code == code; });
}

TEST_F(ContextLocalViews, MergesOfTwoViewsByEachOperation) {
  Fill(12);
  // First: codes 1 to 8; second: codes 5 to 12 (1000 + code 5 twice
  // through a duplicate amount is not needed: codes are unique).
  ASSERT_TRUE(Create(u"One", u"*", u"Code", u"Code <= 8", 0x1000)) << nError();
  ASSERT_TRUE(Create(u"Two", u"*", u"Code", u"Code >= 5", 0x1000)) << nError();
  const std::vector<SRow> one = Model(1, 8), two = Model(5, 12);
  const std::u16string code = u"Code";
  struct Case {
    uint32_t operation;
    std::vector<SRow> expected;
  };
  std::vector<SRow> all = one, matching, missing, difference;
  // The rows of both views one after the other, 16 in all, with codes 5 to 8 present twice.
  all.insert(all.end(), two.begin(), two.end());
  // The conditional picks the vector to append to: codes 5 to 8 go to matching, 1 to 4 to missing.
  for (const SRow& row : one) (bHasCode(two, row.code) ? matching : missing).push_back(row);
  difference = missing;
  // The difference takes what is left on either side, the first view's rows before the second's: 1
  // to 4, then 9 to 12.
  for (const SRow& row : two)
    if (!bHasCode(one, row.code)) difference.push_back(row);
  const Case cases[] = {{128, all}, {512, matching}, {1024, missing}, {256, difference}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.operation);
    ASSERT_TRUE(context_->MergeViews(u"Both", u"One", u"Two", each.operation, &code, nullptr, 0, 0)) << nError();
    EXPECT_EQ(Rows(u"Both"), each.expected);
    const std::u16string both = u"Both";
    // Frees the name Both for the next operation of the loop.
    EXPECT_TRUE(context_->DestroyView(&both));
  }
  // The join: each row of the first with the second's rows of its code.
  ASSERT_TRUE(context_->MergeViews(u"Joined", u"One", u"Two", 2048, &code, &code, 0, 0)) << nError();
  // Codes are unique in both views, so each match gives one joined row; Rows reads its items 1 and
  // 2.
  EXPECT_EQ(Rows(u"Joined"), matching);
}

TEST_F(ContextLocalViews, EscapeStopsAFillThatMayBeInterruptedAndLeavesNoView) {
  Fill(2000);
  manager_.SetRunWithoutInterface(false);
  // The answer is dropped; the call is made only for what it does to the remembered state of the
  // key.
  platform::ui::KeyDownOrPressed(platform::ui::VK_ESCAPE);
  // The key is pressed again and again while the fill runs: a press from
  // before the fill is forgotten by it, a press during it stops it.
  std::atomic<bool> filling{true};
  // The thread works on locals by reference and runs until filling is false, so it has to be
  // joined before the test can return.
  std::thread presser([&] {
    while (filling) {
      platform::ui::InjectKey(platform::ui::VK_ESCAPE, true, 0);
      platform::ui::InjectKey(platform::ui::VK_ESCAPE, false, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // The result is kept and checked after the join: an ASSERT returning earlier would destroy a
  // running thread object, which ends the whole program. 0x40 is the option that lets Escape stop
  // the fill.
  const bool made = Create(u"Stopped", u"Code,Amount", u"Amount", nullptr, 0x1000 | 0x40);
  filling = false;
  presser.join();
  platform::ui::KeyDownOrPressed(platform::ui::VK_ESCAPE);
  EXPECT_FALSE(made);
  EXPECT_EQ(nError(), 70299) << "the number the program sees for an Escape stop";
  EXPECT_EQ(context_->Core().pFindOpenDataSource(u"Stopped"), nullptr);
  // Without the option the same fill runs to its end whatever the key.
  ASSERT_TRUE(Create(u"Stopped", u"Code,Amount", u"Amount", nullptr, 0x1000)) << nError();
  int64_t count = -1;
  EXPECT_TRUE(context_->DoGetRecordCount(&count, u"Stopped", 0, 0));
  EXPECT_EQ(count, 2000);
}

TEST_F(ContextLocalViews, ADuplicatedContextReadsItsOwnCursorsOnTheViewsAndKeepsTheRowsApartOnceRunAgain) {
  std::vector<SRow> model = Fill(30);
  ASSERT_TRUE(Create(u"Seen", u"Code,Amount", u"-Amount,Code", u"Amount >= 50", 0)) << nError();
  ASSERT_TRUE(Create(u"One", u"*", u"Code", u"Code <= 8", 0x1000)) << nError();
  ASSERT_TRUE(Create(u"Two", u"*", u"Code", u"Code >= 5", 0x1000)) << nError();
  const std::u16string code = u"Code";
  ASSERT_TRUE(context_->MergeViews(u"Both", u"One", u"Two", 512, &code, nullptr, 0, 0)) << nError();
  ASSERT_TRUE(context_->MergeViews(u"Joined", u"One", u"Two", 2048, &code, &code, 0, 0)) << nError();
  const std::vector<SRow> matching = Model(5, 8);
  // The filter and order of the view Seen, with the least amount as a parameter: 50 for the view
  // as created, 90 for the copy's second run.
  const auto sorted = [](std::vector<SRow> rows, int32_t least) {
    std::erase_if(rows, [&](const SRow& row) { return row.amount < least; });
    std::stable_sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) {
      return std::tie(b.amount, a.code) < std::tie(a.amount, b.code);
    });
    return rows;
  };
  const std::vector<SRow> seen = sorted(model, 50);
  ASSERT_TRUE(context_->ReadFirst(u"Seen", u"", 0));
  // Puts the cursor on the second row before the context is duplicated, so that a later check can
  // show whether the copy's reads moved it.
  ASSERT_TRUE(context_->ReadNext(u"Seen", u"", 0));
  CXError error;
  CDatabaseContext* copy = manager_.pDuplicateContext(*context_, 0, &error);
  ASSERT_NE(copy, nullptr) << error.nCode;
  CDatabaseContext* const original = context_;
  // Rows, Current and nError all use context_, so it is switched for the duration of the call. A
  // failed ASSERT inside the lambda returns only from the lambda, and the original context is
  // still put back.
  const auto in = [&](CDatabaseContext* context, const std::function<void()>& call) {
    context_ = context;
    call();
    context_ = original;
  };
  struct Case {
    const char16_t* view;
    int32_t kind;
    std::vector<SRow> rows;
  };
  const Case cases[] = {{u"Seen", kSourceQuery, seen}, {u"Both", kSourceMergedView, matching},
                        {u"Joined", kSourceJoinedView, matching}};
  for (const Case& each : cases) {
    SCOPED_TRACE(Utf16ToUtf8(each.view));
    CDataSource* copied = copy->Core().pFindOpenDataSource(each.view);
    ASSERT_NE(copied, nullptr);
    // Another source object under the same name is what gives the copy a cursor of its own.
    EXPECT_NE(copied, original->Core().pFindOpenDataSource(each.view));
    EXPECT_EQ(copied->nGetKind(), each.kind) << "a view, not a file over the view's rows";
    EXPECT_TRUE(copied->bIsView());
    std::vector<SRow> backward = each.rows;
    std::reverse(backward.begin(), backward.end());
    in(copy, [&] {
      EXPECT_EQ(Rows(each.view), each.rows);
      EXPECT_EQ(Rows(each.view, true), backward);
    });
  }
  // The loop has walked the copy's view both ways by now; the row is still {8, 96}, after {27,
  // 99}.
  EXPECT_EQ(Current(u"Seen"), seen[1]) << "the first context's cursor stays where it was";
  // The copy runs its view again with its sort and another selection; the
  // first context keeps its rows, and keeps them once the copy is gone.
  const std::u16string name = u"Seen";
  SConditionText selection;
  // Of the 30 records only codes 27, 8 and 16 remain, with amounts 99, 96 and 92.
  selection.text = u"Amount >= 90";
  in(copy, [&] {
    ASSERT_TRUE(context_->ExecuteViewWith(&name, selection)) << nError();
    EXPECT_EQ(Rows(u"Seen"), sorted(model, 90));
  });
  EXPECT_EQ(Rows(u"Seen"), seen);
  // Released here because TearDown knows only context_. The reads that follow show that the
  // original's rows do not depend on the copy being alive.
  manager_.nReleaseContext(copy);
  EXPECT_EQ(Rows(u"Seen"), seen);
  EXPECT_EQ(Rows(u"Joined"), matching);
}

TEST_F(ContextLocalViews, MergesOfViewsOfOtherItemsAreRefused) {
  Fill(4);
  ASSERT_TRUE(Create(u"One", u"Code,Amount", nullptr, nullptr, 0x1000)) << nError();
  ASSERT_TRUE(Create(u"Two", u"Code", nullptr, nullptr, 0x1000)) << nError();
  const std::u16string code = u"Code";
  // These two operations put rows of both views into the result, and the second view has no
  // Amount.
  for (uint32_t operation : {128u, 256u}) {
    EXPECT_FALSE(context_->MergeViews(u"Both", u"One", u"Two", operation, &code, nullptr, 0, 0));
    EXPECT_NE(nError(), 0);
    EXPECT_EQ(context_->Core().pFindOpenDataSource(u"Both"), nullptr);
  }
  // Accepted although the items differ, since 512 keeps rows of the first view and needs only Code
  // from the second.
  EXPECT_TRUE(context_->MergeViews(u"Both", u"One", u"Two", 512, &code, nullptr, 0, 0)) << nError();
}

}  // namespace

namespace {

// A result of the core over the context's own source of the file, kept
// apart from the table of open sources.
class ContextQueryResults : public ContextLocalViews {
 protected:
  // Turns a thrown engine error into a value, copied while the exception still exists. With
  // nothing thrown the level is kErrorLevelNone, which the callers test; exceptions of other types
  // pass through.
  static CXError CXErrorOf(const std::function<void()>& call) {
    CXError caught;
    try {
      call();
    } catch (_CXErrorModule7& error) {
      caught.CopyFrom(error.Error());
    }
    return caught;
  }
  // The engine names the temporary folder by a device path, while the directory iterator needs the
  // path of the host.
  static std::string HostFolder(const std::u16string& device) {
    platform::HostPath host;
    platform::ResolveDevicePath(device, &host);
    return host.path;
  }
  // Gives null when the operation source is missing or is not a CFileDataSource, so callers check
  // it first. The caller owns a reference to the result and ends it with ReleaseReference.
  CQueryDataSource* Build(const std::u16string& name, uint32_t mode) {
    auto* source = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedRead, false, u""));
    return source ? context_->Core().pBuildDataSource(name, *source, nullptr, mode) : nullptr;
  }
  // This overload hides the Rows of the base fixture, which takes a view name; the tests of this
  // class read result sources.
  std::vector<SRow> Rows(CQueryDataSource& result) {
    std::vector<SRow> rows;
    const CFileDescription& description = *result.pGetFileDescription();
    for (bool found = result.bReadInRecordOrder(kWalkFirst, 1, kReadRecordItself); found;
         found = result.bReadInRecordOrder(kWalkNext, 1, kReadRecordItself)) {
      SRow row;
      // The item value is raw bytes in the record buffer; memcpy reads it without assuming any
      // alignment.
      std::memcpy(&row.code, result.pGetCurrentRecordBuffer()->pGetItemValue(*description.pFindItem(u"Code"), 0), 4);
      std::memcpy(&row.amount, result.pGetCurrentRecordBuffer()->pGetItemValue(*description.pFindItem(u"Amount"), 0), 4);
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(ContextQueryResults, LimitsKeepTheRowsOfLimitAndOffset) {
  std::vector<SRow> model = Fill(20);
  // The 20 amounts are all different, so sorting by them leaves one possible order and each limit
  // has one right answer.
  std::stable_sort(model.begin(), model.end(), [](const SRow& a, const SRow& b) { return a.amount < b.amount; });
  // Both ends are clamped to the size of the model, so a range reaching past the rows is cut short
  // instead of running over the vector.
  const auto slice = [&](size_t from, size_t count) {
    return std::vector<SRow>(model.begin() + std::min(from, model.size()),
                             model.begin() + std::min(from + count, model.size()));
  };
  // The end is counted from the first row, not from the offset: end 8 with offset 3 keeps the rows
  // at indexes 3 to 7, five of them. An end below the offset keeps nothing. Percentages apply to
  // the 20 rows: 10 gives 2, 45 gives 9.
  const struct {
    const char* what;
    int32_t kind;
    int64_t end, offset;
    bool percent;
    std::vector<SRow> expected;
  } rows[] = {
      {"first 5", kLimitFirst, 5, 0, false, slice(0, 5)},
      {"first 0", kLimitFirst, 0, 0, false, {}},
      {"first as many as there are", kLimitFirst, 20, 0, false, model},
      {"first more than there are", kLimitFirst, 21, 0, false, model},
      {"last 5", kLimitLast, 5, 0, false, slice(15, 5)},
      {"5 after an offset of 3", kLimitFirstAfterOffset, 8, 3, false, slice(3, 5)},
      {"an offset past the rows", kLimitFirstAfterOffset, 30, 25, false, {}},
      {"an end below the offset", kLimitFirstAfterOffsetToo, 2, 4, false, {}},
      {"10 percent", kLimitFirst, 10, 0, true, slice(0, 2)},
      {"45 percent of 20 rows", kLimitFirst, 45, 0, true, slice(0, 9)},
  };
  for (const auto& row : rows) {
    CQueryDataSource* result = Build(u"Limited", kViewLinked);
    ASSERT_NE(result, nullptr);
    // The limits are set before the query runs, as they decide which rows its result holds.
    result->SetLimitKind(row.kind);
    result->SetLimitEnd(row.end);
    result->SetLimitOffset(row.offset);
    result->SetLimitPercent(row.percent ? 1 : 0);
    const std::u16string sort = u"Amount";
    const CXError raised = CXErrorOf([&] { result->ExecuteQueryText(&sort, SConditionText(), 0, 0); });
    EXPECT_EQ(raised.nLevel, kErrorLevelNone) << row.what;
    EXPECT_EQ(Rows(*result), row.expected) << row.what;
    result->ReleaseReference();
  }
}

TEST_F(ContextQueryResults, AResultPastTheMemoryBudgetMovesToATemporaryFileThatGoesWithIt) {
  const std::vector<SRow> model = Fill(400);
  // Set relative to what is already in use, so the room left for the result is 4000 whatever the
  // context has taken before.
  manager_.MemoryBudget().limit = manager_.MemoryBudget().inUse + 4000;
  std::u16string temporary;
  CXError failure;
  ASSERT_TRUE(bGetTempFolder(&temporary, &failure));
  // Counts the entries whose names begin with vw; rfind with position 0 matches only at the start
  // of the name.
  const auto results = [&] {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HostFolder(temporary)))
      if (entry.path().filename().string().rfind("vw", 0) == 0) ++count;
    return count;
  };
  // The folder may already hold such files, so the test compares with this count and not with
  // zero.
  const size_t before = results();
  CQueryDataSource* result = Build(u"Large", kViewOnDisk);
  ASSERT_NE(result, nullptr);
  const CXError raised = CXErrorOf([&] { result->ExecuteQueryText(nullptr, SConditionText(), 0, 0); });
  EXPECT_EQ(raised.nLevel, kErrorLevelNone) << raised.nCode;
  EXPECT_TRUE(result->bIsOnDisk());
  EXPECT_FALSE(result->DiskPath().empty());
  // The rows read back from disk must equal the model, in the order of the file, as the query has
  // no sort.
  EXPECT_EQ(Rows(*result), model);
  EXPECT_GT(results(), before);
  // Comes before the release, because the pointer may not be used once the reference is given up.
  result->DiscardResult();
  result->ReleaseReference();
  EXPECT_EQ(results(), before) << "the temporary files are gone";
  // Lifts the limit again so that nothing after this point works under the small budget.
  manager_.MemoryBudget().limit = INT64_MAX;
}

TEST_F(ContextQueryResults, ACopyOfAResultOnDiskSharesItsFileWhichGoesWithTheLastHolder) {
  const std::vector<SRow> model = Fill(400);
  manager_.MemoryBudget().limit = manager_.MemoryBudget().inUse + 4000;
  std::u16string temporary;
  CXError failure;
  ASSERT_TRUE(bGetTempFolder(&temporary, &failure));
  const auto results = [&] {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HostFolder(temporary)))
      if (entry.path().filename().string().rfind("vw", 0) == 0) ++count;
    return count;
  };
  const size_t before = results();
  CQueryDataSource* result = Build(u"Large", kViewOnDisk);
  ASSERT_NE(result, nullptr);
  // Not wrapped in CXErrorOf: an engine error thrown here ends the test as a failure.
  result->ExecuteQueryText(nullptr, SConditionText(), 0, 0);
  ASSERT_TRUE(result->bIsOnDisk());
  CCloneMap map;
  auto* copy = dynamic_cast<CQueryDataSource*>(context_->Core().pDuplicateQuery(*result, map));
  ASSERT_NE(copy, nullptr);
  // Equal paths show that the copy reads the same file and did not write one of its own.
  EXPECT_EQ(copy->DiskPath(), result->DiskPath());
  EXPECT_EQ(Rows(*copy), model);
  result->DiscardResult();
  result->ReleaseReference();
  EXPECT_GT(results(), before) << "the copy still reads the file";
  // Read after the first holder has discarded its result and gone, so the copy has to hold the
  // file by itself.
  EXPECT_EQ(Rows(*copy), model);
  // No DiscardResult this time: releasing the last reference alone has to remove the files.
  copy->ReleaseReference();
  EXPECT_EQ(results(), before) << "the temporary files went with the last holder";
  manager_.MemoryBudget().limit = INT64_MAX;
}

TEST_F(ContextQueryResults, AFillErrorWaitsForTheAnswerRetryFinishesAbandonKeepsWhatIsThere) {
  Fill(50);
  // A second source of the file holds the lock, as another program would.
  auto* orders = dynamic_cast<CFileDataSource*>(context_->Core().pOpenDataSource(u"Orders", false, nullptr, u"", false, 0));
  ASSERT_NE(orders, nullptr);
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry);
    // Record 1 is locked before the fill starts, so the fill is stopped before it has taken a
    // single row.
    ASSERT_TRUE(orders->bLockRecord(1, 2));
    CQueryDataSource* result = Build(retry ? u"Retried" : u"Abandoned", kViewLinked);
    ASSERT_NE(result, nullptr);
    result->ExecuteQueryText(nullptr, SConditionText(), kExecuteWriteBack, 0);
    const CXError* pending = nullptr;
    // Polls for up to 500 turns of 10 milliseconds, about five seconds, because the error appears
    // at some moment while the fill runs.
    for (int turn = 0; turn < 500 && !pending; ++turn) {
      pending = result->pTakePendingFillError(false);
      if (!pending) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(pending, nullptr) << "the lock parks the fill";
    EXPECT_EQ(pending->nCode, int32_t(kErrRecordLocked));
    // Unlocked before the answer is given; otherwise a retry would meet the same lock again.
    orders->UnlockRecord(1);
    result->AnswerFillError(retry);
    result->PrepareRecordAccess();  // the end of the fill
    int64_t count = result->pGetPhysicalFile()->wCountRecords();
    // A retry goes on to all 50 records. An abandoned fill keeps what it had, which is nothing, as
    // the first record was the one that stopped it.
    EXPECT_EQ(count, retry ? 50 : 0);
    // The rows a write-back fill read stay locked until the view lets them go.
    EXPECT_EQ(CXErrorOf([&] { orders->bLockRecord(1, 2); }).nCode, retry ? int32_t(kErrRecordLocked) : 0);
    orders->UnlockRecord(1);
    // Without this the locks of the retried fill could still stand when the second turn locks
    // record 1 at its start.
    result->pGetFileSource()->ReleaseLocks();
    result->ReleaseReference();
  }
  // This source came from pOpenDataSource and is given back with ReleaseUse, while the results
  // built here end with ReleaseReference.
  orders->ReleaseUse();
}

}  // namespace
