/*
 * Counts the library objects in use and ties libxml2's process-wide set-up and the shared manager
 * to that count. OnInit raises it and OnTerm lowers it; the fall to zero cleans up the aliases,
 * and a Destroy that sees zero drops the shared manager.
 */
#include "xml/component/XmlComponent.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>

#include <atomic>
#include <cstdio>
#include <new>

#include "xml/component/XmlManager.h"
#include "xml/document/NodeFreedHook.h"
#include "xml/json/JsonFactory.h"
#include "xml/json/JsonWriter.h"

namespace {

std::atomic<int32_t> gLibraryUsers{0};

constexpr uint32_t kClassXmlManager = 10;
constexpr uint32_t kClassJsonFactory = 563;
constexpr uint32_t kClassJsonWriter = 564;

}  // namespace

int32_t nXmlLibraryUsers() noexcept { return gLibraryUsers.load(); }

bool SetupXmlRuntime() noexcept {
  if (gLibraryUsers.load() != 0) return true;
  xmlInitParser();
  xmlAddEncodingAlias("UTF-16", "UNICODE");
  // For n = 5 this lets a document name "ISO8859-5" and get libxml2's "ISO-8859-5".
  for (int n = 1; n <= 9; ++n) {
    char alias[16], name[16];
    std::snprintf(alias, sizeof alias, "ISO8859-%d", n);
    std::snprintf(name, sizeof name, "ISO-8859-%d", n);
    xmlAddEncodingAlias(name, alias);
  }
  xmlAddEncodingAlias("ISO-8859-1", "8859-1");
  xmlRegisterDefaultInputCallbacks();
  InstallNodeFreedHook();
  return true;
}

void CleanupXmlRuntime() noexcept {
  if (gLibraryUsers.load() != 0) return;
  xmlCleanupEncodingAliases();
}

CComponentBase* CXmlComponent::pCreate() noexcept {
  auto* object = new (std::nothrow) CXmlComponent;
  // An object that gets no error object is never handed out; flag bit 0 makes Destroy free it.
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

bool CXmlComponent::OnInit(uintptr_t, uintptr_t) noexcept {
  gLibraryUsers.fetch_add(1);
  return true;
}

void CXmlComponent::OnTerm(uintptr_t, uintptr_t) noexcept {
  // fetch_sub answers the count before the subtraction, so 1 marks the last user and only that
  // call cleans up.
  if (gLibraryUsers.fetch_sub(1) == 1) CleanupXmlRuntime();
}

void CXmlComponent::Destroy(uint32_t flags) noexcept {
  if (gLibraryUsers.load() == 0) ReleaseSharedXmlManager();
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

void* pQueryXmlObject(uint32_t classId) noexcept {
  switch (classId) {
    case kClassXmlManager:
      return pGetXmlManager();
    case kClassJsonFactory:
      return pNewJsonFactory();
    case kClassJsonWriter: {
      CJsonWriter* writer = CJsonWriter::pCreate(nullptr);
      // The cast matters because the caller receives a void pointer: it must hold the address of
      // the interface, which can differ from that of the writer object.
      return writer ? static_cast<IJsonWriter*>(writer) : nullptr;
    }
    default:
      return nullptr;
  }
}
