#include "communication/component/object/ComComponent.h"

#include <new>

#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "communication/component/object/LibraryState.h"
#include "communication/component/tables/ComInfo.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace com {

namespace {

constexpr uint32_t kXmlComponent = 4;
constexpr uint32_t kXmlManagerClass = 10;

// Component objects between their initialisation and termination; the
// machine serialises both, so plain counts do.
int32_t gObjects = 0;
CComComponent* gCurrent = nullptr;

}  // namespace

CComComponent* pCurrentComponent() noexcept { return gCurrent; }
int32_t nComponentObjects() noexcept { return gObjects; }

CComComponent::CComComponent() noexcept {
  sms.Reset();
  mail.Reset();
}

CComComponent::~CComComponent() {
  if (gCurrent == this) gCurrent = nullptr;
  delete m_handles;
}

CComponentBase* CComComponent::pCreate() noexcept {
  auto* component = new (std::nothrow) CComComponent;
  if (component && !component->TakeErrorObject()) {
    delete component;
    return nullptr;
  }
  return component;
}

void CComComponent::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

uintptr_t CComComponent::nInfo(uint32_t query, uint32_t index) noexcept { return nComInfo(query, index); }

bool CComComponent::OnInit(uintptr_t, uintptr_t) noexcept {
  if (m_initialised) return true;
  m_handles = new (std::nothrow) CHandleRegistry;
  if (!m_handles) return false;
  mail.Reset();
  const bool first = gObjects == 0;
  for (uint32_t k = 0; k < kPartKindCount; ++k) {
    const SComponentPart* part = pRegisteredPart(ComPartKind(k));
    if (!part) continue;
    if (first && part->startProcess) part->startProcess();
    if (part->start && !part->start(*this)) return false;
  }
  sms.Reset();
  if (first) CreateDeviceLocks();
  ++gObjects;
  gCurrent = this;
  m_initialised = true;
  return true;
}

void CComComponent::StopParts(bool lastObject) noexcept {
  // Termination runs in the reverse order of the initialisation.
  for (uint32_t k = kPartKindCount; k-- > 0;) {
    const SComponentPart* part = pRegisteredPart(ComPartKind(k));
    if (part && part->stop) part->stop(*this, lastObject);
  }
}

void CComComponent::OnTerm(uintptr_t, uintptr_t) noexcept {
  if (!m_initialised) return;
  m_initialised = false;
  const bool last = --gObjects == 0;
  m_forms.Clear();
  StopParts(last);
  mail.Reset();
  if (m_handles) m_handles->CloseAll();
  delete m_handles;
  m_handles = nullptr;
  if (m_xmlManager) static_cast<IXmlManager*>(m_xmlManager)->Release();
  m_xmlManager = nullptr;
  if (gCurrent == this) gCurrent = nullptr;
  if (!last) return;
  for (uint32_t k = kPartKindCount; k-- > 0;) {
    const SComponentPart* part = pRegisteredPart(ComPartKind(k));
    if (part && part->endProcess) part->endProcess();
  }
  DeleteDeviceLocks();
}

void* CComComponent::pXmlManager(CXError* error) noexcept {
  if (m_xmlManager) return m_xmlManager;
  auto* manager = static_cast<IComponentManager*>(this->manager() ? this->manager() : component::Services().manager);
  if (manager) m_xmlManager = manager->pclCreateObject(kXmlManagerClass, kXmlComponent, u"GestionnaireXML", error);
  return m_xmlManager;
}

}  // namespace com
