/*
 * Creates the settings object, recognises it through its static type record, and resets or copies
 * its values.
 */
#include "vm/variables/signals/VmFrameSettings.h"

#include <new>

const SVmTypeInfo kFrameSettingsType{u"Cadre"};

CFrameSettings* CFrameSettings::pCreate() noexcept { return new (std::nothrow) CFrameSettings(); }

CFrameSettings* CFrameSettings::pFromObject(IObjectBase* pObject) noexcept {
  return static_cast<CFrameSettings*>(pOfType(pObject, kFrameSettingsType));
}

void CFrameSettings::SetReal2(double d) noexcept {
  m_dReal2 = d;
  m_dReal2Copy = d;
}

bool CFrameSettings::bReset() noexcept {
  // These repeat the member initialisers of the class; a default changed in one place only would
  // make a reset object differ from a new one.
  m_nInteger1 = 0;
  m_dReal1 = 0;
  m_nInteger2 = 1;
  m_nInteger3 = 15;
  m_dReal2 = 0;
  m_dReal2Copy = 0;
  return true;
}

bool CFrameSettings::bCopyContent(IObjectBase* pOther) noexcept {
  const CFrameSettings* pSource = pFromObject(pOther);
  // An object of another type is refused before any setting is touched.
  if (!pSource) return false;
  m_nInteger1 = pSource->m_nInteger1;
  m_dReal1 = pSource->m_dReal1;
  m_nInteger2 = pSource->m_nInteger2;
  m_nInteger3 = pSource->m_nInteger3;
  m_dReal2 = pSource->m_dReal2;
  m_dReal2Copy = pSource->m_dReal2Copy;
  return true;
}
