/*
 * Flattens a filled-in specification into one byte buffer: a versioned header, then a body of
 * counted lists, then a checksum of that body. WriteAnalysis drives the order and hands each file
 * to AppendFile, which hands each item to AppendItem; the helpers only append to the shared
 * buffer. Every list and text carries its count in front, so a change in the order or width of one
 * field shifts all that follows.
 */
#include "tools/fixturekit/AnalysisWriter.h"

namespace fixture {
namespace {

// The length counts UTF-16 units, not characters or bytes, so a surrogate pair counts as two. It
// is stored in 16 bits, and an empty text is a lone zero length.
void AppendText(Bytes& out, const std::u16string& text) {
    AppendU16(out, uint16_t(text.size()));
    for (char16_t c : text)
        AppendU16(out, uint16_t(c));
}

// The sum of the little-endian words, then of the remaining bytes.
uint32_t Checksum(const Bytes& bytes, size_t from) {
    // The sum wraps modulo 2^32. Bytes 01 02 00 00 05 give 0x201 + 5 = 0x206.
    uint32_t sum = 0;
    size_t i = from;
    // The subtraction is unsigned, so `from` must not lie past the end of the buffer.
    for (; bytes.size() - i >= 4; i += 4)
        sum += uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
               uint32_t(bytes[i + 3]) << 24;
    for (; i < bytes.size(); ++i)
        sum += bytes[i];
    return sum;
}

void AppendItem(Bytes& out, const AnalysisItem& item) {
    AppendText(out, item.name);
    AppendU16(out, item.type);
    AppendU16(out, item.size);
    AppendU16(out, item.dimension);
    AppendU16(out, item.keyWord);
    AppendU32(out, item.attributes);
    out.push_back(item.precision);
    out.push_back(item.scale);
    // This count has a single byte, unlike the 16-bit counts of the other lists, so an item can
    // describe at most 255 components.
    out.push_back(uint8_t(item.components.size()));
    for (const AnalysisComponent& c : item.components) {
        AppendU16(out, c.item);
        AppendU16(out, c.length);
        AppendU16(out, c.flags);
    }
}

void AppendFile(Bytes& out, const AnalysisFile& file) {
    // The list holds pointers because an initializer list of strings would copy each one.
    for (const std::u16string* text : {&file.name, &file.physicalName, &file.extension, &file.folder, &file.connection})
        AppendText(out, *text);
    AppendU32(out, file.number);
    AppendU32(out, file.flags);
    AppendU32(out, file.options);
    AppendU16(out, uint16_t(file.items.size()));
    for (const AnalysisItem& item : file.items)
        AppendItem(out, item);
}

}  // namespace

Bytes WriteAnalysis(const AnalysisSpec& spec) {
    HeaderFields fields;
    fields.fileType = kAnalysisFileTypeCode;
    fields.contentVersion = spec.version;
    Bytes out = VersionedHeader(fields);
    // Marks where the header ends, so that the checksum can leave the header out.
    const size_t body = out.size();
    AppendU32(out, spec.number);
    AppendText(out, spec.name);
    AppendU16(out, uint16_t(spec.connections.size()));
    for (const AnalysisConnection& c : spec.connections) {
        for (const std::u16string* text : {&c.name, &c.provider, &c.source, &c.user, &c.database, &c.extended})
            AppendText(out, *text);
        AppendU32(out, c.access);
    }
    AppendU16(out, uint16_t(spec.files.size()));
    for (const AnalysisFile& file : spec.files)
        AppendFile(out, file);
    AppendU16(out, uint16_t(spec.links.size()));
    for (const AnalysisLinkSpec& link : spec.links) {
        for (const std::u16string* text :
             {&link.name, &link.sourceFile, &link.sourceItem, &link.targetFile, &link.targetItem})
            AppendText(out, *text);
        // Negative limits keep their two's complement bits: the default maximum of -1 is stored as
        // 0xFFFFFFFF.
        for (int32_t value : {link.sourceMinimum, link.sourceMaximum, link.targetMinimum, link.targetMaximum})
            AppendU32(out, uint32_t(value));
        AppendU32(out, link.flags);
    }
    AppendU16(out, uint16_t(spec.groups.size()));
    for (const AnalysisGroupSpec& group : spec.groups) {
        AppendText(out, group.name);
        AppendU16(out, uint16_t(group.members.size()));
        for (const std::u16string& member : group.members)
            AppendText(out, member);
    }
    // With no indexes not even a zero count is written, and the checksum follows the groups
    // directly.
    if (!spec.fullTextIndexes.empty()) {
        AppendU16(out, uint16_t(spec.fullTextIndexes.size()));
        for (const AnalysisFullTextIndex& index : spec.fullTextIndexes) {
            AppendU16(out, index.file);
            AppendText(out, index.name);
            AppendU32(out, index.identifier);
            AppendU16(out, uint16_t(index.items.size()));
            for (uint16_t item : index.items)
                AppendU16(out, item);
            AppendU16(out, uint16_t(index.options.size()));
            for (const AnalysisFullTextOption& option : index.options) {
                AppendU32(out, uint32_t(option.identifier));
                AppendU32(out, option.value);
                AppendU16(out, uint16_t(option.block.size()));
                out.insert(out.end(), option.block.begin(), option.block.end());
            }
        }
    }
    // The sum is taken before the append grows the buffer, so it doesn't cover itself.
    AppendU32(out, Checksum(out, body));
    return out;
}

}  // namespace fixture
