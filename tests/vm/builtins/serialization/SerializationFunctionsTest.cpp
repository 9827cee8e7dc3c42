#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/builtins/serialization/SerializationFunctions.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/ComponentRecord.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kSerialize = 123, kDeserialize = 124;

class SerializationFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    h.AddLocal(8);   // the value
    h.AddLocal(19);  // the buffer
  }
  // The call with both variables by reference and the flags.
  static std::string Call(uint32_t element, uint32_t flags, int syntax = 0, const std::string& more = "") {
    const int count = more.empty() ? 3 : 4;
    return CallCode("OP_REF_LOCAL 0\nOP_REF_LOCAL 1\nOP_PUSH_INT32 " + std::to_string(flags) + "\n" + more, count,
                    element, syntax);
  }
};

TEST_F(SerializationFunctionsTest, UnknownFormsAndTheOlderBinaryFormAreRefusedWithTheirTexts) {
  struct SCase {
    uint32_t element;
    uint32_t flags;
    const char16_t* text;
  };
  const SCase cases[] = {
      {kSerialize, 0x300, u"Parametre incorrect"},
      {kSerialize, 0, u"Parametre incorrect"},
      {kDeserialize, 0x300, u"Erreur interne"},
      {kSerialize, 0x20100, u"Format compatible 16 non disponible"},
  };
  for (const SCase& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(Call(c.element, c.flags))) << c.flags;
    EXPECT_EQ(gRaised.nCode, int32_t(kErrSerializationFailed)) << c.flags;
    EXPECT_NE(gRaised.details.find(c.text), std::u16string::npos) << c.flags;
  }
}

TEST_F(SerializationFunctionsTest, EachFormReachesItsSerializerWhoseErrorIsKept) {
  // A plain integer is no root of a serialization, in any form.
  for (uint32_t flags : {0x100u, 0x200u, 0x400u}) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(Call(kSerialize, flags))) << flags;
    EXPECT_EQ(gRaised.nCode, int32_t(kErrSerializeBadRoot)) << flags;
  }
}

}  // namespace

namespace {

using namespace builtincalls;

// An array of three integers serialized into a buffer variable and read
// back into a second array, in the binary form (the XML and JSON forms
// need the XML component, which these tests do not load).
class SerializationRoundTripTest : public CBuiltinCallTest {
 protected:
  CArray* NewArray(int32_t first) {
    CArray* array = pNewArray(kArrayInstantiated, CValueType(8, 0));
    int32_t count = 3;
    CXError error;
    EXPECT_TRUE(array->bInitDimensions(1, &count, kArrayInstantiated, nullptr, nullptr, &error));
    for (uint32_t i = 0; i < 3; ++i) {
      const int32_t value = first + int32_t(i);
      std::memcpy(array->pElementAtLinear(i), &value, sizeof value);
    }
    return array;
  }
  int32_t At(CArray* array, uint32_t i) {
    int32_t value;
    std::memcpy(&value, array->pElementAtLinear(i), 4);
    return value;
  }
};

TEST_F(SerializationRoundTripTest, AnArrayComesBackFromItsBuffer) {
  CArray* source = NewArray(7);
  CArray* target = NewArray(0);
  h.AddObjectLocal(4130, source);
  h.AddObjectLocal(4130, target);
  h.AddLocal(28);  // the buffer
  const std::string write = CallCode("OP_REF_LOCAL 0\nOP_REF_LOCAL 2\nOP_PUSH_INT32 256", 3, kSerialize, 0);
  const std::string read = CallCode("OP_REF_LOCAL 1\nOP_REF_LOCAL 2\nOP_PUSH_INT32 256", 3, kDeserialize, 0);
  EXPECT_TRUE(bRunReturning(write + "\nOP_POP\n" + read)) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 1);
  EXPECT_EQ(At(target, 0), 7);
  EXPECT_EQ(At(target, 2), 9);
  source->Release(nullptr);
  target->Release(nullptr);
}

}  // namespace

