#include "vm/builtins/serialization/SerializationFunctions.h"

#include <memory>
#include <string>

#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "vm/variables/serialization/XmlSerializer.h"

namespace {

// The JSON factory of the XML component.
constexpr uint32_t kJsonFactoryClass = 563;
constexpr uint32_t kXmlComponent = 4;
constexpr uint32_t kXmlManagerClass = 10;
constexpr char16_t kXmlManagerName[] = u"GestionnaireXML";
constexpr char16_t kJsonFactoryName[] = u"ContenuJSON";

constexpr char16_t kBadParameterText[] = u"Parametre incorrect";
constexpr char16_t kInternalErrorText[] = u"Erreur interne";
constexpr char16_t kNoCompatibleFormText[] = u"Format compatible 16 non disponible";

enum class EDirection { kWrite, kRead };

void ReportWithText(CComponentBase* library, const char16_t* text) noexcept {
  SetHeldError(library, kErrSerializationFailed);
  if (CXError* error = pCallError(library)) error->AddText(text);
}

// A failure keeps the error already reported; else the context's own
// error moves over, or the internal error is reported.
void ReportFailure(CExecContext& context, CComponentBase* library) noexcept {
  CXError* error = pCallError(library);
  if (!error || error->bIsError()) return;
  if (context.m_clError.bIsError()) {
    error->CopyFrom(context.m_clError);
    context.m_clError.Reset();
    return;
  }
  ReportWithText(library, kInternalErrorText);
}

// The JSON factory of the XML component (freed by its own operation), or
// null when the component or its factory cannot be had.
IJsonFactory* pJsonFactory(CXError* error) noexcept {
  IComponentManager* manager = CComponentManager::pCurrent();
  return manager ? static_cast<IJsonFactory*>(manager->pclCreateObject(kJsonFactoryClass, kXmlComponent,
                                                                      kJsonFactoryName, error))
                 : nullptr;
}

// The XML reader parses through the XML component's manager, which the
// component hands out once it is loaded (a failed load leaves its error).
void EnsureXmlManager(CXError* error) noexcept {
  if (bHasXmlManager()) return;
  IComponentManager* manager = CComponentManager::pCurrent();
  if (manager) AdoptXmlManagerGate(manager->pclCreateObject(kXmlManagerClass, kXmlComponent, kXmlManagerName, error));
}

// The kept manager goes back before the components unload; the next read
// asks the component again.
class CXmlManagerUnloadNotice final : public IComponentUnloadNotice {
 public:
  void ComponentsUnloading() noexcept override { SetXmlManagerGate(nullptr); }
};

__attribute__((constructor)) void InstallXmlManagerUnloadNotice() {
  static CXmlManagerUnloadNotice notice;
  CComponentManager::AddUnloadNotice(notice);
}

std::unique_ptr<CSerializer> MakeSerializer(CExecContext& context, CComponentBase* library, uint32_t flags,
                                            EDirection direction) noexcept {
  CXError* error = pCallError(library);
  switch (flags & kSerializeFormMask) {
    case kSerializeBinary:
      return std::unique_ptr<CSerializer>(new (std::nothrow) CBinarySerializer(&context, error, flags));
    case kSerializeXml:
      // Without the manager the reader reports the missing gate itself.
      if (direction == EDirection::kRead) EnsureXmlManager(error);
      return std::unique_ptr<CSerializer>(new (std::nothrow) CXmlSerializer(&context, error, flags));
    case kSerializeJson: {
      IJsonFactory* factory = pJsonFactory(error);
      // The serializer owns the factory; without one the factory goes at once.
      auto* serializer = new (std::nothrow) CJsonSerializer(&context, error, flags, factory);
      if (!serializer && factory) factory->Free();
      return std::unique_ptr<CSerializer>(serializer);
    }
    default:
      ReportWithText(library, direction == EDirection::kWrite ? kBadParameterText : kInternalErrorText);
      return nullptr;
  }
}

}  // namespace

