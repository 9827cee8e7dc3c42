#pragma once
// The walk over the project's elements that a component asks of a context:
// the component's visitor sees each element's full name, and the project's
// element lists come from the start-up code, which installs them.
#include <cstdint>
#include <functional>
#include <string>

// The visitor a component hands to the walk.
class IElementNameVisitor {
 public:
  // One element: its full name ("parent.name", or the name alone), the
  // parent's name (empty for the project's own elements) and the walk's
  // flags. Non-zero goes on with the next element, 0 stops the walk.
  virtual int32_t nOnElement(const char16_t* pszName, const char16_t* pszParent, uint32_t nFlags) noexcept = 0;

 protected:
  ~IElementNameVisitor() = default;
};

// Answers of the walk. A full walk answers 1, as components expect; running
// out of memory has an answer of its own so that it never reads as done.
enum : int32_t {
  kElementWalkNotFound = 0,  // the named element does not exist
  kElementWalkDone = 1,      // every element was shown
  kElementWalkStopped = 2,   // the visitor stopped it
  kElementWalkFailed = 3,    // no memory left for the names
};

// The project's element lists: visit(name) for each element of the kinds
// of the flag bits (bit k: kind k) under the named element, or the
// project's own elements for an empty name; visit answers false to stop.
// False when the named element does not exist.
using PFProjectElementWalk = bool (*)(const std::u16string& parent, uint32_t nFlags,
                                      const std::function<bool(const std::u16string&)>& visit);
// Installed by the start-up code (null: the project has no element);
// answers the walk it replaces.
PFProjectElementWalk InstallProjectElementWalk(PFProjectElementWalk pfWalk) noexcept;
