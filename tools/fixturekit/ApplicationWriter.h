#pragma once
// An application's library container: one project element (kind 4097)
// holding the project description and the project's own code, whose code
// modules are assembled from text.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/CodeModuleWriter.h"
#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

// A code module of the project element: its code identifier (0x30000 the
// project's initialisation code) and its assembly of version 600.
struct ProjectCodeSpec {
  uint32_t codeId = 0x30000;
  std::string text;
  std::vector<CodeVariable> locals = {};  // the code's local variables
  // A procedure of the project, called by this name: an element of its
  // own (objectId) whose first parameters locals are.
  std::u16string procedure = {};
  uint64_t objectId = 0;
  uint8_t parameters = 0;
};

struct ApplicationSpec {
  std::u16string name = u"Demo";
  std::u16string firstWindow;  // empty: the project opens no window
  std::vector<ProjectCodeSpec> code;
};

// The container's bytes; empty when a text does not assemble (the reason
// in *error).
Bytes WriteApplicationContainer(const ApplicationSpec& spec, std::string* error);

}  // namespace fixture
