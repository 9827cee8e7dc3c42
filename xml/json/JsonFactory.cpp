/*
 * Puts the parser, values, writer and event reader behind one stateless interface object whose
 * calls forward straight to them.
 */
#include "xml/json/JsonFactory.h"

#include <new>

#include "xml/json/JsonEvents.h"
#include "xml/json/JsonNodes.h"
#include "xml/json/JsonReader.h"
#include "xml/json/JsonWriter.h"

namespace {

class CJsonFactory final : public IJsonFactory {
 public:
  int32_t nVersion() noexcept override { return 2; }
  // Values and writers are given no pointer to the factory, so they may outlive it; the factory
  // itself must not be used again.
  void Free() noexcept override { delete this; }
  IJsonValue* pParse(const char* utf8Text, CXError* error) noexcept override { return JsonParseText(utf8Text, error); }
  IJsonValue* pNewValue() noexcept override { return CJsonValue::pCreate(); }
  IJsonWriter* pNewWriter(CXError* error) noexcept override { return CJsonWriter::pCreate(error); }
  int32_t nReadEvents(const char* utf8Text, uint32_t length, IJsonEvents* events, CXError* error) noexcept override {
    return JsonReadEvents(utf8Text, length, events, error);
  }
};

}  // namespace

IJsonFactory* pNewJsonFactory() noexcept { return new (std::nothrow) CJsonFactory; }
