// kpfixture: writes example files of the system's stored formats and dumps
// files with their versioned header decoded by the common library.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/kvfile/FileHeader.h"
#include "common/text/Utf8.h"
#include "tools/fixturekit/AnalysisWriter.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/StoredFormats.h"

namespace {

// main picks a command by its first argument and hands it the whole argument list, in which
// argv[2] is the file to write or dump. The writing commands check all their arguments first,
// build the content in memory through the fixture library and write it in one call at the end, so
// a usage error leaves the output file untouched. The exit code is 0 for success, 1 when a file
// cannot be read or written or the application cannot be built, and 2 for wrong usage. The
// analysis command has small parsers of its own, one for each form of word, that fill a shared
// specification in the order of the words.
const char kHelp[] =
    "usage:\n"
    "  kpfixture header <out-file> --type N [--version N] [--header-size N]\n"
    "            [--sub-version N] [--product-version N] [--product-code N] [--language N]\n"
    "      writes a versioned 20-byte file header (\"MRV\\0\"); --version is the\n"
    "      content version; numbers are decimal or 0x hexadecimal\n"
    "  kpfixture string-record <out-file> <text> [--utf8] [--always]\n"
    "      writes the text as a string record; --utf8 takes the text's bytes as\n"
    "      they are (also malformed UTF-8); --always writes a record for an empty text\n"
    "  kpfixture application <out-file> <name> <code-file> [--local NAME]...\n"
    "      writes an application's library container: the project <name> whose\n"
    "      initialisation code is assembled from <code-file>; each --local\n"
    "      declares an integer local variable of that code, numbered from 0\n"
    "  kpfixture analysis <out-file> <name> <file> <physical-name> <item>...\n"
    "      writes an analysis <name> that describes one data file <file>, kept\n"
    "      under <physical-name>; an item is <name>[:<kind>[:<size>]][:key|:unique],\n"
    "      the kind integer (4 bytes, the default), text (20 characters, or 1 to\n"
    "      255), real (8 bytes) or date, a key with duplicates or a unique one;\n"
    "      <name>:composite:<item>+<item>[+<item>...][:key|:unique] after its\n"
    "      items is a key made of those items, in that order;\n"
    "      fulltext:<name>:<item>[+<item>...][:nocase] after its items adds a\n"
    "      full-text index over them, case ignored with nocase;\n"
    "      file:<file>:<physical-name> starts a further file, whose items follow;\n"
    "      link:<name>:<file>.<item>:<file>.<item>[:refuse|:cascade|:clear] links\n"
    "      the unique key of the first file to the key of the second, each record\n"
    "      of the second having one record of the first, with that rule for the\n"
    "      deletion and the modification of the first file's records;\n"
    "      group:<name>:<file>[+<file>...] adds a group of those files\n"
    "  kpfixture dump <file>\n"
    "      hex dump, with the header fields decoded when the file has the header\n"
    "  kpfixture --help\n";

// Returns the exit code as well as printing, so a command can end with "return Usage(...)". The
// text goes to stderr, which keeps stdout free for real output.
int Usage(const char* problem)
{
    std::fprintf(stderr, "kpfixture: %s\n%s", problem, kHelp);
    return 2;
}

// Leaves value unchanged on failure, and on success it never exceeds max, which lets callers
// narrow the result without losing bits.
bool bParseNumber(std::string_view text, uint32_t max, uint32_t& value)
{
    int base = 10;
    // Asks for more than two characters so that a bare "0x" keeps its prefix, is read as decimal
    // and fails at the x. "0x10" becomes "10" in base 16, that is 16.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    // from_chars stops quietly at the first character it cannot use, so the end must be compared
    // too: "12k" parses 12 but is refused. Signs, blanks, an empty text and values beyond 32 bits
    // fail as well.
    if (error != std::errc() || end != text.data() + text.size() || parsed > max)
        return false;
    value = parsed;
    return true;
}

int WriteHeader(int argc, char** argv)
{
    if (argc < 3)
        return Usage("header needs an output file");
    fixture::HeaderFields fields;
    bool haveType = false;
    // Options come in pairs of name and value after the output file, hence the step of two. A
    // repeated option overwrites the earlier value.
    for (int i = 3; i < argc; i += 2) {
        std::string_view option = argv[i];
        if (i + 1 >= argc)
            return Usage("an option needs a value");
        uint32_t value = 0;
        // Parses the value of the current pair into value, with the limit of the field it is meant
        // for.
        auto number = [&](uint32_t max) { return bParseNumber(argv[i + 1], max, value); };
        // Name and number are tested together, so a known option with a bad number matches no
        // branch and ends in the last else. "--language 0x10000" is over 0xFFFF and is reported
        // there, just like an unknown option.
        if (option == "--type" && number(UINT32_MAX)) {
            fields.fileType = value;
            haveType = true;
        } else if (option == "--version" && number(0xFFFF)) {
            fields.contentVersion = static_cast<uint16_t>(value);
        } else if (option == "--header-size" && number(0x10000)) {
            fields.headerSize = value;
        } else if (option == "--sub-version" && number(0xFFFF)) {
            fields.productSubVersion = static_cast<uint16_t>(value);
        } else if (option == "--product-version" && number(0xFF)) {
            fields.productVersion = static_cast<uint8_t>(value);
        } else if (option == "--product-code" && number(0xFF)) {
            fields.productCode = static_cast<uint8_t>(value);
        } else if (option == "--language" && number(0xFFFF)) {
            fields.language = static_cast<uint16_t>(value);
        } else {
            return Usage("unknown option or bad number");
        }
    }
    // A flag of its own records that the type was given, since 0 is an acceptable type and could
    // not serve as a mark for "absent".
    if (!haveType)
        return Usage("header needs --type");
    if (!fixture::WriteFileBytes(argv[2], fixture::VersionedHeader(fields))) {
        std::fprintf(stderr, "kpfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int WriteStringRecord(int argc, char** argv)
{
    if (argc < 4)
        return Usage("string-record needs an output file and a text");
    bool raw = false;
    bool always = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--utf8") == 0)
            raw = true;
        else if (std::strcmp(argv[i], "--always") == 0)
            always = true;
        else
            return Usage("unknown option");
    }
    // The text is taken by position, so one that looks like an option, such as "--utf8" in this
    // place, is still written as text.
    std::string_view text = argv[3];
    // With --utf8 the bytes skip decoding altogether, which is what allows malformed sequences to
    // reach the file.
    fixture::Bytes bytes = raw ? fixture::StringRecordOfBytes(text, always)
                               : fixture::StringRecord(fixture::DecodeUtf8(text), always);
    if (!fixture::WriteFileBytes(argv[2], bytes)) {
        std::fprintf(stderr, "kpfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

void PrintHeader(const fixture::Bytes& bytes)
{
    SFileHeader header;
    SHeaderRefusal refusal;
    // The size is tested first so that the header check is not run on a buffer shorter than the
    // header.
    bool accepted = bytes.size() >= kFileHeaderSize && bCheckFileHeader(bytes.data(), 0, header, refusal);
    // The size is tested again before refusal is read, because a short file never reached the
    // check that fills it. A refusal for another reason than the signature goes on to print the
    // fields and ends with the message number.
    if (!accepted && (bytes.size() < kFileHeaderSize || refusal.message == kMsgBadSignature)) {
        std::printf("no versioned header\n");
        return;
    }
    std::printf("header size      %u\n", header.headerSize);
    std::printf("file type        %u (0x%X)\n", header.fileType, header.fileType);
    std::printf("product          code %u, version %u, sub-version %u\n", header.productCode,
                header.productVersion, header.productSubVersion);
    std::printf("content version  %u\n", header.contentVersion);
    std::printf("language         0x%04X\n", header.language);
    if (!accepted)
        std::printf("refused          message %u\n", refusal.message);
}

int WriteApplication(int argc, char** argv)
{
    if (argc < 5)
        return Usage("application needs an output file, a name and a code file");
    fixture::ProjectCodeSpec code;
    // Everything after the code file must be a --local with its name. The variables are added in
    // argument order, and that order sets their numbers from 0.
    for (int i = 5; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--local") != 0 || i + 1 >= argc)
            return Usage("application takes only --local NAME after its code file");
        const std::string_view name = argv[i + 1];
        fixture::CodeVariable local;
        local.name.assign(name.begin(), name.end());
        code.locals.push_back(local);
    }
    // Opened in binary so that the code text reaches the assembler with its line ends unchanged.
    std::ifstream source(argv[4], std::ios::binary);
    if (!source) {
        std::fprintf(stderr, "kpfixture: cannot read %s\n", argv[4]);
        return 1;
    }
    std::ostringstream text;
    text << source.rdbuf();
    code.text = text.str();
    const std::string_view name = argv[3];
    fixture::ApplicationSpec spec{std::u16string(name.begin(), name.end()), u"", {code}};
    std::string error;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
    // An empty result is the sign of failure. The reason is in error and is printed with the code
    // file's name, since that is the input it concerns.
    if (bytes.empty()) {
        std::fprintf(stderr, "kpfixture: %s: %s\n", argv[4], error.c_str());
        return 1;
    }
    if (!fixture::WriteFileBytes(argv[2], bytes)) {
        std::fprintf(stderr, "kpfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// The parts of a text between its separators (one part when it has none).
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    // The parts are views into the caller's text, so they stay valid only as long as that text
    // does.
    std::vector<std::string_view> parts;
    // Empty parts are kept: "a::b" gives "a", "" and "b", and a separator at the end gives an
    // empty last part. Callers rely on this to notice missing names.
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The key words of an analysis item: a composite key, a key that takes
// duplicates, a key that does not.
constexpr uint16_t kKeyComposite = 0x1000, kKeyWithDuplicates = 0x2000, kKeyUnique = 0x4000;

// One item of the analysis command: <name>[:<kind>[:<size>]][:key|:unique],
// the kind integer (the default, 4 bytes), text (20 characters unless
// sized), real (8 bytes), date, memo (a text memo), bytes (a binary
// memo), object (an object memo) or identifier (a 4-byte automatic
// identifier), and a key that takes duplicates or not; false for another
// kind or a size that is no number.
bool bParseItem(std::string_view text, fixture::AnalysisItem& item)
{
    // The type number stored for a kind and the size it has when the word gives none.
    struct Kind {
        std::string_view name;
        uint16_t type;
        uint16_t size;
    };
    constexpr Kind kKinds[] = {{"integer", 5, 4}, {"text", 2, 20}, {"real", 7, 8}, {"date", 14, 8},
                               {"memo", 40, 8}, {"bytes", 15, 8}, {"object", 18, 8}, {"identifier", 38, 4}};
    std::vector<std::string_view> parts = SplitAt(text, ':');
    uint16_t keyWord = 0;
    // The mark is taken off the end first, so at most name, kind and size remain.
    // "city:text:30:key" sets 0x2000 and leaves "city", "text" and "30". A word of one part is
    // always a name, so an item may itself be called "key".
    if (parts.size() > 1 && (parts.back() == "key" || parts.back() == "unique")) {
        keyWord = parts.back() == "key" ? kKeyWithDuplicates : kKeyUnique;
        parts.pop_back();
    }
    const std::string_view kindName = parts.size() > 1 ? parts[1] : "integer";
    const Kind* kind = nullptr;
    for (const Kind& candidate : kKinds)
        if (candidate.name == kindName)
            kind = &candidate;
    if (!kind || parts[0].empty() || parts.size() > 3)
        return false;
    uint32_t size = kind->size;
    // Only text, type 2, takes a size, from 1 to 255. Without a third part the kind's own size
    // stays, so "city:text" has 20.
    if (parts.size() == 3 && (kind->type != 2 || !bParseNumber(parts[2], 255, size) || size == 0))
        return false;
    // The item is filled only after all the checks, so a refused word leaves it unchanged.
    item.name = Utf8ToUtf16(std::string(parts[0]));
    item.type = kind->type;
    item.size = uint16_t(size);
    item.keyWord = keyWord;
    return true;
}

// The number of the file's item of that name; the item count when the file
// has none.
size_t nItemNumber(const fixture::AnalysisFile& file, std::string_view part)
{
    // Item names are stored in UTF-16, so the searched name is converted once before the
    // comparison.
    const std::u16string name = Utf8ToUtf16(std::string(part));
    size_t n = 0;
    while (n < file.items.size() && file.items[n].name != name)
        ++n;
    return n;
}

// A composite key of the analysis command, after the items it is made of:
// <name>:composite:<item>+<item>[+<item>...][:key|:unique] (a key with
// duplicates without a mark); false for an item the file lacks.
bool bParseCompositeItem(std::string_view text, const fixture::AnalysisFile& file, fixture::AnalysisItem& item)
{
    const std::vector<std::string_view> parts = SplitAt(text, ':');
    if (parts.size() < 3 || parts.size() > 4 || parts[0].empty() || parts[1] != "composite")
        return false;
    if (parts.size() == 4 && parts[3] != "key" && parts[3] != "unique")
        return false;
    // The file holds only the items read so far, so a component has to be declared before the key.
    // With an integer a and a text b as items 0 and 1, "ab:composite:a+b" gives the components {0,
    // 4, 0} and {1, 20, 0}. An empty part, as in "a++b", matches no item and is refused.
    for (std::string_view part : SplitAt(parts[2], '+')) {
        const size_t n = nItemNumber(file, part);
        if (n == file.items.size())
            return false;
        item.components.push_back({uint16_t(n), file.items[n].size, 0});
    }
    // Counted after the loop, because a text without a plus sign still gives one part.
    if (item.components.size() < 2)
        return false;
    item.name = Utf8ToUtf16(std::string(parts[0]));
    item.size = 0;
    // The composite bit is joined with one of the two key bits: 0x3000 without a mark or with key,
    // 0x5000 with unique.
    item.keyWord = kKeyComposite | (parts.size() == 4 && parts[3] == "unique" ? kKeyUnique : kKeyWithDuplicates);
    return true;
}

// A full-text index of the analysis command, after the items it covers:
// fulltext:<name>:<item>[+<item>...][:nocase]; false for an item the file
// lacks.
bool bParseFullTextIndex(std::string_view text, const fixture::AnalysisFile& file,
                         fixture::AnalysisFullTextIndex& index)
{
    const std::vector<std::string_view> parts = SplitAt(text, ':');
    // The first part needs no check here, since the caller chose this parser by the "fulltext:"
    // prefix.
    if (parts.size() < 3 || parts.size() > 4 || parts[1].empty() || (parts.size() == 4 && parts[3] != "nocase"))
        return false;
    index.name = Utf8ToUtf16(std::string(parts[1]));
    index.identifier = 1;
    for (std::string_view part : SplitAt(parts[2], '+')) {
        const size_t n = nItemNumber(file, part);
        if (n == file.items.size())
            return false;
        // Items are stored as their numbers within the file, so the index has to stay with the
        // file it was parsed against; the caller records which one that is.
        index.items.push_back(uint16_t(n));
    }
    if (parts.size() == 4)
        index.options.push_back({0, 0, {}});  // case ignored
    return true;
}

// A link of the analysis command:
// link:<name>:<file>.<item>:<file>.<item>[:refuse|:cascade|:clear]; false
// for another form.
bool bParseLink(std::string_view text, fixture::AnalysisLinkSpec& link)
{
    const std::vector<std::string_view> parts = SplitAt(text, ':');
    if (parts.size() < 4 || parts.size() > 5 || parts[1].empty())
        return false;
    // Splits one end of the link at its first dot: "orders.id" gives the file orders and the item
    // id. An item name may hold further dots, a file name none. A missing dot or an empty half is
    // refused.
    const auto side = [](std::string_view part, std::u16string& file, std::u16string& item) {
        const size_t dot = part.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == part.size())
            return false;
        file = Utf8ToUtf16(std::string(part.substr(0, dot)));
        item = Utf8ToUtf16(std::string(part.substr(dot + 1)));
        return true;
    };
    if (!side(parts[2], link.sourceFile, link.sourceItem) || !side(parts[3], link.targetFile, link.targetItem))
        return false;
    link.name = Utf8ToUtf16(std::string(parts[1]));
    // Minimum and maximum of 1 on the source side mean that each target record has exactly one
    // source record.
    link.sourceMinimum = 1;
    link.sourceMaximum = 1;
    // The rule bits of deletion and modification.
    constexpr struct {
        std::string_view name;
        uint32_t flags;
    } kRules[] = {{"refuse", 0x01 | 0x02}, {"clear", 0x04 | 0x08}, {"cascade", 0x10 | 0x20}};
    // Without a fifth part the flags keep their default. Each rule sets two bits, one for deletion
    // and one for modification: refuse 0x03, clear 0x0C, cascade 0x30.
    if (parts.size() == 5) {
        bool known = false;
        for (const auto& rule : kRules)
            if (rule.name == parts[4]) {
                link.flags = rule.flags;
                known = true;
            }
        if (!known)
            return false;
    }
    return true;
}

// A group of the analysis command: group:<name>:<file>[+<file>...].
bool bParseGroup(std::string_view text, fixture::AnalysisGroupSpec& group)
{
    // 6 is the length of "group:", so the search starts at the group's name. A colon found right
    // there means an empty name, and one at the very end means no members.
    const size_t colon = text.find(':', 6);
    if (colon == std::string_view::npos || colon == 6 || colon + 1 == text.size())
        return false;
    group.name = Utf8ToUtf16(std::string(text.substr(6, colon - 6)));
    // The bound includes text.size() so that a plus sign at the end is noticed. "group:g:a+" comes
    // round with start at 10, the size of the text; plus is then 10 too, and the empty member is
    // refused. In "group:g:a+b" start moves from 8 to 10 and then to 12, which ends the loop.
    for (size_t start = colon + 1; start <= text.size();) {
        // min turns "not found" into the end of the text, so the last member needs no case of its
        // own.
        const size_t plus = std::min(text.find('+', start), text.size());
        if (plus == start)
            return false;
        group.members.push_back(Utf8ToUtf16(std::string(text.substr(start, plus - start))));
        start = plus + 1;
    }
    return true;
}

int WriteAnalysisFile(int argc, char** argv)
{
    if (argc < 7)
        return Usage("analysis needs an output file, a name, a file, its physical name and an item");
    fixture::AnalysisSpec spec;
    spec.name = Utf8ToUtf16(argv[3]);
    // The first file comes from fixed arguments before the loop, so spec.files.back() exists for
    // every word.
    spec.files.emplace_back();
    spec.files.back().name = Utf8ToUtf16(argv[4]);
    spec.files.back().physicalName = Utf8ToUtf16(argv[5]);
    for (int i = 6; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Taken anew for each word: a "file:" word appends to the vector, which may move its
        // elements and would leave an older reference dangling.
        fixture::AnalysisFile& file = spec.files.back();
        // The prefixed forms are tested before plain items, so "link:integer" is read as a link
        // and not as an item called link.
        if (word.starts_with("fulltext:")) {
            fixture::AnalysisFullTextIndex index;
            if (!bParseFullTextIndex(word, file, index))
                return Usage("a full-text index is fulltext:<name>:<item>[+<item>...][:nocase]");
            // The index belongs to the file current at this word, the last one started.
            index.file = uint16_t(spec.files.size() - 1);
            spec.fullTextIndexes.push_back(index);
            continue;
        }
        if (word.starts_with("file:")) {
            // 5 is the length of "file:". Only the first colon after it separates the two names,
            // so the physical name may contain colons itself.
            const size_t colon = word.find(':', 5);
            if (colon == std::string_view::npos || colon == 5 || colon + 1 == word.size())
                return Usage("a further file is file:<file>:<physical-name>");
            spec.files.emplace_back();
            spec.files.back().name = Utf8ToUtf16(std::string(word.substr(5, colon - 5)));
            spec.files.back().physicalName = Utf8ToUtf16(std::string(word.substr(colon + 1)));
            continue;
        }
        if (word.starts_with("group:")) {
            fixture::AnalysisGroupSpec group;
            if (!bParseGroup(word, group))
                return Usage("a group is group:<name>:<file>[+<file>...]");
            spec.groups.push_back(group);
            continue;
        }
        if (word.starts_with("link:")) {
            fixture::AnalysisLinkSpec link;
            if (!bParseLink(word, link))
                return Usage("a link is link:<name>:<file>.<item>:<file>.<item>[:refuse|:cascade|:clear]");
            // A link keeps its file and item names as text and nothing is looked up in this loop,
            // so its word may come before the files it names.
            spec.links.push_back(link);
            continue;
        }
        fixture::AnalysisItem item;
        // Must precede bParseItem, which would refuse "composite" as an unknown kind.
        if (word.find(":composite:") != std::string_view::npos) {
            if (!bParseCompositeItem(word, file, item))
                return Usage("a composite key is <name>:composite:<item>+<item>[+<item>...][:key|:unique]");
            file.items.push_back(item);
            continue;
        }
        if (!bParseItem(word, item))
            return Usage("an item is <name>[:integer|text[:<size>]|real|date][:key|:unique]");
        file.items.push_back(item);
    }
    if (!fixture::WriteFileBytes(argv[2], fixture::WriteAnalysis(spec))) {
        std::fprintf(stderr, "kpfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int Dump(int argc, char** argv)
{
    if (argc < 3)
        return Usage("dump needs a file");
    fixture::Bytes bytes;
    if (!fixture::ReadFileBytes(argv[2], bytes)) {
        std::fprintf(stderr, "kpfixture: cannot read %s\n", argv[2]);
        return 1;
    }
    for (size_t row = 0; row < bytes.size(); row += 16) {
        std::printf("%08zX ", row);
        // Runs over all 16 columns even past the end of the file; the missing bytes print as three
        // blanks, so the text column of a short last row lines up with the others.
        for (size_t i = row; i < row + 16; ++i)
            i < bytes.size() ? std::printf(" %02X", bytes[i]) : std::printf("   ");
        std::printf("  ");
        // Stops at the last byte, as nothing follows this column. Bytes outside 0x20 to 0x7E show
        // as a dot.
        for (size_t i = row; i < row + 16 && i < bytes.size(); ++i)
            std::putchar(bytes[i] >= 0x20 && bytes[i] < 0x7F ? bytes[i] : '.');
        std::putchar('\n');
    }
    // Comes after the dump, so a file without a header still shows its bytes. An empty file prints
    // no rows, only the line saying that there is no header.
    PrintHeader(bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Guarantees argv[1] and nothing more; each command checks argc again before it reads its own
    // arguments.
    if (argc < 2)
        return Usage("no command");
    std::string_view command = argv[1];
    if (command == "--help" || command == "-h") {
        // Help that was asked for goes to stdout with exit code 0, unlike the same text printed by
        // Usage.
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "header")
        return WriteHeader(argc, argv);
    if (command == "string-record")
        return WriteStringRecord(argc, argv);
    if (command == "application")
        return WriteApplication(argc, argv);
    if (command == "analysis")
        return WriteAnalysisFile(argc, argv);
    if (command == "dump")
        return Dump(argc, argv);
    return Usage("unknown command");
}
