/*
 * Runs CFieldProxy against a scripted in-memory field: a test sets the field's answer, error,
 * texts or objects, calls the proxy, then compares the recorded call strings and the error handed
 * to the caller. The fakes' Release only lowers a counter, so a count can still be read after it
 * reaches zero and shows who holds a reference. The field's observer slot is filled while a proxy
 * is attached and cleared at the proxy's last release, so the tests release the proxy before the
 * field goes away. Work done within a context shows up between an "enter" and a "leave" entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/code/project/FieldProxy.h"

namespace {

// The count starts at 1 for the reference that pNew takes over from its caller. One answer serves
// nCall and bWriteProperty alike, so a test can make every order fail by setting it to 0.
class FakeField final : public IField {
 public:
  void AddRef() noexcept override { ++count; }
  void Release() noexcept override { --count; }
  void SetObserver(IFieldObserver* next) noexcept override { observer = next; }
  IFieldObserver* pObserver() noexcept override { return observer; }
  CXError* pError() noexcept override { return &error; }
  void EnterContext(uint32_t word) noexcept override { calls.push_back("enter " + std::to_string(word)); }
  void LeaveContext() noexcept override { calls.push_back("leave"); }
  // A kind without an entry answers false and leaves the caller's text as it was.
  bool bText(uint32_t kind, std::u16string& text) noexcept override {
    auto found = texts.find(kind);
    if (found == texts.end()) return false;
    text = found->second;
    return true;
  }
  // The value listing drops a line of kind -1 and turns 8 into list kind 1 and 9 into list kind 2.
  int32_t nLineKind(const std::u16string& line) noexcept override { return line == u"skip" ? -1 : line == u"eight" ? 8 : 9; }
  // The value equals the index asked for, so a listing's text reveals which index was read: T[3]
  // shows "2" because it was read at index 2.
  bool bReadValue(const std::u16string& name, int32_t index, CTypedValue& value) noexcept override {
    reads.push_back(std::string(name.begin(), name.end()) + "/" + std::to_string(index));
    value.SetInt32(index);
    return true;
  }
  bool bTextOf(const SFieldCall& element, uint32_t kind, std::u16string& text) noexcept override {
    // Either the name E or a first word of 3 is enough. The listing by name and the listing by
    // index can thus each succeed or fail on their own.
    if (element.name != u"E" && element.words[0] != 3) return false;
    return bText(kind, text);
  }
  // Records each call as "order pattern name text w0 w1 ... variant".
  intptr_t nCall(uint32_t order, const SFieldCall& call, CXError* caller) noexcept override {
    std::string line = std::to_string(order);
    // Empty parts are left out, so an expected line names only the texts that were really passed.
    for (const std::u16string* part : {&call.pattern, &call.name, &call.text})
      if (!part->empty()) line += " " + std::string(part->begin(), part->end());
    // Only trailing zero words are cut; zeros in front of a later word stay. The words 0 0 0 2 1 0
    // are recorded as "0 0 0 2 1", which keeps the position of the 2 visible.
    size_t used = 6;
    while (used > 0 && call.words[used - 1] == 0) --used;
    for (size_t i = 0; i < used; ++i) line += " " + std::to_string(call.words[i]);
    if (call.variant) line += " v";
    for (const CTypedValue* value : call.values) {
      const char16_t* text = nullptr;
      CTypedValue* readable = const_cast<CTypedValue*>(value);  // the text reader is not const
      // Only the first code unit is recorded, as a number, so an empty text gives "[0]" and
      // characters that do not print can still be compared. A null value adds nothing to the line.
      if (readable && readable->nGetTextW(&text) == 0 && text) line += " [" + std::to_string(text[0]) + "]";
    }
    if (call.settings[9]) line += " s" + std::to_string(call.settings[9]);
    calls.push_back(line);
    lastCaller = caller;
    return answer;
  }
  bool bWriteProperty(uint32_t property, intptr_t value) noexcept override {
    calls.push_back("property " + std::to_string(property) + "=" + std::to_string(value));
    return answer != 0;
  }
  IField* pRelated(uint32_t direction) noexcept override {
    calls.push_back("related " + std::to_string(direction));
    return related;
  }
  std::u16string ElementName() noexcept override { return elementName; }
  // The object is handed out without a reference; a count that rises afterwards was raised by the
  // proxy.
  IFieldObject* pQueryObject(intptr_t, intptr_t) noexcept override { return object; }
  // Three outcomes: 0 with the object for M, 2 for Bad as a failure, and 1 for other names as not
  // found. The last two leave *member alone.
  int32_t nFindMember(const std::u16string& name, const std::u16string&, IFieldObject** member) noexcept override {
    if (name == u"M") *member = object;
    return name == u"M" ? 0 : name == u"Bad" ? 2 : 1;
  }
  bool bAccept(const std::u16string& name, const std::u16string&) noexcept override { return name == u"ok"; }
  int count = 1;
  IFieldObserver* observer = nullptr;
  CXError error;
  std::vector<std::string> calls;
  std::vector<std::string> reads;
  std::map<uint32_t, std::u16string> texts;
  // What it means depends on the order: 0 is failure for an action or a property write, 1 counts
  // as found in a search, and -1 from the name lookup means not indexed.
  intptr_t answer = 1;
  CXError* lastCaller = nullptr;
  IField* related = nullptr;
  std::u16string elementName;
  IFieldObject* object = nullptr;
};

// Starts at zero, with no holder, so the count is exactly what was added on the object's behalf
// unless a test sets it first.
class CountedObject : public IFieldObject {
 public:
  void AddRef() noexcept override { ++count; }
  void Release() noexcept override { --count; }
  int count = 0;
};

TEST(FieldProxyTest, AProxyIsSharedPerFieldAndDetachesAtItsLastRelease) {
  FakeField field;
  CFieldProxy* proxy = CFieldProxy::pNew(&field);  // takes the caller's reference
  ASSERT_NE(proxy, nullptr);
  EXPECT_NE(field.observer, nullptr);
  EXPECT_EQ(proxy->nThreadId(), std::this_thread::get_id());
  // pOf finds the registered proxy and adds a holder to the proxy, not a reference to the field.
  // The field's count stays at 1, and this holder needs its own Release.
  CFieldProxy* again = CFieldProxy::pOf(&field);
  EXPECT_EQ(again, proxy);
  EXPECT_EQ(field.count, 1);
  again->Release();
  EXPECT_NE(field.observer, nullptr);  // still held by the first holder
  EXPECT_EQ(field.count, 1);
  // Bracketed enters the context, runs the function, leaves the context and passes the function's
  // result through.
  EXPECT_EQ(proxy->Bracketed(7, [](IField&) { return 3; }), 3);
  EXPECT_EQ(field.calls, (std::vector<std::string>{"enter 7", "leave"}));
  proxy->Release();  // the last holder: detached before it is freed
  EXPECT_EQ(field.observer, nullptr);
  EXPECT_EQ(field.count, 0);

  // Stands for a new reference owned by the test. Unlike pNew, pOf does not take it over but adds
  // another, so the count goes from 1 to 2 and is back at 1 after the release.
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
  // The level is lowered to a warning so that the two cases differ: without raise the caller
  // receives the warning level, with raise it receives the error level, and the code is 1152 both
  // times.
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
  // The field still holds error 1152 here, but a successful action must not copy it. The null
  // context is accepted as well.
  CXError untouched;
  EXPECT_TRUE(proxy->bAction(nullptr, &untouched, true, [](IField&) { return true; }));
  EXPECT_FALSE(untouched.bIsError());

  // A search that finds nothing while the field's level is below 3 leaves
  // the caller's error alone; at level 3 it fails with the field's error.
  auto notFound = [](IField&) { return false; };
  // nSearch answers 0 for found, 1 for not found and 2 for failed.
  EXPECT_EQ(proxy->nSearch(context, &untouched, [](IField&) { return true; }), 0);
  EXPECT_EQ(proxy->nSearch(context, &untouched, notFound), 1);
  EXPECT_FALSE(untouched.bIsError());
  field.error.nLevel = kErrorLevelError;
  EXPECT_EQ(proxy->nSearch(context, &untouched, notFound), 2);
  EXPECT_EQ(untouched.nCode, 1152u);
  // Once detached, the proxy has no field to hand to the function. Even a function that would
  // succeed gives false, and a search reports failure instead of not found. The proxy object
  // itself still belongs to its holder and needs the Release below.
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
  // Source and target are the same object here; the transfer has to leave its contents intact.
  ErrorTransfer(&field, &field.error);
  EXPECT_EQ(field.error.nCode, 1152);
  // A missing field or a missing caller is accepted; these two calls only have to return.
  ErrorTransfer(nullptr, &caller);
  ErrorTransfer(&field, nullptr);
}

TEST(FieldProxyTest, ValueAndVariableListings) {
  auto* field = new FakeField;
  // One value per line; the skipped line in the middle shows that the list closes up and gets two
  // entries, not three.
  field->texts[0x40020] = u"eight\r\nskip\r\nnine";
  // Tab-separated columns with the name first and the element count fifth. T has 3 elements, X has
  // 1 and so gets no index, and Y has no columns at all but is still listed by name.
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
  EXPECT_EQ(proxy->ListVariables(names, &values), 4u);  // 3 + 1, and Y counts none
  EXPECT_EQ(names, u"T[1]\r\nT[2]\r\nT[3]\r\nX\r\nY");
  // Names count from 1 while reads count from 0, so T[1] is read at index 0. A variable without an
  // index is read at -1.
  EXPECT_EQ(field->reads, (std::vector<std::string>{"T/0", "T/1", "T/2", "X/-1", "Y/-1"}));
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[2].name, u"T[3]");
  EXPECT_EQ(values[2].text, u"2");  // a number is shown as its text
  // The order matters: the last release still reaches into the field to detach, and the fake never
  // deletes itself.
  proxy->Release();
  delete field;
}

// Each operation reaches the field with the numbers of the protocol, and
// only the operations that say so raise the caller's error level to 3.
TEST(FieldProxyTest, OperationsForwardTheirArgumentsAndReportFailures) {
  FakeField field;
  CFieldProxy* proxy = CFieldProxy::pNew(&field);
  ASSERT_NE(proxy, nullptr);
  field.error.SetError(VmModuleInfo(), 1152, u"F");
  // A warning level in the field makes it visible which operations raise the caller's level and
  // which copy it unchanged.
  field.error.nLevel = kErrorLevelWarning;
  struct Case {
    const char* name;
    std::function<bool(CFieldProxy&, CXError*)> call;
    // The calls expected when the field answers 0; an operation that goes on after a success has
    // its further calls added in the loop.
    std::vector<std::string> calls;
    bool raisesLevel;
  } cases[] = {
      {"bAction2", [](CFieldProxy& p, CXError* e) { return p.bAction2(7, 8, e); }, {"32 7 8"}, true},
      {"bAction2b", [](CFieldProxy& p, CXError* e) { return p.bAction2b(7, 8, e); }, {"47 7 8"}, false},
      {"bAction2c", [](CFieldProxy& p, CXError* e) { return p.bAction2c(7, 8, e); }, {"50 7 8"}, true},
      {"bAction3", [](CFieldProxy& p, CXError* e) { return p.bAction3(26, 1, 2, 3, e); }, {"26 1 2 3"}, false},
      {"bActionCode", [](CFieldProxy& p, CXError* e) { return p.bActionCode(true, e); }, {"5 * 1031 1020"}, true},
      {"bActionDot", [](CFieldProxy& p, CXError* e) { return p.bActionDot(9, e); }, {"5 . 9"}, true},
      {"bActionPair", [](CFieldProxy& p, CXError* e) { return p.bActionPair(1, 2, e); }, {"49 1 2 0 0 4096"}, true},
      {"bCheck", [](CFieldProxy& p, CXError* e) { return p.bCheck(4, e); }, {"enter 4", "33", "leave"}, false},
      {"bSetPairAndAct",  // the writes stop at the first failure
       [](CFieldProxy& p, CXError* e) { return p.bSetPairAndAct(1, 2, true, 6, e); },
       {"property 50=1"},
       true},
  };
  for (const Case& c : cases) {
    // Each operation runs twice: with 1 it must succeed and leave the caller's error empty, with 0
    // it must return false and report the field's error.
    for (intptr_t answer : {1, 0}) {
      field.answer = answer;
      field.calls.clear();
      CXError caller;
      EXPECT_EQ(c.call(*proxy, &caller), answer != 0) << c.name;
      std::vector<std::string> expected = c.calls;
      // With every write accepted, the second property and the action follow: "property 50=1",
      // "property 51=2", then "5 * 32 6".
      if (std::string(c.name) == "bSetPairAndAct" && answer) {
        expected.push_back("property 51=2");
        expected.push_back("5 * 32 6");
      }
      EXPECT_EQ(field.calls, expected) << c.name;
      EXPECT_EQ(caller.bIsError(), answer == 0) << c.name;
      if (!answer) {
        EXPECT_EQ(caller.nLevel, c.raisesLevel ? kErrorLevelError : kErrorLevelWarning) << c.name;
      }
    }
  }

  // A value other than 0 and 1 shows that the number itself is passed back; bQueryPair only turns
  // it into true.
  field.answer = 5;
  field.calls.clear();
  EXPECT_EQ(proxy->nQueryValue(), 5);
  EXPECT_EQ(proxy->CallFlagged(), 5);
  EXPECT_EQ(proxy->CallUnflagged(), 5);
  EXPECT_TRUE(proxy->bQueryPair(3, 4));
  EXPECT_EQ(proxy->nForwardOne(57, 3), 5);
  EXPECT_EQ(proxy->nForwardOne(58, 3), 5);
  // The first number is the order and the second the context. The proxy inserts -1 as the second
  // word, so 1 2 3 4 reaches the field as "1 -1 2 3 4".
  EXPECT_EQ(proxy->nForwardBracketed(16, 2, 1, 2, 3, 4), 5);
  EXPECT_EQ(proxy->nIndexOf(2, u"Item"), 5);
  proxy->FreeText(28, u"T");
  EXPECT_EQ(field.calls, (std::vector<std::string>{"34 2000", "51 0 0 0 2 1", "51 0 0 0 2", "36 3 4", "57 3 2000",
                                                    "58 3 1081", "enter 2", "16 1 -1 2 3 4", "leave", "enter 2",
                                                    "11 Item", "leave", "28 T"}));

  // Searches: flag 4096 only for B with a name; the window picks the variant.
  field.calls.clear();
  // The field's 1 means found, which the searches return as 0.
  field.answer = 1;
  CXError caller;
  EXPECT_EQ(proxy->nSearchA(1, u"", true, &caller), 0);
  EXPECT_EQ(proxy->nSearchB(1, u"N", false, &caller), 0);
  EXPECT_EQ(proxy->nSearchB(1, u"", false, &caller), 0);
  EXPECT_EQ(proxy->nSearchC(1, u"", false, &caller), 0);
  // An empty name sends 128. With a name, B sends 4096 in its place. The "v" appears only for the
  // search called with true.
  EXPECT_EQ(field.calls, (std::vector<std::string>{"enter 1", "44 128 v", "leave", "enter 1", "45 N 4096", "leave",
                                                    "enter 1", "45 128", "leave", "enter 1", "46 128", "leave"}));
  proxy->Release();
}

TEST(FieldProxyTest, RelativesNamesMembersAndObjects) {
  FakeField field, other;
  CountedObject object;
  field.related = &other;
  field.object = &object;
  CFieldProxy* proxy = CFieldProxy::pNew(&field);
  ASSERT_NE(proxy, nullptr);
  const uint32_t context = 3;
  CFieldProxy* relative = proxy->pRelative(&context, 2);
  ASSERT_NE(relative, nullptr);
  EXPECT_EQ(relative->pField(), &other);
  // Direction 2 reaches the field as 32 and direction 1 as 31, within the context if one is given.
  EXPECT_EQ(field.calls, (std::vector<std::string>{"enter 3", "related 32", "leave"}));
  relative->Release();
  // Releasing the first relative brought the count to 0. The next pRelative takes over one
  // reference again, so the test supplies it.
  other.count = 1;
  // Without a context there is no bracket: the last recorded call is the query itself, not
  // "leave".
  CFieldProxy* second = proxy->pRelative(nullptr, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(field.calls.back(), "related 31");
  second->Release();
  EXPECT_EQ(other.count, 0);  // each relative proxy gave back the field's reference it took over

  CXError error;
  EXPECT_EQ(proxy->pNamedElement(&error), nullptr);  // no name: 1152
  EXPECT_EQ(error.nCode, 1152);
  field.elementName = u"FEN";
  auto named = proxy->pNamedElement(nullptr);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, u"FEN");
  EXPECT_EQ(named->owner, proxy);
  EXPECT_TRUE(proxy->pCheckedName(u"ok", u"t", nullptr));
  EXPECT_FALSE(proxy->pCheckedName(u"no", u"t", nullptr));

  EXPECT_EQ(proxy->pQueryObject(1, 2), &object);
  EXPECT_EQ(object.count, 1);  // a reference added for the caller
  IFieldObject* member = nullptr;
  field.error.SetError(VmModuleInfo(), 1099, u"Bad");
  field.error.nLevel = kErrorLevelError;
  CXError caller;
  EXPECT_EQ(proxy->nFindMember(1, u"M", u"", &member, &caller), 0);
  EXPECT_EQ(member, &object);
  // Not found leaves the caller's error empty although the field holds an error at level 3. Unlike
  // nSearch, the outcome comes from the field's answer and not from its level.
  EXPECT_EQ(proxy->nFindMember(1, u"Absent", u"", &member, &caller), 1);
  EXPECT_FALSE(caller.bIsError());
  EXPECT_EQ(proxy->nFindMember(1, u"Bad", u"", &member, &caller), 2);
  EXPECT_EQ(caller.nCode, 1099);

  const uint32_t key[3] = {1, 2, 3};
  {
    auto reference = proxy->pMakeReference(key);
    EXPECT_EQ(reference->kind, 6u);
    EXPECT_EQ(reference->key[2], 3u);
    EXPECT_EQ(reference->proxy, proxy);
  }  // the record gives its reference back
  EXPECT_NE(field.observer, nullptr);
  // The named element from above is still alive, yet this release detaches the proxy: its owner
  // pointer keeps no reference and must not be followed from here on. The record from
  // pMakeReference does hold one, so its block has to end first.
  proxy->Release();
  EXPECT_EQ(field.observer, nullptr);
}

TEST(FieldProxyTest, VariableListingsOfANamedElementOrAnIndex) {
  FakeField field;
  field.texts[160] = u"T\ta\tb\tc\t2";
  CFieldProxy* proxy = CFieldProxy::pNew(&field);
  std::u16string names;
  uint32_t total = 0;
  EXPECT_TRUE(proxy->bListVariablesOf(u"E", names, total));
  EXPECT_EQ(names, u"T[1]\r\nT[2]");
  EXPECT_EQ(total, 2u);
  EXPECT_TRUE(proxy->bListVariablesAt(3, names, total));
  // A refused listing clears the names, so the result of the earlier successful call does not
  // remain.
  EXPECT_FALSE(proxy->bListVariablesOf(u"Other", names, total));
  EXPECT_FALSE(proxy->bListVariablesAt(4, names, total));
  EXPECT_TRUE(names.empty());
  std::u16string text;
  // The field has no text of kind 32 yet, so the read fails until the entry is added below.
  EXPECT_FALSE(proxy->bGetText(text));
  field.texts[32] = u"shown";
  EXPECT_TRUE(proxy->bGetText(text));
  EXPECT_EQ(text, u"shown");
  proxy->Release();
}

// A scripted element source: an empty name means it cannot give one, and makes decides whether it
// builds the element itself.
class Source final : public IFieldElementSource {
 public:
  bool bName(std::u16string& out) noexcept override {
    out = name;
    return !name.empty();
  }
  std::u16string Text() noexcept override { return u"src"; }
  uint32_t nKind() noexcept override { return kind; }
  std::unique_ptr<SFieldName> pMakeElement(const std::u16string& element) noexcept override {
    if (!makes) return nullptr;
    auto made = std::make_unique<SFieldName>();
    // The added mark tells an element built by the source from one the proxy built out of the
    // plain name.
    made->name = element + u"!";
    return made;
  }
  std::u16string name;
  uint32_t kind = 0;
  bool makes = false;
};

TEST(FieldProxyTest, ElementsFromSourcesMembersAndValues) {
  FakeField field;
  CountedObject object;
  field.object = &object;
  CFieldProxy* proxy = CFieldProxy::pNew(&field);
  ASSERT_NE(proxy, nullptr);
  CXError error;
  // A missing source and a source without a name are reported apart, as 1088 and 1087.
  EXPECT_EQ(proxy->pElementFromSource(nullptr, 1, &error), nullptr);
  EXPECT_EQ(error.nCode, 1088);
  Source source;
  EXPECT_EQ(proxy->pElementFromSource(&source, 1, &error), nullptr);
  EXPECT_EQ(error.nCode, 1087);
  source.name = u"Item";
  field.answer = 4;  // the field indexes the name
  auto indexed = proxy->pElementFromSource(&source, 1, &error);
  ASSERT_TRUE(indexed);
  EXPECT_EQ(indexed->index, 4);
  field.answer = -1;  // not indexed: the source decides
  struct Case {
    uint32_t kind;
    bool makes;
    const char16_t* name;  // null: none, error 1099
  } cases[] = {{0, true, u"Item!"}, {5, false, u"Item"}, {0, false, nullptr}};
  for (const Case& c : cases) {
    source.kind = c.kind;
    source.makes = c.makes;
    // Clears the code left by the previous step, so the 1099 checked below comes from this call.
    error.Reset();
    auto element = proxy->pElementFromSource(&source, 1, &error);
    ASSERT_EQ(element != nullptr, c.name != nullptr);
    if (c.name) {
      EXPECT_EQ(element->name, c.name);
    } else {
      EXPECT_EQ(error.nCode, 1099);
    }
  }

  // Members: the record holds the field's object and gives it back.
  std::unique_ptr<SFieldName> place;
  // The fake finds M without adding a reference, so the test supplies the one that the opened
  // record will give back.
  object.count = 1;
  EXPECT_EQ(proxy->nOpenMember(place, 2, u"M", u"t", &error), 0);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->object, &object);
  EXPECT_EQ(proxy->nOpenMember(place, 2, u"Absent", u"t", &error), 1);
  EXPECT_FALSE(place);
  EXPECT_EQ(object.count, 0);  // the earlier record's object was released
  // For an absent member pMemberOf still returns a record with the name and no object; only the
  // failing answer for Bad gives null.
  auto nameOnly = proxy->pMemberOf(2, u"Absent", u"t", &error);
  ASSERT_TRUE(nameOnly);
  EXPECT_EQ(nameOnly->object, nullptr);
  field.error.SetError(VmModuleInfo(), 1152);
  EXPECT_EQ(proxy->pMemberOf(2, u"Bad", u"t", &error), nullptr);

  // Values: defaults for a named set, the settings alone without a name.
  field.answer = 1;
  field.calls.clear();
  uint8_t settings[10] = {};
  settings[9] = 7;
  // Null values are replaced by defaults when there is a name, recorded by their first code units
  // 0 and 65535. Without a name no values are passed, only the settings.
  EXPECT_TRUE(proxy->bSetValue(3, u"Name", nullptr, nullptr, settings, &error));
  EXPECT_TRUE(proxy->bSetValue(3, u"", nullptr, nullptr, settings, &error));
  EXPECT_EQ(field.calls, (std::vector<std::string>{"enter 3", "41 Name [0] [65535] s7", "leave", "enter 3", "41 s7",
                                                    "leave"}));
  proxy->Release();
}

}  // namespace
