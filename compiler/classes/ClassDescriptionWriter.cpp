// The stream form of a compiled class description: a tagged header, then
// tagged sections of bases, data members, methods, constants and
// properties. Each part opens with a 32-bit end word: the stream position
// just past the part, which the machine's class reader moves to.
#include "common/binarystream/BinaryStream.h"
#include "compiler/classes/ClassNumbers.h"
#include "compiler/classes/CompiledClassDesc.h"

namespace {

constexpr uint16_t kFormatVersion = 95;
constexpr uint16_t kSecondVersion = 94;
constexpr uint16_t kHeaderTag = 0xA2C1;
constexpr uint16_t kBasesTag = 0xA3C1;
constexpr uint16_t kMembersTag = 0xA4C1;
constexpr uint16_t kConstantsTag = 0xA5C1;
constexpr uint16_t kMethodsTag = 0xA6C1;
constexpr uint16_t kPropertiesTag = 0xA7C1;
constexpr uint16_t kEndTag = 0x1C1A;

// Reserves the end word on construction and fills it in on destruction, so the C++ scope sets the
// extent of the part. Opened at position 10 with 6 bytes of content, the word takes 10 to 13, the
// content 14 to 19, and the word becomes 20. Nested parts close from the inside out.
class CPart {
 public:
  explicit CPart(CBinaryStream& stream) noexcept : m_stream(stream), m_at(stream.nPosition()) {
    stream.WriteInt32(0);
  }
  ~CPart() {
    const uint32_t end = m_stream.nPosition();
    if (!m_stream.bSetPosition(m_at)) return;
    m_stream.WriteInt32(end);
    // Going back to the end lets the next write follow the part instead of overwriting its
    // content.
    m_stream.bSetPosition(end);
  }
  // A copy would fill in the same end word a second time, at whatever position the stream had
  // reached by then.
  CPart(const CPart&) = delete;
  CPart& operator=(const CPart&) = delete;

 private:
  CBinaryStream& m_stream;
  uint32_t m_at;
};

void WriteWords(CBinaryStream& stream, std::initializer_list<uint32_t> words) noexcept {
  // The end word counts too: eight words opened at position 100 give an end of 136.
  const CPart part(stream);
  for (const uint32_t word : words) stream.WriteInt32(word);
}

void WriteName(CBinaryStream& stream, const std::u16string& name) noexcept {
  stream.WriteStringRecord(name);
}

// The count takes 16 bits, so a section has room for 65535 entries. An empty section is still
// written, with count 0, which keeps the sequence of sections fixed.
void WriteCount(CBinaryStream& stream, uint16_t tag, size_t count) noexcept {
  stream.WriteInt16(tag);
  stream.WriteInt16(uint16_t(count));
}

void WriteMethod(CBinaryStream& stream, const SClassMethodEntry& method) noexcept {
  const CPart part(stream);
  WriteName(stream, method.name);
  stream.WriteInt32(method.values[0]);
  stream.WriteInt32(method.values[1]);
  stream.WriteInt32(method.methodWord);
  stream.WriteByte(method.flags);
  WriteAttributeList(stream, method.attributes);
  // Unlike the section counts, this one takes 32 bits.
  stream.WriteInt32(uint32_t(method.overloads.size()));
  for (const SMethodOverloadRecord& overload : method.overloads) {
    const CPart record(stream);
    for (const uint32_t value : overload.values) stream.WriteInt32(value);
  }
}

void WriteProperty(CBinaryStream& stream, const SClassPropertyEntry& property) noexcept {
  const CPart part(stream);
  WriteName(stream, property.name);
  stream.WriteInt32(property.values[0]);
  stream.WriteInt32(property.values[1]);
  WriteDescribedType(stream, property.type);
  stream.WriteByte(property.getterAccess);
  stream.WriteByte(property.setterAccess);
  stream.WriteInt32(property.extra);
  WriteAttributeList(stream, property.attributes);
}

}  // namespace

void CCompiledClassDesc::WriteDescription(CBinaryStream& stream, IClassNameProvider* names) noexcept {
  // A call for a class that is already being written adds nothing to the stream, which ends any
  // recursion back into it.
  if (m_state & kWriting) return;
  m_state |= kWriting;
  stream.WriteInt16(kClassDescriptionTag);
  stream.WriteInt16(kFormatVersion);
  stream.WriteInt16(kSecondVersion);
  {
    // The block closes this part before the end tag is written, so its end word holds the position
    // of that tag.
    const CPart outer(stream);
    stream.WriteInt64(0);
    WriteSections(stream, names);
  }
  stream.WriteInt16(kEndTag);
  m_state &= ~uint32_t(kWriting);
}

void CCompiledClassDesc::WriteSections(CBinaryStream& stream, IClassNameProvider* names) noexcept {
  stream.WriteInt16(kHeaderTag);
  {
    // The header has its own block so that its end word points at the tag of the bases and not
    // past the sections.
    const CPart header(stream);
    WriteName(stream, m_name);
    stream.WriteInt64(classId);
    stream.WriteInt16(0);
    stream.WriteInt32(0);
    const uint32_t s = m_instanceSize, t = m_secondSize;
    // One size fills several fixed places: an instance size of 24 is written as 24, 24, 24, 0, 0,
    // 0, 24, 24.
    WriteWords(stream, {s, s, s, 0, 0, 0, s, s});
    WriteWords(stream, {t, t, t, 0, 0, 0, t, t});
    WriteAttributeList(stream, attributes);
  }
  WriteCount(stream, kBasesTag, m_bases.size());
  for (const SClassBaseEntry& entry : m_bases) {
    const CPart part(stream);
    // Building the name can throw, and this function is noexcept. Nothing of the name has been
    // written by then, so an empty one takes its place and the flags still follow where they
    // belong.
    try {
      WriteName(stream, names ? names->ClassName(*entry.base) : entry.base->m_name);
    } catch (...) {
      WriteName(stream, u"");
    }
    stream.WriteByte(entry.flags);
  }
  WriteCount(stream, kMembersTag, m_members.size());
  for (const SClassMemberEntry& member : m_members) {
    const CPart part(stream);
    WriteName(stream, member.name);
    stream.WriteByte(member.flags);
    WriteDescribedType(stream, member.type);
    const uint32_t o = member.offset;
    // The zeros fall in other places than for the sizes: offset 8 is written as 8, 8, 0, 8, 0, 0,
    // 8, 8.
    WriteWords(stream, {o, o, 0, o, 0, 0, o, o});
    WriteAttributeList(stream, member.attributes);
  }
  // Methods come before constants although their tag is the higher one; the order of writing does
  // not follow the tag values.
  WriteCount(stream, kMethodsTag, methods.size());
  for (const SClassMethodEntry& method : methods) WriteMethod(stream, method);
  WriteCount(stream, kConstantsTag, constants.size());
  for (const SClassConstantEntry& constant : constants) {
    const CPart part(stream);
    WriteName(stream, constant.name);
    stream.WriteByte(constant.flags);
    constant.value.WriteToStream(stream);
  }
  WriteCount(stream, kPropertiesTag, properties.size());
  for (const SClassPropertyEntry& property : properties) WriteProperty(stream, property);
}
