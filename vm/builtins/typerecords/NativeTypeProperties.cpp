// The properties of the native-call types: "API" (a native function
// description), "APIParamètre" (the type of one of its parameters),
// "COMObjet" and "GUID".
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/typerecords/PropertyValues.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/VmComObject.h"
#include "vm/variables/signals/VmGuid.h"

namespace {

// Runs an operation on the description behind the object; a failure when
// the object is no description.
template <class Operation>
uint32_t nOnDescription(void* pObject, Operation&& operation) noexcept {
  CApiDescription* pDescription = CApiDescription::pFromObject(pObjectOf(pObject));
  return nDone(pDescription && operation(*pDescription));
}

uint32_t GetCallKind(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) { return pValue->SetInt32(int32_t(d.CallKind())), true; });
}
uint32_t SetCallKind(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (d.CallKind() = uint32_t(n), true);
  });
}

// The result and parameter types are read and written as the language's
// type constants (mode 1 for the result, 0 for a parameter).
uint32_t GetTypeConstant(const CValueType& type, bool bForDescription, CStackEntry* pValue, CXError* pError) noexcept {
  CTypedValue constant;
  nTypeToConstant(&constant, type, bForDescription);
  return nDone(pValue->bFromTypedValue(constant, pError));
}
uint32_t SetTypeConstant(CValueType* pType, bool bForDescription, const CStackEntry& value, CXError* pError) noexcept {
  CTypedValue constant;
  return nDone(bReadTypedValue(value, &constant, pError) &&
               bConstantToType(pType, constant, bForDescription, nullptr, pError));
}

uint32_t GetResultType(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  CApiDescription* pDescription = CApiDescription::pFromObject(pObjectOf(pObject));
  return pDescription ? GetTypeConstant(pDescription->ResultType(), true, pValue, pError) : kVmPropertyFailed;
}
uint32_t SetResultType(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  CApiDescription* pDescription = CApiDescription::pFromObject(pObjectOf(pObject));
  return pDescription ? SetTypeConstant(&pDescription->ResultType(), true, *pValue, pError) : kVmPropertyFailed;
}

uint32_t GetFunctionName(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) { return pValue->SetString(d.FunctionName()), true; });
}
// A name forgets the address and the ordinal.
uint32_t SetFunctionName(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) {
    CRefString name;
    if (!bReadText(*pValue, &name, pError)) return false;
    d.SetDesignation(pszOrEmpty(name.pszGet()), -1, 0);
    return true;
  });
}

uint32_t GetModuleName(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) { return pValue->SetString(d.ModuleName()), true; });
}
uint32_t SetModuleName(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) {
    CRefString name;
    return bReadText(*pValue, &name, pError) && (d.SetModuleName(name), true);
  });
}

uint32_t GetAddress(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) { return pValue->SetInt32(int32_t(d.nAddress())), true; });
}
// An address forgets the ordinal and names the function by its pointer form.
uint32_t SetAddress(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (d.SetDesignation(nullptr, -1, uintptr_t(uint32_t(n))), true);
  });
}

uint32_t GetOrdinal(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) { return pValue->SetInt32(d.nNumber()), true; });
}
// An ordinal forgets the address and names the function by its decimal form.
uint32_t SetOrdinal(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (d.SetDesignation(nullptr, n, 0), true);
  });
}

uint32_t GetOptions(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) { return pValue->SetInt32(int32_t(d.Options())), true; });
}
uint32_t SetOptions(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnDescription(pObject, [&](CApiDescription& d) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (d.Options() = uint32_t(n), true);
  });
}

uint32_t GetParameterType(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  CApiParameter* pParameter = CApiParameter::pFromObject(pObjectOf(pObject));
  return pParameter ? GetTypeConstant(pParameter->Type(), false, pValue, pError) : kVmPropertyFailed;
}
uint32_t SetParameterType(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  CApiParameter* pParameter = CApiParameter::pFromObject(pObjectOf(pObject));
  return pParameter ? SetTypeConstant(&pParameter->Type(), false, *pValue, pError) : kVmPropertyFailed;
}

template <class Operation>
uint32_t nOnComObject(void* pObject, Operation&& operation) noexcept {
  CComObjectInstance* pComObject = CComObjectInstance::pFromObject(pObjectOf(pObject));
  return nDone(pComObject && operation(*pComObject));
}

