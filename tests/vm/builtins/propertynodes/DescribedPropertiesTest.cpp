/*
 * Checks how a control's access node turns a member descriptor, a name plus a table of compiled
 * numbers, into a node for one property. The fixture registers a component that publishes one
 * caption under two names, and the cases pass its dictionary in directly. A usable number decides
 * first, then the name is looked up, and failing both an error is set. The last test goes through
 * the node's own entry point, which has no such dictionary to consult.
 */
#include "vm/builtins/propertynodes/DescribedProperties.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace dictionary_test;

// Marks a storage kind without a compiled number, which sends the lookup on to the name.
constexpr uint16_t kNone = 0xFFFF;
constexpr int32_t kCaptionIndex = 7;

// The control library (component 1) publishes a caption for the gate
// family.
class DescribedPropertiesTest : public ::testing::Test {
 protected:
  DescribedPropertiesTest() {
    controls.AddProperty(controls.Names(u"Libellé", u"Caption"), kCaptionIndex, {0, 12});
    controls.Seal();
    EXPECT_TRUE(dictionary.bRegisterComponent(controls, true, nullptr));
  }
  CAccessNode* ControlNode() {
    // The node takes over this reference and drops it when released, which is why control.refs
    // must be back at 1 after all the cases.
    control.AddRef();
    return pNewControlNode(&control, 0);
  }

  FakeComponent controls{1};
  CLanguageDictionary dictionary;
  FakeTarget control{u"BTN_OK", kTargetFamilyControl, 1};
};

struct DescribedCase {
  const char* label;
  const char16_t* name;
  // May be empty: a table of no kinds falls back to the name just as a table full of kNone does.
  std::vector<uint16_t> numbers;  // the compiled table, one number per storage kind
  bool bound;                     // the node already designates a property
  int32_t property;               // the property the answer designates, -1 none
  uint32_t error;
};

TEST_F(DescribedPropertiesTest, PropertyByTheCompiledNumberElseByItsName) {
  const DescribedCase cases[] = {
      {"English name, no numbers", u"Caption", std::vector<uint16_t>(9, kNone), false, kCaptionIndex, 0},
      {"French name", u"Libellé", std::vector<uint16_t>(9, kNone), false, kCaptionIndex, 0},
      {"a table of no kinds", u"Caption", {}, false, kCaptionIndex, 0},
      {"the number wins over the name", u"Caption", {12, kNone}, false, 12, 0},
      {"a name the family lacks", u"Unknown", std::vector<uint16_t>(9, kNone), false, -1,
       uint32_t(kErrUnknownComponentProperty)},
      {"no name, no number", u"", std::vector<uint16_t>(9, kNone), false, -1, uint32_t(kErrNoPropertyBinding)},
      {"a property has no properties", u"Caption", std::vector<uint16_t>(9, kNone), true, -1,
       uint32_t(kErrReadRefused)},
  };
  for (const DescribedCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> table;
    // Each number is stored low byte first: 12 becomes 0C 00 and kNone becomes FF FF.
    for (uint16_t n : c.numbers) table.insert(table.end(), {uint8_t(n), uint8_t(n >> 8)});
    // The descriptor only points into table, so table has to outlive the lookup.
    const SMemberDescriptor descriptor{c.name, table.data(), uint32_t(c.numbers.size())};
    CAccessNode* pNode = ControlNode();
    ASSERT_NE(pNode, nullptr);
    // Property 3 is bound beforehand, so even the known name Caption must be refused.
    if (c.bound) pNode->bBindProperty(3, nullptr);
    CXError error;
    IVariable* pProperty = pDescribedPropertyIn(&dictionary, *pNode, descriptor, &error);
    EXPECT_EQ(error.nCode, c.error);
    if (c.property < 0) {
      EXPECT_EQ(pProperty, nullptr);
    } else {
      CAccessNode* pPropertyNode = CAccessNode::pFrom(pProperty);
      ASSERT_NE(pPropertyNode, nullptr);
      EXPECT_EQ(pPropertyNode->nPropertyId(), c.property);
      EXPECT_EQ(pPropertyNode->pTarget(), &control);
      pProperty->Release();
    }
    // The answer is a new node; the one asked must not become bound by the lookup.
    EXPECT_FALSE(pNode->bHasPropertyId() && !c.bound);
    pNode->Release();
  }
  EXPECT_EQ(control.refs, 1);
}

// Without a running machine no family knows a name: the node's own entry
// point refuses it as the family would.
TEST_F(DescribedPropertiesTest, NodeWithoutMachineFindsNoName) {
  // 18 bytes of FF make nine two-byte entries, all kNone, so only the name is left to try.
  const std::vector<uint8_t> table(18, 0xFF);
  const SMemberDescriptor descriptor{u"Caption", table.data(), 9};
  CAccessNode* pNode = ControlNode();
  ASSERT_NE(pNode, nullptr);
  CXError error;
  EXPECT_EQ(pNode->pGetMemberByDescriptor(&descriptor, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, uint32_t(kErrUnknownComponentProperty));
  pNode->Release();
}

}  // namespace
