#include "compiler/designators/InstrEdits.h"

#include <iterator>

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/types/AssocArrayTypes.h"
#include "compiler/types/TypeDescriptors.h"

namespace {

CInstrRecord NewRecord(int32_t kind, const char16_t* name, const void* element) noexcept {
  CInstrRecord record;
  record.nKind = kind;
  if (name) record.pszName = name;
  record.pElement = element;
  return record;
}

CInstrRecord& Append(CInstrList& list, CInstrRecord record) noexcept {
  auto& entries = list.Entries();
  entries.insert(entries.begin() + std::ptrdiff_t(list.nCurrent() + 1), std::move(record));
  list.SetCurrent(list.nCurrent() + 1);
  list.SetFlags(list.nFlags() | kListModified);
  return entries[size_t(list.nCurrent())];
}

enum : uint16_t {
  kTypeInteger = 8,
  kTypeObject = 31,
  kTypeDataSource = 47,
  kTypeDynamicObject = 16421,
};

}  // namespace

CInstrRecord& AppendInstruction(CInstrList& list, int32_t kind, const char16_t* name, const void* element) noexcept {
  return Append(list, NewRecord(kind, name, element));
}

CInstrRecord& AppendInstructionNumber(CInstrList& list, int32_t kind, int32_t number, const void* element) noexcept {
  CInstrRecord record = NewRecord(kind, nullptr, element);
  record.nNumber = number;
  return Append(list, std::move(record));
}

void RewriteCurrentInstruction(CInstrList& list, int32_t kind, const char16_t* name, const void* element) noexcept {
  CInstrRecord* current = list.pCurrentEntry();
  if (!current) return;
  current->nKind = kind;
  current->pszName = name ? name : u"";
  current->pElement = element;
  current->ResultType = CInstrType{};
  list.SetFlags(list.nFlags() | kListModified);
}

uint16_t nResultTypeCode(const CInstrList& list, int32_t position, [[maybe_unused]] bool ansi) noexcept {
  if (position < 0 || position >= list.nCount()) return kInstrUntyped;
  const CInstrRecord& record = list.Entry(position);
  switch (record.nKind) {
    case IK_CONSTANT:
      return record.pCounted ? uint16_t(record.pCounted->value.nType() & 0xFEFF) : kInstrUntyped;
    case IK_LOCAL_VARIABLE: {
      const auto* declared = static_cast<const CDeclaredName*>(record.pElement);
      return declared ? declared->type.code : kInstrUntyped;
    }
    case 14: case 48: case 49: case 54: case 55: case 80: case 144: case 153: case 156: case 181: case 198: case 206: case 208:
      return record.ResultType.code;
    case 24: case 217: case 218: return kTypeDataSource;
    case 28: return 49;
    case 30: return 70;
    case 45: return 48;
    case 36: case 41: case 42: case 43: case 137: case 138: case 140: return kTypeObject;
    case 92: case 169: case 170: case 193: case 194: return 0;
    case 119: case 139: return kTypeInteger;
    case 124: return 105;
    case 125: return 106;
    case 143: return 109;
    case 173: case 174: return 135;
    case 175: case 176: return 136;
    case 199: case 200: case 207: return 111;
    case 201: case 205: return 34;
    case 204: case 209: return kTypeDynamicObject;
    default: return kInstrUntyped;
  }
}

int32_t nValueCategory(const CInstrList& list) noexcept {
  const bool alone = list.nCount() == 1;
  const int32_t kind = nCurrentKind(list);
  if (alone && (kind == 24 || kind == 217 || kind == 218)) return 2;
  switch (kind) {
    case 35: case 37: case 41: case 42: case 43: case 69: case 167:
      return 1;
    default:
      break;
  }
  switch (nResultTypeCode(list, list.nCurrent(), false)) {
    case 20: case 31: case 36: case 37: case 50: case 111: case 134: case 138: case 4132: case 4133: case 4207:
    case 16421:
      return 1;
    case 35:
      return alone ? 2 : 0;
    default:
      return 0;
  }
}

const CCompiledType* pDeclaredLocalType(CCodeGenerator& generator, const CInstrRecord& local) noexcept {
  const auto* declared = static_cast<const CDeclaredName*>(local.pElement);
  if (local.nKind != IK_LOCAL_VARIABLE || !declared) return nullptr;
  for (const auto& variable : generator.LocalVariables())
    if (variable && variable->declared == declared) return &variable->type;
  return nullptr;
}

const CCompiledType* pIterationElement(CCodeGenerator& generator, const CInstrList& list) noexcept {
  const CInstrRecord* current = list.pCurrentEntry();
  const CCompiledType* described = current ? pDeclaredLocalType(generator, *current) : nullptr;
  if (!described || !described->array || described->array->dimensionCount == 0) return nullptr;
  const uint16_t code = described->nMasked();
  return code == kTypeCodeFixedArray || code == kTypeCodeDynamicArray ? &described->array->elementType : nullptr;
}

bool bGetIterationTypes(CCodeGenerator& generator, const CInstrList& list, CInstrType* element,
                        CInstrType* key) noexcept {
  const CInstrRecord* current = list.pCurrentEntry();
  if (!current) return false;
  const uint16_t code = uint16_t(nResultTypeCode(list, list.nCurrent(), false) & 0xFEFF);
  const CCompiledType* described = pDeclaredLocalType(generator, *current);
  switch (code) {
    // Values whose elements only the run time knows.
    case 31: case 50: case 72: case 112: case 113: case 137: case 4168: case 4233:
      *key = {kInstrUntyped, 0};
      return true;
    case kTypeCodeFixedArray:
    case kTypeCodeDynamicArray:
      if (described && described->array && described->array->dimensionCount > 0)
        *element = {described->array->elementType.code, described->array->elementType.parameter};
      *key = {kTypeInteger, 0};
      return true;
    case kTypeCodeAssociative:
      // The machine gives the walk's position, not the element's key, to
      // the second variable: its type is left open.
      if (described && described->associative)
        *element = {described->associative->elementType.code, described->associative->elementType.parameter};
      return true;
    default:
      return false;
  }
}
