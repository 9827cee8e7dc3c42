#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/common/errors/TestMessages.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/serialization/FakeValueSets.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/variables/storage/ValueDescription.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using testclasses::Finish;
using testclasses::Free;
using testclasses::NewClass;

// Keeps the raw bytes handed to it.
class CDescriptionDouble final : public IValueDescription {
 public:
  bool bTakeRawBytes(const void* p, uint32_t n) noexcept override {
    bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return true;
  }
  std::vector<uint8_t> bytes;
};

TEST(ValueDescription, PlainValuesGoToTheGenericDescription) {
  CDescriptionDouble description;
  int32_t n = 42;
  EXPECT_FALSE(bDescribeStoredValue(description, &n, CValueType(8, 0), nullptr, nullptr));
  EXPECT_TRUE(description.bytes.empty()) << "an integer is formatted, never handed as raw bytes";
  EXPECT_EQ(description.nFlags, uint32_t(kDescriptionHasValue));
}

TEST(ValueDescription, TextsHandOverTheirBytes) {
  CDescriptionDouble held;
  CRefString text;
  text.nAssignWideZ(u"ab");
  char* pText = text.pText();
  ASSERT_TRUE(bDescribeStoredValue(held, &pText, CValueType(16, 0), nullptr, nullptr));
  EXPECT_EQ(held.bytes, (std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0})) << "text and its terminator";

  CDescriptionDouble fixed;
  const char inlineText[4] = {'x', 0, 0, 0};
  ASSERT_TRUE(bDescribeStoredValue(fixed, inlineText, CValueType(19, 3), nullptr, nullptr));
  EXPECT_EQ(fixed.bytes.size(), 3u) << "a fixed form hands over its declared room";
}

// Name texts are shown between "<" and ">"; those the context takes for a
// file name get type 48, the others 47.
TEST(ValueDescription, NameTextsOfFilesAreTold) {
  struct SCase {
    const char16_t* pszText;
    uint16_t nType;
  };
  const SCase kCases[] = {
      {u"\\Program Files\\App\\data.fic", 48},
      {u"C:\\temp\\report.txt", 48},
      {u"C:notes.txt", 48},
      {u"export/orders.json", 48},
      {u"data.fic", 47},                    // no folder: a plain word
      {u"\\Program Files\\App", 47},        // a folder, no extension
      {u"\\App\\.profile", 47},             // no stem
      {u"\\App\\name.", 47},                // no extension
      {u"\\App\\notes.t xt", 47},           // a blank in the extension
      {u"C:\\temp\\what?.txt", 47},         // a character no file name holds
      {u"http://host/page.html", 47},       // ':' that is no drive
      {u"1:2.5", 47},
      {u"", 47},
  };
  CExecContext context;
  for (const SCase& c : kCases) {
    CRefString text;
    text.nAssignWideZ(c.pszText);
    char* pText = text.pText();
    CDescriptionDouble description;
    ASSERT_TRUE(bDescribeStoredValue(description, &pText, CValueType(20, 0), &context, nullptr));
    EXPECT_EQ(description.type.nCode(), c.nType) << "case " << (&c - kCases);
    EXPECT_EQ(description.displayText, u"<" + std::u16string(c.pszText) + u">");
  }

  // An 8-bit name text, and a name text described without a context.
  CRefString ansi;
  ansi.nAssignAnsi("\\Temp\\r\xe9sum\xe9.doc", -1);
  char* pAnsi = ansi.pText();
  CDescriptionDouble fromAnsi;
  ASSERT_TRUE(bDescribeStoredValue(fromAnsi, &pAnsi, CValueType(134, 0), &context, nullptr));
  EXPECT_EQ(fromAnsi.type.nCode(), 48);
  EXPECT_EQ(fromAnsi.displayText, u"<\\Temp\\r\u00e9sum\u00e9.doc>");
  CDescriptionDouble alone;
  ASSERT_TRUE(bDescribeStoredValue(alone, &pAnsi, CValueType(134, 0), nullptr, nullptr));
  EXPECT_EQ(alone.type.nCode(), 47);
}

TEST(ValueDescription, InstancesAreNamedOrNull) {
  CClassDescription* pClass = NewClass(u"Customer");
  Finish(pClass);
  uint8_t slot[12] = {};
  CDescriptionDouble empty;
  ASSERT_TRUE(bDescribeStoredValue(empty, slot, CValueType(kVtClassInstance, 0), nullptr, nullptr));
  EXPECT_EQ(empty.displayText, u"<NULL>");
  EXPECT_EQ(empty.nFlags & kDescriptionExpandable, 0u);

  CXError error;
  CInstance* pInstance = CInstance::pCreate(pClass, nullptr, u"c", &error);
  ASSERT_NE(pInstance, nullptr);
  CObjectSlot(slot).bAssignUnchecked(pInstance, nullptr, nullptr);
  CDescriptionDouble live;
  ASSERT_TRUE(bDescribeStoredValue(live, slot, CValueType(kVtClassInstance, 0), nullptr, nullptr));
  EXPECT_EQ(live.displayText, u"<Customer>");
  EXPECT_NE(live.nFlags & kDescriptionExpandable, 0u);
  EXPECT_EQ(live.type.nCode(), kVtClassInstance);
  EXPECT_EQ(live.type.pDescription(), static_cast<IValueTypeDescription*>(pClass)) << "the type names the class";
  CObjectSlot(slot).bAssign(nullptr, nullptr, nullptr, nullptr, &error);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  Free({pClass});
}

