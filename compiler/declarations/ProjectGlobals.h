#pragma once
// The globals of the project's elements that the compile service keeps
// between compilations: each element's compilation keeps the names and
// declared types of the globals it declares, and the compilations after it
// that see them know their types (the project's code's globals are seen by
// every element, an element's own by its later compilations: a window's
// events see what its opening code declared).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A global as a compilation declared it.
struct SDeclaredGlobal {
  std::u16string name;
  uint16_t typeCode = 0;
};

class CProjectGlobals {
 public:
  // Keeps the globals the element declared (projectCode: the project's
  // own code, whose globals every element sees); a name the element kept
  // before takes its new type. False when memory runs out.
  bool bKeep(const std::u16string& element, bool projectCode, const std::vector<SDeclaredGlobal>& globals) noexcept;
  // The global of that name (case and accents ignored) a compilation of
  // the element sees: the element's own first, then the project code's,
  // then the running application's; null when none.
  const SDeclaredGlobal* pSeen(const std::u16string& element, const std::u16string& name) const noexcept;
  // The globals of the running application's project code that one
  // request brings: seen until the request ends, never kept.
  void SetRunning(std::vector<SDeclaredGlobal> globals) noexcept { m_running = std::move(globals); }
  void ClearRunning() noexcept { m_running.clear(); }

 private:
  struct SKept {
    std::u16string element;
    bool projectCode = false;
    SDeclaredGlobal global;
  };
  // The index of the kept global of that name among the project code's
  // globals or the element's (any element when null); the count when none.
  size_t nFind(const std::u16string& name, bool projectCode, const std::u16string* element) const noexcept;

  std::vector<SKept> m_globals;
  std::vector<SDeclaredGlobal> m_running;
};
