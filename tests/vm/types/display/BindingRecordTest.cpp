#include "vm/types/display/BindingRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SRebind {
  IBindingTarget* target;
  void* owner;
  int32_t number;
};

class CTarget final : public IBindingTarget {
 public:
  void Rebound(IBindingTarget* target, void* owner, int32_t number) noexcept override {
    calls.push_back({target, owner, number});
  }
  std::vector<SRebind> calls;
};

class CCode final : public IProcedureCode {
 public:
  void Release() noexcept override { ++releases; }
  int32_t nBindingAnswer() noexcept override { return 77; }
  int releases = 0;
};

class CProcedure final : public IBoundProcedure {
 public:
  explicit CProcedure(bool direct) noexcept : direct(direct) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  bool bIsDirect() noexcept override { return direct; }
  IProcedureCode* pCode() noexcept override { return &code; }
  bool direct;
  int refs = 1;
  CCode code;
};

TEST(BindingRecordTest, KeepsTheCodeAnswerAndTellsThePreviousTarget) {
  CTarget first, second;
  CProcedure coded(false), direct(true);
  int owner = 0;
  SBindingRecord record;

  SetBindingRecord(record, &first, &owner, 3, &coded);
  EXPECT_EQ(record.pTarget, &first);
  EXPECT_EQ(record.nNumber, 3);
  EXPECT_EQ(record.nCachedAnswer, 77);
  EXPECT_EQ(coded.refs, 2);
  EXPECT_EQ(coded.code.releases, 1);  // the code interface is given back
  EXPECT_TRUE(first.calls.empty());   // nothing bound before

  SetBindingRecord(record, &second, nullptr, 9, &direct);
  ASSERT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(first.calls[0].target, &second);
  EXPECT_EQ(first.calls[0].number, 9);
  EXPECT_EQ(record.nCachedAnswer, 0);  // a direct object is not asked
  EXPECT_EQ(direct.code.releases, 0);
  EXPECT_EQ(coded.refs, 1);  // the replaced object's reference came back
  EXPECT_EQ(direct.refs, 2);

  ClearBindingRecord(record);
  EXPECT_EQ(direct.refs, 1);
  EXPECT_EQ(record.pTarget, nullptr);
}

TEST(BindingRecordTest, RebindingTheSameObjectKeepsItAlive) {
  CTarget target;
  CProcedure procedure(false);
  SBindingRecord record;
  SetBindingRecord(record, &target, nullptr, 1, &procedure);
  SetBindingRecord(record, &target, nullptr, 2, &procedure);
  EXPECT_EQ(procedure.refs, 2);
  ClearBindingRecord(record);
  EXPECT_EQ(procedure.refs, 1);
}

}  // namespace