namespace {

using namespace builtincalls;

constexpr uint32_t kValueToJson = 324;

class ValueToJsonTest : public CBuiltinCallTest {
 protected:
  // The JSON text of the slot through the XML component's factory.
  std::string Json(const CStackEntry& value) {
    IJsonFactory* factory = sertest::NewFactory();
    EXPECT_NE(factory, nullptr) << dlerror();
    if (!factory) return "(no factory)";
    CRefString text;
    CXError error;
    const bool written = bValueToJson(*factory, value, h.context, &error, &text);
    factory->Free();
    if (!written) return "(failed " + std::to_string(error.nCode) + ")";
    return {text.pszGetA() ? text.pszGetA() : "", text.nByteLength()};
  }
};

TEST_F(ValueToJsonTest, PlainValuesAndVariablesBecomeTheirJsonText) {
  CStackEntry number;
  number.SetInt32(42);
  EXPECT_EQ(Json(number), "42");
  CStackEntry text;
  CRefString quoted;
  quoted.nAssignWideZ(u"a\"b");
  text.SetString(quoted);
  EXPECT_EQ(Json(text), "\"a\\\"b\"");
  text.Clear(&h.context);
  CArray* array = pNewArray(kArrayInstantiated, CValueType(8, 0));
  int32_t count = 3;
  CXError error;
  ASSERT_TRUE(array->bInitDimensions(1, &count, kArrayInstantiated, nullptr, nullptr, &error));
  for (uint32_t i = 0; i < 3; ++i) {
    const int32_t value = 7 + int32_t(i);
    std::memcpy(array->pElementAtLinear(i), &value, sizeof value);
  }
  CVariable* variable = h.AddObjectLocal(4130, array);
  CStackEntry reference;
  reference.SetRaw(kSlotVariableRef, &variable, sizeof variable, 0);
  EXPECT_EQ(Json(reference), "[ 7, 8, 9 ]");
  CStackEntry byValue;
  ASSERT_TRUE(variable->bGetPropriete(&byValue, &h.context, &error, 0));
  EXPECT_EQ(Json(byValue), "[ 7, 8, 9 ]") << "an array passed by value";
  if (byValue.m_nOwns) byValue.Clear(&h.context);
  array->Release(&h.context);
}

TEST_F(ValueToJsonTest, WithoutTheXmlComponentTheTextIsEmpty) {
  gRaised = SRaised{};
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 5", 1, kValueToJson, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.nKind(), kJsonTextCode);
  EXPECT_EQ(static_cast<const CRefString*>(h.result.pValue())->nByteLength(), 0u);
}

}  // namespace

