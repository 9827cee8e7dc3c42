// The texts a component project answers from the declaration it was made
// for; a project made for no component answers empty texts.
#include "vm/code/project/Project.h"

void CProject::GetComponentName(std::u16string& name) const {
  name = m_componentDeclaration ? m_componentDeclaration->name : std::u16string();
}

const char16_t* CProject::pszComponentText1() const noexcept {
  return m_componentDeclaration ? m_componentDeclaration->path.c_str() : u"";
}

const char16_t* CProject::pszComponentText2() const noexcept {
  return m_componentDeclaration ? m_componentDeclaration->thirdText.c_str() : u"";
}
