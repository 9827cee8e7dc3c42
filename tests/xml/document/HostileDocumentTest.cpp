// Documents made to hurt: entity bombs, external content at an address a
// real server (python's http.server, which logs every request) listens
// on, nesting beyond the parser's depth, bytes that are no UTF-8 and every
// truncation of a valid document. Each is refused with 40057 and no tree,
// nothing is fetched, nothing crashes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "xml/document/XmlDocument.h"

#include <libxml/tree.h>

// Handed to posix_spawn below so that the server process inherits the environment of the test.
extern char** environ;

namespace {

// Keeps parsed and hasRoot apart because a text may be accepted as an empty document, which has a
// tree but no root element.
struct Outcome {
  bool parsed;
  int32_t error;
  bool hasRoot;
};

// Uses a new document for each text, so no result depends on an earlier parse. The tree is looked
// at before Release, as the document must not be touched after its reference is given up.
Outcome Parse(const std::string& text, uint32_t flags = 0) {
  CXmlDocument* document = CXmlDocument::pCreate();
  CXError error;
  const bool parsed = document->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, &error, flags, nullptr);
  const bool hasRoot = document->pTree() && xmlDocGetRootElement(document->pTree());
  if (!parsed) {
    EXPECT_EQ(document->pTree(), nullptr) << "a refused parse hands out no tree";
  }
  document->Release();
  return {parsed, error.nCode, hasRoot};
}

// Nine levels with ten references each multiply "lol" by ten to the ninth: less than a kilobyte of
// text stands for about three billion characters.
std::string BillionLaughs() {
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) text += "&l" + std::to_string(i - 1) + ";";
    text += "\">";
  }
  return text + "]><l>&l9;</l>";
}

std::string QuadraticBlowUp() {
  std::string text = "<!DOCTYPE d [<!ENTITY a \"" + std::string(40000, 'a') + "\">]><d>";
  for (int i = 0; i < 40000; ++i) text += "&a;";
  return text + "</d>";
}

TEST(HostileDocument, EntityBombsAreRefused) {
  // The refusal must hold whether or not the caller asks for entities to be replaced.
  for (uint32_t flags : {0u, uint32_t(kXmlParseEntities)}) {
    SCOPED_TRACE(flags);
    for (const std::string& text : {BillionLaughs(), QuadraticBlowUp()}) {
      const Outcome outcome = Parse(text, flags);
      EXPECT_FALSE(outcome.parsed);
      EXPECT_EQ(outcome.error, int32_t(kErrXmlParse));
    }
  }
  // A few references to a small entity stay well within the bound.
  EXPECT_TRUE(Parse("<!DOCTYPE d [<!ENTITY a \"abc\">]><d>&a;&a;&a;</d>").parsed);
}

TEST(HostileDocument, NestingBeyondTheParsersDepthIsRefused) {
  constexpr int kDepth = 100000;
  std::string text;
  // Each level takes seven characters, three for the opening tag and four for the closing one.
  text.reserve(kDepth * 7);
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  const Outcome outcome = Parse(text);
  EXPECT_FALSE(outcome.parsed);
  EXPECT_EQ(outcome.error, int32_t(kErrXmlParse));
  // 200 levels are an ordinary document.
  std::string shallow;
  // Shows that the refusal above comes from the depth and not from nesting as such.
  for (int i = 0; i < 200; ++i) shallow += "<a>";
  for (int i = 0; i < 200; ++i) shallow += "</a>";
  EXPECT_TRUE(Parse(shallow).parsed);
}

TEST(HostileDocument, BytesThatAreNoUtf8AreRefused) {
  const std::string kTexts[] = {
      "<a>\xC3</a>",               // a lead byte without its continuation
      "<a>\xC3\x28</a>",           // a continuation that is none
      "<a>\xE2\x82</a>",           // three bytes cut short
      "<a>\xF0\x9F\x98</a>",       // four bytes cut short
      "<a>\xC0\xAF</a>",           // an overlong form
      "<a>\xED\xA0\x80</a>",       // a surrogate
      "<a>\xF5\x80\x80\x80</a>",   // beyond U+10FFFF
      "<a b=\"\xFF\"/>",           // in an attribute
      "<\xFE/>",                   // in a name
  };
  // Each text has a single fault, so a failure names the one kind of sequence that got through.
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    const Outcome outcome = Parse(text);
    EXPECT_FALSE(outcome.parsed);
    EXPECT_EQ(outcome.error, int32_t(kErrXmlParse));
  }
  // Well-formed sequences of two, three and four bytes (U+00E9, U+20AC and U+1F600) must pass, or
  // the refusals above could simply mean that nothing beyond ASCII is accepted.
  EXPECT_TRUE(Parse("<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>").parsed);
}