TEST(ValueDescription, ObjectReferencesAndStructuresAreNamedOrNull) {
  CClassDescription* pClass = NewClass(u"Order");
  Finish(pClass);
  // An object reference (111): null, then a live instance shown by its class.
  uint8_t slot[12] = {};
  CDescriptionDouble none;
  ASSERT_TRUE(bDescribeStoredValue(none, slot, CValueType(111, 0), nullptr, nullptr));
  EXPECT_EQ(none.displayText, u"<NULL>");
  CXError error;
  CInstance* pInstance = CInstance::pCreate(pClass, nullptr, u"o", &error);
  ASSERT_NE(pInstance, nullptr);
  CObjectSlot(slot).bAssignUnchecked(pInstance, nullptr, nullptr);
  CDescriptionDouble object;
  ASSERT_TRUE(bDescribeStoredValue(object, slot, CValueType(111, 0), nullptr, nullptr));
  EXPECT_EQ(object.displayText, u"<Order>");
  EXPECT_NE(object.nFlags & kDescriptionExpandable, 0u);
  CObjectSlot(slot).bAssign(nullptr, nullptr, nullptr, nullptr, &error);
  CInstance::Release(pInstance, 0, nullptr, nullptr);

  // A structure reference holding a structure.
  CStructInstance* pStructure = CStructInstance::pNew(pClass);
  ASSERT_NE(pStructure, nullptr);
  CDescriptionDouble structure;
  ASSERT_TRUE(bDescribeStoredValue(structure, &pStructure, CValueType(4132, 0), nullptr, nullptr));
  EXPECT_EQ(structure.displayText, u"<Order>");
  EXPECT_NE(structure.nFlags & kDescriptionExpandable, 0u);
  EXPECT_EQ(structure.type.nCode(), 4132);
  EXPECT_EQ(structure.type.pDescription(), static_cast<IValueTypeDescription*>(pClass)) << "it describes itself";
  ReleaseStructureInstance(pStructure, nullptr);
  Free({pClass});
}

TEST(ValueDescription, VariablesDescribeThemselves) {
  // An integer variable: the generic description, its value as text.
  int32_t n = 42;
  CVariable* pNumber = pAllocVariable(CValueType(8, 0), &n, nullptr, 0);
  ASSERT_NE(pNumber, nullptr);
  CDescriptionDouble number;
  ASSERT_TRUE(pNumber->DescribeForDebugger(&number, nullptr, nullptr));
  EXPECT_EQ(number.displayText, u"42");
  EXPECT_EQ(number.nFlags & kDescriptionHasValue, 0u);
  EXPECT_TRUE(number.bytes.empty());
  pNumber->Release();

  // A string variable hands over its text.
  CRefString text;
  text.nAssignWideZ(u"hi");
  CVariable* pText = pAllocVariable(CValueType(16, 0), &text, nullptr, 0);
  ASSERT_NE(pText, nullptr);
  CDescriptionDouble held;
  ASSERT_TRUE(pText->DescribeForDebugger(&held, nullptr, nullptr));
  EXPECT_EQ(held.bytes, (std::vector<uint8_t>{'h', 0, 'i', 0, 0, 0}));
  pText->Release();
}

TEST(ValueDescription, MissingObjectsAreNull) {
  void* pNone = nullptr;
  for (uint16_t nCode : {uint16_t(62), uint16_t(109), uint16_t(4130), uint16_t(4132), uint16_t(113)}) {
    CDescriptionDouble description;
    ASSERT_TRUE(bDescribeStoredValue(description, &pNone, CValueType(nCode, 0), nullptr, nullptr)) << nCode;
    EXPECT_EQ(description.displayText, u"<NULL>") << nCode;
  }
}

// A text object hands over its content; when the description cannot take
// it (or there is none) message 7120 says so, with 6912.
TEST(ValueDescription, TextObjectsHandOverTheirContentOrSaySo) {
  testmessages::ScopedVmModule module;
  testmessages::Set(7120, "content unavailable (%1!d!)");
  CRefString text;
  text.nAssignWideZ(u"ab");
  CStringObject* pObject = CStringObject::pCopyOf(text, 16);
  ASSERT_NE(pObject, nullptr);
  CDescriptionDouble taken;
  ASSERT_TRUE(bDescribeStoredValue(taken, &pObject, CValueType(kTypeSharedData, 0), nullptr, nullptr));
  EXPECT_EQ(taken.bytes, (std::vector<uint8_t>{'a', 0, 'b', 0}));
  EXPECT_TRUE(taken.displayText.empty());

  class CRefusing final : public IValueDescription {
   public:
    bool bTakeRawBytes(const void*, uint32_t) noexcept override { return false; }
  } refused;
  ASSERT_TRUE(bDescribeStoredValue(refused, &pObject, CValueType(kTypeSharedData, 0), nullptr, nullptr));
  EXPECT_EQ(refused.displayText, u"content unavailable (6912)");
  CStringObject* pNone = nullptr;
  CDescriptionDouble none;
  ASSERT_TRUE(bDescribeStoredValue(none, &pNone, CValueType(kTypeSharedData, 0), nullptr, nullptr));
  EXPECT_EQ(none.displayText, u"content unavailable (6912)");
  pObject->Release();
}

TEST(ValueDescription, EnumerationsAreFormattedByTheirSet) {
  uint8_t storage[4];
  fakesets::Hold(storage, &fakesets::kColours[1]);
  {
    CDescriptionDouble description;
    EXPECT_FALSE(bDescribeStoredValue(description, storage, CValueType(kVtEnumeration, 0), nullptr, nullptr))
        << "without the owning layer the generic description is used";
  }
  fakesets::CInstalled installed;
  CDescriptionDouble description;
  EXPECT_TRUE(bDescribeStoredValue(description, storage, CValueType(kVtEnumeration, 0), nullptr, nullptr));
  EXPECT_EQ(description.displayText, u"Green");
  EXPECT_EQ(description.type.nCode(), kVtEnumeration);
}

}  // namespace
