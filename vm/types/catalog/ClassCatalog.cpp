/*
 * Resolves class names to descriptions, first among those already held, then by reading a class
 * block found through the library interface or registered earlier. Dotted names lose their first
 * part at each step and continue in the catalogue which that part names. The loaded and deferred
 * lists each own one reference per description, while the initialised list holds bare pointers and
 * must drop an entry before its description goes. Failed lookups leave their reason in m_error,
 * which outer catalogues take over from inner ones.
 */
#include "vm/types/catalog/ClassCatalog.h"

#include <algorithm>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/ClassesChanged.h"
#include "vm/types/dictionary/FoldedName.h"

namespace {

constexpr uint32_t kErrClassNotRead = 2408;
constexpr uint32_t kErrNameNotFound = 2411;

// A missing context counts as format 0 and gives no flags; only formats 1 and 2 do.
uint32_t nReadFlags(IClassReaderContext* context) noexcept {
  const uint32_t format = context ? context->nFormatNumber() : 0;
  return (format == 1 || format == 2) ? kClassReadNarrowTexts : 0;
}

// Splits "Library.Rest" at the first dot; false when there is none.
bool bSplitQualified(const char16_t* name, std::u16string* library, const char16_t** rest) {
  std::u16string_view text(name);
  const size_t dot = text.find(u'.');
  if (dot == std::u16string_view::npos) return false;
  library->assign(text.substr(0, dot));
  *rest = name + dot + 1;
  return true;
}

// Removes every occurrence and keeps the order of the rest. It releases nothing: a caller erasing
// from an owning list must still give back that list's reference.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Slots become null before the lists are left, and the lookups skip nulls. A second call, such as
// the destructor's, therefore does nothing more to these descriptions.
void CClassCatalog::Clear() noexcept {
  for (CClassDescription*& d : m_loaded) {
    if (!d) continue;
    d->Clear();
    d->Release();
    d = nullptr;
  }
  for (CDeferredClassDescription*& d : m_deferred) {
    if (!d) continue;
    d->Clear();
    d->Release();
    d = nullptr;
  }
  ClearValueSets();
  m_initialised.clear();
}

// The first error stays. If reading a class fails because a lookup inside it recorded 2411, the
// 2408 of the outer class does not hide that cause.
void CClassCatalog::SetErrorOnce(uint32_t number, const char16_t* name) noexcept {
  if (m_error.nCode == 0) m_error.SetError(VmModuleInfo(), number, name);
}

CClassDescription* CClassCatalog::pFindLoaded(const char16_t* name, CXError* error) noexcept {
  for (CClassDescription* d : m_loaded)
    if (d && bSameFoldedName(d->Name().c_str(), name)) return d;
  if (error) error->SetError(VmModuleInfo(), kErrNameNotFound, name);
  return nullptr;
}

CClassDescription* CClassCatalog::pFindLoadedBySecondName(const char16_t* name, CXError* error) noexcept {
  try {
    for (CClassDescription* d : m_loaded) {
      if (!d) continue;
      // Second names are filled in on the first search that meets them. Running out of memory here
      // ends the search as not found.
      if (d->SecondName().empty()) d->SetSecondNameFromName();
      if (d->SecondName() == name) return d;
    }
  } catch (...) {
  }
  if (error) error->SetError(VmModuleInfo(), kErrNameNotFound, name);
  return nullptr;
}

CDeferredClassDescription* CClassCatalog::pFindDeferred(const char16_t* name) noexcept {
  for (CDeferredClassDescription* d : m_deferred)
    if (d && bSameFoldedName(d->RegisteredName().c_str(), name)) return d;
  return nullptr;
}

bool CClassCatalog::bRegisterDeferred(const char16_t* name, IClassReaderContext* context, CBinaryStream& stream,
                                      uint32_t length) noexcept {
  // The first registration wins. For a repeated name the stream is not read, so its position does
  // not move past the block.
  if (pFindDeferred(name)) return true;
  try {
    auto* d = new CDeferredClassDescription(this, context, name, 0, 0);
    if (!d->Block().CopyFrom(stream, length)) {
      d->Release();
      return false;
    }
    d->Block().bSetPosition(0);
    m_deferred.push_back(d);
    return true;
  } catch (...) {
    return false;
  }
}

CClassDescription* CClassCatalog::pGetClassQualified(const char16_t* name) noexcept {
  std::u16string library;
  const char16_t* rest = nullptr;
  try {
    if (!bSplitQualified(name, &library, &rest)) return pGetClass(name);
  } catch (...) {
    return nullptr;
  }
  CClassCatalog* other = m_pLibrary ? m_pLibrary->pLibraryCatalog(library.c_str()) : nullptr;
  // For "A.B.C" the library is "A" and its catalogue gets "B.C", which still has a dot and is
  // split again there. Each hop removes one part, so the recursion ends.
  if (CClassDescription* found = other ? other->pGetClass(rest) : nullptr) return found;
  if (other) {
    m_error.Reset();
    m_error.MoveFrom(other->m_error);
  }
  // Takes effect only when no error is recorded by now, so a reason brought over from the other
  // catalogue is kept.
  SetErrorOnce(kErrNameNotFound, rest);
  return nullptr;
}

CClassDescription* CClassCatalog::pGetClass(const char16_t* name) noexcept {
  if (std::u16string_view(name).find(u'.') != std::u16string_view::npos) return pGetClassQualified(name);
  if (CClassDescription* found = pFindLoaded(name, nullptr)) return found;
  return pLoad(name);
}

CClassDescription* CClassCatalog::pLoad(const char16_t* name) noexcept {
  SClassElement element;
  if (!m_pLibrary || !m_pLibrary->bFindClassElement(name, &element)) {
    SetErrorOnce(kErrNameNotFound, name);
    return nullptr;
  }
  // The description is built for the catalogue that holds the element but is listed in this one,
  // whose list takes over the reference from creation.
  auto* d = new (std::nothrow) CClassDescription(element.pCatalog ? element.pCatalog : this, element.pContext,
                                                 element.nIdentity, kLoadedByNameDisplacement);
  if (!d) return nullptr;
  try {
    m_loaded.push_back(d);
  } catch (...) {
    d->Release();
    return nullptr;
  }
  // The description is listed before it is read, so a class that names
  // itself while being read finds it.
  CBinaryStream block;
  const bool read = block.WriteBytes(element.pBytes, element.nLength) && block.bSetPosition(0) &&
                    d->bRead(block, nReadFlags(element.pContext));
  if (read) return d;
  // Unlisted first, so that no later lookup finds a description that was only partly read.
  Erase(m_loaded, d);
  d->Clear();
  d->Release();
  SetErrorOnce(kErrClassNotRead, name);
  return nullptr;
}

// A description that fails to complete stays registered under its name.
CClassDescription* CClassCatalog::pLoadDeferred(CDeferredClassDescription* d) noexcept {
  if (d->bComplete()) return d;
  SetErrorOnce(kErrClassNotRead, d->RegisteredName().c_str());
  return nullptr;
}

CClassDescription* CClassCatalog::pGetDeferredClass(const char16_t* name) noexcept {
  if (CDeferredClassDescription* d = pFindDeferred(name)) return pLoadDeferred(d);
  try {
    std::u16string library;
    const char16_t* rest = nullptr;
    if (bSplitQualified(name, &library, &rest)) {
      CClassCatalog* other = m_pLibrary ? m_pLibrary->pLibraryCatalog(library.c_str()) : nullptr;
      if (!other) return nullptr;
      CClassCatalog* main = m_pLibrary->pMainCatalog();
      // "Lib.C" has already been tried whole in this catalogue. It is now tried whole in Lib's and
      // then the main one, and last as "C" in Lib's.
      for (CClassCatalog* catalog : {other, main})
        if (CDeferredClassDescription* d = catalog ? catalog->pFindDeferred(name) : nullptr)
          return catalog->pLoadDeferred(d);
      if (CDeferredClassDescription* d = other->pFindDeferred(rest)) return other->pLoadDeferred(d);
      SetErrorOnce(kErrNameNotFound, rest);
      return nullptr;
    }
  } catch (...) {
    return nullptr;
  }
  SetErrorOnce(kErrNameNotFound, name);
  return nullptr;
}

CClassDescription* CClassCatalog::pGetDeferredClassQualified(const char16_t* name) noexcept {
  CClassCatalog* other = nullptr;
  const char16_t* rest = nullptr;
  try {
    std::u16string library;
    // One dot or none goes to the simpler lookup. "A.B.C" passes "B.C" to A's catalogue, where the
    // single dot ends the recursion. The rest points into the caller's name, so it outlives the
    // local library string.
    if (!bSplitQualified(name, &library, &rest) || std::u16string_view(rest).find(u'.') == std::u16string_view::npos)
      return pGetDeferredClass(name);
    other = m_pLibrary ? m_pLibrary->pLibraryCatalog(library.c_str()) : nullptr;
  } catch (...) {
    return nullptr;
  }
  if (!other) return pGetDeferredClass(name);
  if (CClassDescription* found = other->pGetDeferredClassQualified(rest)) return found;
  m_error.Reset();
  m_error.MoveFrom(other->m_error);
  return nullptr;
}

bool CClassCatalog::bAddInitialised(CClassDescription* d) noexcept {
  try {
    // Inserting at the head makes ReleaseStatics free the statics of the latest class first. No
    // reference is taken.
    m_initialised.insert(m_initialised.begin(), d);
    return true;
  } catch (...) {
    return false;
  }
}

void CClassCatalog::RemoveInitialised(const CClassDescription* d) noexcept { Erase(m_initialised, d); }

void CClassCatalog::ForgetClass(const char16_t* name) noexcept {
  CClassDescription* d = pFindLoaded(name, nullptr);
  if (!d) return;
  nNoteClassesChanged();
  Erase(m_loaded, d);
  Erase(m_initialised, d);
  // Only a description no one else holds is emptied here: a derived class,
  // a value type or an accessor elsewhere keeps it whole until it lets go.
  if (d->nRefCount() == 1 && d->m_nLiveInstances.load() == 0) d->Clear();
  d->Release();
}

// Compacts the list in place: from A, B, C with only B matching, A stays at 0, C moves to 1 and
// the size becomes 2. Statics are freed before the description is emptied.
void CClassCatalog::ReleaseStatics(IClassReaderContext* context) noexcept {
  size_t kept = 0;
  for (CClassDescription* d : m_initialised) {
    if (context && d->pReaderContext() != context) {
      m_initialised[kept++] = d;
      continue;
    }
    d->FreeStatics(nullptr);
    d->Clear();
    // A description outside the loaded list, such as a deferred one, has no reference here to give
    // back.
    if (context && std::find(m_loaded.begin(), m_loaded.end(), d) != m_loaded.end()) {
      Erase(m_loaded, d);
      d->Release();
    }
  }
  m_initialised.resize(kept);
}
