// Validation of documents against an XSD description and against their
// own document type declaration gives xmllint's verdict (--schema and
// --valid) on a table of valid and invalid documents; a refusal carries
// libxml2's messages as its detail text.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"
#include "xml/component/XmlManager.h"
#include "xml/document/XmlDocument.h"
#include "xml/schema/XmlSchemaDescription.h"

// Two table-driven tests run xmllint as a child process, take its exit code as the expected
// verdict and compare it with what the library says about the same bytes parsed from memory. A
// schema is written through Host() and then named to the library by a device path such as
// \order.xsd. The XSD test parses first and validates afterwards with bValidate, while the DTD
// test validates inside the parse through kXmlParseValidate. The last test runs without xmllint
// and checks the error codes for absent or unloadable descriptions, then a description bound to
// the document.
extern char** environ;

namespace {

// An order holds one to three lines, since minOccurs defaults to 1, and its id is optional. The
// qualified element form puts line in urn:order as well, so one default xmlns on the root covers
// both elements.
const char kSchema[] =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:order\""
    " xmlns=\"urn:order\" elementFormDefault=\"qualified\">"
    "<xs:element name=\"order\"><xs:complexType><xs:sequence>"
    "<xs:element name=\"line\" maxOccurs=\"3\"><xs:complexType><xs:simpleContent>"
    "<xs:extension base=\"xs:string\"><xs:attribute name=\"qty\" type=\"xs:positiveInteger\" use=\"required\"/>"
    "</xs:extension></xs:simpleContent></xs:complexType></xs:element>"
    "</xs:sequence><xs:attribute name=\"id\" type=\"xs:int\"/></xs:complexType></xs:element></xs:schema>";

// The rules travel inside the document as an internal subset, so no second file is needed. The
// model (to, body) asks for exactly one of each, in that order.
const char kDtd[] =
    "<!DOCTYPE note [<!ELEMENT note (to, body)><!ELEMENT to (#PCDATA)><!ELEMENT body (#PCDATA)>"
    "<!ATTLIST note lang CDATA #REQUIRED>]>";

// xmllint's exit code for the file with the given arguments.
int nXmllint(const std::string& option, const std::string& extra, const std::string& file) {
  // The argument array wants writable char pointers, so the const parameters are copied into
  // locals that live until the child has ended.
  std::string program = "xmllint", noout = "--noout", opt = option, ext = extra, path = file;
  // An empty extra is left out rather than passed as an empty argument: --valid gives "xmllint
  // --noout --valid note.xml", with the null pointer moved up to end the list there.
  char* argv[] = {program.data(), noout.data(), opt.data(), ext.empty() ? path.data() : ext.data(),
                  ext.empty() ? nullptr : path.data(), nullptr};
  pid_t pid = 0;
  int status = -1;
  // -1 lies outside the 0 to 255 range of exit codes; it stands for a program that could not be
  // started or that did not exit normally.
  if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) != 0) return -1;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before another process opens it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class DocumentValidation : public TemporaryDeviceRoot {};

// Lets unique_ptr give back a reference with Release() instead of calling delete; the overloads
// allow one deleter for the three types.
struct Released {
  void operator()(CXmlDocument* d) const { d->Release(); }
  void operator()(CXmlManager* m) const { m->Release(); }
  void operator()(CXmlSchemaDescription* s) const { s->Release(); }
};

TEST_F(DocumentValidation, AnXsdGivesXmllintsVerdict) {
  Write(Host("order.xsd"), kSchema);
  // The first two rows conform, the second with the full three lines and no id. The other seven
  // each break a rule; the row with four lines exceeds maxOccurs.
  const std::string kDocuments[] = {
      "<order xmlns=\"urn:order\" id=\"7\"><line qty=\"2\">pen</line></order>",
      "<order xmlns=\"urn:order\"><line qty=\"1\">a</line><line qty=\"3\">b</line><line qty=\"9\">c</line></order>",
      "<order xmlns=\"urn:order\"/>",                                                     // a line is required
      "<order xmlns=\"urn:order\"><line>pen</line></order>",                              // qty is required
      "<order xmlns=\"urn:order\"><line qty=\"0\">pen</line></order>",                    // not positive
      "<order xmlns=\"urn:order\" id=\"x\"><line qty=\"1\">pen</line></order>",           // not an int
      "<order><line qty=\"1\">pen</line></order>",                                        // wrong namespace
      "<order xmlns=\"urn:order\"><line qty=\"1\"/><line qty=\"1\"/><line qty=\"1\"/><line qty=\"1\"/></order>",
      "<order xmlns=\"urn:order\"><note/><line qty=\"1\">a</line></order>",              // unknown child
  };
  std::unique_ptr<CXmlManager, Released> manager(pGetXmlManager());
  for (const std::string& text : kDocuments) {
    SCOPED_TRACE(text);
    Write(Host("doc.xml"), text);
    const bool expected = nXmllint("--schema", Host("order.xsd"), Host("doc.xml")) == 0;
    CXError error;
    // Flags 0 parse without validating, so an invalid but well-formed row still yields a document
    // and the verdict comes from bValidate alone.
    std::unique_ptr<CXmlDocument, Released> document(
        static_cast<CXmlDocument*>(manager->pParseBuffer(text.data(), uint32_t(text.size()), 0, &error)));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->bValidate(&error, u"\\order.xsd"), expected);
    if (expected) continue;
    EXPECT_EQ(error.nCode, int32_t(kErrXmlNotValid));
    // Fatal, because the next check reads through this pointer.
    ASSERT_TRUE(error.pszDebug);
    EXPECT_NE(Utf16ToUtf8(error.pszDebug).find("\r\n"), std::string::npos);
  }
}