namespace {

using namespace builtincalls;

constexpr uint32_t kJsonToValue = 325;

class JsonToValueTest : public CBuiltinCallTest {
 protected:
  // The dynamic value of the text through the XML component's factory.
  bool bRead(const char16_t* json, CStackEntry* out, CXError* error) {
    IJsonFactory* factory = sertest::NewFactory();
    EXPECT_NE(factory, nullptr) << dlerror();
    CRefString text;
    text.nAssignWideZ(json);
    return factory && bJsonToValue(factory, &text, h.context, error, out);
  }
  // The JSON text of a value read back out.
  std::string Json(const CStackEntry& value) {
    IJsonFactory* factory = sertest::NewFactory();
    CRefString text;
    CXError error;
    const bool written = factory && bValueToJson(*factory, value, h.context, &error, &text);
    if (factory) factory->Free();
    if (!written) return "(failed " + std::to_string(error.nCode) + ")";
    return {text.pszGetA() ? text.pszGetA() : "", text.nByteLength()};
  }
};

TEST_F(JsonToValueTest, ObjectsArraysAndScalarsBecomeDynamicValuesThatWriteBackTheSame) {
  struct SCase {
    const char16_t* json;
    uint16_t kind;  // of the value on the stack
    const char* written;
  };
  const SCase cases[] = {
      {u"{\"b\":1,\"a\":\"x\"}", kVariantTreeCode, "{ \"b\":1, \"a\":\"x\" }"},
      {u"{\"o\":{\"p\":[1,2]},\"n\":null}", kVariantTreeCode, "{ \"o\":{ \"p\":[ 1, 2 ] }, \"n\":null }"},
      {u"[{\"a\":1},{\"a\":2}]", kVtDynamicArray, "[ { \"a\":1 }, { \"a\":2 } ]"},
      {u"[]", kVtDynamicArray, "[  ]"},
      // Empty objects stay objects, alone, as a member and as an element.
      {u"{}", kVariantTreeCode, "{  }"},
      {u"{\"a\":{}}", kVariantTreeCode, "{ \"a\":{  } }"},
      {u"[{}]", kVtDynamicArray, "[ {  } ]"},
      {u"7", kTypeInt32, "7"},
      {u"\"t\"", kTypeString, "\"t\""},
  };
  for (const SCase& c : cases) {
    CStackEntry value;
    CXError error;
    ASSERT_TRUE(bRead(c.json, &value, &error)) << c.written << " " << error.nCode;
    EXPECT_EQ(value.nKind(), c.kind) << c.written;
    EXPECT_EQ(Json(value), c.written);
    if (value.m_nOwns) value.Clear(&h.context);
  }
}

TEST_F(JsonToValueTest, AnArrayOfObjectsHoldsOneTreePerElement) {
  CStackEntry value;
  CXError error;
  ASSERT_TRUE(bRead(u"[{\"a\":1},{\"b\":2}]", &value, &error)) << error.nCode;
  ASSERT_EQ(value.nKind(), kVtDynamicArray);
  auto* array = static_cast<CArray*>(value.pPointer());
  ASSERT_EQ(array->nCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    CStackEntry element;
    ASSERT_TRUE(array->bGetElementValue(i, &element, &h.context, &error)) << i;
    CTypedValue typed;
    ASSERT_TRUE(element.bToTypedValue(&typed, 0, &h.context, &error)) << i;
    const CVariantMember* node = CVariantMember::pFromValue(typed);
    ASSERT_NE(node, nullptr) << i;
    ASSERT_EQ(node->nChildCount(), 1) << i;
    EXPECT_EQ(node->pChild(0)->Name(), i == 0 ? u"a" : u"b");
    typed.Destroy();
    if (element.m_nOwns) element.Clear(&h.context);
  }
  value.Clear(&h.context);
}

TEST_F(JsonToValueTest, ATextThatIsNoJsonGivesTheEmptyValueAndTheParserError) {
  for (const char16_t* json : {u"", u"{\"a\":1", u"{\"a\" 1}", u"[1,]"}) {
    CStackEntry value;
    value.SetInt32(5);
    CXError error;
    EXPECT_FALSE(bRead(json, &value, &error));
    EXPECT_EQ(value.nCode(), 0);
    EXPECT_TRUE(error.bIsError());
  }
}

TEST_F(JsonToValueTest, WithoutTheXmlComponentTheValueIsEmpty) {
  gRaised = SRaised{};
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"[1]\" d:0", 1, kJsonToValue, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.nCode(), 0);
}

}  // namespace

namespace {

using namespace builtincalls;

// Calls of elements 324 and 325 as the language makes them, with the XML
// component registered as component 4 of a component manager.
class JsonCallTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    IJsonFactory* factory = sertest::NewFactory();  // loads and binds the component
    ASSERT_NE(factory, nullptr) << dlerror();
    factory->Free();
    void* module = dlopen(KP_FRAMEWORK_DIR "/kp200xml.so", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    dlclose(module);  // the fixtures keep it loaded
    CXError error;
    ASSERT_TRUE(manager.bRegisterForeignModule(4, u"kp200xml.so", false, module, &error)) << error.nCode;
  }
  void TearDown() override {
    // The component stays attached for the other tests.
    if (CComponentRecord* record = manager.pRecordAt(4)) record->execution = nullptr;
    CBuiltinCallTest::TearDown();
  }
  CComponentManager manager{kManagerForEmbedding, 0, nullptr, nullptr};
};

