#include "compiler/types/TypeNames.h"

#include <string>

#include "common/text/NameKey.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/calls/ElementDictionary.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/types/CompiledType.h"

namespace {

struct FamilyName {
  const char16_t* name;
  uint16_t code;
  uint8_t subKind;
};

// In the order the names are tried.
constexpr FamilyName kFamilyNames[] = {
    {u"布尔型", 1, 0}, {u"字节型", 2, 0}, {u"整数型", 8, 0}, {u"浮点型", 12, 0}, {u"货币型", 10, 0},
    {u"数字型", 13, 0}, {u"字符型", 81, 0}, {u"字符串型", 16, 0}, {u"缓冲区型", 28, 0},
    {u"Heure", 25, 0}, {u"Heures", 25, 0}, {u"Time", 25, 0}, {u"Times", 25, 0}, {u"时间型", 25, 0},
    {u"Date", 24, 0}, {u"Dates", 24, 0}, {u"日期型", 24, 0},
    {u"DateHeure", 26, 0}, {u"DateHeures", 26, 0}, {u"DateTime", 26, 0}, {u"DateTimes", 26, 0},
    {u"日期时间型", 26, 0},
    {u"Durée", 27, 0}, {u"Durées", 27, 0}, {u"Duration", 27, 0}, {u"Durations", 27, 0}, {u"持续时间型", 27, 0},
    {u"Variant", 31, 0}, {u"Variants", 31, 0}, {u"通用型", 31, 0},
    {u"Source", 52, 1}, {u"Sources", 52, 1}, {u"Données", 52, 2}, {u"Data", 52, 3}, {u"数据源型", 20, 0},
    {u"Description", 52, 4}, {u"Descriptions", 52, 4}, {u"描述型", 52, 4},
    {u"Fichier", 53, 0}, {u"File", 52, 7}, {u"Files", 52, 7}, {u"数据库表", 52, 7},
    {u"Rubrique", 54, 0}, {u"Item", 54, 0}, {u"字段", 54, 0},
    {u"Liaison", 55, 0}, {u"Link", 55, 0}, {u"链接", 55, 0},
    {u"Police", 65, 0}, {u"Polices", 65, 0}, {u"Font", 65, 0}, {u"Fonts", 65, 0}, {u"字体型", 65, 0},
    {u"Connexion", 70, 0}, {u"Connexions", 70, 0}, {u"Connection", 70, 0}, {u"Connections", 70, 0},
    {u"连接型", 70, 0},
    {u"Buffer", 28, 0}, {u"Buffers", 28, 0},
    {u"Pile", 52, 5}, {u"Piles", 52, 5}, {u"Stack", 52, 6}, {u"Stacks", 52, 6}, {u"栈型", 52, 6},
    {u"Queue", 52, 8}, {u"Queues", 52, 8}, {u"队列型", 52, 8},
    {u"Liste", 52, 9}, {u"Listes", 52, 9}, {u"List", 52, 10}, {u"Lists", 52, 10}, {u"列表型", 52, 10},
    {u"Procédures", 61, 0},
    {u"固定长度数组型", 34, 0}, {u"数组型", 4130, 0}, {u"关联数组型", 62, 0},
    {u"Champ", 138, 0}, {u"Champs", 138, 0}, {u"Control", 138, 0}, {u"Controls", 138, 0}, {u"控件", 138, 0},
};

uint16_t nAnsiForm(uint16_t code) noexcept {
  switch (code) {
    case 20: return 134;
    case 24: return 128;
    case 25: return 129;
    case 81: return 17;
    default: return code;
  }
}

}  // namespace

std::u16string FormatValueTypeName(uint16_t code, const std::u16string& name) {
  if (!name.empty()) return name;
  const std::string digits = std::to_string(code & 0xFEFF);
  return std::u16string(digits.begin(), digits.end());
}

bool bTypeByFamilyName(CCodeGenerator& generator, const CNameKey& key, CCompiledType* type, uint32_t /*unused*/,
                       bool ansiForms) noexcept {
  // The compile service hands this compiler no context object: the table
  // answers, then the machine's dictionary with the types it registered.
  if (!key.source || !*key.source) return false;
  for (const FamilyName& family : kFamilyNames) {
    if (nCompareText(key.source, family.name, kTextUpperCase | kTextIgnoreAccents) != 0) continue;
    type->Set(ansiForms ? nAnsiForm(family.code) : family.code, family.subKind);
    return true;
  }
  const CElementDictionary* dictionary = generator.Environment().dictionary;
  const char16_t* registered = dictionary ? dictionary->pszTypeName(key.source) : nullptr;
  if (!registered) return false;
  try {
    std::u16string name = registered;
    type->Set(kTypeCodeClassInstance);
    type->typeName = std::move(name);
  } catch (...) {
    return false;
  }
  return true;
}

uint32_t nNamingFormAttribute(CCodeGenerator& generator, const CCompiledType& type) noexcept {
  struct NamingClass {
    uint32_t component, index, attribute;
  };
  static constexpr NamingClass kNamingClasses[] = {{70, 8, 24}, {7, 7, 5}};
  const CElementDictionary* dictionary = generator.Environment().dictionary;
  if (!dictionary || type.nMasked() != kTypeCodeClassInstance) return 0;
  for (const NamingClass& named : kNamingClasses)
    if (dictionary->bIsComponentType(type.typeName.c_str(), named.component, named.index)) return named.attribute;
  return 0;
}