TEST_F(DocumentValidation, ADocumentTypeDeclarationGivesXmllintsVerdict) {
  const std::string kBodies[] = {
      "<note lang=\"fr\"><to>Ann</to><body>hi</body></note>",
      "<note><to>Ann</to><body>hi</body></note>",              // lang is required
      "<note lang=\"fr\"><body>hi</body><to>Ann</to></note>",  // wrong order
      "<note lang=\"fr\"><to>Ann</to></note>",                 // body missing
      "<note lang=\"fr\"><to>Ann</to><body>hi</body><x/></note>",
  };
  std::unique_ptr<CXmlManager, Released> manager(pGetXmlManager());
  for (const std::string& body : kBodies) {
    SCOPED_TRACE(body);
    const std::string text = std::string(kDtd) + body;
    Write(Host("note.xml"), text);
    const bool expected = nXmllint("--valid", "", Host("note.xml")) == 0;
    CXError error;
    CXmlDocument* document = static_cast<CXmlDocument*>(
        manager->pParseBuffer(text.data(), uint32_t(text.size()), kXmlParseValidate, &error));
    // Here a refusal shows as a null document, since validation is part of the parse.
    EXPECT_EQ(document != nullptr, expected);
    if (document) document->Release();
    if (expected) continue;
    EXPECT_EQ(error.nCode, int32_t(kErrXmlNotValid));
    ASSERT_TRUE(error.pszDebug);
    // Without the validation flag the same text is only checked for form.
    CXmlDocument* plain = static_cast<CXmlDocument*>(manager->pParseBuffer(text.data(), uint32_t(text.size()), 0, nullptr));
    EXPECT_TRUE(plain);
    if (plain) plain->Release();
  }
}

TEST_F(DocumentValidation, BoundDescriptionsAndMissingOnesAreReported) {
  // Well-formed but without the required line, so this one document serves the loading errors as
  // well as the validation failures below.
  const std::string text = "<order xmlns=\"urn:order\"/>";
  std::unique_ptr<CXmlManager, Released> manager(pGetXmlManager());
  CXError error;
  std::unique_ptr<CXmlDocument, Released> document(
      static_cast<CXmlDocument*>(manager->pParseBuffer(text.data(), uint32_t(text.size()), 0, &error)));
  ASSERT_TRUE(document);
  EXPECT_FALSE(document->bValidate(&error, nullptr));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlNoDescription));
  // Cleared between calls so that a code left by the previous failure cannot satisfy the next
  // check.
  error.Reset();
  EXPECT_FALSE(document->bValidate(&error, u"\\missing.xsd"));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlDescriptionLoad));
  error.Reset();
  // A top-level xs:element must have a name, so this file exists and is well-formed XML yet is no
  // usable schema; it reports the same code as a missing file.
  Write(Host("broken.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/></xs:schema>");
  EXPECT_FALSE(document->bValidate(&error, u"\\broken.xsd"));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlDescriptionLoad));
  // Bound: saving validates first unless told not to.
  std::unique_ptr<CXmlSchemaDescription, Released> description(
      CXmlSchemaDescription::pFromText(kSchema, sizeof kSchema - 1, &error));
  ASSERT_TRUE(description);
  document->SetDescription(description.get());
  error.Reset();
  CRefString out;
  EXPECT_FALSE(document->bBuildText(&out, &error, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlNotValid));
  // The document is still invalid; only the flag lets the same call succeed.
  EXPECT_TRUE(document->bBuildText(&out, &error, kXmlSaveNoValidation));
  // The manager's description slot loads from a path value.
  CTypedValue path;
  path.SetString(u"\\order-copy.xsd");
  Write(Host("order-copy.xsd"), kSchema);
  auto* loaded = static_cast<CXmlSchemaDescription*>(manager->pLoadDescription(&path, 2, nullptr, 0, &error));
  ASSERT_TRUE(loaded);
  error.Reset();
  // Takes the loaded description directly, without a path or the bound one, and fails for the same
  // missing line.
  EXPECT_FALSE(document->bValidateAgainst(loaded, &error));
  loaded->Release();
}

}  // namespace
