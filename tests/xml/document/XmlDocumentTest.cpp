/*
 * Checks the XML document class from parsing through its nodes to the text it writes, the shared
 * manager that makes documents, and what outside content a parse may read. DocumentHolder owns one
 * document for the length of a scope, while nodes, copies and managers obtained in a test are
 * released by hand. The written bytes are compared with the expected text, and some are also given
 * to the xmllint program as an independent judge. The tests of outside content put files in a
 * temporary device root and one file elsewhere, and a local listener shows whether the network was
 * used.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "xml/component/XmlComponent.h"
#include "xml/component/XmlManager.h"
#include "xml/document/XmlDocument.h"
#include "platform/DevicePaths.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"
#include "xml/node/XmlNode.h"

extern char** environ;

namespace {

// Narrows each wide unit to one char, which is exact for ASCII only; the tests use it on names,
// versions, messages and other plain text.
std::string Wide8(const CRefString& s) {
  std::string out;
  for (uint32_t i = 0; i < s.nWideLength(); ++i) out.push_back(char(s.pszGet()[i]));
  return out;
}

// A null string becomes an empty one without its buffer being touched. The length is passed along,
// so the result does not depend on a terminating zero.
std::string Bytes(const CRefString& s) { return s.bIsNull() ? std::string() : std::string(s.pszGetA(), s.nByteLength()); }

// Holds the reference that pCreate returns and gives it up in the destructor. A holder must not be
// copied, as both copies would release that one reference.
struct DocumentHolder {
  CXmlDocument* doc = CXmlDocument::pCreate();
  ~DocumentHolder() { doc->Release(); }
  bool Parse(const std::string& text, CXError* error = nullptr) {
    return doc->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, error, 0, nullptr);
  }
};

// True when xmllint accepts the bytes as a well-formed document.
bool bXmllintAccepts(const std::string& bytes) {
  // A writable array, because mkstemp replaces the X characters with the name it chose.
  char path[] = "/tmp/xm_doc_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  close(fd);
  char program[] = "xmllint", noout[] = "--noout";
  char* argv[] = {program, noout, path, nullptr};
  pid_t pid = 0;
  // The value -1 does not read as a normal exit, so the function returns false when xmllint could
  // not be started, for example because it is not installed.
  int status = -1;
  if (written && posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
  // Removed only after waitpid, since xmllint opens the file by its path.
  unlink(path);
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(XmlDocument, ParsedBufferGivesItsRootThroughSlotThree) {
  DocumentHolder holder;
  ASSERT_TRUE(holder.Parse("<?xml version=\"1.0\"?>\n<!-- c --><root a=\"1\"><child/></root>"));
  IXmlDocument* doc = holder.doc;
  // Index 0 is the root element although a comment stands before it: only elements are counted
  // here, and index 1 finds nothing.
  IXmlNode* root = doc->pTopLevelNode(0);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->pszName(), "root");
  EXPECT_EQ(root->nKind(), kXmlElement);
  EXPECT_EQ(doc->pTopLevelNode(1), nullptr);
  // The node came with a reference of its own, which the caller has to give back.
  root->Release();
  EXPECT_EQ(holder.doc->nLastParseError(), 0);
}

TEST(XmlDocument, MalformedTextFailsWithMessagesAndNoTree) {
  DocumentHolder holder;
  // A good parse comes first, so that the missing tree below shows that a failed parse also drops
  // the earlier content.
  ASSERT_TRUE(holder.Parse("<a/>"));
  CXError error;
  EXPECT_FALSE(holder.Parse("<a><b></a>", &error));
  EXPECT_EQ(holder.doc->pTree(), nullptr);
  EXPECT_NE(holder.doc->nLastParseError(), 0);
  EXPECT_EQ(error.nCode, int32_t(kErrXmlParse));
  EXPECT_EQ(error.nLevel, kErrorLevelWarning);
  const std::string messages = Wide8(holder.doc->ParseMessages());
  EXPECT_NE(messages.find("line 1, column"), std::string::npos) << messages;
  ASSERT_NE(error.pszDebug, nullptr);
}

TEST(XmlDocument, EmptyBufferIsAnEmptyLoadedDocument) {
  // Neither no bytes at all nor a declaration alone counts as an error. Both give a tree, with the
  // encoding and the version at their defaults.
  for (const std::string text : {std::string(), std::string("<?xml version=\"1.0\"?>")}) {
    DocumentHolder holder;
    CXError error;
    EXPECT_TRUE(holder.Parse(text, &error)) << text;
    ASSERT_NE(holder.doc->pTree(), nullptr);
    EXPECT_EQ(holder.doc->nLastParseError(), 0);
    EXPECT_STREQ(holder.doc->pszEncoding(), "UTF-8");
    CRefString version;
    holder.doc->GetVersion(&version);
    EXPECT_EQ(Wide8(version), "1.0");
    EXPECT_FALSE(error.bIsError());
  }
}

TEST(XmlDocument, EncodingAndVersionDefaultsDoNotMakeATree) {
  DocumentHolder holder;
  CRefString text;
  // The getters answer with defaults while there is no tree, and asking must not create one.
  holder.doc->GetEncoding(&text);
  EXPECT_EQ(Wide8(text), "UTF-8");
  holder.doc->GetVersion(&text);
  EXPECT_EQ(Wide8(text), "1.0");
  EXPECT_EQ(holder.doc->pTree(), nullptr);
  // Setting the encoding does create the tree, and the version keeps its default there.
  holder.doc->SetEncoding("ISO-8859-1");
  ASSERT_NE(holder.doc->pTree(), nullptr);
  holder.doc->GetVersion(&text);
  EXPECT_EQ(Wide8(text), "1.0");
  EXPECT_STREQ(holder.doc->pszEncoding(), "ISO-8859-1");
}

TEST(XmlDocument, SerialisationOptions) {
  struct Case {
    uint32_t options;
    const char* expected;
  };
  const Case cases[] = {
      {0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><c>t</c></r>\n"},
      {kXmlSaveNoDeclaration, "<r><c>t</c></r>\n"},
      {kXmlSaveNoFinalLineBreak, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><c>t</c></r>"},
      {kXmlSaveIndent | kXmlSaveNoDeclaration, "<r>\n  <c>t</c>\n</r>\n"},
  };
  DocumentHolder holder;
  ASSERT_TRUE(holder.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><c>t</c></r>"));
  // The same tree is written in every case, so a write that altered it would spoil the output of a
  // later case.
  for (const Case& c : cases) {
    CRefString text;
    CXError error;
    ASSERT_TRUE(holder.doc->bBuildText(&text, &error, c.options)) << c.options;
    EXPECT_EQ(Bytes(text), c.expected) << c.options;
    EXPECT_TRUE(bXmllintAccepts(Bytes(text))) << c.options;
  }
}

TEST(XmlDocument, SerialisesInTheDocumentsEncoding) {
  DocumentHolder holder;
  // The character is two bytes in the UTF-8 input and must come out as the single byte E9,
  // together with a declaration that names the new encoding.
  ASSERT_TRUE(holder.Parse("<r>\xC3\xA9</r>"));
  holder.doc->SetEncoding("ISO-8859-1");
  CRefString text;
  ASSERT_TRUE(holder.doc->bBuildText(&text, nullptr, kXmlSaveNoFinalLineBreak));
  EXPECT_EQ(Bytes(text), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\xE9</r>");
  EXPECT_TRUE(bXmllintAccepts(Bytes(text)));
  // The setter reports nothing about an unknown name; the failure shows when the text is built.
  holder.doc->SetEncoding("no-such-encoding");
  CXError error;
  EXPECT_FALSE(holder.doc->bBuildText(&text, &error, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlSerialize));
}

TEST(XmlDocument, CopiesAndAssignmentsAreIndependentTrees) {
  DocumentHolder source;
  ASSERT_TRUE(source.Parse("<r><c/></r>"));
  IXmlDocument* copy = source.doc->pCopy();
  ASSERT_NE(copy, nullptr);
  IXmlNode* root = source.doc->pTopLevelNode(0);
  // Only the original is renamed. The copy still answering "r" shows that the two share no nodes.
  root->bSetName("changed");
  IXmlNode* copiedRoot = copy->pTopLevelNode(0);
  EXPECT_STREQ(copiedRoot->pszName(), "r");
  EXPECT_NE(copiedRoot, root);
  copiedRoot->Release();
  root->Release();
  copy->Release();

  DocumentHolder target;
  target.doc->Assign(source.doc);
  EXPECT_NE(target.doc->pTree(), nullptr);
  EXPECT_NE(source.doc->pTree(), nullptr);
  // With this flag on the source, Assign moves the tree instead of copying it, and the source is
  // left without one. The assignment before it, made without the flag, left both with a tree.
  source.doc->SetFlags(kXmlDocumentTemporary);
  target.doc->Assign(source.doc);
  EXPECT_EQ(source.doc->pTree(), nullptr);
  // Assigning a document to itself must not lose its tree.
  target.doc->Assign(target.doc);
  EXPECT_NE(target.doc->pTree(), nullptr);
}

TEST(XmlDocument, TopLevelElementsAndCopiedElements) {
  DocumentHolder holder;
  IXmlNode* made = nullptr;
  ASSERT_TRUE(holder.doc->bAddTopLevelElement("top", &made));
  made->bAddChild("inner", "x", nullptr);
  DocumentHolder other;
  IXmlNode* copied = nullptr;
  ASSERT_TRUE(other.doc->bAppendElementCopy(made, &copied));
  EXPECT_NE(copied, made);
  made->Release();
  // Cleared before the copy is read, so the checks below would fail if the copied element still
  // relied on the first document.
  holder.doc->Clear();
  CRefString text;
  // The text "x" belongs to the inner element, so the outer one reports an empty text of its own.
  copied->bGetText(&text, 0);
  EXPECT_EQ(Wide8(text), "");
  IXmlNode* inner = copied->pChildElement("inner", 0);
  ASSERT_NE(inner, nullptr);
  inner->bGetText(&text, 0);
  EXPECT_EQ(Wide8(text), "x");
  inner->Release();
  copied->Release();
}

TEST(XmlManager, SharedManagerParsesBuffersAndIsRenewedAfterRelease) {
  auto* first = static_cast<CXmlManager*>(pQueryXmlObject(10));
  auto* second = static_cast<CXmlManager*>(pQueryXmlObject(10));
  ASSERT_NE(first, nullptr);
  // Both requests return the same manager, yet each adds a reference, which is why it is released
  // twice below.
  EXPECT_EQ(first, second);
  const char text[] = "<doc><x>1</x></doc>";
  // The length leaves out the terminating zero of the array, which is no part of the document.
  IXmlDocument* doc = first->pParseBuffer(text, sizeof text - 1, 0, nullptr);
  ASSERT_NE(doc, nullptr);
  IXmlNode* root = doc->pTopLevelNode(0);
  EXPECT_STREQ(root->pszName(), "doc");
  root->Release();
  doc->Release();
  CXError error;
  EXPECT_EQ(first->pParseBuffer("<doc>", 5, 0, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrXmlParse));
  EXPECT_EQ(error.nLevel, kErrorLevelWarning);
  second->Release();
  first->Release();
  ReleaseSharedXmlManager();
  // The held references above kept the old one alive until now; a request
  // after the library's reference went makes a new manager.
  CXmlManager* renewed = pGetXmlManager();
  ASSERT_NE(renewed, nullptr);
  IXmlDocument* empty = renewed->pNewDocument();
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty->pszEncoding(), "UTF-8");
  empty->Release();
  renewed->Release();
  // Lets go of the library's reference to the renewed manager as well, so that none is left over
  // after this test.
  ReleaseSharedXmlManager();
}


// A local TCP listener that tells whether anything connected to it.
class CListener {
 public:
  // The port is stored only when every step succeeded, so a port of 0 means that there is no
  // listener, and the test checks for that before relying on it.
  CListener() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(m_fd, 4) == 0 &&
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      m_nPort = ntohs(address.sin_port);
    // Without this, accept in bReached would wait for a connection, and the expected outcome is
    // that none comes.
    fcntl(m_fd, F_SETFL, O_NONBLOCK);
  }
  ~CListener() { close(m_fd); }
  int nPort() const { return m_nPort; }
  // The system completes connections into the listen queue by itself, so one made during a parse
  // is still found here later. Each call takes one connection off the queue, so a second call may
  // answer differently.
  bool bReached() const {
    const int fd = accept(m_fd, nullptr, nullptr);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }

 private:
  int m_fd = -1;
  int m_nPort = 0;
};

// Documents from outside name external entities and DTDs: a file of the
// device root is read only when the parse asks for external content; a host
// file outside the root and a URL are never reached, whatever the flags.
class XmlExternalContent : public TemporaryDeviceRoot {
 protected:
  // The base class goes first because Host needs the device root to exist. The last file is
  // written to the temporary folder of the host under a name of its own.
  void SetUp() override {
    TemporaryDeviceRoot::SetUp();
    std::ofstream(Host("inside.ent")) << "INSIDE-CONTENT";
    std::ofstream(Host("inside.dtd")) << "<!ELEMENT r (#PCDATA)><!ENTITY d \"DTD-CONTENT\">";
    outside_ = (std::filesystem::temp_directory_path() / "kp-xml-outside.ent").string();
    std::ofstream(outside_) << "OUTSIDE-CONTENT";
  }
  // Undoes the set-up in reverse order.
  void TearDown() override {
    std::filesystem::remove(outside_);
    TemporaryDeviceRoot::TearDown();
  }
  // The document's text after parsing with the flags (empty when refused).
  std::string Parsed(const std::string& text, uint32_t flags) {
    DocumentHolder holder;
    // A refused parse and a failed write both give an empty text, in which no content can be
    // found. A case that expects content therefore also proves that the document was accepted.
    if (!holder.doc->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, flags, nullptr))
      return std::string();
    CRefString out;
    return holder.doc->bBuildText(&out, nullptr, kXmlSaveNoFinalLineBreak) ? Bytes(out) : std::string();
  }
  // Declares the entity e with the given address and uses it as the only content of the root, so
  // whatever was read would appear inside r.
  static std::string Entity(const std::string& system) {
    return "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"" + system + "\">]><r>&e;</r>";
  }

  std::string outside_;
};

TEST_F(XmlExternalContent, EntitiesAreReadFromTheDeviceRootOnlyWhenAsked) {
  CListener listener;
  ASSERT_NE(listener.nPort(), 0);
  const std::string url = "127.0.0.1:" + std::to_string(listener.nPort()) + "/x";
  const uint32_t all = kXmlParseEntities | kXmlParseValidate;
  const struct {
    std::string system;
    uint32_t flags;
    const char* content;  // what must (or must not) be in the document
    bool read;
  } cases[] = {
      {"inside.ent", kXmlParseEntities, "INSIDE-CONTENT", true},
      {"/inside.ent", kXmlParseEntities, "INSIDE-CONTENT", true},
      {"file:///inside.ent", kXmlParseEntities, "INSIDE-CONTENT", true},
      {"inside.ent", 0, "INSIDE-CONTENT", false},  // not asked for
      {outside_, all, "OUTSIDE-CONTENT", false},   // a host path names a device path
      {"file://" + outside_, all, "OUTSIDE-CONTENT", false},
      {"../../../../../../.." + outside_, all, "OUTSIDE-CONTENT", false},
      {"http://" + url, all, "", false},
      {"ftp://" + url, all, "", false},
  };
  for (const auto& c : cases) {
    const std::string text = Parsed(Entity(c.system), c.flags);
    // The two network cases have an empty content and are skipped here, since an empty text is
    // found in any string. They are judged by the listener after the loop.
    if (*c.content) EXPECT_EQ(text.find(c.content) != std::string::npos, c.read) << c.system << "\n" << text;
  }
  const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://" + url + "\"><r/>";
  // The returned text does not matter; the parse is made only to see whether it connects to the
  // listener.
  Parsed(dtd, all);
  // Asked once, after all the parses, so it covers the network cases of the table and the DTD
  // together.
  EXPECT_FALSE(listener.bReached()) << "no network access";
}

TEST_F(XmlExternalContent, ValidationLoadsTheDtdOfTheDeviceRoot) {
  // The entity d is declared nowhere but in inside.dtd, so its text can appear only if that file
  // was loaded. Asking for entities alone is not enough; the validation flag brings the DTD in.
  const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"inside.dtd\"><r>&d;</r>";
  EXPECT_NE(Parsed(text, kXmlParseValidate | kXmlParseEntities).find("DTD-CONTENT"), std::string::npos);
  EXPECT_EQ(Parsed(text, kXmlParseEntities).find("DTD-CONTENT"), std::string::npos) << "no DTD asked for";
}

}  // namespace
