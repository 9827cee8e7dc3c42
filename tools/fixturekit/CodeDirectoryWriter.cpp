#include "tools/fixturekit/CodeDirectoryWriter.h"

namespace fixture {
namespace {

void AppendU64(Bytes& out, uint64_t value)
{
    AppendU32(out, uint32_t(value));
    AppendU32(out, uint32_t(value >> 32));
}

void PutU32(Bytes& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

// An empty attribute list: a chunk of 4 bytes holding the count 0.
void AppendEmptyAttributes(Bytes& out)
{
    AppendU32(out, 4);
    AppendU32(out, 0);
}

void AppendEntry(Bytes& out, const DirectoryEntry& e, uint32_t v)
{
    AppendU64(out, e.objectId);
    AppendU32(out, e.codeId);
    Append(out, StringRecord(e.name));
    Append(out, StringRecord(e.secondName));
    AppendU32(out, e.codeOffset);
    AppendU32(out, e.codeSize);
    if (v < 8)
        return;
    size_t restAt = out.size();
    if (v >= 18)
        AppendU32(out, 0);
    for (uint32_t word : e.settings)
        AppendU32(out, word);
    if (v == 16)
        AppendU32(out, e.settings[1]);
    if (v >= 18)
        PutU32(out, restAt, uint32_t(out.size()));
    AppendU32(out, e.flags);
    if (v >= 11) {
        AppendU32(out, uint32_t(e.blob.size()));
        AppendU32(out, 0);
        Append(out, e.blob);
    }
    if (v >= 12)
        AppendU16(out, e.entryWord);
    if (v >= 13)
        AppendU32(out, 0);
    if (v >= 14) {
        AppendU64(out, e.baseObjectId);
        AppendU32(out, e.entryWord2);
    }
    if (v >= 15)
        AppendEmptyAttributes(out);
}

} // namespace

Bytes WriteCodeDirectory(const CodeDirectorySpec& spec)
{
    const uint32_t v = spec.version;
    const uint32_t entryVersion = v >= 11 ? spec.entryVersion : v;
    Bytes out;
    AppendU16(out, 0xDEC0);
    AppendU16(out, uint16_t(v));
    if (v >= 11)
        AppendU16(out, spec.entryVersion);
    if (v >= 7)
        AppendU32(out, spec.libraryWord);
    AppendU32(out, uint32_t(spec.entries.size()));
    size_t sizeAt = out.size();
    AppendU32(out, 0);
    size_t entriesAt = out.size();
    for (const DirectoryEntry& e : spec.entries) {
        size_t endAt = out.size();
        if (v >= 8)
            AppendU32(out, 0);
        AppendEntry(out, e, entryVersion);
        if (v >= 8)
            PutU32(out, endAt, uint32_t(out.size()));
    }
    PutU32(out, sizeAt, uint32_t(out.size() - entriesAt));
    if (v >= 9) {
        AppendU32(out, uint32_t(spec.extra.size()));
        Append(out, spec.extra);
    }
    Append(out, spec.codeData);
    return out;
}

Bytes WriteDeclarationsBlock(const DeclarationsSpec& spec)
{
    Bytes out;
    AppendU32(out, 12);
    AppendU32(out, spec.version);
    AppendU32(out, spec.kindWord);
    size_t outerAt = out.size();
    AppendU32(out, 0);
    AppendU32(out, 0xE1E1E1E1);
    Bytes name = StringRecord(spec.sourceName);
    AppendU32(out, uint32_t(4 + name.size() + 4));
    Append(out, name);
    AppendU32(out, spec.sourceKind);
    AppendU32(out, 0xE2E2E2E2);
    AppendU32(out, uint32_t(spec.declarations.size()));
    for (const Declaration& d : spec.declarations) {
        Bytes text = StringRecord(d.name);
        AppendU32(out, uint32_t(4 + text.size() + 2 + d.body.size()));
        Append(out, text);
        AppendU16(out, d.tag);
        Append(out, d.body);
    }
    if (spec.version >= 2) {
        AppendU32(out, 0xE3E3E3E3);
        AppendEmptyAttributes(out);
    }
    if (spec.version >= 3) {
        AppendU32(out, 16);
        AppendU32(out, 1);
        AppendU32(out, spec.characterMode);
        AppendU32(out, spec.attributeWord);
    }
    PutU32(out, outerAt, uint32_t(out.size() - outerAt));
    return out;
}

} // namespace fixture
