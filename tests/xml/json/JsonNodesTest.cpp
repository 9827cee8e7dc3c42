/*
 * Exercises the JSON tree through a factory: texts are parsed into values, and a value then hands
 * out its scalar, object or array view. Views and child values are counted references that the
 * holder gives back, mostly through Held. Scalars are copied into a variable of the caller and so
 * do not depend on the tree. A view of the wrong kind is answered with null, which the tests use
 * to tell the kinds apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/xml/json/JsonTestSupport.h"
#include "xml/json/JsonFactory.h"
#include "xml/json/JsonInterfaces.h"

using jsontest::Held;

namespace {

struct FactoryFixture : ::testing::Test {
  // Each test gets a factory of its own. It is freed in the fixture's destructor, which runs after
  // the locals of the test body are gone, so held nodes never outlast it.
  IJsonFactory* factory = pNewJsonFactory();
  ~FactoryFixture() override { factory->Free(); }
};

// Every member of one parsed object read through the value's operations:
// its kind, the scalar handed out (with its own code, whatever code the
// caller asks toward), the null test, and the members or elements.
TEST_F(FactoryFixture, ValuesAnswerTheirKindScalarAndContainers) {
  Held<IJsonValue> root(factory->pParse(R"({"i": 5, "s": "x", "b": true, "n": null,
                                            "a": [1, "two"], "o": {"k": 1, "K": 2}})",
                                        nullptr));
  ASSERT_NE(root.p, nullptr);
  struct Case {
    const char16_t* name;
    int32_t kind;
    int32_t scalarType;  // -1: no scalar
    bool isNull;
    int32_t count;  // members of an object, elements of an array, else -1
  };
  // The rows stand in the order of the members in the text, because the loop pairs them by index.
  // The member n still has a scalar, whose code carries the null bit; the names k and K count as
  // two members.
  const Case cases[] = {
      {u"i", kJsonScalar, kTypeInt32, false, -1},
      {u"s", kJsonScalar, kTypeString, false, -1},
      {u"b", kJsonScalar, kTypeBoolean, false, -1},
      {u"n", kJsonScalar, kTypeInt32 | kTypeNullBit, true, -1},
      {u"a", kJsonArray, -1, false, 2},
      {u"o", kJsonObject, -1, false, 2},
  };
  int32_t rootCount = 0;
  Held<IJsonObject> members(root->pObject(&rootCount));
  ASSERT_NE(members.p, nullptr);
  // Must stop the test on a mismatch, since the loop uses the parsed count to index the table.
  ASSERT_EQ(rootCount, int32_t(std::size(cases)));
  for (int32_t i = 0; i < rootCount; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(std::u16string(members->pszNameAt(i)), c.name);
    Held<IJsonValue> value(members->pValueAt(i));
    EXPECT_EQ(value->nKind(), c.kind) << i;
    EXPECT_EQ(value->bIsNull() != 0, c.isNull) << i;
    // The requested code does not convert: 5 asked for as a string still comes back as a 32-bit
    // integer.
    for (uint16_t toward : {uint16_t(kTypeInt32), uint16_t(kTypeString), uint16_t(kTypeReal64)}) {
      CTypedValue out;
      CTypedValue* scalar = value->pScalar(&out, toward);
      if (c.scalarType < 0) {
        EXPECT_EQ(scalar, nullptr) << i;
      } else {
        // On success the pointer returned is the caller's own variable, so nothing has to be
        // freed.
        ASSERT_EQ(scalar, &out) << i;
        EXPECT_EQ(out.nType(), c.scalarType) << i << " toward " << toward;
      }
    }
    // Starts at -1, a count no object reports, so a write by a value that is not an object would
    // show.
    int32_t count = -1;
    Held<IJsonObject> object(value->pObject(&count));
    Held<IJsonArray> array(value->pArray());
    EXPECT_EQ(object.p != nullptr, c.kind == kJsonObject) << i;
    EXPECT_EQ(array.p != nullptr, c.kind == kJsonArray) << i;
    if (c.kind != kJsonObject) EXPECT_EQ(count, -1) << "count left alone for " << i;
    if (object.p) EXPECT_EQ(count, c.count);
    if (array.p) EXPECT_EQ(array->nCount(), c.count);
  }
}

TEST_F(FactoryFixture, ContainersHandOutMembersAndElementsByIndex) {
  Held<IJsonValue> root(factory->pParse(R"([{"a": 1, "A": "b"}, [true], "e"])", nullptr));
  Held<IJsonArray> array(root->pArray());
  ASSERT_EQ(array->nCount(), 3);
  Held<IJsonValue> first(array->pElementAt(0));
  Held<IJsonObject> object(first->pObject(nullptr));
  ASSERT_NE(object.p, nullptr);
  ASSERT_EQ(object->nCount(), 2);
  EXPECT_EQ(std::u16string(object->pszNameAt(1)), u"A");  // both names kept, in order
  Held<IJsonValue> second(object->pValueAt(1));
  CTypedValue text;
  // The value of "A" is the string "b" and not the 1 of "a", so members whose names differ in case
  // stay apart.
  ASSERT_NE(second->pScalar(&text, kTypeString), nullptr);
  const char16_t* chars = nullptr;
  ASSERT_EQ(text.nGetTextW(&chars), 0);
  EXPECT_EQ(std::u16string(chars), u"b");
  Held<IJsonValue> inner(array->pElementAt(1));
  Held<IJsonArray> innerArray(inner->pArray());
  ASSERT_NE(innerArray.p, nullptr);
  EXPECT_EQ(innerArray->nCount(), 1);
  Held<IJsonValue> last(array->pElementAt(2));
  // A scalar answers both requests with null and no reference is taken, so there is nothing to
  // release.
  EXPECT_EQ(last->pArray(), nullptr);
  EXPECT_EQ(last->pObject(nullptr), nullptr);
}

// A copied scalar stays the caller's: changing or releasing the tree leaves
// it as it was, and the value handed out outlives the tree's release.
TEST_F(FactoryFixture, ScalarsAreCopiedAndNodesCounted) {
  // Plain pointers are used here because the test checks the counts and releases in an order of
  // its own.
  IJsonValue* root = factory->pParse(R"({"v": "kept"})", nullptr);
  IJsonObject* object = root->pObject(nullptr);
  IJsonValue* value = object->pValueAt(0);
  EXPECT_EQ(value->AddRef(), 3);  // the object's, ours, and this one
  EXPECT_EQ(value->Release(), 2);
  // These two releases end the object, which drops its reference to the value. The count goes from
  // 2 to 1, and that last one is ours.
  object->Release();
  root->Release();
  CTypedValue out;
  ASSERT_NE(value->pScalar(&out, 0), nullptr);
  CTypedValue number;
  number.SetInt32(1);
  // Changes the node after its text was copied to out; the copy must still read "kept".
  value->SetScalar(&number);
  const char16_t* chars = nullptr;
  ASSERT_EQ(out.nGetTextW(&chars), 0);
  EXPECT_EQ(std::u16string(chars), u"kept");
  EXPECT_EQ(value->Release(), 0);
}

TEST_F(FactoryFixture, FactoryMakesValuesAndWritersAndReportsUnreadableText) {
  Held<IJsonValue> fresh(factory->pNewValue());
  // A new value and a parsed null both answer bIsNull, but they differ in pScalar: the parsed one
  // hands out a flagged scalar, the new one returns null.
  EXPECT_TRUE(fresh->bIsNull());
  CTypedValue out;
  EXPECT_EQ(fresh->pScalar(&out, kTypeInt32), nullptr);  // the null value has no payload
  Held<IJsonWriter> writer(factory->pNewWriter(nullptr));
  ASSERT_NE(writer.p, nullptr);
  EXPECT_EQ(writer->nVersion(), 2);
  for (const char* text : {"", "[1 x]", "{\"a\":1,}"}) {
    CXError error;
    EXPECT_EQ(factory->pParse(text, &error), nullptr) << text;
    EXPECT_EQ(error.nCode, int32_t(kErrJsonUnreadable)) << text;
    // The error argument is optional; the text is refused the same way without it.
    EXPECT_EQ(factory->pParse(text, nullptr), nullptr) << text;
  }
}

}  // namespace
