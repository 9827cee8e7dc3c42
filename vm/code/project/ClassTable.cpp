#include "vm/code/project/ClassTable.h"

#include <cstddef>

#include "vm/code/containers/LibraryContainer.h"

bool CClassTable::bRegister(const std::u16string& name, CProjectLibrary* library) {
  if (pFind(name)) return false;
  m_names.push_back(name);
  m_libraries.push_back(library);
  return true;
}

size_t CClassTable::nIndexOf(const std::u16string& name) const noexcept {
  size_t i = 0;
  while (i < m_names.size() && !bSameText(m_names[i].c_str(), name.c_str())) ++i;
  return i;
}

const std::u16string* CClassTable::pFind(const std::u16string& name) const noexcept {
  const size_t i = nIndexOf(name);
  return i < m_names.size() ? &m_names[i] : nullptr;
}

CProjectLibrary* CClassTable::pLibraryOf(const std::u16string& name) const noexcept {
  const size_t i = nIndexOf(name);
  return i < m_names.size() ? m_libraries[i] : nullptr;
}

std::vector<std::u16string> CClassTable::ClassesOf(const CProjectLibrary* library) const {
  std::vector<std::u16string> names;
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_libraries[i] == library) names.push_back(m_names[i]);
  return names;
}

void CClassTable::RemoveLibrary(const CProjectLibrary* library) {
  for (size_t i = m_names.size(); i-- > 0;) {
    if (m_libraries[i] != library) continue;
    m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(i));
    m_libraries.erase(m_libraries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CClassTable::Clear() noexcept {
  m_names.clear();
  m_libraries.clear();
}
