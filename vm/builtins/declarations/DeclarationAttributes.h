#pragma once
// Extension attributes of typed declarations: named settings, each with a
// flag (1), integer (2), text (3) or any value (4), kept in a list that the
// declaration owns.
//   list:      block { version 2, empty block, count, per attribute a
//              block { kind, attribute } };
//   attribute: block { identity, name (UTF-8, 0-terminated) }, then for
//              kind 2 the integer, 3 the text (UTF-8, 0-terminated), 4 the
//              tagged typed value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"

class CBinaryStream;

enum : int32_t {
  kAttributeFlag = 1,
  kAttributeInteger = 2,
  kAttributeText = 3,
  kAttributeValue = 4,
};

class CDeclAttribute {
 public:
  CDeclAttribute(int32_t nKind, int32_t nIdentity, std::u16string name) noexcept
      : m_nKind(nKind), m_nIdentity(nIdentity), m_name(std::move(name)) {}

  bool bValid() const noexcept { return m_nKind >= kAttributeFlag && m_nKind <= kAttributeValue; }
  int32_t nIdentity() const noexcept { return m_nIdentity; }
  int32_t nKind() const noexcept { return m_nKind; }
  const std::u16string& Name() const noexcept { return m_name; }
  // Flag 1, text 0, a value its integer.
  int32_t nAsInteger() const noexcept;
  std::u16string AsText() const;
  void StoreInto(CTypedValue* pOut) const noexcept;
  uint16_t nValueType() const noexcept;
  std::unique_ptr<CDeclAttribute> pClone() const;

  void SetInteger(int32_t n) noexcept { m_nInteger = n; }
  void SetText(std::u16string text) noexcept { m_text = std::move(text); }
  CTypedValue& Value() noexcept { return m_value; }

  bool Write(CBinaryStream& stream) const noexcept;
  bool bRead(CBinaryStream& stream, uint32_t nCodePage) noexcept;

 private:
  int32_t m_nKind;
  int32_t m_nIdentity;
  std::u16string m_name;
  int32_t m_nInteger = 0;
  std::u16string m_text;
  CTypedValue m_value;
};

using CDeclAttributeList = std::vector<std::unique_ptr<CDeclAttribute>>;

// Writes the list (a count of 0 for none).
bool WriteAttributeList(const CDeclAttributeList* pList, CBinaryStream& stream) noexcept;
// Replaces the list by the one read. An attribute of an unknown kind ends the
// reading (false) with the attributes before it kept and the cursor after
// the list's block.
bool bReadAttributeList(std::unique_ptr<CDeclAttributeList>* ppList, CBinaryStream& stream,
                        uint32_t nCodePage) noexcept;
// Calls the callback with each index and attribute until it answers false.
void ForEachInList(const CDeclAttributeList* pList,
                   const std::function<bool(size_t, const CDeclAttribute&)>& callback) noexcept;
const CDeclAttribute* pFindAttribute(const CDeclAttributeList* pList, int32_t nIdentity) noexcept;
// A ForEachInList callback that clones every attribute into the target list
// (made on first use).
struct SAttributeCloneTarget {
  std::unique_ptr<CDeclAttributeList> pList;
};
bool CollectAttributeClones(SAttributeCloneTarget& target, size_t nIndex, const CDeclAttribute& attribute) noexcept;