void SerializeVariable(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CExecContext& context = *call->pContext;
  const auto flags = uint32_t(nIntArgument(arguments, 2));
  if ((flags & kSerializeFormMask) == kSerializeBinary && (flags & kSerializeCompatible16)) {
    // This runtime writes only the current binary form.
    ReportWithText(library, kNoCompatibleFormText);
    return;
  }
  std::unique_ptr<CSerializer> serializer = MakeSerializer(context, library, flags, EDirection::kWrite);
  if (!serializer) {
    ReportFailure(context, library);
    return;
  }
  if (call->nSyntax >= 1)
    if (const CRefString* root = pTextArgument(arguments, 3)) serializer->SetRootName(root->pszGet());
  if (!serializer->bSerializeVariable(pVariableArgument(arguments, 0), pVariableArgument(arguments, 1)))
    ReportFailure(context, library);
}

void DeserializeVariable(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CExecContext& context = *call->pContext;
  const auto flags = uint32_t(nIntArgument(arguments, 2));
  std::unique_ptr<CSerializer> serializer = MakeSerializer(context, library, flags, EDirection::kRead);
  const bool done = serializer && serializer->bDeserializeVariable(pVariableArgument(arguments, 1), pVariableArgument(arguments, 0));
  if (!done) ReportFailure(context, library);
  SetIntResult(*call, done ? 1 : 0);
}

bool bValueToJson(IJsonFactory& factory, const CStackEntry& value, CExecContext& context, CXError* error,
                  CRefString* out) noexcept {
  IJsonWriter* writer = factory.pNewWriter(error);
  if (!writer) return false;
  bool written = false;
  {
    CJsonSerializer serializer(&context, error, 0, writer);
    void* const argument = const_cast<CStackEntry*>(&value);
    if (IVariable* variable = pVariableArgument(&argument, 0)) {
      const CValueType* type = variable->pGetValueTypeRecord();
      written = type && serializer.bWriteInto(variable->pGetData(), *type);
    } else if (value.nKind() == kVtDynamicArray) {
      // An array passed by value: the slot holds the array object as a
      // variable's storage does, and it has no typed-value form.
      written = serializer.bWriteInto(value.pValue(), value.m_type);
    } else {
      // Any other value is written as a variant holding it would be.
      CStackEntry copy;
      copy.Duplicate(value);
      CTypedValue typed;
      written = copy.bToTypedValue(&typed, 0, &context, error) &&
                serializer.bWriteInto(&typed, CValueType(kTypeVariant, 0));
      if (copy.m_nOwns) copy.Clear(&context);
    }
  }
  written = written && writer->pGetText(out);
  writer->Release();
  return written;
}

void ValueToJson(SBuiltinCall* call, CComponentBase* library, void**) {
  CXError* error = pCallError(library);
  CRefString text;
  IJsonFactory* factory = nFurtherArgumentCount(*call, 0) ? pJsonFactory(error) : nullptr;
  if (factory) {
    if (!bValueToJson(*factory, FurtherArgument(*call, 0, 0), *call->pContext, error, &text)) text.Release();
    factory->Free();
  }
  CStackEntry& result = ResultEntry(*call);
  if (result.m_nOwns) result.Clear(call->pContext);
  result.SetString(text, kJsonTextCode);
}

bool bJsonToValue(IJsonFactory* factory, const CRefString* text, CExecContext& context, CXError* error,
                  CStackEntry* out) noexcept {
  CJsonSerializer serializer(&context, error, 0, factory);
  std::string utf8;
  try {
    if (text && text->pszGet()) utf8 = Utf16ToUtf8({text->pszGet(), text->nWideLength()});
  } catch (...) {
    return false;
  }
  // The value is read as a variable of the variant type would be.
  CTypedValue value;
  const bool read = serializer.bReadFrom(utf8.data(), uint32_t(utf8.size()), reinterpret_cast<uint8_t*>(&value),
                                         CValueType(kTypeVariant, 0)) &&
                    out->bFromTypedValue(value, error);
  if (!read) out->SetEmpty();
  return read;
}

void JsonToValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CXError* error = pCallError(library);
  CStackEntry& result = ResultEntry(*call);
  if (result.m_nOwns) result.Clear(call->pContext);
  result.SetEmpty();
  if (IJsonFactory* factory = pJsonFactory(error))
    bJsonToValue(factory, pTextArgument(arguments, 0), *call->pContext, error, &result);
}
