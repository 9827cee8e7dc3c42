// The properties of "Cadre" (five numeric settings) and "MembreVariant"
// (one member of a variant value and its sub-members).
#include <string_view>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/typerecords/PropertyValues.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/signals/VmFrameSettings.h"

namespace {

template <class Operation>
uint32_t nOnFrame(void* pObject, Operation&& operation) noexcept {
  CFrameSettings* pFrame = CFrameSettings::pFromObject(pObjectOf(pObject));
  return nDone(pFrame && operation(*pFrame));
}

template <int32_t (CFrameSettings::*Read)() const noexcept>
uint32_t GetFrameInteger(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnFrame(pObject, [&](CFrameSettings& f) { return pValue->SetInt32((f.*Read)()), true; });
}
template <void (CFrameSettings::*Write)(int32_t) noexcept>
uint32_t SetFrameInteger(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnFrame(pObject, [&](CFrameSettings& f) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && ((f.*Write)(n), true);
  });
}
template <double (CFrameSettings::*Read)() const noexcept>
uint32_t GetFrameReal(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnFrame(pObject, [&](CFrameSettings& f) { return StoreReal(pValue, (f.*Read)()), true; });
}
template <void (CFrameSettings::*Write)(double) noexcept>
uint32_t SetFrameReal(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnFrame(pObject, [&](CFrameSettings& f) {
    double d = 0;
    return bReadReal(*pValue, &d, pError) && ((f.*Write)(d), true);
  });
}

template <class Operation>
uint32_t nOnMember(void* pObject, Operation&& operation) noexcept {
  CVariantMember* pMember = CVariantMember::pFromObject(pObjectOf(pObject));
  return nDone(pMember && operation(*pMember));
}

uint32_t GetMemberName(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) {
    CRefString name;
    name.nAssignWide(m.Name().data(), int32_t(m.Name().size()));
    return pValue->SetString(name), true;
  });
}
uint32_t SetMemberName(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) {
    CRefString name;
    if (!bReadText(*pValue, &name, pError)) return false;
    return m.bRename(name.pszGet() ? std::u16string_view(name.pszGet()) : std::u16string_view(), pError);
  });
}

uint32_t GetMemberValue(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) {
    CTypedValue value;
    m.GetValue(&value);
    return pValue->bFromTypedValue(value, pError);
  });
}
// The member is emptied first; an empty value leaves it so.
uint32_t SetMemberValue(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) {
    CTypedValue value;
    return bReadTypedValue(*pValue, &value, pError) && (m.SetValue(value), true);
  });
}

// A member without a value of its own that has sub-members is a variant
// holding members.
uint32_t GetMemberType(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) {
    const uint16_t nCode = m.Value().nLowType();
    const bool bHoldsMembers = nCode == 0 && m.nChildCount() > 0;
    return pValue->SetInt32(bHoldsMembers ? kVariantTreeCode : TypeFamily(nCode, 0)), true;
  });
}

uint32_t GetMemberDefined(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) {
    return pValue->SetBoolean((m.nFlags() & kVariantDetached) == 0), true;
  });
}

uint32_t GetMemberCount(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnMember(pObject, [&](CVariantMember& m) { return pValue->SetInt32(m.nChildCount()), true; });
}

const SVmPropertyRow kFrameProperties[] = {
    {u"CadreEntier1", u"CadreInteger1", 8, &GetFrameInteger<&CFrameSettings::nInteger1>,
     &SetFrameInteger<&CFrameSettings::SetInteger1>},
    {u"CadreRéel1", u"CadreReal1", 12, &GetFrameReal<&CFrameSettings::dReal1>,
     &SetFrameReal<&CFrameSettings::SetReal1>},
    {u"CadreEntier2", u"CadreInteger2", 8, &GetFrameInteger<&CFrameSettings::nInteger2>,
     &SetFrameInteger<&CFrameSettings::SetInteger2>},
    {u"CadreEntier3", u"CadreInteger3", 8, &GetFrameInteger<&CFrameSettings::nInteger3>,
     &SetFrameInteger<&CFrameSettings::SetInteger3>},
    {u"CadreRéel2", u"CadreReal2", 12, &GetFrameReal<&CFrameSettings::dReal2>,
     &SetFrameReal<&CFrameSettings::SetReal2>},
};

const SVmPropertyRow kMemberProperties[] = {
    {u"Nom", u"Name", 121, &GetMemberName, &SetMemberName},
    {u"Valeur", u"Value", 31, &GetMemberValue, &SetMemberValue},
    {u"Type", u"Type", 8, &GetMemberType, nullptr},
    {u"Défini", u"Defined", 1, &GetMemberDefined, nullptr},
    {u"Occurrence", u"Count", 8, &GetMemberCount, nullptr},
};

}  // namespace

std::span<const SVmPropertyRow> FrameSettingsProperties() noexcept { return kFrameProperties; }
std::span<const SVmPropertyRow> VariantMemberProperties() noexcept { return kMemberProperties; }