// The assembler's texts cannot hold a quote: the texts read are written by
// element 324 or hold none.
TEST_F(JsonCallTest, TheJsonTextOfAValueReadsBackAsTheSameValue) {
  struct SCase {
    const char* push;      // the value, as code
    const char16_t* text;  // the value read back, as text
  };
  const SCase cases[] = {
      {"OP_PUSH_INT32 42", u"42"},
      {"OP_PUSH_TEXT t:\"ab\" d:0", u"ab"},
      {"OP_PUSH_TEXT t:\"\xe9t\xe9\" d:0", u"\u00e9t\u00e9"},  // the kit's texts are Latin-1
  };
  for (const SCase& c : cases) {
    gRaised = SRaised{};
    const std::string toJson = CallCode(c.push, 1, kValueToJson, 0);
    ASSERT_TRUE(bRunReturning(CallCode(toJson, 1, kJsonToValue, 0))) << c.push << " " << gRaised.nCode;
    EXPECT_EQ(ResultText(), c.text) << c.push;
  }
}

// An array serialized by element 123 in each form comes back from the
// buffer through element 124 into another array.
TEST_F(JsonCallTest, AnArrayComesBackFromEachForm) {
  const struct {
    const char* form;
    uint32_t flags;
  } cases[] = {{"binary", kSerializeBinary}, {"XML", kSerializeXml}, {"JSON", kSerializeJson}};
  for (const auto& c : cases) {
    CInterpreterHarness run;
    arraytest::CHeldArray source(8, {3});
    source.SetInts({7, -8, 9});
    arraytest::CHeldArray target(8, {1});
    run.AddObjectLocal(4130, source.get());
    run.AddObjectLocal(4130, target.get());
    run.AddLocal(28);  // the buffer
    run.context.m_pElementTable = &table;
    const std::string flags = "OP_PUSH_INT32 " + std::to_string(c.flags);
    const std::string write = CallCode("OP_REF_LOCAL 0\nOP_REF_LOCAL 2\n" + flags, 3, kSerialize, 0);
    const std::string read = CallCode("OP_REF_LOCAL 1\nOP_REF_LOCAL 2\n" + flags, 3, kDeserialize, 0);
    gRaised = SRaised{};
    run.Load(Returning(write + "\nOP_POP\n" + read), 600);
    EXPECT_TRUE(run.bRun()) << c.form << " " << gRaised.nCode;
    EXPECT_EQ(run.result.Get<int32_t>(), 1) << c.form;
    EXPECT_EQ(target.Ints(), (std::vector<int32_t>{7, -8, 9})) << c.form;
    run.context.m_pElementTable = nullptr;
  }
}

// The references the XML manager holds, not counting the one asked for.
int32_t nXmlManagerRefs(IXmlManager* xml) {
  const int32_t n = xml->AddRef();
  xml->Release();
  return n - 1;
}

// The reader's XML manager comes from the XML component: unloading the
// components gives the kept manager back, so nothing calls it once the
// component is gone.
TEST_F(JsonCallTest, UnloadingTheComponentsGivesTheKeptXmlManagerBack) {
  SetXmlManagerGate(nullptr);  // an earlier read may have kept it
  CXError error;
  auto* xml = static_cast<IXmlManager*>(manager.pclCreateObject(10, 4, nullptr, &error));
  ASSERT_NE(xml, nullptr) << error.nCode;
  const int32_t before = nXmlManagerRefs(xml);
  SetXmlManagerGate(xml);
  ASSERT_EQ(nXmlManagerRefs(xml), before + 1);
  {
    CComponentManager unloading{kManagerForEmbedding, 0, nullptr, nullptr};
    EXPECT_TRUE(unloading.bUnloadAll());
  }
  EXPECT_FALSE(bHasXmlManager());
  EXPECT_EQ(nXmlManagerRefs(xml), before);
  xml->Release();
}

TEST_F(JsonCallTest, AJsonArrayBecomesADynamicArrayAndARefusedTextRaisesTheParserError) {
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"[1,2]\" d:0", 1, kJsonToValue, 0))) << gRaised.nCode;
  ASSERT_EQ(h.result.nKind(), kVtDynamicArray);
  EXPECT_EQ(static_cast<CArray*>(h.result.pPointer())->nCount(), 2u);
  for (const char* text : {"[1,2", "{"}) {
    gRaised = SRaised{};
    // The parser's error stays in the frame's error object, which raises it.
    EXPECT_FALSE(bRunReturning(CallCode(std::string("OP_PUSH_TEXT t:\"") + text + "\" d:0", 1, kJsonToValue, 0)));
    EXPECT_NE(gRaised.nCode, 0) << text;
  }
}

}  // namespace
