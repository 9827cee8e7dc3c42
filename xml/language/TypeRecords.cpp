/*
 * Builds the records that describe the component's types, with their properties, members,
 * constructors and accessors. Rows() holds the plain data, and the Records constructor expands it,
 * numbering elements as it goes and hashing their names. Types implemented here also get getters,
 * setters, a creator and an assign routine from the type routines; the others carry codes alone.
 * The finished records point into their own Records object, which is built once on the heap and
 * never moved. Separately, one small function per type stores the number it is called with, which
 * nXmlTypeNumber reads back.
 */
#include "xml/language/TypeRecords.h"

#include <array>
#include <atomic>
#include <utility>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "xml/language/CollectionFaces.h"
#include "xml/language/ElementNames.h"
#include "xml/language/TypeRoutines.h"

namespace {

constexpr uint32_t kConstructorFlags = 0x200;
// Access words of the property records: read-write values, read-only
// values, objects.
constexpr uint32_t kReadWrite = 0x202, kReadOnly = 0x002, kObjectValued = 0xE02;
// Member kind words: a list (preferred as the object's own collection), a
// list, a keyed list.
constexpr uint32_t kPreferredList = 0x40204, kList = 0x20204, kKeyedList = 0x20208;

// Two orders meet here: this array is published as it stands, while Rows() picks entries by index
// in its own type order. Moving an entry means changing the indexes there as well. The response
// type's descriptor is kept apart because it isn't in the published list.
const char* const kDescriptors[kXmlDescriptorCount] = {
    "+:004:10:XML:xmlDocument", "+:004:0:XML:rssFlux",          "+:004:11:XML:xmlNoeud",
    "+:004:13:XML:xmlNamespace", "+:004:14:XML:wsClient",       "+:004:15:XML:xsdEntité",
    "+:004:18:XML:wsRequête",    "+:004:19:XML:xmlSignature",   "+:004:1:XML:rssCanal",
    "+:004:9:XML:rssCatégorie",  "+:004:8:XML:rssCloud",        "+:004:7:XML:rssImage",
    "+:004:6:XML:rssSaisieTexte", "+:004:2:XML:rssEntrée",      "+:004:3:XML:rssSource",
    "+:004:5:XML:rssDocumentJoint", "+:004:4:XML:rssIdentifiant", "+:004:12:XML:xmlAttribut",
    "+:004:17:XML:xsdAttribut",  "+:004:21:XML:xmlSignatureRéférence"};
const char kResponseDescriptor[] = "+:004:16:XML:wsRéponse";

// Value codes of the properties of the types made elsewhere.
constexpr uint32_t S = 16, I = 8, B = 1, A = 31, T = 0x1A, N = 0x1B, D = 9, X = 28;
constexpr uint32_t O(uint32_t place) { return XmlObjectCode(place); }

struct MemberRow {
  uint32_t resultCode;
  uint32_t kindWord;
  void* (*accessor)(void*) noexcept;
};

// The number is that of the type's element; its properties and then its members follow it without
// gaps. Row 114 has one property and one member, so the next row is 114 + 1 + 1 + 1 = 117.
struct TypeRow {
  uint32_t number;  // element number
  uint32_t flags;
  const char* descriptor;
  std::vector<uint32_t> propertyCodes;  // the types made elsewhere
  std::vector<MemberRow> members;
  bool wordFive;
};

// Gives differently typed face makers one common signature, so that they fit the accessor field.
// The void pointer holds the address of a Face, and a reader has to cast it back to that same
// type.
template <class Face, Face* (*Make)(void*) noexcept>
void* pMember(void* object) noexcept {
  return Make(object);
}

const std::vector<TypeRow>& Rows() {
  // The position in this list is the type index used for all the arrays below, so there must be
  // kXmlTypeCount rows in the order of the type enumeration.
  static const std::vector<TypeRow> rows = {
      {114, 0xE1000090, kDescriptors[1], {S}, {{O(9), kList, nullptr}}, true},
      {117, 0xE1000090, kDescriptors[8], {S, S, S, S, S, S, S, T, T, S, S, N, O(10), O(11), O(12), O(13)},
       {{O(14), kList, nullptr}}, true},
      {135, 0xE1000090, kDescriptors[13], {O(10), S, S, O(15), S, S, S, T, O(16), O(17)}, {}, true},
      {146, 0xE1000091, kDescriptors[14], {S, S}, {}, true},
      {149, 0xE1000091, kDescriptors[16], {S, B}, {}, true},
      {152, 0xE1000091, kDescriptors[15], {S, D, S}, {}, true},
      {156, 0xE1000090, kDescriptors[12], {S, S, S, S}, {}, true},
      {161, 0xE1000091, kDescriptors[11], {S, S, S, I, I, S}, {}, true},
      {168, 0xE1000091, kDescriptors[10], {S, I, S, S, S}, {}, true},
      {174, 0xE1000090, kDescriptors[9], {S, S}, {}, true},
      {177, 0x21000010, kDescriptors[0], {},
       {{kXmlNodeCode, kPreferredList, pMember<IListCollectionFace, pTopLevelNodesFace>},
        {kXmlNodeCode, kKeyedList, pMember<IKeyedCollectionFace, pTopLevelByNameFace>}}, false},
      {182, 0x21000010, kDescriptors[2], {},
       {{kXmlNodeCode, kPreferredList, pMember<IListCollectionFace, pChildrenFace>},
        {kXmlAttributeCode, kList, pMember<IListCollectionFace, pAttributesFace>},
        {kXmlNamespaceCode, kList, pMember<IListCollectionFace, pNamespacesFace>},
        {kXmlNodeCode, kKeyedList, pMember<IKeyedCollectionFace, pChildrenByNameFace>},
        {kXmlNodeCode, kList, pMember<IListCollectionFace, pSiblingsFace>},
        {kXmlAttributeCode, kKeyedList, pMember<IKeyedCollectionFace, pAttributesByNameFace>}}, false},
      {196, 0x21000010, kDescriptors[17], {}, {}, false},
      {201, 0x21000010, kDescriptors[3], {}, {}, false},
      {204, 0x21000090, kDescriptors[4], {0x7A, 0x7A, 0x7A, I, S, I, I}, {{0, 0x206, nullptr}}, false},
      {213, 0x21000090, kDescriptors[5], {A, B, I, S},
       {{O(6), 0x20B, nullptr}, {O(6), 0x2020B, nullptr}, {O(19), 0x20C, nullptr}}, false},
      {221, 0xE1000090, kResponseDescriptor, {O(6), X}, {{O(6), 0x20D, nullptr}}, true},
      {225, 0xE1000090, kDescriptors[18], {A, B}, {}, true},
      {228, 0xE1000290, kDescriptors[6], {X}, {{S, 0x20E, nullptr}}, true},
  };
  return rows;
}

// Static storage starts at zero, so 0 means that no number has been stored for the type yet.
std::atomic<uintptr_t> gTypeNumbers[kXmlTypeCount];

// The callback receives a number but no type, so each type needs a function of its own that knows
// its index. Calling kKeepers[3] with 57 stores 57 in slot 3.
template <uint32_t Type>
uintptr_t KeepTypeNumber(uintptr_t number) {
  gTypeNumbers[Type].store(number);
  return number;
}

// Expands to one instantiation per index, in order, which lets entry t of the array serve type t.
template <size_t... Types>
constexpr auto MakeKeepers(std::index_sequence<Types...>) {
  return std::array<uintptr_t (*)(uintptr_t), sizeof...(Types)>{KeepTypeNumber<Types>...};
}
constexpr auto kKeepers = MakeKeepers(std::make_index_sequence<kXmlTypeCount>());

struct ConstructorEntry {
  uintptr_t constructor;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ConstructorEntry) == 24);
