#include "xml/json/JsonReader.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/json/JsonGrammar.h"
#include "xml/json/JsonNodes.h"

namespace {

// Member names of one document as shared strings: the rows of a document
// mostly repeat the same few names, each then converted and stored once.
class NameCache {
 public:
  const CRefString& Name(std::string_view raw, std::u16string* scratch) {
    Entry& entry = m_entries[std::hash<std::string_view>()(raw) % kEntries];
    if (!entry.filled || entry.raw != raw) {
      DecodeJsonText(raw, scratch);
      CRefString name;
      if (name.nAssignWideZ(scratch->c_str()) >= kResultFirstFailure) throw std::bad_alloc();
      entry.raw.assign(raw);
      entry.name = name;
      entry.filled = true;
    }
    return entry.name;
  }

 private:
  static constexpr size_t kEntries = 64;
  struct Entry {
    std::string raw;
    CRefString name;
    bool filled = false;
  };
  Entry m_entries[kEntries];
};

// A container being filled.
struct OpenContainer {
  CJsonValue* value;
  CJsonObject* object;  // or null for an array
  CJsonArray* array;
  CRefString memberName;
};

// Builds the tree of the values the grammar meets; a container joins its
// parent once it is complete.
class TreeBuilder {
 public:
  explicit TreeBuilder(CJsonArena* arena) noexcept : m_pArena(arena) {}
  ~TreeBuilder() {
    for (OpenContainer& open : m_stack) open.value->Release();
    if (m_pRoot) m_pRoot->Release();
  }

  // The root (the caller's reference from now on).
  CJsonValue* pTakeRoot() noexcept {
    CJsonValue* root = m_pRoot;
    m_pRoot = nullptr;
    return root;
  }

  bool bOpen(bool bObject) {
    CJsonValue* holder = CJsonValue::pCreate(m_pArena);
    if (!holder) return false;
    OpenContainer open{holder, nullptr, nullptr, CRefString()};
    if (bObject) {
      open.object = CJsonObject::pCreate(m_pArena);
      if (open.object) holder->HoldObject(open.object);
    } else {
      open.array = CJsonArray::pCreate(m_pArena);
      if (open.array) holder->HoldArray(open.array);
    }
    m_stack.push_back(std::move(open));
    return m_stack.back().object || m_stack.back().array;
  }

  bool bName(std::string_view raw) {
    m_stack.back().memberName = m_names.Name(raw, &m_text);
    return true;
  }

  bool bScalar(JsonToken token, std::string_view text) {
    CJsonValue* value = CJsonValue::pCreate(m_pArena);
    if (!value) return false;
    SetJsonTokenValue(token, text, &value->NewScalar(), &m_text);
    return bPlace(value);
  }

  bool bClose(bool) {
    CJsonValue* value = m_stack.back().value;
    m_stack.pop_back();
    return bPlace(value);
  }

 private:
  // Gives a complete value to the open container, or makes it the root.
  bool bPlace(CJsonValue* value) {
    if (m_stack.empty()) {
      m_pRoot = value;
      return true;
    }
    OpenContainer& top = m_stack.back();
    return top.object ? top.object->bAdopt(top.memberName, value) : top.array->bAdopt(value);
  }

  CJsonArena* m_pArena;
  NameCache m_names;
  std::u16string m_text;  // the last string token's text
  std::vector<OpenContainer> m_stack;
  CJsonValue* m_pRoot = nullptr;
};

}  // namespace

IJsonValue* JsonParseText(const char* utf8Text, CXError* error) noexcept {
  CJsonValue* root = nullptr;
  // The nodes read go to one arena, which lives on while any of them does.
  CJsonArena* arena = CJsonArena::pCreate();
  if (arena) {
    try {
      const char* text = utf8Text ? utf8Text : "";
      JsonScanner scanner(text, std::strlen(text));
      TreeBuilder builder(arena);
      if (bParseJson(scanner, builder)) root = builder.pTakeRoot();
    } catch (...) {
      root = nullptr;
    }
    arena->Release();
  }
  if (!root) RecordXmlError(error, kErrJsonUnreadable);
  return root;
}
