#include "tools/fixturekit/CodeModuleWriter.h"

#include <algorithm>
#include <map>

namespace fixture {

namespace {

// Characters of code page 1252 at bytes 0x80-0x9F (0 where unassigned).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

uint8_t Cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<uint8_t>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return static_cast<uint8_t>(0x80 + i);
    return '?';
}

std::u16string AsciiUpper(const std::u16string& text)
{
    std::u16string out = text;
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return out;
}

class BlockBuilder {
public:
    explicit BlockBuilder(uint16_t version) : m_version(version), m_slot(CodeHeaderFor(version).slot) {}

    CodeBytes& Bytes() { return m_out; }
    uint32_t Pos() const { return static_cast<uint32_t>(m_out.size()); }
    void U8(uint8_t v) { m_out.push_back(v); }
    void U16(uint16_t v) { U8(static_cast<uint8_t>(v)), U8(static_cast<uint8_t>(v >> 8)); }
    void U32(uint32_t v) { U16(static_cast<uint16_t>(v)), U16(static_cast<uint16_t>(v >> 16)); }
    void U64(uint64_t v) { U32(static_cast<uint32_t>(v)), U32(static_cast<uint32_t>(v >> 32)); }
    void Zeros(uint32_t n) { m_out.insert(m_out.end(), n, 0); }
    // Zero fill so that the bytes behind a 2-byte marker start on a multiple of 4.
    void AlignBehindMarker()
    {
        while (Pos() % 4 != 2)
            U8(0);
    }
    void Append(const CodeBytes& bytes) { m_out.insert(m_out.end(), bytes.begin(), bytes.end()); }
    void PutU32(uint32_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    // A string slot: empty texts get no string (slot 0).
    void Slot(const std::u16string& text)
    {
        if (!text.empty())
            m_refs.push_back({Pos(), text});
        Zeros(m_slot);
    }
    // ansi (from version 512): the text gets an 8-bit record of its own.
    void SlotAt(uint32_t at, const std::u16string& text, bool ansi = false)
    {
        if (!text.empty())
            m_refs.push_back({at, text, ansi});
    }

    // String section: one record per distinct text, its chain running from
    // the last slot that refers to it back to the first.
    void Strings(bool ansiTexts)
    {
        using Key = std::pair<std::u16string, bool>;
        std::vector<Key> order;
        std::map<Key, std::vector<uint32_t>> slots;
        for (const Ref& ref : m_refs) {
            const Key key{ref.text, ref.ansi};
            if (slots.find(key) == slots.end())
                order.push_back(key);
            slots[key].push_back(ref.at);
        }
        U16(0xDADA);
        for (const Key& key : order) {
            const std::vector<uint32_t>& chain = slots[key];
            for (size_t i = 0; i < chain.size(); ++i)
                PutSlot(chain[i], i == 0 ? 0 : chain[i - 1]);
            Record(key.first, chain.back(), ansiTexts || key.second);
        }
        if (m_version < 512) {
            U16(0xADAD);
        } else {
            U32(0xFF000000);
            U16(0xADAD);
        }
    }

private:
    struct Ref {
        uint32_t at;
        std::u16string text;
        bool ansi = false;
    };

    void PutSlot(uint32_t at, uint32_t next)
    {
        PutU32(at, next);
        if (m_slot == 8)
            PutU32(at + 4, 0);
    }

    void Record(const std::u16string& text, uint32_t head, bool ansiTexts)
    {
        const bool ansi = m_version < 510 || (m_version >= 512 && ansiTexts);
        CodeBytes bytes;
        for (char16_t c : text) {
            if (ansi) {
                bytes.push_back(Cp1252Byte(c));
            } else {
                bytes.push_back(static_cast<uint8_t>(c));
                bytes.push_back(static_cast<uint8_t>(c >> 8));
            }
        }
        bytes.insert(bytes.end(), ansi ? 1 : 2, 0);
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        if (m_version < 512)
            U16(static_cast<uint16_t>(n));
        else
            U32(n | (ansi ? 0x10000000u : 0x20000000u));
        U32(head);
        Append(bytes);
        if (m_version >= 512)
            Zeros((4 - n % 4) % 4);
    }

    CodeBytes m_out;
    std::vector<Ref> m_refs;
    uint16_t m_version;
    uint32_t m_slot;
};

void WriteDeclaration(BlockBuilder& b, uint16_t version, const CodeVariable& v)
{
    const uint32_t size = 5 + static_cast<uint32_t>(v.valueType.size()) + (version >= 402 ? 8 : 0);
    b.U32(size);
    b.U32(0);
    b.U8(v.declarationFlags);
    b.Append(v.valueType);
    if (version >= 402) {
        b.U32(4);  // empty attribute list: its size, then the count 0
        b.U32(0);
    }
}

void WriteVariable(BlockBuilder& b, uint16_t version, const CodeVariable& v, bool global)
{
    if (global)
        b.U16(0xFFFF);
    b.Slot(v.name);
    if (version >= 521)
        b.Slot(v.folded.empty() ? AsciiUpper(v.name) : v.folded);
    if (!global && version >= 83)
        b.U32(0);
    b.U16(v.parameter);
    WriteDeclaration(b, version, v);
}

void WriteCodeSection(BlockBuilder& b, const CodeModuleSpec& spec)
{
    const uint16_t version = spec.version;
    b.U16(0xDEC0);
    b.U32(6 + static_cast<uint32_t>(spec.byteCode.size()));
    const uint32_t codeAt = b.Pos();
    b.Append(spec.byteCode);
    for (const auto& [offset, text] : spec.codeTexts)
        b.SlotAt(codeAt + offset, text);
    for (const auto& [offset, text] : spec.ansiCodeTexts)
        b.SlotAt(codeAt + offset, text, true);
    const uint8_t flags = static_cast<uint8_t>(spec.flags | (spec.globals.empty() ? 0 : 1));
    const uint32_t globalCount =
        spec.globalCount < 0 ? static_cast<uint32_t>(spec.globals.size()) : static_cast<uint32_t>(spec.globalCount);
    b.U16(0xFAFA);
    b.U16(static_cast<uint16_t>(spec.locals.size()));
    b.U32(0);
    b.U16(static_cast<uint16_t>(globalCount));
    b.U32(0);
    b.U8(spec.mandatory);
    b.U8(spec.declared);
    b.U8(flags);
    b.U16(0xAEAE);
    for (const CodeVariable& v : spec.locals)
        WriteVariable(b, version, v, false);
    b.U16(0xADAD);
    if (flags & 1) {
        for (const CodeVariable& v : spec.globals)
            WriteVariable(b, version, v, true);
        if (globalCount > spec.globals.size())
            b.U16(0xAFAF);
    }
    b.U16(0x0CED);
}

// A zero-filled table of entries between its marker and end word.
uint32_t WriteTable(BlockBuilder& b, int32_t count, uint16_t marker, uint16_t end, uint32_t entrySize,
                    const CodeBytes& data = {})
{
    if (count < 0)
        return 0;
    const uint32_t at = b.Pos();
    b.U16(marker);
    b.U16(count == 0 ? end : static_cast<uint16_t>(count));
    const uint32_t size = static_cast<uint32_t>(count) * entrySize;
    const uint32_t given = std::min(size, static_cast<uint32_t>(data.size()));
    b.Append(CodeBytes(data.begin(), data.begin() + given));
    b.Zeros(size - given);
    b.U16(end);
    return at;
}

uint32_t WriteReturnType(BlockBuilder& b, const CodeBytes& type, uint32_t format)
{
    const uint32_t at = b.Pos();
    const uint32_t typeEnd = 8 + static_cast<uint32_t>(type.size());
    b.U16(0x01F0);
    b.U32(typeEnd + 8);
    b.U32(typeEnd);
    b.U32(format);
    b.Append(type);
    b.U32(4);  // empty attribute list
    b.U32(0);
    b.U16(0x0F10);
    return at;
}

uint32_t WriteNames(BlockBuilder& b, const CodeModuleSpec& spec)
{
    const uint32_t at = b.Pos();
    b.U16(0xB0DE);
    for (const auto& [line, offset] : spec.lines) {
        b.U32(line);
        b.U32(offset);
    }
    b.U32(0xFFFFFFFF);
    b.U64(spec.objectId);
    b.U32(spec.codeId);
    b.U32(spec.elementKind);
    b.Slot(spec.elementName);
    b.Slot(spec.fullName);
    b.U16(0xED0B);
    return at;
}

uint32_t WriteNested(BlockBuilder& b, const CodeModuleSpec& spec)
{
    const uint32_t at = b.Pos();
    const uint32_t count = static_cast<uint32_t>(spec.nested.size()) | (spec.nestedTopBit ? 0x80000000u : 0);
    b.U16(0xD2FF);
    b.U16(static_cast<uint16_t>(count));
    b.U8(static_cast<uint8_t>(count >> 16));
    b.U8(static_cast<uint8_t>(count >> 24));
    if (!spec.nestedTopBit) {
        const uint32_t table = b.Pos();
        b.Zeros(4 * static_cast<uint32_t>(spec.nested.size()));
        for (size_t i = 0; i < spec.nested.size(); ++i) {
            b.PutU32(table + 4 * static_cast<uint32_t>(i), b.Pos());
            b.Append(spec.nested[i]);
        }
    }
    b.U16(0xFF2D);
    return at;
}

} // namespace

CodeHeaderLayout CodeHeaderFor(uint16_t version)
{
    const uint32_t shift = version < 400 ? 0 : 4;
    return {version < 400 ? 4u : 8u, 44 + shift, 52 + shift, 56 + shift, 68 + shift, 72 + shift, 76 + shift,
            80 + 2 * shift + (version < 400 ? 0 : 4)};
}

CodeBytes WriteCodeModule(const CodeModuleSpec& spec)
{
    const uint16_t version = spec.version;
    const CodeHeaderLayout layout = CodeHeaderFor(version);
    BlockBuilder b(version);
    b.Zeros(layout.size);
    b.Bytes()[0] = 0xB1;
    b.Bytes()[1] = 0x0C;
    b.Bytes()[2] = static_cast<uint8_t>(version);
    b.Bytes()[3] = static_cast<uint8_t>(version >> 8);
    b.SlotAt(28, spec.headerName);
    const uint32_t objectIdAt = 28 + layout.slot;
    b.PutU32(objectIdAt, static_cast<uint32_t>(spec.objectId));
    b.PutU32(objectIdAt + 4, static_cast<uint32_t>(spec.objectId >> 32));
    b.PutU32(layout.headerValue - 4, spec.codeId);
    b.PutU32(layout.headerValue, static_cast<uint32_t>(spec.headerValue));
    b.PutU32(layout.headerValue + 4, static_cast<uint32_t>(spec.headerValue >> 32));
    b.PutU32(layout.exitOffset, spec.exitOffset);
    b.PutU32(layout.exitOffset + 4, spec.interpreterWords[0]);
    b.PutU32(layout.exitOffset + 8, spec.interpreterWords[1]);
    b.PutU32(layout.valueListSlots, spec.valueListSlots);

    b.PutU32(4, b.Pos());
    WriteCodeSection(b, spec);
    if (spec.opaque) {
        b.PutU32(8, b.Pos());
        b.U16(0xBABA);
        b.U16(0xABAB);
    }
    b.PutU32(20, WriteTable(b, spec.elementRefs, 0xD1CA, 0xAC1D, 4 + 2 * layout.slot));
    if (version >= 102)
        b.PutU32(layout.callTargets,
                 WriteTable(b, spec.callTargets, 0xD1FF, 0xFF1D, 16 + 2 * layout.slot + (version >= 400 ? 8 : 0),
                            spec.callTargetData));
    if (version >= 300 && !spec.returnType.empty())
        b.PutU32(layout.returnType, WriteReturnType(b, spec.returnType, spec.returnTypeFormat));
    if (spec.withNames)
        b.PutU32(16, WriteNames(b, spec));
    // Aligned texts: behind the 2-byte marker and the 6- or 8-byte record
    // header they start on an even offset (on a multiple of 4 from 512).
    b.AlignBehindMarker();
    b.PutU32(12, b.Pos());
    b.Strings(spec.ansiTexts);
    if (version >= 600 && (!spec.nested.empty() || spec.nestedTopBit)) {
        b.AlignBehindMarker();  // nested blocks then start on a multiple of 4
        b.PutU32(layout.nested, WriteNested(b, spec));
    }
    b.AlignBehindMarker();  // the block ends on a multiple of 4
    b.PutU32(24, b.Pos());
    b.U16(0x1BC0);
    return b.Bytes();
}

} // namespace fixture