uint32_t GetInterface(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnComObject(pObject, [&](CComObjectInstance& o) {
    return pValue->SetInt32(int32_t(reinterpret_cast<uintptr_t>(o.pInterface()))), true;
  });
}
// A new interface is owned with a reference of its own.
uint32_t SetInterface(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnComObject(pObject, [&](CComObjectInstance& o) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (o.SetInterface(reinterpret_cast<void*>(uintptr_t(uint32_t(n)))), true);
  });
}

template <class Operation>
uint32_t nOnGuid(void* pObject, Operation&& operation) noexcept {
  CGuidInstance* pGuid = CGuidInstance::pFromObject(pObjectOf(pObject));
  return nDone(pGuid && operation(pGuid->Guid()));
}

uint32_t GetData1(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnGuid(pObject, [&](KGuid& g) { return pValue->SetInt64(int64_t(g.data1)), true; });
}
// The low 32 bits of a 64-bit value.
uint32_t SetData1(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnGuid(pObject, [&](KGuid& g) {
    int64_t n = 0;
    return bReadInt64(*pValue, &n, pError) && (g.data1 = uint32_t(uint64_t(n)), true);
  });
}
uint32_t GetData2(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnGuid(pObject, [&](KGuid& g) { return pValue->SetInt32(int32_t(g.data2)), true; });
}
uint32_t SetData2(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnGuid(pObject, [&](KGuid& g) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (g.data2 = uint16_t(n), true);
  });
}
uint32_t GetData3(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnGuid(pObject, [&](KGuid& g) { return pValue->SetInt32(int32_t(g.data3)), true; });
}
uint32_t SetData3(void* pObject, CStackEntry* pValue, CXError* pError) noexcept {
  return nOnGuid(pObject, [&](KGuid& g) {
    int32_t n = 0;
    return bReadInt32(*pValue, &n, pError) && (g.data3 = uint16_t(n), true);
  });
}
// The text form is not kept: it reads empty and a new one is ignored.
uint32_t GetGuidText(void* pObject, CStackEntry* pValue, CXError*) noexcept {
  return nOnGuid(pObject, [&](KGuid&) { return pValue->SetString(CRefString()), true; });
}
uint32_t SetGuidText(void* pObject, CStackEntry*, CXError*) noexcept {
  return nOnGuid(pObject, [](KGuid&) { return true; });
}

const SVmPropertyRow kApiProperties[] = {
    {u"TypeAppel", u"CallKind", 8, &GetCallKind, &SetCallKind},
    {u"TypeRésultat", u"ResultType", 31, &GetResultType, &SetResultType},
    {u"NomFonction", u"FunctionName", 121, &GetFunctionName, &SetFunctionName},
    {u"NomModule", u"ModuleName", 121, &GetModuleName, &SetModuleName},
    {u"Adresse", u"Address", 14, &GetAddress, &SetAddress},
    {u"Ordinal", u"Ordinal", 8, &GetOrdinal, &SetOrdinal},
    {u"Options", u"Options", 8, &GetOptions, &SetOptions},
};

const SVmPropertyRow kApiParameterProperties[] = {
    {u"Type", u"Type", 31, &GetParameterType, &SetParameterType},
};

const SVmPropertyRow kComObjectProperties[] = {
    {u"Interface", u"Interface", 14, &GetInterface, &SetInterface},
};

const SVmPropertyRow kGuidProperties[] = {
    {u"Data1", u"Data1", 9, &GetData1, &SetData1},
    {u"Data2", u"Data2", 8, &GetData2, &SetData2},
    {u"Data3", u"Data3", 8, &GetData3, &SetData3},
    {u"Texte", u"Text", 121, &GetGuidText, &SetGuidText},
};

}  // namespace

std::span<const SVmPropertyRow> ApiDescriptionProperties() noexcept { return kApiProperties; }
std::span<const SVmPropertyRow> ApiParameterProperties() noexcept { return kApiParameterProperties; }
std::span<const SVmPropertyRow> ComObjectProperties() noexcept { return kComObjectProperties; }
std::span<const SVmPropertyRow> GuidProperties() noexcept { return kGuidProperties; }
