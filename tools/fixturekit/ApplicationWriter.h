#pragma once
// An application's library container: one project element (kind 4097)
// holding the project description and the project's own code, whose code
// modules are assembled from text, and the project's classes (kind 4), each
// with its class block and the code of its methods. Elements carry their
// translated texts as second parts, one text table per language.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/ClassBlockWriter.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "tools/fixturekit/TextTableWriter.h"

namespace fixture {

// The object identifier the project's own code modules are owned by.
inline constexpr uint64_t kProjectCodeObject = 0x7001;

// A code module of the project element: its code identifier (0x30000 the
// project's initialisation code) and its assembly of version 600.
struct ProjectCodeSpec {
  uint32_t codeId = 0x30000;
  std::string text;
  std::vector<CodeVariable> locals = {};  // the code's local variables
  std::vector<CodeVariable> globals = {};  // the globals it declares
  // A procedure of the project, called by this name: an element of its
  // own (objectId) whose first parameters locals are.
  std::u16string procedure = {};
  uint64_t objectId = 0;
  uint8_t parameters = 0;
  std::u16string owner = {};  // the element the procedure's code belongs to (empty: its own)
  bool withLines = false;  // the module's line table from the text's .line marks
  // A module the run-time compiler made: taken as it stands, in place of
  // the assembly text.
  Bytes compiled = {};
};

// A class element: its block (whose codeId names the code of its methods)
// and the methods' code, each by the codeId its method entry gives and the
// method's name in procedure.
struct ApplicationClassSpec {
  ClassBlock block;
  std::vector<ProjectCodeSpec> methods;
  std::u16string component = {};  // the internal component it belongs to (empty: the project)
  // A description the run-time compiler made: taken as it stands, in place
  // of the block's (whose name still names the element).
  Bytes compiledBlock = {};
};

// A window element: its description as its first main part, and the event
// code of the window and of its fields in its block A, each module owned
// by the object's identity (objectId) and numbered by its event (codeId).
struct ApplicationWindowSpec {
  std::u16string name;
  Bytes description;
  std::vector<ProjectCodeSpec> code = {};
};

// A report element: its compiled description as its first main part.
struct ApplicationReportSpec {
  std::u16string name;
  Bytes description;
};

// Text tables by language.
using TextTables = std::vector<std::pair<uint32_t, TextTableSpec>>;

// An element that carries only its translated texts (a window, a report...).
struct ApplicationTextElement {
  std::u16string name;
  uint32_t kind = 0;
  TextTables texts;
};

struct ApplicationSpec {
  std::u16string name = u"Demo";
  std::u16string firstWindow;  // empty: the project opens no window
  std::vector<ProjectCodeSpec> code;
  std::vector<ApplicationClassSpec> classes = {};
  std::vector<ApplicationWindowSpec> windows = {};
  std::vector<ApplicationReportSpec> reports = {};
  TextTables texts = {};  // the project element's
  std::vector<ApplicationTextElement> textElements = {};
  std::u16string analysisPath = {}, analysisPassword = {};  // empty path: no analysis
  std::array<Bytes, 5> descriptionBuffers = {};  // the description's byte buffers 1 to 5
  // The component holding the first window (empty: the project); without
  // one, the description records the window unless told not to.
  std::u16string firstWindowComponent = {};
  bool firstWindowRecorded = true;
  std::vector<DescriptionComponentSpec> components = {};  // the description's component descriptions
  std::vector<DescriptionElementSpec> elements = {};  // more element records of the description
  uint32_t defaultNation = 1;  // the description's nation
};

// The container's bytes; empty when a text does not assemble (the reason
// in *error).
Bytes WriteApplicationContainer(const ApplicationSpec& spec, std::string* error);

}  // namespace fixture