// No result code and no parameters, only the closing 0.
constexpr uint32_t kConstructorSignature[] = {0, 0};

uint32_t nAccessOf(uint32_t code, bool writable) {
  // Looks at the low 16 bits because an object code carries further data above them. Such a value
  // gets the object word whether or not it is writable.
  if ((code & 0xFFFF) == 0x6F) return kObjectValued;
  return writable ? kReadWrite : kReadOnly;
}

struct Records {
  // Plain arrays of fixed size, as the type records keep addresses of their entries. The zeros
  // stay in place for types without a constructor.
  ConstructorEntry constructors[kXmlTypeCount] = {};
  std::vector<SXmlPropertyRecord> properties[kXmlTypeCount];
  std::vector<SXmlMemberRecord> members[kXmlTypeCount];
  SXmlTypeRecord types[kXmlTypeCount] = {};
  const SXmlTypeRecord* pointers[kXmlTypeCount] = {};

  Records() {
    const std::vector<TypeRow>& rows = Rows();
    for (uint32_t t = 0; t < kXmlTypeCount; ++t) {
      const TypeRow& row = rows[t];
      // These types take their properties from the type routines, where each brings its own
      // number, getter and perhaps setter; a missing setter makes the property read-only.
      const bool ownType = t >= kXmlDocumentType && t <= kXmlNamespaceType;
      uint32_t number = row.number + 1;
      if (ownType) {
        for (const SXmlPropertyRow& p : XmlTypeProperties(XmlLanguageType(t)))
          properties[t].push_back({p.number + 1, nXmlNameHash(pszXmlElementName(p.number + 1)), {0, 0}, row.flags, 0,
                                   p.valueCode, uintptr_t(p.getter), 0, uintptr_t(p.setter), 0,
                                   nAccessOf(p.valueCode, p.setter != nullptr)});
      } else {
        // Numbers are counted up from the type's own: row 146 becomes type 147 with properties 148
        // and 149. No getter or setter is given, yet the access word is the writable one unless
        // the value is an object.
        for (uint32_t code : row.propertyCodes) {
          ++number;
          properties[t].push_back({number, nXmlNameHash(pszXmlElementName(number)), {0, 0}, row.flags, 0, code, 0, 0,
                                   0, 0, nAccessOf(code, true)});
        }
      }
      // Set afresh because the first branch doesn't advance the counter. It relies on the
      // properties having consecutive numbers after the type's, so that members start right behind
      // the last.
      number = row.number + 1 + uint32_t(properties[t].size());
      for (const MemberRow& m : row.members) {
        ++number;
        members[t].push_back({number, nXmlNameHash(pszXmlElementName(number)), {0, 0}, row.flags, 0, m.resultCode, 0,
                              uintptr_t(m.accessor), m.kindWord});
      }
      SXmlTypeRecord& r = types[t];
      r.number = row.number + 1;
      r.descriptor = uintptr_t(row.descriptor);
      r.flags = row.flags;
      r.word5 = row.wordFive ? 1 : 0;
      r.word6 = 2;
      r.keepTypeNumber = uintptr_t(kKeepers[t]);
      if (ownType) {
        constructors[t] = {uintptr_t(XmlTypeCreator(XmlLanguageType(t))), {0, 0, 0}, uintptr_t(kConstructorSignature),
                           kConstructorFlags};
        r.constructors = uintptr_t(&constructors[t]);
        r.constructorCount = 1;
        r.assign = uintptr_t(XmlTypeAssign(XmlLanguageType(t)));
      }
      r.propertyCount = uint32_t(properties[t].size());
      // Taken once both lists are complete; adding to them later could move their storage and
      // leave these addresses dangling.
      r.properties = uintptr_t(properties[t].data());
      r.memberCount = uint32_t(members[t].size());
      r.members = members[t].empty() ? 0 : uintptr_t(members[t].data());
      pointers[t] = &r;
    }
  }
};

