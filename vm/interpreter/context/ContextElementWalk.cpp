#include <new>
#include <string>
#include <utility>
#include <deque>

#include "vm/interpreter/elements/ElementNameWalk.h"
#include "vm/interpreter/context/ExecContext.h"

// The operation of the context's table that walks the project's elements
// for a component's visitor.

namespace {

PFProjectElementWalk gpfWalk = nullptr;

std::u16string FullName(const std::u16string& parent, const std::u16string& name) {
  return parent.empty() ? name : parent + u'.' + name;
}

}  // namespace

PFProjectElementWalk InstallProjectElementWalk(PFProjectElementWalk pfWalk) noexcept {
  return std::exchange(gpfWalk, pfWalk);
}

int32_t CExecContext::nForEachElementByName(IElementNameVisitor* pVisitor, const char16_t* pszName,
                                            uint32_t nFlags) noexcept {
  const bool bNamed = pszName && *pszName;
  if (!gpfWalk) return bNamed ? kElementWalkNotFound : kElementWalkDone;
  int32_t nAnswer = kElementWalkDone;
  try {
    const std::u16string parent = bNamed ? pszName : u"";
    // The names shown stay alive until the walk ends.
    std::deque<std::u16string> names;
    const auto visit = [&](const std::u16string& name) {
      names.push_back(FullName(parent, name));
      if (!pVisitor || pVisitor->nOnElement(names.back().c_str(), parent.c_str(), nFlags) != 0) return true;
      nAnswer = kElementWalkStopped;
      return false;
    };
    if (!gpfWalk(parent, nFlags, visit)) return kElementWalkNotFound;
  } catch (const std::bad_alloc&) {
    return kElementWalkFailed;
  }
  return nAnswer;
}
