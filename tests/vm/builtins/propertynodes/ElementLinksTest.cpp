#include "vm/builtins/propertynodes/ElementLinks.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/startup/components/TypeServices.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace dictionary_test;

constexpr int32_t kValue = 1;  // the gate family's default property: the main link
constexpr int32_t kCaption = 7;
constexpr int32_t kWidth = 9;

// The object a bound link object is made from: it yields the own element
// and records what it is told.
struct FakeSource final : IElementLinkSource {
  IVariable* pGetLinkElement() noexcept override {
    if (element) element->AddRef();
    return element;
  }
  void LinkObjectMade(IElementLink* pLink) noexcept override { made = pLink; }
  void LinkObjectGone(IElementLink* pLink) noexcept override { gone = pLink; }
  IVariable* element = nullptr;
  IElementLink* made = nullptr;
  IElementLink* gone = nullptr;
};

IVariable* gpFoundPartner = nullptr;
std::u16string gFinderPath;

IVariable* pFindFakePartner(CExecContext*, const CLinkDescription& description) noexcept {
  gFinderPath = description.partner.names[0].pszGet();
  if (gpFoundPartner && gFinderPath == u"SRC") gpFoundPartner->AddRef();
  return gFinderPath == u"SRC" ? gpFoundPartner : nullptr;
}

// Two controls, the own one and a partner, both reached through the gate;
// the control library publishes three of their properties.
class ElementLinksTest : public ::testing::Test {
 protected:
  ElementLinksTest() {
    for (auto& d : descriptors) d.declaredType = 8;
    for (int32_t i = 0; i < 256; ++i) descriptors[i].componentId = int16_t(i);
    InstallPropertyTable(kFamilyGate, &table);
    controls.AddProperty(controls.Names(u"Valeur", u"Value"), kValue, {0, 12});
    controls.AddProperty(controls.Names(u"Libellé", u"Caption"), kCaption, {0, 12});
    controls.AddProperty(controls.Names(u"Largeur", u"Width"), kWidth, {0, 12});
    controls.Seal();
    EXPECT_TRUE(vm.pDictionary()->bRegisterComponent(controls, true, nullptr));
    CVM::Publish(&vm);
    own.AddRef();
    partner.AddRef();
    ownNode = pNewControlNode(&own, 0);
    partnerNode = pNewControlNode(&partner, 0);
    source.element = ownNode;
    partnerExternal = IElementExternal::pCreate(partnerNode, nullptr, false);
  }
  ~ElementLinksTest() override {
    partnerExternal->Release();
    ownNode->Release();
    partnerNode->Release();
    EXPECT_EQ(own.refs, 1);
    EXPECT_EQ(partner.refs, 1);
    SetLinkPartnerFinder(pfnFinder);
    CVM::Publish(nullptr);
    InstallPropertyTable(kFamilyGate, nullptr);
  }

  // A bound link object tied to the partner by the text.
  IElementLink* Bound(const char16_t* pszText, int32_t* pnSingle, CXError* pError) {
    IElementLink* pLink = pNewBoundElementLink(&source);
    EXPECT_EQ(source.made, pLink);
    EXPECT_TRUE(pLink->bBindWithPartner(partnerExternal, u"", pszText, pnSingle, pError));
    return pLink;
  }
  SNodePropertyDescriptor descriptors[256];
  SPropertyTable table{255, descriptors};
  BoundFakeGate gate;
  FakeComponent controls{1};
  CVM vm{nullptr};
  FakeTarget own{u"FEN", kTargetFamilyControl, 1};
  FakeTarget partner{u"SRC", kTargetFamilyControl, 1};
  CAccessNode* ownNode = nullptr;
  CAccessNode* partnerNode = nullptr;
  IElementExternal* partnerExternal = nullptr;
  FakeSource source;
  // The machine's own finder, put back at the end.
  PFN_LinkPartnerFinder pfnFinder = SetLinkPartnerFinder(nullptr);
};

