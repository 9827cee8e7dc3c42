#include "vm/code/project/ClassTable.h"

#include <algorithm>
#include <cstddef>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/types/classes/ClassesChanged.h"

bool CClassTable::bRegister(const std::u16string& name, CProjectLibrary* library) {
  if (pFind(name)) return false;
  // Room first, so that the three rows are added together or not at all.
  m_names.reserve(m_names.size() + 1);
  m_libraries.reserve(m_libraries.size() + 1);
  m_declared.reserve(m_declared.size() + 1);
  m_names.push_back(name);
  m_libraries.push_back(library);
  m_declared.emplace_back();
  nNoteClassesChanged();
  return true;
}

bool CClassTable::bAddClass(const std::u16string& name, CBinaryStream& description) noexcept {
  if (pFind(name)) return true;
  try {
    const uint8_t* bytes = description.pData() + description.nPosition();
    std::vector<uint8_t> kept(bytes, bytes + description.nRemaining());
    // Room first, so that the three rows are added together or not at all.
    m_names.reserve(m_names.size() + 1);
    m_libraries.reserve(m_libraries.size() + 1);
    m_declared.reserve(m_declared.size() + 1);
    m_names.push_back(name);
    m_libraries.push_back(nullptr);
    m_declared.push_back(std::move(kept));
  } catch (...) {
    return false;
  }
  nNoteClassesChanged();
  return true;
}

const std::vector<uint8_t>* CClassTable::pDeclaredDescription(const std::u16string& name) const noexcept {
  const size_t i = nIndexOf(name);
  return i < m_names.size() && !m_declared[i].empty() ? &m_declared[i] : nullptr;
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
  nNoteClassesChanged();
  for (size_t i = m_names.size(); i-- > 0;) {
    if (m_libraries[i] != library) continue;
    m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(i));
    m_libraries.erase(m_libraries.begin() + static_cast<std::ptrdiff_t>(i));
    m_declared.erase(m_declared.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool CClassTable::bReadDeclaredType(uint16_t nTag, const std::u16string& name, CCodeSource& source,
                                    CBinaryStream& body) noexcept {
  const PFN_ReadTypeDeclaration pfnRead = pTypeDeclarationReader();
  if (!pfnRead) return true;
  try {
    m_types.reserve(m_types.size() + 1);
    m_typeSources.reserve(m_typeSources.size() + 1);
  } catch (...) {
    return false;
  }
  std::unique_ptr<ITypeDeclaration> declaration = pfnRead(nTag, name, source, body, *this);
  if (!declaration) return false;
  m_types.push_back(std::move(declaration));
  m_typeSources.push_back(&source);
  return true;
}

ITypeDeclaration* CClassTable::pDeclarationAt(const CCodeSource& source, int32_t nNumber) noexcept {
  for (size_t i = 0; i < m_types.size(); ++i)
    if (m_typeSources[i] == &source && nNumber-- == 0) return m_types[i].get();
  return nullptr;
}

int32_t CClassTable::nDeclarationCount(const CCodeSource& source) const noexcept {
  return int32_t(std::count(m_typeSources.begin(), m_typeSources.end(), &source));
}

ITypeDeclaration* CClassTable::pDeclarationAt(int32_t nIndex) noexcept {
  return nIndex >= 0 && size_t(nIndex) < m_types.size() ? m_types[size_t(nIndex)].get() : nullptr;
}

ITypeDeclaration* CClassTable::pFindTypeDeclaration(const std::u16string& name) const noexcept {
  for (const std::unique_ptr<ITypeDeclaration>& type : m_types)
    if (bSameText(type->Name().c_str(), name.c_str())) return type.get();
  return nullptr;
}

void CClassTable::Clear() noexcept {
  nNoteClassesChanged();
  m_names.clear();
  m_libraries.clear();
  m_declared.clear();
  m_types.clear();
  m_typeSources.clear();
}
