/*
 * Makes documents, schema descriptions and compiled queries, and keeps the one reference-counted
 * manager that callers share. A stream is read whole into memory and handed to pParseBuffer, so
 * both parse entries end in CXmlDocument::bParse. The shared pointer holds a reference of its own,
 * and gManagerLock covers its creation, hand-out and release.
 */
#include "xml/component/XmlManager.h"

#include <libxml/globals.h>

#include <mutex>
#include <new>
#include <vector>

#include "common/streams/IXStream.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/schema/XmlSchemaDescription.h"
#include "xml/text/XmlText.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/xpath/XmlXPathQuery.h"

namespace {

std::recursive_mutex gManagerLock;
CXmlManager* gSharedManager = nullptr;

}  // namespace

CXmlManager* CXmlManager::pCreate() noexcept { return new (std::nothrow) CXmlManager; }

int32_t CXmlManager::Release() noexcept {
  // fetch_sub answers the old count, hence the further minus 1. The acquire-release order makes
  // the other holders' earlier writes visible to the thread that deletes.
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

int32_t CXmlManager::AddRef() noexcept { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }

IXmlDocument* CXmlManager::pParseStream(IXStream* stream, int32_t, uint32_t flags, uintptr_t,
                                        CXError* error) noexcept {
  if (!stream) return nullptr;
  const int64_t length = stream->nGetLength();
  // The upper limit is the greatest 32-bit int, since the document later passes the length to
  // libxml2 as an int.
  if (length < 0 || length > int64_t(0x7FFFFFFF) || !stream->bSeek(0, kSeekBegin)) {
    if (error && stream->pGetError()) error->CopyFrom(*stream->pGetError());
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (length > 0) {
    bytes.resize(size_t(length));
    uint32_t read = 0;
    if (!stream->bRead(bytes.data(), uint32_t(length), &read)) {
      if (error && stream->pGetError()) error->CopyFrom(*stream->pGetError());
      return nullptr;
    }
    // The buffer shrinks to what was read, so that a short read does not parse the zeros behind
    // it.
    bytes.resize(read);
  }
  // For an empty stream data() may be null, which bParse takes as an empty document.
  return pParseBuffer(bytes.data(), uint32_t(bytes.size()), flags, error);
}

void* CXmlManager::pLoadDescription(const void* path, int32_t, void*, uint32_t, CXError* error) noexcept {
  const auto* value = static_cast<const CTypedValue*>(path);
  char* utf8 = value ? pszAnyValueToUtf8(*value) : nullptr;
  const std::u16string devicePath = Utf8ToUtf16(utf8 ? utf8 : "");
  xmlFree(utf8);
  return CXmlSchemaDescription::pLoad(devicePath.c_str(), error);
}

IXmlDocument* CXmlManager::pNewDocument() noexcept { return CXmlDocument::pCreate(); }

IXmlXPathQuery* CXmlManager::pCompileQuery(const char16_t* expression, CXError* error) noexcept {
  char* utf8 = pszWideToUtf8(expression);
  CXmlXPathQuery* query = CXmlXPathQuery::pCompile(utf8 ? utf8 : "", error);
  xmlFree(utf8);
  return query;
}

IXmlDocument* CXmlManager::pParseBuffer(const void* bytes, uint32_t length, uint32_t flags, CXError* error) noexcept {
  CXmlDocument* document = CXmlDocument::pCreate();
  if (!document) return nullptr;
  if (!document->bParse(bytes, length, nullptr, nullptr, error, flags, nullptr)) {
    document->Release();
    return nullptr;
  }
  return document;
}

void* CXmlManager::pNewTextWriter(void*) noexcept { return nullptr; }

CXmlManager* pGetXmlManager() noexcept {
  std::lock_guard<std::recursive_mutex> guard(gManagerLock);
  if (!gSharedManager) gSharedManager = CXmlManager::pCreate();
  // A new manager starts with one reference, which gSharedManager keeps; the first caller
  // therefore gets it with a count of 2.
  if (gSharedManager) gSharedManager->AddRef();
  return gSharedManager;
}

void ReleaseSharedXmlManager() noexcept {
  std::lock_guard<std::recursive_mutex> guard(gManagerLock);
  if (!gSharedManager) return;
  // With one caller still holding the manager the count falls from 2 to 1, and that caller's
  // Release deletes it later.
  gSharedManager->Release();
  gSharedManager = nullptr;
}
