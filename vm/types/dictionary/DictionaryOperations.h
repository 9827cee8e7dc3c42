#pragma once
// The dictionary's implementation of its four operation tables. Every
// operation forwards to the dictionary's own method; nothing thrown inside
// leaves an operation (it answers as for an unknown element instead).
#include "common/strings/CRefString.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace dictionary_detail {

// The interface that starts at word n of an object (none for none).
inline void* pWordInterface(void* object, int n) noexcept {
  return object ? static_cast<uintptr_t*>(object) + n : nullptr;
}

constexpr uint32_t kEveryKind = kEnumFunctions | kEnumConstants | kEnumVariables | kEnumNameRecords | kEnumTypes |
                                kEnumTypeProperties | kEnumTypeOperations;

}  // namespace dictionary_detail

struct CLanguageDictionary::Operations {
  template <class Result, class Call>
  static Result Guarded(Result fallback, Call&& call) noexcept {
    try {
      return call();
    } catch (...) {
      return fallback;
    }
  }

  class Elements final : public IDictionaryElements {
  public:
    explicit Elements(CLanguageDictionary& d) : d(d) {}
    int32_t nInterfaceKind() noexcept override { return 12; }
    int32_t nInterfaceVersion() noexcept override { return 9; }
    int32_t nReserved2() noexcept override { return 0; }
    IDictionaryElements* pSelf3() noexcept override { return this; }
    IDictionaryElements* pSelf4() noexcept override { return this; }
    IDictionaryElements* pSelf5() noexcept override { return this; }
    IDictionaryElements* pSelf6() noexcept override { return this; }
    bool bFindFunction(const char16_t* name, const SElementRecord** record, uint32_t* id) noexcept override {
      return Guarded(false, [&] { return d.bFindFunction(name, record, id); });
    }
    bool bFindConstant(const char16_t* name, const SElementRecord** record) noexcept override {
      return Guarded(false, [&] { return d.bFindConstant(name, record); });
    }
    bool bFindVariable(const char16_t* name, const SElementRecord** record) noexcept override {
      return Guarded(false, [&] { return d.bFindVariable(name, record); });
    }
    const char16_t* pszOwnerSettingsText10(const char16_t* name) noexcept override { return pszOwnerSettingsText(name); }
    int32_t nReserved11() noexcept override { return 0; }
    int32_t nReserved12() noexcept override { return 0; }
    int32_t nReserved13() noexcept override { return 0; }
    const SElementRecord* pFunctionAt(int32_t position, int32_t column) noexcept override {
      return pFunctionVariantAt(position, column, 0);
    }
    const SElementRecord* pConstantAt(int32_t position, int32_t column) noexcept override {
      return pConstantVariantAt(position, column, 0);
    }
    const SElementRecord* pVariableAt(int32_t position, int32_t column) noexcept override {
      return pVariableVariantAt(position, column, 0);
    }
    int32_t nFunctionNameCount(int32_t column) noexcept override { return nCount(kFamilyFunction, column); }
    int32_t nConstantNameCount(int32_t column) noexcept override { return nCount(kFamilyConstant, column); }
    int32_t nVariableNameCount(int32_t column) noexcept override { return nCount(kFamilyVariable, column); }
    CElementEntry* pFindFunctionEntry(const char16_t* name) noexcept override { return pFind(kFamilyFunction, name); }
    CElementEntry* pFunctionEntryAtPosition(int32_t position, int32_t column) noexcept override {
      return pAt(kFamilyFunction, position, column);
    }
    const SElementRecord* pFunctionVariant(const char16_t* name, int32_t variant) noexcept override {
      return pVariant(kFamilyFunction, name, variant);
    }
    const SElementRecord* pFunctionVariantAt(int32_t position, int32_t column, int32_t variant) noexcept override {
      return pVariantAt(kFamilyFunction, position, column, variant);
    }
    CElementEntry* pFindConstantEntry(const char16_t* name) noexcept override { return pFind(kFamilyConstant, name); }
    CElementEntry* pConstantEntryAtPosition(int32_t position, int32_t column) noexcept override {
      return pAt(kFamilyConstant, position, column);
    }
    const SElementRecord* pConstantVariant(const char16_t* name, int32_t variant) noexcept override {
      return pVariant(kFamilyConstant, name, variant);
    }
    const SElementRecord* pConstantVariantAt(int32_t position, int32_t column, int32_t variant) noexcept override {
      return pVariantAt(kFamilyConstant, position, column, variant);
    }
    CElementEntry* pFindVariableEntry(const char16_t* name) noexcept override { return pFind(kFamilyVariable, name); }
    CElementEntry* pVariableEntryAtPosition(int32_t position, int32_t column) noexcept override {
      return pAt(kFamilyVariable, position, column);
    }
    const SElementRecord* pVariableVariant(const char16_t* name, int32_t variant) noexcept override {
      return pVariant(kFamilyVariable, name, variant);
    }
    const SElementRecord* pVariableVariantAt(int32_t position, int32_t column, int32_t variant) noexcept override {
      return pVariantAt(kFamilyVariable, position, column, variant);
    }
    bool bIsVariablePrefix(const char16_t* name) noexcept override { return bPrefix(kFamilyVariable, name); }
    const char16_t* pszOwnerSettingsText(const char16_t* name) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszOwnerSettingsText(name); });
    }
    void* pSecondWordInterface(void* object) noexcept override { return dictionary_detail::pWordInterface(object, 1); }
    bool bIsFunctionPrefix(const char16_t* name) noexcept override { return bPrefix(kFamilyFunction, name); }
    bool bIsConstantPrefix(const char16_t* name) noexcept override { return bPrefix(kFamilyConstant, name); }
    CNameRecord* pFindNameRecord(const char16_t* name) noexcept override {
      return Guarded<CNameRecord*>(nullptr, [&] { return name ? d.pFindNameRecord(name) : nullptr; });
    }
    int32_t nEnumerateAll(IDictionaryVisitor* visitor, int32_t column) noexcept override {
      return nEnumerate(visitor, column, dictionary_detail::kEveryKind);
    }
    const char16_t* pszFunctionNameAt(int32_t component, int32_t index, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszFunctionNameAt(component, index, column); });
    }
    const char16_t* pszTypeMemberName(int32_t component, int32_t typeIndex, int32_t member,
                                      int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszTypeMemberName(component, typeIndex, member, column); });
    }
    void* pFourthWordInterface(void* object) noexcept override { return dictionary_detail::pWordInterface(object, 3); }
    CElementEntry* pFunctionEntryAt(int32_t component, int32_t index) noexcept override {
      return Guarded<CElementEntry*>(nullptr, [&] { return d.pFunctionEntryAt(component, index); });
    }
    bool bAnyModuleMember(int32_t moduleSlot, IMemberTest* test) noexcept override {
      return test && Guarded(false, [&] { return d.bAnyModuleMember(moduleSlot, *test); });
    }
    int32_t nEnumerate(IDictionaryVisitor* visitor, int32_t column, uint32_t kinds) noexcept override {
      return visitor ? Guarded(2, [&] { return d.nEnumerate(*visitor, column, kinds); }) : 2;
    }
    int32_t nByNumberSlots() noexcept override { return d.nByNumberSlots(); }
    CComponentElements* pComponentElements(int32_t component) noexcept override {
      return d.pComponentElements(component);
    }
    const char16_t* pszTypeName(int32_t component, int32_t typeIndex, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszTypeName(component, typeIndex, column); });
    }
    CElementEntry* pConstantByValue(uintptr_t value) noexcept override { return d.pConstantByValue(value); }
    int32_t nReserved49() noexcept override { return 15; }
    CNameRecord* pFindNameRecordOfString(const CRefString* name) noexcept override {
      const char16_t* text = name ? name->pszGet() : nullptr;
      return pFindNameRecord(text ? text : u"");
    }
    bool bComponentRegistered(int32_t, int32_t, uintptr_t) noexcept override { return true; }
    CTypeEntry* pRegisterTypeRecord(const STypeRecord* record, CComponentElements* owner,
                                    bool withNames) noexcept override {
      if (!record || !owner) return nullptr;
      return Guarded<CTypeEntry*>(nullptr, [&] { return d.pRegisterTypeRecord(*record, *owner, withNames); });
    }
    const char16_t* pszRegisteredTypeName(const char16_t* name) noexcept override {
      return Guarded<const char16_t*>(nullptr, [&] {
        const char16_t* stored = nullptr;
        return name && d.pFindTypeByName(name, &stored) ? stored : nullptr;
      });
    }

  private:
    int32_t nCount(ElementFamily f, int32_t column) noexcept { return Guarded(0, [&] { return d.nNameCount(f, column); }); }
    CElementEntry* pFind(ElementFamily f, const char16_t* name) noexcept {
      return Guarded<CElementEntry*>(nullptr, [&] { return d.pFindEntry(f, name); });
    }
    CElementEntry* pAt(ElementFamily f, int32_t position, int32_t column) noexcept {
      return Guarded<CElementEntry*>(nullptr, [&] { return d.pEntryAt(f, position, column); });
    }
    const SElementRecord* pVariant(ElementFamily f, const char16_t* name, int32_t variant) noexcept {
      return Guarded<const SElementRecord*>(nullptr, [&] { return d.pRecordByName(f, name, variant); });
    }
    const SElementRecord* pVariantAt(ElementFamily f, int32_t position, int32_t column, int32_t variant) noexcept {
      return Guarded<const SElementRecord*>(nullptr, [&] { return d.pRecordAt(f, position, column, variant); });
    }
    bool bPrefix(ElementFamily f, const char16_t* name) noexcept {
      return name && Guarded(false, [&] { return d.bIsPrefix(f, name); });
    }
    CLanguageDictionary& d;
  };

  class Members final : public IDictionaryMembers {
  public:
    explicit Members(CLanguageDictionary& d) : d(d) {}
    CMemberName* pFindMemberName(const char16_t* name) noexcept override {
      return name ? Guarded<CMemberName*>(nullptr, [&] { return d.pFindMemberName(name); }) : nullptr;
    }
    CMemberName* pFirstMemberName(int32_t moduleSlot) noexcept override {
      return Guarded<CMemberName*>(nullptr, [&] { return d.pFirstMemberName(moduleSlot); });
    }
    CMemberName* pNextMemberName(int32_t moduleSlot) noexcept override {
      return Guarded<CMemberName*>(nullptr, [&] { return d.pNextMemberName(moduleSlot); });
    }
    const char16_t* pszModuleMemberName(int32_t moduleSlot, int32_t member, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszModuleMemberName(moduleSlot, member, column); });
    }
    const char16_t* pszComponentMemberName(int32_t component, int32_t member, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszComponentMemberName(component, member, column); });
    }
    int32_t nReserved5() noexcept override { return 0; }
    int32_t nReserved6() noexcept override { return 0; }
    int32_t nReserved7() noexcept override { return 0; }
    int32_t nReserved8() noexcept override { return 0; }

  private:
    CLanguageDictionary& d;
  };

  class Types final : public IDictionaryTypes {
  public:
    explicit Types(CLanguageDictionary& d) : d(d) {}
    bool bRegisterComponent(IComponentRecord* component, bool withNames, CXError* error) noexcept override {
      return component && Guarded(false, [&] { return d.bRegisterComponent(*component, withNames, error); });
    }
    bool bResolveValueType(int32_t component, uint32_t word, CValueType* out) noexcept override {
      return out && Guarded(false, [&] { return d.bResolveValueType(component, word, *out); });
    }
    const CValueType* pFindTypeByName(const char16_t* name, const char16_t** storedName) noexcept override {
      return Guarded<const CValueType*>(nullptr, [&] { return d.pFindTypeByName(name, storedName); });
    }
    const CValueType* pFindOrCreateType(const char16_t* descriptor) noexcept override {
      return Guarded<const CValueType*>(nullptr, [&] { return d.pFindOrCreateType(descriptor); });
    }
    CMemberName* pDeclareMemberName(const char16_t* const names[3], int32_t column, uint32_t flags,
                                    uint32_t flags2) noexcept override {
      if (!names) return nullptr;
      return Guarded<CMemberName*>(nullptr, [&] { return d.pDeclareMemberName(names, column, flags, flags2); });
    }
    bool bFindTypeById(int32_t component, int32_t typeIndex, CValueType* out) noexcept override {
      return out && Guarded(false, [&] { return d.bFindTypeById(component, typeIndex, *out); });
    }

  private:
    CLanguageDictionary& d;
  };

  class Names final : public IElementNames {
  public:
    Names(CLanguageDictionary& d, IDictionaryElements& elements) : d(d), elements(elements) {}
    int32_t nInterfaceVersion() noexcept override { return 1; }
    const char16_t* pszFunctionName(const SElementRecord* record, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszFunctionName(record, column); });
    }
    const char16_t* pszConstantName(const SElementRecord* record, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszConstantName(record, column); });
    }
    const char16_t* pszVariableName(const SElementRecord* record, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszVariableName(record, column); });
    }
    const char16_t* pszMemberName(const SElementRecord* record, int32_t column) noexcept override {
      return Guarded<const char16_t*>(u"", [&] { return d.pszMemberName(record, column); });
    }
    const char16_t* pszReserved5() noexcept override { return u""; }
    const char16_t* pszReserved6() noexcept override { return u""; }
    const char16_t* pszFunctionNameAt(int32_t component, int32_t index, int32_t column) noexcept override {
      return elements.pszFunctionNameAt(component, index, column);
    }

  private:
    CLanguageDictionary& d;
    IDictionaryElements& elements;
  };

  explicit Operations(CLanguageDictionary& d) : elements(d), members(d), types(d), names(d, elements) {}
  Elements elements;
  Members members;
  Types types;
  Names names;
};