TEST_F(ElementLinksTest, PullAndPushCopyEveryLinkThroughThePropertyReferences) {
  partner.SetInt(kCaption, 70);
  partner.SetInt(kValue, 11);
  own.SetInt(kCaption, 0);
  own.SetInt(kWidth, 0);
  CXError error;
  int32_t nSingle = -1;
  IElementLink* pLink = Bound(u"Libellé\tLibellé\r\nLargeur\tValeur", &nSingle, &error);
  EXPECT_EQ(nSingle, 0);
  EXPECT_TRUE(pLink->bAnyPartnerReadable());
  EXPECT_TRUE(pLink->bAnyPartnerWritable());

  ASSERT_TRUE(pLink->bPullAll(0, &error));
  EXPECT_EQ(own.Int(kCaption), 70);
  EXPECT_EQ(own.Int(kWidth), 11);

  own.SetInt(kWidth, 5);
  ASSERT_TRUE(pLink->bPushAll(0, &error));
  EXPECT_EQ(partner.Int(kValue), 5);
  EXPECT_EQ(partner.Int(kCaption), 70);
  EXPECT_FALSE(error.bIsError());

  // Unbinding drops every pair.
  EXPECT_EQ(pLink->Unbind(), nullptr);
  EXPECT_FALSE(pLink->bAnyPartnerReadable());
  EXPECT_EQ(pLink->Release(), 0);
  EXPECT_EQ(source.gone, pLink);
}

TEST_F(ElementLinksTest, GivenElementsTakeThePlaceOfTheBoundOnes) {
  FakeTarget other{u"AUTRE", kTargetFamilyControl, 1};
  other.SetInt(kCaption, 33);
  partner.SetInt(kCaption, 70);
  CXError error;
  IElementLink* pLink = Bound(u"Libellé\tLibellé", nullptr, &error);
  // The own element taken from a control: its gate node.
  ASSERT_TRUE(pLink->bPullToControl(partnerExternal, &other, 0, &error));
  EXPECT_EQ(other.Int(kCaption), 70);
  // Pushed from that control to the bound partner.
  other.SetInt(kCaption, 34);
  ASSERT_TRUE(pLink->bPushFromControl(nullptr, &other, 0, &error));
  EXPECT_EQ(partner.Int(kCaption), 34);
  EXPECT_EQ(pLink->nTakeControl(&other), 0);
  EXPECT_EQ(pLink->Release(), 0);
  EXPECT_EQ(other.refs, 1);
}

TEST_F(ElementLinksTest, IndexSelectsThePartnersChild) {
  FakeTarget first{u"L1", kTargetFamilyControl, 1}, second{u"L2", kTargetFamilyControl, 1};
  first.SetInt(kCaption, 1);
  second.SetInt(kCaption, 2);
  partner.children = {&first, &second};
  CXError error;
  int32_t nSingle = -1;
  IElementLink* pLink = Bound(u"Valeur	Libellé", &nSingle, &error);
  ASSERT_TRUE(pLink->bPullAtToControl(2, &own, 0, &error));
  EXPECT_EQ(own.Int(kValue), 2);
  CTypedValue written;
  written.SetInt32(9);
  ASSERT_TRUE(pLink->bWriteMainAt(1, written, 0, &error));
  EXPECT_EQ(first.Int(kCaption), 9);
  // A subscript written in the description is the index when none is given.
  ASSERT_TRUE(pLink->bBindWithPartner(partnerExternal, u"", u"Valeur	Libellé[2]", &nSingle, &error));
  CTypedValue value;
  ASSERT_TRUE(pLink->bReadMain(&value, 0, &error));
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, 2);
  // No child there: the failure is reported.
  CXError missing;
  EXPECT_FALSE(pLink->bReadMainAt(5, &value, 0, &missing));
  EXPECT_TRUE(missing.bIsError());
  EXPECT_EQ(pLink->Release(), 0);
  partner.children.clear();
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 1);
}

