/*
 * Passes each element the installed walker finds to a component's visitor under its full name, and
 * turns the outcome into one answer code. Without a walker, only the empty parent name counts as
 * found.
 */
#include <new>
#include <string>
#include <utility>
#include <deque>

#include "vm/Source/ElementNameWalk.h"
#include "vm/Source/ExecContext.h"

// The operation of the context's table that walks the project's elements
// for a component's visitor.

namespace {

PFProjectElementWalk gpfWalk = nullptr;

// "A" and "B" give "A.B"; an empty parent gives just "B".
std::u16string FullName(const std::u16string& parent, const std::u16string& name) {
  return parent.empty() ? name : parent + u'.' + name;
}

}  // namespace

// Answers the walker replaced, so that a caller can put it back.
PFProjectElementWalk InstallProjectElementWalk(PFProjectElementWalk pfWalk) noexcept {
  return std::exchange(gpfWalk, pfWalk);
}

int32_t CExecContext::nForEachElementByName(IElementNameVisitor* pVisitor, const char16_t* pszName,
                                            uint32_t nFlags) noexcept {
  const std::u16string parent = pszName ? pszName : u"";
  if (!gpfWalk) return parent.empty() ? kElementWalkDone : kElementWalkNotFound;
  // The names shown stay alive until the walk ends.
  std::deque<std::u16string> names;
  int32_t nAnswer = kElementWalkDone;
  const auto visit = [&](const std::u16string& name) {
    try {
      names.push_back(FullName(parent, name));
    } catch (const std::bad_alloc&) {
      nAnswer = kElementWalkFailed;
      return false;
    }
    // Nonzero from the visitor means go on; zero ends the walk.
    if (!pVisitor || pVisitor->nOnElement(names.back().c_str(), parent.c_str(), nFlags) != 0) return true;
    nAnswer = kElementWalkStopped;
    return false;
  };
  try {
    if (!gpfWalk(parent, nFlags, visit)) return kElementWalkNotFound;
  } catch (const std::bad_alloc&) {
    return kElementWalkFailed;
  }
  return nAnswer;
}
