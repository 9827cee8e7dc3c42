#pragma once
// The project and the projects of its components in a memory state: each
// project an object named by its description's name (its own name without
// a description), each element of its libraries an object named as its
// library names it, of the element's kind.
#include <cstdint>

class CMemoryReport;
class CProject;

// Objects of the memory report: their categories and record tags.
enum : uint32_t {
  kProjectObjectCategory = 2,
  kProjectObjectTag = 4,
  kElementObjectCategory = 4,
  kElementObjectTag = 5,
};

// Nothing without a project.
void RecordProjectObjects(CMemoryReport& report, CProject* project) noexcept;
