/*
 * Forwards calls from other modules to the control library's free functions, its property accessor
 * table and the application object. Because the methods are noexcept and are called across a
 * module border, bad input and failed allocations come back as null, false, zero or empty text.
 * Properties can be reached in two ways: directly through the accessor table, which reports no
 * error, or through bSetProperty and bGetProperty, which take a CXError. Operations on the
 * application do nothing when there is none.
 */
#include "controls/objectmodel/gate/LanguageProxy.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/drawingtarget/DrawingTarget.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/ControlsModule.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/language/KnownCompanion.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

// The oldest version of each caller module the library accepts.
struct OldestCaller {
  const char16_t* module;
  const char16_t* version;
};
constexpr OldestCaller kOldestCallers[] = {{u"kp200vm.dll", u"10.00Ak"}};

// Null means that no minimum applies, either because no module was named or because the module is
// not listed. Case is ignored, since Windows file names may arrive in any case.
const char16_t* pszOldestAccepted(const char16_t* module) noexcept {
  if (!module) return nullptr;
  for (const OldestCaller& caller : kOldestCallers)
    if (nCompareText(module, caller.module, kCmpIgnoreCase) == 0) return caller.version;
  return nullptr;
}

// Product language numbers of operation 24.
enum ProductLanguage : uint32_t {
  kProductEnglish = 2,
  kProductChinese = 35,
};

// The property names operation 16 hands out live as long as the library.
thread_local std::u16string tNameOfProperty;

// Writes no terminator: the target must be zeroed beforehand, and a text of length characters or
// more fills it completely.
void CopyTruncated(char16_t* target, const char16_t* text, uint32_t length) noexcept {
  uint32_t n = 0;
  while (text[n] && n < length) ++n;
  std::memcpy(target, text, n * sizeof(char16_t));
}

}  // namespace

CLanguageProxy* CLanguageProxy::pCreate() noexcept { return new (std::nothrow) CLanguageProxy; }

// The object was made with new in pCreate, so the pointer must not be used after this call.
void CLanguageProxy::Destroy() noexcept { delete this; }

bool CLanguageProxy::bCreateObject(uint32_t controlType, ILanguageObject** out) noexcept {
  return bCreateLanguageObjectOfType(controlType, out, nullptr) != 0;
}

void* CLanguageProxy::pGetObjectCompanion(ILanguageObject* object) noexcept {
  return object ? object->pGetCompanion() : nullptr;
}

// The value is used up by the call: it is emptied even when the object is null or the id is out of
// range, so the caller must not read it afterwards.
void CLanguageProxy::SetPropertyValue(ILanguageObject* object, uint32_t id, CTypedValue* value) noexcept {
  // The id indexes a table of member function pointers directly; the range check keeps it inside
  // the table.
  if (object && value && id < kPropertyCount) (object->*PropertyAccessorTable()[id].set)(value);
  if (value) value->SetType(kTypeEmpty);
}

CTypedValue* CLanguageProxy::GetPropertyValue(CTypedValue* out, ILanguageObject* object, uint32_t id) noexcept {
  if (!out) return out;
  // Emptied before the getter runs, so an unknown id or a null object yields an empty value and
  // not the old content.
  out->SetType(kTypeEmpty);
  if (object && id < kPropertyCount) (object->*PropertyAccessorTable()[id].get)(out);
  return out;
}

const char16_t* CLanguageProxy::pszGetVersion() noexcept { return kControlsVersion; }

// Modules without a listed minimum pass, whatever their version. A listed module must supply a
// version, and one equal to the minimum is enough.
bool CLanguageProxy::bIsModuleVersionAccepted(const char16_t* module, const char16_t* version) noexcept {
  const char16_t* oldest = pszOldestAccepted(module);
  if (!oldest) return true;
  return version && nCompareNatural(version, -1, oldest, -1, kTextSortWeights) >= 0;
}

void CLanguageProxy::SetComponentManager(IComponentManager* manager) noexcept {
  if (CApplication* application = pTheApplication()) application->SetComponentManager(manager);
}

uintptr_t CLanguageProxy::CloseApplication() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return 0;
  application->Close();
  // Gives up a reference after closing and returns the result of that release; the application may
  // be gone by then, so it is not touched again.
  return application->nReleaseReference();
}

// The buffer must hold 36 characters: the library's own version in 0 to 17, the oldest accepted
// version of the named module in 18 to 35. For kp200vm.dll the 7 characters of 10.00Ak land in 18
// to 24 and the rest of that half stays zero. For an unlisted module the whole second half stays
// zero.
void CLanguageProxy::GetVersionInfo(const char16_t* module, char16_t* versions) noexcept {
  if (!versions) return;
  std::memset(versions, 0, 2 * kVersionInfoHalf * sizeof(char16_t));
  CopyTruncated(versions, kControlsVersion, kVersionInfoHalf);
  if (const char16_t* oldest = pszOldestAccepted(module)) CopyTruncated(versions + kVersionInfoHalf, oldest, kVersionInfoHalf);
}

