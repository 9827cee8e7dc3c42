// Any byte string read as JSON either fails cleanly or gives a tree whose
// text reads back into a tree with the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/strings/CRefString.h"
#include "xml/json/JsonReader.h"
#include "xml/json/JsonInterfaces.h"

namespace {

bool TextOf(IJsonValue* value, std::string* out) {
  CRefString text;
  if (!value->bToText(&text, nullptr)) return false;
  out->assign(text.bIsNull() ? "" : text.pszGetA(), text.nByteLength());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  IJsonValue* first = JsonParseText(text.c_str(), nullptr);
  if (!first) return 0;
  std::string written;
  const bool wrote = TextOf(first, &written);
  first->Release();
  if (!wrote) return 0;
  IJsonValue* second = JsonParseText(written.c_str(), nullptr);
  if (!second) abort();
  std::string rewritten;
  if (!TextOf(second, &rewritten) || rewritten != written) abort();
  second->Release();
  return 0;
}
