#pragma once
// CClassTable: the classes registered in a project, each name once (case and
// accents ignored) with the library that brought it (none for classes of
// the project description).
#include <cstddef>
#include <string>
#include <vector>

struct CProjectLibrary;

class CClassTable {
 public:
  // False when a class of that name is registered already.
  bool bRegister(const std::u16string& name, CProjectLibrary* library);
  // The registered name, or null.
  const std::u16string* pFind(const std::u16string& name) const noexcept;
  // The library that brought the class, or null (unknown, or a class of the
  // project description).
  CProjectLibrary* pLibraryOf(const std::u16string& name) const noexcept;
  std::vector<std::u16string> ClassesOf(const CProjectLibrary* library) const;
  void RemoveLibrary(const CProjectLibrary* library);
  void Clear() noexcept;
  const std::vector<std::u16string>& Names() const noexcept { return m_names; }

 private:
  // The place of the name, or the count when it is not registered.
  size_t nIndexOf(const std::u16string& name) const noexcept;

  std::vector<std::u16string> m_names;
  std::vector<CProjectLibrary*> m_libraries;
};