TEST(HostileDocument, EveryTruncationOfAValidDocumentIsRefused) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><s xmlns=\"urn:s\" xmlns:p=\"urn:p\" a=\"1\">"
      "<p:i b='2'>t&amp;x&#233;</p:i><![CDATA[<raw>]]><?pi d?><e/></s>";
  // The whole text has to parse first; otherwise the refusal of its prefixes would prove nothing.
  ASSERT_TRUE(Parse(text).hasRoot);
  for (size_t length = 0; length < text.size(); ++length) {
    SCOPED_TRACE(length);
    const Outcome outcome = Parse(text.substr(0, length));
    // Only a prefix without any element may stand as an empty document.
    EXPECT_FALSE(outcome.hasRoot);
    // The error code is checked only for refused prefixes, since a very short one, such as the
    // empty text, can be accepted as a document without a root.
    if (!outcome.parsed) {
      EXPECT_EQ(outcome.error, int32_t(kErrXmlParse));
    }
  }
}

// python's http.server on a free loopback port, logging each request.
class CLoggingServer {
 public:
  // Writes the served file, picks a port, starts the server and waits until it answers. The
  // process id in the folder's name keeps test processes that run side by side apart.
  CLoggingServer() {
    m_folder = std::filesystem::temp_directory_path() / ("kp-xml-http-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
    // If the parser fetched this DTD, the entity would bring the word FETCHED into the document,
    // where the test looks for it.
    std::ofstream(m_folder / "evil.dtd") << "<!ENTITY leak \"FETCHED\">";
    m_port = nFreePort();
    const std::string port = std::to_string(m_port), log = (m_folder / "requests.log").string();
    // With exec the shell is replaced by python, so m_pid is the server itself and the signal in
    // the destructor reaches it. The server logs its requests to standard error, hence the
    // redirection into the log file.
    const std::string command = "exec /usr/bin/python3 -m http.server " + port + " --bind 127.0.0.1 --directory " +
                                m_folder.string() + " 2> " + log;
    char shell[] = "/bin/sh", flag[] = "-c";
    std::string line = command;
    char* argv[] = {shell, flag, line.data(), nullptr};
    // On failure m_pid goes back to 0, which keeps the destructor from signalling: kill with 0
    // would go to the whole process group of the test.
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) m_pid = 0;
    // Probes up to 100 times with a pause of 100 ms, about ten seconds in all. Giving up is not
    // reported here, so a user of the class must check bListening.
    for (int i = 0; i < 100 && !bListening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~CLoggingServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      // Waits for the process to end before the folder goes, so that the server no longer writes
      // there.
      waitpid(m_pid, nullptr, 0);
    }
    std::error_code error;
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::filesystem::remove_all(m_folder, error);
  }
  int nPort() const { return m_port; }
  bool bListening() const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return up;
  }
  // The requests logged, the probes of bListening left out.
  std::string Requests() const {
    std::ifstream log(m_folder / "requests.log");
    std::stringstream text;
    text << log.rdbuf();
    std::string requests;
    // The server logs the request line in quotes, so the search includes the opening quote. A
    // probe connects and closes without sending anything and leaves no such line.
    for (std::string line; std::getline(text, line);)
      if (line.find("\"GET") != std::string::npos) requests += line + "\n";
    return requests;
  }

 private:
  // Binds to port 0, which makes the system choose a free port, and reads the choice back with
  // getsockname.
  static int nFreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
  }

  std::filesystem::path m_folder;
  int m_port = 0;
  pid_t m_pid = 0;
};

TEST(HostileDocument, ExternalDtdsAndParameterEntitiesAtAnAddressAreNeverFetched) {
  CLoggingServer server;
  // Needed for the final check to mean anything: a server that never started would have an empty
  // log too.
  ASSERT_TRUE(server.bListening());
  const std::string address = "http://127.0.0.1:" + std::to_string(server.nPort()) + "/evil.dtd";
  // Four ways to name the address: an external DTD, a parameter entity, a general entity and an
  // XInclude element.
  const std::string kTexts[] = {
      "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"" + address + "\"><r>&leak;</r>",
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY % p SYSTEM \"" + address + "\"> %p;]><r>&leak;</r>",
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"" + address + "\">]><r>&e;</r>",
      "<?xml version=\"1.0\"?><r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + address +
          "\"/></r>",
  };
  for (uint32_t flags : {0u, uint32_t(kXmlParseValidate | kXmlParseEntities)}) {
    for (const std::string& text : kTexts) {
      SCOPED_TRACE(text);
      CXmlDocument* document = CXmlDocument::pCreate();
      // The result is ignored on purpose. Both refusing the text and accepting it without the
      // content are allowed; what counts is that neither the output nor the server's log shows a
      // fetch.
      document->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, flags, nullptr);
      CRefString out;
      if (document->pTree() && document->bBuildText(&out, nullptr, 0)) {
        EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()).find("FETCHED"), std::string::npos);
      }
      document->Release();
    }
  }
  EXPECT_EQ(server.Requests(), "") << "the server saw requests";
}

}  // namespace
