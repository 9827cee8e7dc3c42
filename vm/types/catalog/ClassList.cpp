// Class lists of elements and the value sets of a catalogue.
#include <new>

#include "common/errors/ModuleMessages.h"
#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/catalog/ValueSets.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/dictionary/FoldedName.h"

namespace {

constexpr uint32_t kErrNameNotFound = 2411;

void WarnAlreadyLoaded(IClassListReporter* reporter, CClassDescription* d, const char16_t* element) noexcept {
  if (!reporter || !reporter->bReporting()) return;
  CXError warning;
  // Component numbers start at 0, so only a negative owner gives the plain warning 6003.
  if (d->m_nOwnerComponent >= 0) {
    const char16_t* component = reporter->pszComponentName(d->m_nOwnerComponent);
    warning.SetError(VmModuleInfo(), kWarnComponentClassAlreadyLoaded, d->Name().c_str(), component ? component : u"",
                     element);
  } else {
    warning.SetError(VmModuleInfo(), kWarnClassAlreadyLoaded, d->Name().c_str(), element);
  }
  reporter->Warn(warning);
}

}  // namespace

// Names are taken in order and the first failure ends the loop. Classes loaded before it stay
// loaded and stay in the build list.
bool CClassCatalog::bLoadClassList(const char16_t* element, const std::vector<std::u16string>& names,
                                   std::vector<CClassDescription*>* build, IClassListReporter* reporter,
                                   CXError* error) noexcept {
  if (!element) element = u"";
  for (const std::u16string& name : names) {
    // Must be asked before pGetClass, which would itself load the class and make every name look
    // already loaded. A plain name listed twice is reported the second time.
    const bool wasLoaded = pFindLoaded(name.c_str(), nullptr) != nullptr;
    CClassDescription* d = pGetClass(name.c_str());
    if (!d) {
      if (error) error->CopyFrom(m_error);
      return false;
    }
    if (wasLoaded) WarnAlreadyLoaded(reporter, d, element);
    if (d->MemberTable().pDescription() == nullptr && build) {
      try {
        build->push_back(d);
      } catch (...) {
        if (error) error->SetError(VmModuleInfo(), 100u);
        return false;
      }
    }
  }
  return true;
}

bool CClassCatalog::bRegisterValueSet(const char16_t* name, IValueSetReader& module, CBinaryStream& stream) noexcept {
  auto* set = new (std::nothrow) CValueSet(CValueSet::EKind::kEnumeration, name ? name : u"");
  if (!set) return false;
  // The content is read before the set is added, so a set that could not be read is never listed.
  const bool added = module.bReadValueSet(*set, stream) && bAddValueSet(set);
  // Gives back the reference from creation. After a successful add the catalogue's own reference
  // keeps the set; after a failure this one was the last taken here.
  set->Release();
  return added;
}

bool CClassCatalog::bAddValueSet(CValueSet* set) noexcept {
  if (!set) return false;
  try {
    m_valueSets.push_back(set);
  } catch (...) {
    return false;
  }
  // Taken only once the set is in the list, so a failed insertion leaves the count as it was.
  // Names are not compared: of two sets with one name, lookups return the earlier.
  set->AddRef();
  return true;
}

CValueSet* CClassCatalog::pFindOwnValueSet(const char16_t* name) noexcept {
  for (CValueSet* set : m_valueSets)
    if (set && bSameFoldedName(set->Name().c_str(), name)) return set;
  return nullptr;
}

CValueSet* CClassCatalog::pFindValueSet(const char16_t* name, const char16_t* library) noexcept {
  // An empty library name counts as none. With a name given, only that library is searched, with
  // no fallback to this catalogue or the main one.
  if (library && *library) {
    CClassCatalog* other = m_pLibrary ? m_pLibrary->pLibraryCatalog(library) : nullptr;
    CValueSet* set = other ? other->pFindOwnValueSet(name) : nullptr;
    if (!set) m_error.SetError(VmModuleInfo(), kErrNameNotFound, name);
    return set;
  }
  // "Lib.Colour" is first sought here under its whole name, then as "Colour" in Lib, then as
  // "Colour" in the main library. Without a dot the search ends here.
  if (CValueSet* set = pFindOwnValueSet(name)) return set;
  const std::u16string_view text(name);
  const size_t dot = text.find(u'.');
  const char16_t* rest = dot == std::u16string_view::npos ? name : name + dot + 1;
  if (dot != std::u16string_view::npos && m_pLibrary) {
    const std::u16string libraryName(text.substr(0, dot));
    CClassCatalog* other = m_pLibrary->pLibraryCatalog(libraryName.c_str());
    if (CValueSet* set = other ? other->pFindOwnValueSet(rest) : nullptr) return set;
    CClassCatalog* main = m_pLibrary->pMainCatalog();
    if (CValueSet* set = main ? main->pFindOwnValueSet(rest) : nullptr) return set;
  }
  m_error.SetError(VmModuleInfo(), kErrNameNotFound, rest);
  return nullptr;
}

void CClassCatalog::ClearValueSets() noexcept {
  for (CValueSet*& set : m_valueSets) {
    if (!set) continue;
    set->Clear();
    set->Release();
    // The slot remains in the list as null, which pFindOwnValueSet skips.
    set = nullptr;
  }
}