bool CLanguageProxy::bSetProperty(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept {
  // The leading :: selects the free function; without it the method would call itself without end.
  // The same holds for bGetProperty and bIsPropertyAvailable below.
  return ::bSetProperty(object, id, value, error);
}

bool CLanguageProxy::bGetProperty(ILanguageObject* object, uint32_t id, CTypedValue* out, CXError* error) noexcept {
  return ::bGetProperty(object, id, out, error);
}

// With a parent the search goes through that object; without one it asks the application for a
// window of that name.
ILanguageObject* CLanguageProxy::pFindObject(const char16_t* name, ILanguageObject* parent) noexcept {
  constexpr uint32_t kFindChild = 1, kFindWindow = 2;
  if (parent) return parent->pFindByName(name, kFindChild);
  CApplication* application = pTheApplication();
  return application ? application->pFindByName(name, kFindWindow) : nullptr;
}

bool CLanguageProxy::bCreateObjectWith(uint32_t controlType, ILanguageObject** out, void* field) noexcept {
  // The cast from void* adjusts nothing, so the caller must pass a pointer that was an
  // IFieldWindowPart* when it was converted; a pointer to a derived class could be off by an
  // offset.
  return bCreateLanguageObjectOfType(controlType, out, static_cast<IFieldWindowPart*>(field)) != 0;
}

bool CLanguageProxy::bIsPropertyAvailableRestricted(uint32_t type, uint32_t id, bool read, bool secondClass) noexcept {
  return bIsPropertyAvailable(type, id, read, secondClass, true);
}

uint32_t CLanguageProxy::nPropertyCount() noexcept { return kPropertyCount; }

// The text sits in one string per thread, so the returned pointer is good only until the next call
// on the same thread. A failure gives an empty text, not null.
const char16_t* CLanguageProxy::pszPropertyNameFE(uint32_t id, bool french) noexcept {
  try {
    tNameOfProperty = pszPropertyName(id, french ? kLanguageFrench : kLanguageEnglish);
  } catch (...) {
    tNameOfProperty.clear();
  }
  return tNameOfProperty.c_str();
}

// The window-handle map comes with the windows.
void* CLanguageProxy::pGetDrawingTarget() noexcept { return &TheDrawingTarget(); }
void* CLanguageProxy::pGetWindowCompanion(uint32_t) noexcept { return nullptr; }

bool CLanguageProxy::bCopyPropertyName(uint32_t id, uint32_t productLanguage, char16_t* buffer,
                                       uint32_t length) noexcept {
  if (!buffer || length == 0) return false;
  // Every product language other than 2 and 35 gets the French names.
  uint32_t code = productLanguage == kProductEnglish   ? kLanguageEnglish
                  : productLanguage == kProductChinese ? kLanguageChinese
                                                       : kLanguageFrench;
  try {
    std::u16string name = pszPropertyName(id, code);
    if (name.empty()) return false;
    // One place is kept for the terminator: with length 5, the name Caption is cut to Capt plus
    // the zero, and the call still succeeds. An unknown name has already returned false with the
    // buffer untouched.
    size_t n = std::min<size_t>(name.size(), length - 1);
    std::memcpy(buffer, name.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return true;
  } catch (...) {
    return false;
  }
}

uint32_t CLanguageProxy::nGetReferenceCount(ILanguageObject* object) noexcept {
  if (!object) return 0;
  // The count can only be read from the result of a release, so a reference is added first: a
  // count of 3 goes to 4 and comes back as 3. The added reference also keeps the release from
  // destroying the object.
  object->nAddReference();
  return object->nReleaseReference();
}

bool CLanguageProxy::bIsPropertyAvailable(uint32_t type, uint32_t id, bool read, bool secondClass,
                                          bool restricted) noexcept {
  return ::bIsPropertyAvailable(type, id, read, secondClass, restricted);
}

void* CLanguageProxy::pGetElementCompanion(ILanguageObject* object, int32_t number, CXError* error) noexcept {
  // Only objects built on CLanguageObject have elements here; the cast gives null for any other
  // object and for a null pointer.
  auto* owner = dynamic_cast<CLanguageObject*>(object);
  ILanguageObject* element = owner ? owner->pGetElement(number, error) : nullptr;
  if (!element) return nullptr;
  // The companion's reference keeps the element alive for the caller.
  void* companion = element->pGetCompanion();
  element->nReleaseReference();
  return companion;
}

bool CLanguageProxy::bIsCompanion(const void* handle) noexcept { return bIsKnownCompanion(handle); }
