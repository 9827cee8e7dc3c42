#include "compiler/attributes/AttributeTable.h"

#include <new>
#include <string>

#include "common/text/TextCompare.h"
#include "compiler/attributes/AttributeClasses.h"

namespace {

// The value object first (its identifier, the kind's initial value), then
// the attribute over it.
template <class A, int32_t Kind, int32_t Initial = 0>
MadeAttribute Make(const AttributeRequest& request) {
  MadeAttribute made;
  made.value.reset(new (std::nothrow) CAttributeValue(request.id, Kind));
  if (!made.value) return {};
  made.value->SetInt(Initial);
  made.attribute.reset(new (std::nothrow) A(*made.value, request.name, request.position, request.valuePosition));
  if (!made.attribute) return {};
  return made;
}

constexpr int32_t kFlag = kAttributeKindFlag;
constexpr int32_t kInt = kAttributeKindInteger;
constexpr int32_t kText = kAttributeKindText;
constexpr int32_t kAny = kAttributeKindAny;

// A row whose patterns are its display names.
#define KP_ROW(id, fr, en, zh, factory) {id, {fr, en, zh}, {fr, en, zh}, factory}

}  // namespace

const CAttributeDef gAttributeDefs[] = {
    KP_ROW(4, u"contexte NodraSQL indépendant", u"independent NodraSQL context", u"独立的NodraSQL上下文",
           (Make<CAttrIndependentContext, kInt, 1>)),
    KP_ROW(4, u"contexte NodraSQL indépendant complet", u"independent full NodraSQL context", u"独立的NodraSQL上下文",
           (Make<CAttrIndependentContext, kInt, 1>)),
    KP_ROW(4, u"contexte NodraSQL indépendant léger", u"independent light NodraSQL context", u"独立的NodraSQL上下文",
           (Make<CAttrIndependentContext, kInt, 2>)),
    KP_ROW(28, u"abstraite", u"abstract", u"abstract", (Make<CAttrAbstract, kFlag>)),
    KP_ROW(7, u"options projet interne Morvane", u"options projet interne Morvane", u"options projet interne Morvane",
           (Make<CAttrInternalOptions, kInt>)),
    KP_ROW(15, u"dépendances initialisation classes", u"dépendances initialisation classes",
           u"dépendances initialisation classes", (Make<CAttrInitDependencies, kInt>)),
    {25, {u"nom de fenêtre", u"window name", u"window name"}, {u"nom <348> fenêtre", u"window name", u"window name"},
     Make<CAttrElementName, kFlag>},
    {30, {u"nom d'état", u"report name", u"report name"}, {u"nom <348> état", u"report name", u"report name"},
     Make<CAttrElementName, kFlag>},
    {31, {u"nom de page", u"page name", u"page name"}, {u"nom <348> page", u"page name", u"page name"},
     Make<CAttrElementName, kFlag>},
    KP_ROW(3, u"agrandissement", u"growth", u"放大", (Make<CAttrGrowth, kInt, 1>)),
    KP_ROW(19, u"conserve mémoire", u"conserve mémoire", u"conserve mémoire", (Make<CAttrKeepMemory, kFlag>)),
    KP_ROW(24, u"champ", u"control", u"控件", (Make<CAttrControl, kText>)),
    KP_ROW(5, u"description", u"description", u"描述", (Make<CAttrControl, kText>)),
    KP_ROW(14, u"mapping", u"mapping", u"映射", (Make<CAttrMapping, kText>)),
    KP_ROW(26, u"Sérialise", u"Serialize", u"序列化", (Make<CAttrSerialize, kAny>)),
    KP_ROW(34, u"xmlAttribut", u"xmlAttribute", u"xmlAttribute", (Make<CAttrXmlAttribute, kFlag>)),
    KP_ROW(8, u"xsdSource", u"xsdSource", u"xsd源", (Make<CAttrXsd, kText>)),
    KP_ROW(9, u"xsdNameSpace", u"xsdNameSpace", u"xsd命名空间", (Make<CAttrXsd, kText>)),
    KP_ROW(10, u"xsdType", u"xsdType", u"xsd类型", (Make<CAttrXsd, kText>)),
    KP_ROW(20, u"xsdElement", u"xsdElement", u"xsd元素", (Make<CAttrXsd, kText>)),
    KP_ROW(21, u"TypeExterne", u"TypeExterne", u"外部类型", (Make<CAttrXsd, kText>)),
    KP_ROW(11, u"wsWSDL", u"wsWSDL", u"wsWSDL", (Make<CAttrWebService, kText>)),
    KP_ROW(12, u"wsService", u"wsService", u"ws服务", (Make<CAttrWebService, kText>)),
    KP_ROW(13, u"utile", u"useful", u"有用", (Make<CAttrUseful, kText>)),
    KP_ROW(22, u"multisyntaxe", u"overload", u"多语法", (Make<CAttrOverload, kFlag>)),
    KP_ROW(23, u"redéfinition", u"override", u"重定义", (Make<CAttrOverload, kFlag>)),
    KP_ROW(27, u"ObjC", u"ObjC", u"ObjC", (Make<CAttrObjC, kFlag>)),
    KP_ROW(32, u"associé", u"associated", u"associated", (Make<CAttrAssociated, kFlag>)),
    KP_ROW(33, u"présentation", u"presentation", u"presentation", (Make<CAttrPresentation, kFlag>)),
    KP_ROW(6, u"faible", u"weak", u"弱", (Make<CAttrWeak, kFlag>)),
    {18, {u"force destructeur", u"force destructor", u"强制调用析构函数"}, {u"force <310>", u"force <310>", u"强制调用<310>"},
     Make<CAttrForceDestructor, kFlag>},
    KP_ROW(16, u"déterministe", u"déterministe", u"déterministe", (Make<CAttrDeterministic, kText>)),
    KP_ROW(17, u"convention appel", u"calling convention", u"调用约定", (Make<CAttrCallingConvention, kInt>)),
    KP_ROW(0x2000000, u"test_booléen", u"test_booléen", u"test_booléen", (Make<CAttrTestBoolean, kFlag>)),
    KP_ROW(0x2000001, u"test_entier", u"test_entier", u"test_entier", (Make<CAttrTestInteger, kInt>)),
    KP_ROW(0x2000002, u"test_chaîne", u"test_chaîne", u"test_chaîne", (Make<CAttrTestString, kText>)),
    KP_ROW(0x2000003, u"test_variant", u"test_variant", u"test_variant", (Make<CAttrTestVariant, kAny>)),
};
const uint32_t gAttributeDefCount = sizeof gAttributeDefs / sizeof gAttributeDefs[0];

#undef KP_ROW

namespace {

// The words of a pattern, split at its blanks.
std::vector<std::u16string> PatternWords(const char16_t* pattern) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (const char16_t* c = pattern; c && *c; ++c) {
    if (*c != u' ') {
      word += *c;
      continue;
    }
    if (!word.empty()) words.push_back(word);
    word.clear();
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool bSameWord(const std::u16string& pattern, const char16_t* written) noexcept {
  return written && nCompareText(pattern.c_str(), written, 3) == 0;
}

}  // namespace

bool bMatchAttributeName(const char16_t* first, const std::vector<const char16_t*>& following,
                         const CAttributeDef& row, const char16_t** name) noexcept {
  try {
    for (int32_t column = 0; column < kColumnCount; ++column) {
      const std::vector<std::u16string> words = PatternWords(row.patterns[column]);
      if (words.empty()) return false;
      if (!bSameWord(words[0], first)) continue;
      size_t cursor = 0;
      for (size_t i = 1; i < words.size() && cursor < following.size(); ++i)
        if (bSameWord(words[i], following[cursor])) ++cursor;
      if (cursor != following.size()) continue;
      *name = row.displayNames[column];
      return true;
    }
  } catch (const std::bad_alloc&) {
  }
  return false;
}
