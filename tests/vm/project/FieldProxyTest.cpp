#include <gtest/gtest.h>

#include <map>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/project/FieldProxy.h"

namespace {

class FakeField : public IField {
 public:
  void AddRef() noexcept override { ++count; }
  void Release() noexcept override { --count; }
  void SetObserver(IFieldObserver* next) noexcept override { observer = next; }
  IFieldObserver* pObserver() noexcept override { return observer; }
  CXError* pError() noexcept override { return &error; }
  void EnterContext(uint32_t word) noexcept override { calls.push_back("enter " + std::to_string(word)); }
  void LeaveContext() noexcept override { calls.push_back("leave"); }
  bool bText(uint32_t kind, std::u16string& text) noexcept override {
    auto found = texts.find(kind);
    if (found == texts.end()) return false;
    text = found->second;
    return true;
  }
  int32_t nLineKind(const std::u16string& line) noexcept override { return line == u"skip" ? -1 : line == u"eight" ? 8 : 9; }
  bool bReadValue(const std::u16string& name, int32_t index, CTypedValue& value) noexcept override {
    reads.push_back(std::string(name.begin(), name.end()) + "/" + std::to_string(index));
    value.SetInt32(index);
    return true;
  }
  int count = 1;
  IFieldObserver* observer = nullptr;
  CXError error;
  std::vector<std::string> calls;
  std::vector<std::string> reads;
  std::map<uint32_t, std::u16string> texts;
};

TEST(FieldProxyTest, AProxyIsSharedPerFieldAndDetachesAtItsLastRelease) {
  FakeField field;
  CFieldProxy* proxy = CFieldProxy::pNew(&field);  // takes the caller's reference
  ASSERT_NE(proxy, nullptr);
  EXPECT_NE(field.observer, nullptr);
  EXPECT_EQ(proxy->ThreadId(), std::this_thread::get_id());
  CFieldProxy* again = CFieldProxy::pOf(&field);
  EXPECT_EQ(again, proxy);
  EXPECT_EQ(field.count, 1);
  again->Release();
  EXPECT_NE(field.observer, nullptr);  // still held by the first holder
  EXPECT_EQ(field.count, 1);
  EXPECT_EQ(proxy->Bracketed(7, [](IField&) { return 3; }), 3);
  EXPECT_EQ(field.calls, (std::vector<std::string>{"enter 7", "leave"}));
  proxy->Release();  // the last holder: detached before it is freed
  EXPECT_EQ(field.observer, nullptr);
  EXPECT_EQ(field.count, 0);

  field.count = 1;
  CFieldProxy* fresh = CFieldProxy::pOf(&field);  // no proxy registered: a new one with its own reference
  EXPECT_EQ(field.count, 2);
  fresh->Release();
  EXPECT_EQ(field.count, 1);
}

TEST(FieldProxyTest, FailedActionsAndSearchesReportTheFieldsError) {
  FakeField field;
  CFieldProxy* proxy = CFieldProxy::pNew(&field);
  ASSERT_NE(proxy, nullptr);
  field.error.SetError(VmModuleInfo(), 1152, u"F");
  field.error.nLevel = kErrorLevelWarning;
  const uint32_t context = 4;
  struct Case {
    bool raise;
    int32_t level;
  } cases[] = {{false, kErrorLevelWarning}, {true, kErrorLevelError}};
  for (const Case& c : cases) {
    CXError caller;
    EXPECT_FALSE(proxy->bAction(&context, &caller, c.raise, [](IField&) { return false; }));
    EXPECT_EQ(caller.nCode, 1152u);
    EXPECT_EQ(caller.nLevel, c.level);
  }
  CXError untouched;
  EXPECT_TRUE(proxy->bAction(nullptr, &untouched, true, [](IField&) { return true; }));
  EXPECT_FALSE(untouched.bIsError());

  // A search that finds nothing while the field's level is below 3 leaves
  // the caller's error alone; at level 3 it fails with the field's error.
  auto notFound = [](IField&) { return false; };
  EXPECT_EQ(proxy->nSearch(context, &untouched, [](IField&) { return true; }), 0);
  EXPECT_EQ(proxy->nSearch(context, &untouched, notFound), 1);
  EXPECT_FALSE(untouched.bIsError());
  field.error.nLevel = kErrorLevelError;
  EXPECT_EQ(proxy->nSearch(context, &untouched, notFound), 2);
  EXPECT_EQ(untouched.nCode, 1152u);
  proxy->Detach();
  EXPECT_FALSE(proxy->bAction(nullptr, &untouched, false, [](IField&) { return true; }));
  EXPECT_EQ(proxy->nSearch(context, &untouched, notFound), 2);
  proxy->Release();
}

TEST(FieldProxyTest, ErrorsAreTransferredOnlyBetweenDifferentObjects) {
  FakeField field;
  field.error.SetError(VmModuleInfo(), 1152);
  CXError caller;
  ErrorTransfer(&field, &caller);
  EXPECT_EQ(caller.nCode, 1152);
  ErrorTransfer(&field, &field.error);
  EXPECT_EQ(field.error.nCode, 1152);
  ErrorTransfer(nullptr, &caller);
  ErrorTransfer(&field, nullptr);
}

TEST(FieldProxyTest, ValueAndVariableListings) {
  auto* field = new FakeField;
  field->texts[0x40020] = u"eight\r\nskip\r\nnine";
  field->texts[160] = u"T\ta\tb\tc\t3\r\nX\ta\tb\tc\t1\r\nY";
  CFieldProxy* proxy = CFieldProxy::pNew(field);
  std::vector<SValueListItem> list;
  EXPECT_EQ(proxy->nListValues(list), 2u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, u"eight");
  EXPECT_EQ(list[0].kind, 1u);
  EXPECT_EQ(list[1].kind, 2u);

  std::u16string names;
  std::vector<SVariableItem> values;
  EXPECT_EQ(proxy->nListVariables(names, &values), 4u);  // 3 + 1, and Y counts none
  EXPECT_EQ(names, u"T[1]\r\nT[2]\r\nT[3]\r\nX\r\nY");
  EXPECT_EQ(field->reads, (std::vector<std::string>{"T/0", "T/1", "T/2", "X/-1", "Y/-1"}));
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[2].name, u"T[3]");
  EXPECT_EQ(values[2].text, u"2");  // a number is shown as its text
  proxy->Release();
  delete field;
}

}  // namespace
