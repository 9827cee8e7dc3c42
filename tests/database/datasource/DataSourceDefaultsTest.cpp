// The base's answers for operations only some kinds offer, the callbacks
// over a source, the record stamps and the open that creates a missing
// file when the context creates files automatically.
#include "common/errors/CXError.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/records/RecordStamp.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

using DataSourceDefaultsTest = FileDataSourceTest;

TEST_F(DataSourceDefaultsTest, OperationsOfOtherKindsRaiseTheirErrors) {
  Open();
  CDataSource& source = *source_;
  const struct {
    const char* what;
    std::function<void()> call;
    int32_t code;
  } cases[] = {
      {"ExecuteQuerySorted", [&] { source.ExecuteQuerySorted(); }, 72119},
      {"ExecuteQueryText", [&] { source.ExecuteQueryText(); }, 72119},
      {"ExecuteQuery", [&] { source.ExecuteQuery(); }, 72119},
      {"WriteResultToSource", [&] { source.WriteResultToSource(); }, 72119},
      {"SortResult", [&] { source.SortResult(); }, 72119},
      {"DropResultOrders", [&] { source.DropResultOrders(); }, 72119},
      {"DiscardResult", [&] { source.DiscardResult(); }, 72119},
      {"ResetResult", [&] { source.ResetResult(); }, 72119},
      {"ReservedFailingOperation", [&] { source.ReservedFailingOperation(); }, 72119},
      {"nGetVersion", [&] { source.nGetVersion(); }, 72322},
      {"nConvertFrom", [&] { source.nConvertFrom(source, 0); }, 72201},
      {"pAsQuery3", [&] { source.pAsQuery3(); }, 72326},
      {"UnsupportedOperation", [&] { source.UnsupportedOperation(); }, 72327},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.call).nCode, c.code) << c.what;
}

TEST_F(DataSourceDefaultsTest, RunningAViewOperationOnAPlainFileFailsFromTheSource) {
  Open();
  const std::u16string name = u"Orders";
  // The four calls run in the order written while the array is filled. The published number is
  // compared once, after the last of them, so it does not tell which call left it.
  const bool done[] = {context_->ExecuteView(name), context_->SortView(name), context_->ViewToFile(name),
                       context_->ResetView(name)};
  for (bool each : done) EXPECT_FALSE(each);
  EXPECT_EQ(uint32_t(context_->LastError().nCode), nMapInternalErrorCode(72119, 0)) << "published";
}

TEST_F(DataSourceDefaultsTest, CallbacksReachTheSourceAndArraysCollectIt) {
  Open();
  int32_t a = 5, b = 7;
  // With 5 and 7 the product alone is 35, so the expected 35 also demands that nGetKind() be 0 for
  // this source.
  const auto callback = [](CDataSource& source, void* first, void* second) -> int32_t {
    return source.nGetKind() + *static_cast<int32_t*>(first) * *static_cast<int32_t*>(second);
  };
  EXPECT_EQ(source_->nCallCallback(callback, &a, &b), 35);
  std::vector<CDataSource*> sources{nullptr};
  // The array starts with a null entry to show that the source is added behind what is there: it
  // lands at index 1 and the null is not reused.
  EXPECT_EQ(source_->AppendToArray(sources), 0);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[1], source_);
}

