// kp200xml.so reached as the charts component reaches it: kp200vm.so's
// component manager loads component 4 on the first request for
// "GestionnaireXML" (class 10); documents, nodes and queries are then used
// only through the manager's, IXmlDocument's, IXmlNode's and the query's
// slots, and every reference is given back before the component unloads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace {

constexpr uint32_t kXmlComponent = 4, kManagerClass = 10;

// Collects what a document writes.
class CCollector final : public IXmlSink {
 public:
  int32_t nVersion() noexcept override { return 1; }
  // Appends by length, so the bytes need no terminating zero and a text sent in several pieces
  // joins up again.
  int32_t bWrite(const uint8_t* bytes, uint32_t length, CXError*) noexcept override {
    text.append(reinterpret_cast<const char*>(bytes), length);
    return 1;
  }
  std::string text;
};

// Loads the library, builds the component manager and takes one reference to the XML manager for
// each test. A failed ASSERT leaves SetUp half done and TearDown still runs, which is why TearDown
// tests each pointer before using it.
class XmlManagerGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the functions at load time, so an unresolved one shows up here with
    // dlerror's text and not in the middle of a test.
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(),
                                              &error);
    ASSERT_NE(m_manager, nullptr) << error.nCode;
    // The folders are set before the first object is requested, because that request is what loads
    // the component.
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    m_xml = static_cast<IXmlManager*>(m_manager->pclCreateObject(kManagerClass, kXmlComponent, u"GestionnaireXML", &error));
    ASSERT_NE(m_xml, nullptr) << error.nCode;
  }
  void TearDown() override {
    // The order matters: the XML manager's code lives in the component, so its reference goes back
    // before the component manager ends, and the VM object goes before the module it was built on
    // is closed.
    if (m_xml) m_xml->Release();
    if (m_vm) EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
  IXmlManager* m_xml = nullptr;
};

TEST_F(XmlManagerGateTest, DocumentsNodesAndQueriesThroughTheirSlots) {
  CXError error;
  // The second request returns the same pointer but counts a reference of its own, so it needs its
  // own Release.
  auto* again = static_cast<IXmlManager*>(m_manager->pclCreateObject(kManagerClass, kXmlComponent, u"GestionnaireXML", &error));
  EXPECT_EQ(again, m_xml) << "one shared manager";
  if (again) again->Release();

  const char text[] = "<chart kind=\"pie\"><series name=\"a\">1</series><series name=\"b\">2</series></chart>";
  // The length leaves out the array's terminating zero, which is not part of the XML.
  IXmlDocument* document = m_xml->pParseBuffer(text, sizeof text - 1, 0, &error);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->nVersion(), 7);
  IXmlNode* root = document->pTopLevelNode(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->nVersion(), 24);
  EXPECT_STREQ(root->pszName(), "chart");
  EXPECT_STREQ(root->pszAttribute("kind"), "pie");
  // The index starts at 0, so 1 picks the second series, whose text is "2".
  IXmlNode* second = root->pChildElement("series", 1);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->pszFirstText(), "2");
  // Receives the new node along with a reference, given back with the others further down.
  IXmlNode* added = nullptr;
  EXPECT_TRUE(root->bAddChild("legend", "top", &added));
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->bSetAttribute("shown", "1"));

  // The union comes back in document order: series b at index 0, then the legend that was added
  // last. The legend is found although it was not in the parsed text.
  IXmlXPathQuery* query = m_xml->pCompileQuery(u"//series[@name='b'] | //legend", &error);
  ASSERT_NE(query, nullptr);
  ASSERT_TRUE(query->bEvaluate(document, &error));
  ASSERT_EQ(query->nNodeCount(), 2);
  IXmlNode* found = query->pNodeAt(0);
  // Both calls lead to one object, yet found and second each hold a reference and are released
  // separately.
  EXPECT_EQ(found, second) << "the same object for the same node";
  IXmlNode* legend = query->pNodeAt(1);
  EXPECT_EQ(legend, added);
  found->Release();
  legend->Release();
  // count() yields a number and not a set of nodes, so the result is a scalar.
  IXmlXPathQuery* count = m_xml->pCompileQuery(u"count(//series)", &error);
  ASSERT_NE(count, nullptr);
  ASSERT_TRUE(count->bEvaluate(document, &error));
  EXPECT_TRUE(count->bHasScalarResult());
  count->Release();
  // The predicate is left open, so the query fails when compiled, before any document is involved.
  EXPECT_EQ(m_xml->pCompileQuery(u"//series[", &error), nullptr);
  EXPECT_EQ(error.nCode, 40108);

  CCollector collector;
  // Without the declaration and the final line break the output can be compared as one exact
  // string.
  EXPECT_TRUE(document->bSerialize(&collector, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak, &error));
  EXPECT_EQ(collector.text,
            "<chart kind=\"pie\"><series name=\"a\">1</series><series name=\"b\">2</series>"
            "<legend shown=\"1\">top</legend></chart>");

  query->Release();
  added->Release();
  second->Release();
  root->Release();
  // The nodes and queries have been released by now, so a result of 0 shows that nothing still
  // holds the document.
  EXPECT_EQ(document->Release(), 0);

  IXmlDocument* fresh = m_xml->pNewDocument();
  ASSERT_NE(fresh, nullptr);
  IXmlNode* made = nullptr;
  EXPECT_TRUE(fresh->bAddTopLevelElement("Kelvara_Graphe", &made));
  ASSERT_NE(made, nullptr);
  made->Release();
  EXPECT_EQ(fresh->Release(), 0);
}

}  // namespace
