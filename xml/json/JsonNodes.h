#pragma once
// The nodes of a JSON tree: values (scalar, object or array), objects with
// their ordered members and arrays with their elements. Every node is
// reference counted; a container holds one reference on each of its members
// and elements, and every node handed out carries one of its own.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "xml/json/JsonArena.h"
#include "xml/json/JsonInterfaces.h"

// Head shared by every counted JSON object: its own destruction, then the
// count (1 at creation); the interface callers hold follows.
class CJsonCounted {
 public:
  virtual void DestroyThis() noexcept = 0;

 protected:
  ~CJsonCounted() = default;
  int32_t nAddRef() noexcept { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t nRelease() noexcept;

 private:
  std::atomic<int32_t> m_nRefs{1};
};

// A name and its folded comparison key held in counted strings.
class CJsonMemberName final : public JsonNameKey {
 public:
  explicit CJsonMemberName(const char16_t* text) noexcept;
  // Shares the text's block (names repeated across a document share one).
  explicit CJsonMemberName(const CRefString& text) noexcept;
  void FillKey() noexcept override;

 private:
  CRefString m_name;
  CRefString m_key;
};

// A caller's search key: the folded form of a name, kept in the record.
class CJsonSearchKey final : public JsonNameKey {
 public:
  explicit CJsonSearchKey(const char16_t* text) noexcept;
  void FillKey() noexcept override;

 private:
  std::u16string m_name;
  std::u16string m_key;
};

// The folded comparison form of a name (case and accents ignored).
std::u16string FoldJsonName(const char16_t* text) noexcept;

class CJsonValue;

class CJsonObject final : public CJsonCounted, public IJsonObject {
 public:
  // In the arena of a document being read, or on the heap when null.
  static CJsonObject* pCreate(CJsonArena* arena = nullptr) noexcept { return CJsonArena::pNew<CJsonObject>(arena); }
  void DestroyThis() noexcept override { CJsonArena::Delete(this, m_pArena); }

  int32_t nVersion() noexcept override { return 1; }
  int32_t AddRef() noexcept override { return nAddRef(); }
  int32_t Release() noexcept override { return nRelease(); }
  int32_t nCount() noexcept override { return static_cast<int32_t>(m_members.size()); }
  const char16_t* pszNameAt(int32_t index) noexcept override;
  IJsonValue* pFind(JsonNameKey* key) noexcept override;
  IJsonValue* pValueAt(int32_t index) noexcept override;
  IJsonValue* pAddMember(const char16_t* name) noexcept override;
  int32_t nVisitMembers(IJsonVisitor* visitor) noexcept override;

  // Appends a member holding the given value (the object takes the
  // caller's reference); false when memory runs out (the value is released).
  bool bAdopt(const char16_t* name, CJsonValue* value) noexcept;
  bool bAdopt(const CRefString& name, CJsonValue* value) noexcept;

 private:
  struct Member {
    template <typename Name>
    Member(const Name& text, CJsonValue* held) noexcept : name(text), value(held) {}
    CJsonMemberName name;
    CJsonValue* value;
  };
  friend class CJsonArena;
  explicit CJsonObject(CJsonArena* arena) noexcept : m_pArena(arena) {}
  ~CJsonObject();
  template <typename Name>
  bool bAdoptMember(const Name& name, CJsonValue* value) noexcept;
  // Members in place: a name's text lives in its own block, so the pointers
  // handed out stay valid when the vector grows.
  std::vector<Member> m_members;
  CJsonArena* m_pArena;
};

class CJsonArray final : public CJsonCounted, public IJsonArray {
 public:
  // In the arena of a document being read, or on the heap when null.
  static CJsonArray* pCreate(CJsonArena* arena = nullptr) noexcept { return CJsonArena::pNew<CJsonArray>(arena); }
  void DestroyThis() noexcept override { CJsonArena::Delete(this, m_pArena); }

  int32_t nVersion() noexcept override { return 1; }
  int32_t AddRef() noexcept override { return nAddRef(); }
  int32_t Release() noexcept override { return nRelease(); }
  int32_t nCount() noexcept override { return static_cast<int32_t>(m_elements.size()); }
  IJsonValue* pElementAt(int32_t index) noexcept override;
  IJsonValue* pAppend() noexcept override;
  int32_t nVisitElements(IJsonVisitor* visitor) noexcept override;

  // Appends the value (the array takes the caller's reference); false when
  // memory runs out (the value is released).
  bool bAdopt(CJsonValue* value) noexcept;

 private:
  friend class CJsonArena;
  explicit CJsonArray(CJsonArena* arena) noexcept : m_pArena(arena) {}
  ~CJsonArray();
  std::vector<CJsonValue*> m_elements;
  CJsonArena* m_pArena;
};

class CJsonValue final : public CJsonCounted, public IJsonValue {
 public:
  // A null value (a scalar without payload); null when memory runs out.
  // In the arena of a document being read, or on the heap when null.
  static CJsonValue* pCreate(CJsonArena* arena = nullptr) noexcept { return CJsonArena::pNew<CJsonValue>(arena); }
  void DestroyThis() noexcept override { CJsonArena::Delete(this, m_pArena); }

  int32_t nVersion() noexcept override { return 1; }
  int32_t AddRef() noexcept override { return nAddRef(); }
  int32_t Release() noexcept override { return nRelease(); }
  int32_t nKind() noexcept override { return m_nKind; }
  CTypedValue* pScalar(CTypedValue* out, uint16_t typeCode) noexcept override;
  void SetScalar(const CTypedValue* value) noexcept override;
  IJsonObject* pObject(int32_t* memberCount) noexcept override;
  IJsonObject* pMakeObject() noexcept override;
  IJsonArray* pArray() noexcept override;
  IJsonArray* pMakeArray() noexcept override;
  int32_t nVisit(IJsonVisitor* visitor) noexcept override;
  int32_t bToText(CRefString* out, CXError* error) noexcept override;
  int32_t bIsNull() noexcept override;

  // Makes this an empty scalar and answers it, to be filled in place; holds
  // an object or an array (the value takes the caller's reference).
  CTypedValue& NewScalar() noexcept;
  void HoldObject(CJsonObject* object) noexcept;
  void HoldArray(CJsonArray* array) noexcept;

 private:
  friend class CJsonArena;
  explicit CJsonValue(CJsonArena* arena) noexcept : m_pArena(arena) {}
  ~CJsonValue() { Clear(); }
  void Clear() noexcept;

  int32_t m_nKind = kJsonScalar;
  std::optional<CTypedValue> m_scalar;  // none: the null value
  CJsonObject* m_pObject = nullptr;
  CJsonArray* m_pArray = nullptr;
  CJsonArena* m_pArena;
};
