#pragma once
// Trees of expression nodes built by hand: literals, a holder that keeps one
// reference, and the machine's value operations bound from kp200vm.so.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/component/ValueOperationBinding.h"
#include "common/values/CTypedValue.h"
#include "platform/Modules.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sqltest {

// One reference on a node for the holder's life.
class Held {
 public:
  explicit Held(sql::CSqlQueryNode* node) : m_node(node) { m_node->AddRef(); }
  ~Held() { m_node->Release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  sql::CSqlQueryNode* operator->() const { return m_node; }
  sql::CSqlQueryNode& operator*() const { return *m_node; }
  sql::CSqlQueryNode* get() const { return m_node; }

 private:
  sql::CSqlQueryNode* m_node;
};

inline CTypedValue IntValue(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

// Truth values: 1 true, 0 false, -1 unknown (the null boolean).
inline CTypedValue TruthValue(int truth) {
  CTypedValue value;
  if (truth < 0)
    sql::SetNullBoolean(value);
  else
    value.SetBoolean(truth);
  return value;
}

inline sql::CSqlQueryNode* Int(int32_t n) { return new sql::CSqlLiteralNode(IntValue(n)); }
inline sql::CSqlQueryNode* Truth(int truth) { return new sql::CSqlLiteralNode(TruthValue(truth)); }

// 1, 0 or -1 for a boolean value; -2 for any other value.
inline int TruthOf(const CTypedValue& value) {
  if (value.nLowType() != kTypeBoolean) return -2;
  if (value.bIsNull()) return -1;
  int32_t truth = 0;
  std::memcpy(&truth, value.pData(), sizeof truth);
  return truth;
}

// A value that changes from row to row, as a column's does: never constant.
class RowValue : public sql::CSqlQueryNode {
 public:
  explicit RowValue(int truth) : CSqlQueryNode(sql::kOpColumn, nullptr, nullptr), m_truth(truth) {}
  bool IsConstant() override { return false; }
  void Evaluate(CTypedValue& out, int32_t) override { out = TruthValue(m_truth); }
  CSqlQueryNode* Clone(uintptr_t, uintptr_t) override { return new RowValue(m_truth); }

 private:
  int m_truth;
};

// Binds the machine's value operations for the whole suite.
class MachineBound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_vm = platform::LoadModuleFile(std::string(KP_FRAMEWORK_DIR) + "/kp200vm.so");
    ASSERT_NE(s_vm, nullptr);
    ASSERT_TRUE(BindCalcFromVm(s_vm, 2, 1));
    ASSERT_TRUE(BindConversionFromVm(s_vm, 2, 1));
  }
  static void TearDownTestSuite() {
    BindCalcFromVm(nullptr, 2, 1);  // leaves the bindings empty
    BindConversionFromVm(nullptr, 2, 1);
    if (s_vm) platform::FreeModule(s_vm);
    s_vm = nullptr;
  }
  static inline platform::ModuleHandle s_vm = nullptr;
};

}  // namespace sqltest