TEST_F(ElementLinksTest, MainLinkReadsAndWritesTheCallersTypedValue) {
  partner.SetInt(kCaption, 70);
  CXError error;
  int32_t nSingle = -1;
  IElementLink* pLink = Bound(u"Valeur\tLibellé", &nSingle, &error);
  EXPECT_EQ(nSingle, 1);
  CTypedValue value;
  ASSERT_TRUE(pLink->bReadMain(&value, 0, &error));
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, 70);
  CTypedValue written;
  written.SetInt32(42);
  ASSERT_TRUE(pLink->bWriteMain(written, 0, &error));
  EXPECT_EQ(partner.Int(kCaption), 42);

  // An empty name resolves the descriptions already loaded; a second link
  // makes the out flag 0 even though the main link is among them.
  ASSERT_TRUE(pLink->bBindWithPartner(partnerExternal, u"", u"", &nSingle, &error));
  EXPECT_EQ(nSingle, 1);
  ASSERT_TRUE(pLink->bBindWithPartner(partnerExternal, u"", u"Valeur\tLibellé\r\nLargeur\tLargeur", &nSingle, &error));
  EXPECT_EQ(nSingle, 0);
  ASSERT_TRUE(pLink->bReadMain(&value, 0, &error));
  EXPECT_EQ(pLink->Release(), 0);

  // Without a main link a read fails.
  pLink = Bound(u"Libellé\tLibellé", &nSingle, &error);
  EXPECT_EQ(nSingle, 0);
  EXPECT_FALSE(pLink->bReadMain(&value, 0, &error));
  EXPECT_FALSE(pLink->bWriteMain(written, 0, &error));
  EXPECT_EQ(pLink->Release(), 0);
}

TEST_F(ElementLinksTest, PartnersFoundByTheirPathFromTheOwnContext) {
  partner.SetInt(kCaption, 70);
  CXError error;
  IElementLink* pLink = pNewBoundElementLink(&source);
  // Nothing finds the partner: 3402 naming its path.
  EXPECT_FALSE(pLink->bBind(u"Libellé\tSRC.Libellé", nullptr, &error));
  EXPECT_EQ(error.nCode, uint32_t(kErrLinkPartnerNotFound));

  SetLinkPartnerFinder(pFindFakePartner);
  gpFoundPartner = partnerNode;
  CXError found;
  ASSERT_TRUE(pLink->bBind(u"Libellé\tSRC.Libellé", nullptr, &found));
  EXPECT_EQ(gFinderPath, u"SRC");
  ASSERT_TRUE(pLink->bPullAll(0, &found));
  EXPECT_EQ(own.Int(kCaption), 70);
  // Transfers resolve again after an unbinding.
  pLink->Unbind();
  partner.SetInt(kCaption, 71);
  ASSERT_TRUE(pLink->bPullAll(0, &found));
  EXPECT_EQ(own.Int(kCaption), 71);
  EXPECT_EQ(pLink->Release(), 0);
  gpFoundPartner = nullptr;
}

// A found partner's path names the element, then its property; a subscript
// after the property's name belongs to the property.
TEST_F(ElementLinksTest, FoundPartnersPathEndsWithItsPropertyAndSubscript) {
  FakeTarget first{u"L1", kTargetFamilyControl, 1}, second{u"L2", kTargetFamilyControl, 1};
  second.SetInt(kCaption, 2);
  second.SetInt(kValue, 99);
  partner.children = {&first, &second};
  SetLinkPartnerFinder(pFindFakePartner);
  gpFoundPartner = partnerNode;
  CXError error;
  IElementLink* pLink = pNewBoundElementLink(&source);
  ASSERT_TRUE(pLink->bBind(u"Libellé\tSRC.Libellé[2]", nullptr, &error));
  ASSERT_TRUE(pLink->bPullAll(0, &error));
  EXPECT_EQ(own.Int(kCaption), 2);
  EXPECT_EQ(pLink->Release(), 0);
  gpFoundPartner = nullptr;
  partner.children.clear();
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 1);
}

struct FailureCase {
  const char* name;
  const char16_t* prefix;
  const char16_t* text;
  uint32_t error;
};

