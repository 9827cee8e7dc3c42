#include "controls/objectmodel/language/LanguageObject.h"

#include <new>

#include "common/component/NumberedOperation.h"
#include "common/heapstrings/HeapString.h"
#include "common/rowsource/ListContent.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/ValueReceiver.h"

namespace {

const char16_t kNoObjectName[] = u"(NULL)";
const char16_t kEmpty[] = u"";
constexpr uint32_t kNameStorageExtra = 40;
constexpr uint32_t kNameWithoutExtra = 1;

std::atomic<uint32_t> gObjectIds{0};

constexpr uint32_t kComponentOfControls = 1;
constexpr int32_t kEndOfForeignList = -1;

bool bListHolds(const int32_t* list, int32_t end, int32_t index) noexcept {
  for (; list && *list != end; ++list)
    if (*list == index) return true;
  return false;
}

}  // namespace

uint32_t nNextObjectId() noexcept { return gObjectIds.fetch_add(1, std::memory_order_relaxed) + 1; }

const char16_t* pszObjectName(ILanguageObject* object) noexcept {
  return object ? object->pszGetName() : kNoObjectName;
}

// ---- Shared bodies ------------------------------------------------------------

ILanguageObject* ILanguageObject::nPropertyNotAvailable(CTypedValue*) noexcept {
  RaiseNotAvailable();
  return this;
}

int32_t ILanguageObject::nDirectNotAvailable() noexcept {
  RaiseNotAvailable();
  return 0;
}

void* ILanguageObject::pRefuseOperation(CXError* error) noexcept {
  RaiseControlsError(error, kErrOperationNotSupported, pszGetName());
  return nullptr;
}

// ---- Defaults of the interface ------------------------------------------------

void* ILanguageObject::pGetDefaultDataSource() noexcept {
  if (ILanguageObject* parent = pGetParent()) return parent->pGetDefaultDataSource();
  CApplication* application = pTheApplication();
  return application ? application->pGetDefaultDataSource() : nullptr;
}

ILanguageObject* ILanguageObject::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kKindNone = 0, kKindOther = 4;
  if (kind == kKindNone || kind == kKindOther) return nullptr;
  return bIsNamed(name) ? this : nullptr;
}

void ILanguageObject::GetTypeName(char16_t** text) noexcept { bLoadComponentString(nTypeNameMessage(), text); }

bool ILanguageObject::bAcceptsElement(uint32_t elementId) noexcept {
  int32_t index = int32_t(elementId & 0xFFFF);
  if (((elementId >> 16) & 0xFF) == kComponentOfControls) return bListHolds(pOwnElementList(), 0, index);
  return bListHolds(pElementList0(), kEndOfForeignList, index) ||
         bListHolds(pElementList1(), kEndOfForeignList, index);
}

uintptr_t ILanguageObject::Reserved47(const char16_t* name) noexcept {
  constexpr uint32_t kKindAny = 1;
  ILanguageObject* found = pFindByName(name, kKindAny);
  return found ? found->Reserved113(0, 0) : 0;
}

void* ILanguageObject::Reserved52() noexcept {
  ILanguageObject* parent = pGetParent();
  return parent ? parent->pGetCompanion() : nullptr;
}

bool ILanguageObject::bInElementList(uint32_t id, uint32_t list) noexcept {
  const int32_t* elements = list == 0 ? pElementList0() : list == 1 ? pElementList1() : nullptr;
  return bListHolds(elements, kEndOfForeignList, int32_t(id));
}

bool ILanguageObject::bIsNamed(const char16_t* name) noexcept {
  return nCompareWideFlags(name ? name : kEmpty, -1, pszGetName(), -1, kCmpIgnoreCase | kCmpIgnoreAccents) == 0;
}

ILanguageObject* ILanguageObject::pGetParent() noexcept { return nullptr; }

void* ILanguageObject::pGetFont() noexcept {
  RaiseNotAvailable();
  return nullptr;
}

void ILanguageObject::SetFont(const void*, uint32_t, uint32_t) noexcept { RaiseNotAvailable(); }

