#include "vm/variables/signals/VmFrameSettings.h"

#include <new>

const SVmTypeInfo kFrameSettingsType{u"Cadre"};

CFrameSettings* CFrameSettings::pCreate() noexcept { return new (std::nothrow) CFrameSettings(); }

CFrameSettings* CFrameSettings::pFromObject(IObjectBase* pObject) noexcept {
  return static_cast<CFrameSettings*>(pOfType(pObject, kFrameSettingsType));
}

void CFrameSettings::SetInteger1(int32_t n) noexcept {
  m_nInteger1 = n;
  Changed();
}

void CFrameSettings::SetReal1(double d) noexcept {
  m_dReal1 = d;
  Changed();
}

void CFrameSettings::SetInteger2(int32_t n) noexcept {
  m_nInteger2 = n;
  Changed();
}

void CFrameSettings::SetInteger3(int32_t n) noexcept {
  m_nInteger3 = n;
  Changed();
}

void CFrameSettings::SetReal2(double d) noexcept {
  m_dReal2 = d;
  m_dReal2Copy = d;
  Changed();
}

void CFrameSettings::Reset() noexcept {
  m_nInteger1 = 0;
  m_dReal1 = 0;
  m_nInteger2 = 1;
  m_nInteger3 = 15;
  m_dReal2 = 0;
  m_dReal2Copy = 0;
}

bool CFrameSettings::bCopyContent(IObjectBase* pOther) noexcept {
  const CFrameSettings* pSource = pFromObject(pOther);
  if (!pSource) return false;
  m_nInteger1 = pSource->m_nInteger1;
  m_dReal1 = pSource->m_dReal1;
  m_nInteger2 = pSource->m_nInteger2;
  m_nInteger3 = pSource->m_nInteger3;
  m_dReal2 = pSource->m_dReal2;
  m_dReal2Copy = pSource->m_dReal2Copy;
  return true;
}