TEST_F(ElementLinksTest, FailedBindingsReportAndDropTheLinks) {
  const FailureCase cases[] = {
      {"path with an empty segment", u"", u"Libellé.\tLibellé", kErrLinkDescriptions},
      {"prefix ending inside a name", u"P", u"PY.Libellé\tLibellé", kErrLinkDescriptions},
      {"unknown own property", u"", u"Inconnu\tLibellé", kErrUnknownComponentProperty},
      {"unknown partner property", u"", u"Libellé\tInconnu", kErrUnknownComponentProperty},
      {"second line fails after a first that resolved", u"", u"Libellé\tLibellé\r\nLibellé\tInconnu",
       kErrUnknownComponentProperty},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    IElementLink* pLink = pNewBoundElementLink(&source);
    CXError error;
    EXPECT_FALSE(pLink->bBindWithPartner(partnerExternal, c.prefix, c.text, nullptr, &error));
    EXPECT_EQ(error.nCode, c.error);
    EXPECT_FALSE(pLink->bAnyPartnerReadable());
    EXPECT_EQ(pLink->Release(), 0);
  }
}

TEST_F(ElementLinksTest, BareFormOnlyTakesPartAsAPartner) {
  IElementLink* pLink = pNewBareElementLink(&source);
  EXPECT_EQ(source.made, pLink);
  EXPECT_EQ(pLink->nQuery6(), 1);
  CXError error;
  EXPECT_FALSE(pLink->bBind(u"Libellé\tLibellé", nullptr, &error));
  EXPECT_FALSE(pLink->bBindWithPartner(partnerExternal, u"", u"Libellé\tLibellé", nullptr, &error));
  EXPECT_EQ(pLink->Unbind(), static_cast<void*>(static_cast<IElementLinkSource*>(&source)));
  EXPECT_TRUE(pLink->bPullAll(0, &error));
  EXPECT_EQ(pLink->Release(), 0);
  EXPECT_EQ(source.gone, pLink);
}

struct RebaseCase {
  const char16_t* path;
  const char16_t* prefix;
  const char16_t* expected;
};

TEST_F(ElementLinksTest, RebasesElementPaths) {
  const RebaseCase cases[] = {
      {u"Win1.Ctrl.Val", u"WIN1", u"Other.Ctrl.Val"},
      {u"Win1..Ctrl", u"win1", u"Other.Ctrl"},
      {u"Win1", u"Win1", u"Other"},
      {u"Win1.Ctrl.Val", u"Win", u"Win1.Ctrl.Val"},  // the prefix ends inside a name
      {u"Win1..Ctrl", u"", u"Win1..Ctrl"},           // no prefix: as given
  };
  IElementLink* pLink = pNewBoundElementLink(&source);
  for (const RebaseCase& c : cases) {
    CRefString out;
    pLink->RebasePath(&out, c.path, c.prefix, u"Other");
    EXPECT_EQ(std::u16string(out.pszGet() ? out.pszGet() : u""), c.expected);
  }
  EXPECT_EQ(pLink->Release(), 0);
}

}  // namespace

namespace {

TEST_F(ElementLinksTest, TypeServicesMakeBothFormsAndRebase) {
  partner.SetInt(kCaption, 70);
  auto* pBound = static_cast<IElementLink*>(VmTypeServices().pNewBoundLink(static_cast<IElementLinkSource*>(&source)));
  ASSERT_NE(pBound, nullptr);
  EXPECT_EQ(source.made, pBound);
  EXPECT_EQ(pBound->nQuery6(), 10);
  CXError error;
  ASSERT_TRUE(pBound->bBindWithPartner(partnerExternal, u"", u"Libellé\tLibellé", nullptr, &error));
  ASSERT_TRUE(pBound->bPullAll(0, &error));
  EXPECT_EQ(own.Int(kCaption), 70);
  EXPECT_EQ(pBound->Release(), 0);

  auto* pBare = static_cast<IElementLink*>(VmTypeServices().pNewBareLink(static_cast<IElementLinkSource*>(&source)));
  ASSERT_NE(pBare, nullptr);
  EXPECT_EQ(pBare->nQuery6(), 1);
  EXPECT_EQ(pBare->Release(), 0);

  CRefString out;
  VmTypeServices().RebasePath(&out, u":Fen..Champ", u"FEN", u"Autre");
  EXPECT_EQ(std::u16string(out.pszGet()), u"Autre.Champ");
}

}  // namespace
