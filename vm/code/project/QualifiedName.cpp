// The project's own name qualified by a text of its language.
#include "vm/code/project/Project.h"

const char16_t* CProject::pszQualifiedName(uint32_t number, uint32_t) {
  if (!m_qualifiedName) {
    std::u16string text;
    m_texts.bLibraryText(nullptr, number, text, nullptr);
    m_qualifiedName = text.empty() ? m_name : text + u"." + m_name;
  }
  return m_qualifiedName->c_str();
}