// A byte at place k of the tail adds (b << k) | (b << (8 - k)), and plain b at place 0: the 3 at
// place 3 gives 24 | 96 = 120. A word is taken only while a byte remains after it, so 8 bytes are
// summed singly, 9 make one word and one byte, and 17 make two words and one byte.
TEST(RecordStamp, WordsCountWhileAByteRemainsAndBytesByTheirPlace) {
  const struct {
    std::vector<std::pair<size_t, uint8_t>> bytes;
    size_t size;
    uint64_t stamp;
  } cases[] = {
      {{}, 0, 0},
      {{{0, 1}, {7, 2}}, 8, 1 + ((2u << 1) | (2u << 7))},  // byte by byte: no byte would remain after a word
      {{{3, 3}}, 8, (3u << 5) | (3u << 3)},
      {{{0, 1}, {8, 5}}, 9, 1 + 5},                         // one word and one byte
      {{{7, 1}, {15, 1}}, 16, (uint64_t(1) << 56) + ((1u << 1) | (1u << 7))},
      {{{8, 1}}, 17, 0x8000000000000002ull},  // word 1: (w << 1) | (w << 63)
  };
  for (const auto& c : cases) {
    uint8_t image[24] = {};
    for (const auto& [at, value] : c.bytes) image[at] = value;
    EXPECT_EQ(wRecordImageStamp(image, c.size), c.stamp) << c.size;
  }
  // Word 0 adds 2^64 - 1, word 1 adds 2^64 - 2 after its shifts, and the last byte adds 255:
  // modulo 2^64 that is -1 - 2 + 255 = 252.
  uint8_t full[17];
  std::fill(std::begin(full), std::end(full), 0xFF);
  EXPECT_EQ(wRecordImageStamp(full, 17), 252u) << "the sum wraps";
}

TEST_F(DataSourceDefaultsTest, TheStampGoesToTheSourcesPlaceAfterTheBase) {
  Open();
  Fill({3, "abc", 30});
  ASSERT_TRUE(source_->bAddRecord(0));
  std::vector<uint64_t> stamps(2, 9);
  EXPECT_EQ(source_->nStoreRecordStamp({nullptr}, stamps, 0), 0);
  EXPECT_EQ(stamps, std::vector<uint64_t>(2, 9));
  // The source stands at index 1 and the base is 3, so its stamp goes to 3 + 1 = 4 and the array
  // of two grows to five.
  EXPECT_EQ(source_->nStoreRecordStamp({nullptr, source_}, stamps, 3), 1);
  ASSERT_EQ(stamps.size(), 5u);
  EXPECT_EQ(stamps[4], wRecordStamp(*source_->pGetCurrentRecordBuffer()));
  EXPECT_NE(stamps[4], 0u);
  const uint64_t before = stamps[4];
  Fill({4, "abc", 30});
  // No record is added between the two calls, so the new stamp comes from the changed record
  // buffer.
  source_->nStoreRecordStamp({nullptr, source_}, stamps, 3);
  EXPECT_NE(stamps[4], before) << "another record, another stamp";
}

TEST_F(DataSourceDefaultsTest, AMissingFileIsCreatedOnlyWhenTheContextCreatesFilesAutomatically) {
  context_ = pContextWith(Orders());
  source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedNoCheck, false, u""));
  ASSERT_NE(source_, nullptr);
  const CXError missing = Raised([&] { source_->OpenOrCreate(kAccessReadWrite, 0, u""); });
  EXPECT_TRUE(missing.bIsError());
  EXPECT_EQ(missing.nSystemError, 2);

  CXError error;
  EXPECT_FALSE(source_->bOpenSafeStrict(kAccessReadWrite, 0, u"", false, &error));
  EXPECT_EQ(error.nCode, missing.nCode) << "the strict form keeps the number raised";
  CXError fixed;
  // Unlike the strict form, this one hands out the published number, mapped from the raised one
  // together with the system error 2.
  EXPECT_FALSE(source_->bOpenSafe(kAccessReadWrite, 0, u"", false, &fixed));
  EXPECT_EQ(uint32_t(fixed.nCode), nMapInternalErrorCode(uint32_t(missing.nCode), 2)) << "published";

  // The source that failed three times is opened again here, so a failed open must leave it
  // usable.
  context_->SetAutoCreation(1u);
  EXPECT_TRUE(source_->bOpenSafe(kAccessReadWrite, 0, u"", true, &error));
  Fill({1, "a", 1});
  EXPECT_TRUE(source_->bAddRecord(0)) << "open for writing";
}

}  // namespace