void ILanguageObject::GetFullName(char16_t** text) noexcept {
  ILanguageObject* parent = pGetParent();
  HStrFree(text);
  if (parent && parent != this) {
    parent->GetFullName(text);
    if (*text && **text) HStrAppendN(text, u".", 1);
  }
  const char16_t* name = pszGetName();
  int32_t length = 0;
  while (name[length]) ++length;
  HStrAppendN(text, name, length);
}

void ILanguageObject::GetValueDirect(IValueReceiver*) noexcept { RaiseNotAvailable(); }

uint32_t ILanguageObject::nNameStorageSize(uint32_t flags) noexcept {
  const char16_t* name = pszGetName();
  uint32_t length = 0;
  while (name[length]) ++length;
  return (flags & kNameWithoutExtra) ? length : length + kNameStorageExtra;
}

void ILanguageObject::CopyName(char16_t** text) noexcept { HStrAssign(text, pszGetName()); }

uint32_t ILanguageObject::nDescriptionCodePage() noexcept { return nVmDescriptionCodePage(); }

uint32_t ILanguageObject::nTypeNameMessage() noexcept { return kTypeNameObject; }

// ---- Plain language objects -------------------------------------------------

uint32_t CLanguageCompanion::nAddReference() noexcept { return owner_->nAddCountedReference(); }

uint32_t CLanguageCompanion::nReleaseReference() noexcept { return owner_->nReleaseReference(); }
ILanguageObject* CLanguageCompanion::pObject() noexcept { return owner_; }

IListContent* CLanguageCompanion::pListContent() noexcept {
  auto* source = dynamic_cast<IListContentSource*>(owner_);
  return source ? source->pListContent() : nullptr;
}

IDrawingDestination* CLanguageCompanion::pMember(uint32_t number) noexcept { return owner_->pGetMember(number); }
uint32_t CLanguageCompanion::nControlType() noexcept { return owner_->nGetControlType(); }
void* CLanguageCompanion::pDatabaseContext() noexcept { return owner_->pGetDefaultDataSource(); }

CLanguageObject::CLanguageObject() noexcept : uniqueId_(nNextObjectId()) {}

CLanguageObject::~CLanguageObject() {
  DestroyCompanion();
  HStrFree(&name_);
}

void CLanguageObject::DestroyCompanion() noexcept {
  CLanguageCompanion* companion = companion_;
  companion_ = nullptr;
  if (companion) companion->Destroy();
}

void CLanguageObject::Destroy(uint32_t flags) noexcept {
  if (flags & kDestroyFree) delete this;
  else this->~CLanguageObject();
}

// A companion that cannot be made takes no reference: the caller has
// nothing to give it back through.
void* CLanguageObject::pGetCompanion() noexcept {
  if (!companion_ && !CreateCompanion()) return nullptr;
  nAddReference();
  return companion_;
}

ILanguageObject* CLanguageObject::nAddReference() noexcept {
  nAddCountedReference();
  return this;
}

uint32_t CLanguageObject::nReleaseReference() noexcept {
  uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) Destroy(kDestroyFree);
  return left;
}

void* CLanguageObject::CreateCompanion() noexcept {
  if (!companion_) companion_ = pMakeCompanion();
  return companion_;
}

CLanguageCompanion* CLanguageObject::pMakeCompanion() noexcept { return pNewKnownCompanion<CLanguageCompanion>(this); }

const char16_t* CLanguageObject::pszGetName() noexcept { return name_ ? name_ : kEmpty; }

void CLanguageObject::SetName(const char16_t* name) noexcept { HStrAssign(&name_, name); }

void CLanguageObject::SetIdentity(uint32_t uniqueId, uint32_t second) noexcept {
  uniqueId_ = uniqueId;
  secondIdentity_ = second;
}

bool CLanguageObject::bHasIdentity(uint32_t uniqueId, uint32_t second) noexcept {
  return uniqueId == uniqueId_ && second == secondIdentity_;
}

uintptr_t CLanguageObject::nPassToHandler(void* handler, uintptr_t value) noexcept {
  constexpr uint32_t kHandlerTakesValue = 292;
  if (!handler) return 0;
  return CallNumberedOperation<uintptr_t>(handler, kHandlerTakesValue, value, uniqueId_, secondIdentity_);
}
