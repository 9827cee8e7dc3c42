/*
 * Keeps the project's class descriptions and numbers the classes and their methods in order of
 * arrival. A class must be kept before its methods are declared, as bDeclareMethod looks it up by
 * name. Names are compared without regard to case or accents.
 */
#include "compiler/classes/ProjectClasses.h"

#include <new>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/classes/CompiledClassDesc.h"

namespace {

constexpr uint32_t kSameText = kTextUpperCase | kTextIgnoreAccents;
constexpr uint8_t kMethodFlags = 0x02;

// The constructor and destructor are known by their names.
uint32_t nMethodWord(const std::u16string& method) noexcept {
  for (const char16_t* name : {u"Constructeur", u"Constructor"})
    if (nCompareText(method.c_str(), name, kSameText) == 0) return SClassMethodEntry::kConstructorWord;
  for (const char16_t* name : {u"Destructeur", u"Destructor"})
    if (nCompareText(method.c_str(), name, kSameText) == 0) return SClassMethodEntry::kDestructorWord;
  // Zero marks an ordinary method.
  return 0;
}

}  // namespace

bool CProjectClasses::bKeep(const std::shared_ptr<CCompiledClassDesc>& desc) noexcept {
  try {
    for (std::shared_ptr<CCompiledClassDesc>& kept : m_classes)
      if (nCompareText(kept->Name().c_str(), desc->Name().c_str(), kSameText) == 0) {
        // A class described again keeps its identifier and numbered methods, while its members and
        // bases come from the new description. Both must be taken over before kept is replaced.
        desc->classId = kept->classId;
        desc->methods = std::move(kept->methods);
        kept = desc;
        return true;
      }
    // The first class gets 0x7C000001, the second 0x7C000002; a replacement adds no entry and so
    // uses up no number.
    desc->classId = kFirstClassId + m_classes.size();
    m_classes.push_back(desc);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool bSplitMethodName(const std::u16string& element, std::u16string* className, std::u16string* method) {
  const size_t dot = element.find(u'.');
  // "Point.Draw" splits in two; ".Draw", "Point." and "A.B.C" are refused. For the last the
  // outputs are already written, so they count only when the answer is true.
  if (dot == std::u16string::npos || dot == 0 || dot + 1 == element.size()) return false;
  *className = element.substr(0, dot);
  *method = element.substr(dot + 1);
  return method->find(u'.') == std::u16string::npos;
}

bool CProjectClasses::bDeclareMethod(const std::u16string& element) noexcept {
  try {
    std::u16string className, method;
    if (!bSplitMethodName(element, &className, &method)) return false;
    const std::shared_ptr<CCompiledClassDesc> kept = pFind(className);
    if (!kept) return false;
    // Declaring a method again succeeds and leaves its number unchanged.
    for (const SClassMethodEntry& entry : kept->methods)
      if (nCompareText(entry.name.c_str(), method.c_str(), kSameText) == 0) return true;
    SClassMethodEntry entry;
    entry.name = entry.key = method;
    entry.flags = kMethodFlags;
    // Numbers start afresh in each class: its third method gets 0x00050003, so a method is
    // identified only together with its class.
    entry.values[0] = kFirstMethodCode + uint32_t(kept->methods.size());
    entry.methodWord = nMethodWord(method);
    kept->methods.push_back(std::move(entry));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::shared_ptr<CCompiledClassDesc> CProjectClasses::pFind(const std::u16string& name) const noexcept {
  for (const std::shared_ptr<CCompiledClassDesc>& kept : m_classes)
    if (nCompareText(kept->Name().c_str(), name.c_str(), kSameText) == 0) return kept;
  return nullptr;
}