const Records* pRecords() noexcept {
  // Initialised once, even with several threads calling. An exception during building, such as
  // running out of memory, becomes null, and that null is kept: later calls don't try again.
  static const std::unique_ptr<Records> records = []() noexcept -> std::unique_ptr<Records> {
    try {
      return std::make_unique<Records>();
    } catch (...) {
      return nullptr;
    }
  }();
  return records.get();
}

}  // namespace

const SXmlTypeRecord* const* XmlTypeRecords() noexcept {
  const Records* records = pRecords();
  return records ? records->pointers : nullptr;
}

const char* const* XmlTypeDescriptors() noexcept { return kDescriptors; }

// An index out of range and a type with no stored number both give 0.
uintptr_t nXmlTypeNumber(uint32_t type) noexcept { return type < kXmlTypeCount ? gTypeNumbers[type].load() : 0; }

uint32_t nXmlNameHash(const char16_t* name) noexcept {
  uint32_t hash = 5381;
  // Folds a to z to upper case and leaves accented letters as they are, so "ab" and "AB" agree but
  // "é" and "É" don't. For "Ab": 5381 * 33 + 65 = 177638, then 177638 * 33 + 66 = 5862120. Longer
  // names wrap modulo 2^32; null and empty names give 5381.
  for (; name && *name; ++name) hash = hash * 33 + (*name >= u'a' && *name <= u'z' ? char16_t(*name - 32) : *name);
  return hash;
}
