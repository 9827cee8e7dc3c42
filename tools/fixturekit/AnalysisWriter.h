#pragma once
// Writer of the engine's analysis file (the data dictionary), in the form
// its reader documents (database/descriptions/Analysis.h): the versioned
// header, the connections, files with their items, links, groups and
// full-text indexes, and the checksum of the body.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct AnalysisComponent {
    uint16_t item = 0;  // number of the item in its file
    uint16_t length = 0;
    uint16_t flags = 0;
};

struct AnalysisItem {
    std::u16string name;
    uint16_t type = 2;
    uint16_t size = 10;
    uint16_t dimension = 1;
    uint16_t keyWord = 0;
    uint32_t attributes = 0;
    uint8_t precision = 0;
    uint8_t scale = 0;
    std::vector<AnalysisComponent> components;
};

struct AnalysisFile {
    std::u16string name, physicalName, extension, folder, connection;
    uint32_t number = 0;
    uint32_t flags = 0;
    uint32_t options = 0;
    std::vector<AnalysisItem> items;
};

struct AnalysisConnection {
    std::u16string name, provider, source, user, database, extended;
    uint32_t access = 0xC0000000u;
};

struct AnalysisLinkSpec {
    std::u16string name, sourceFile, sourceItem, targetFile, targetItem;
    int32_t sourceMinimum = 0, sourceMaximum = -1, targetMinimum = 0, targetMaximum = -1;
    uint32_t flags = 0;
};

struct AnalysisGroupSpec {
    std::u16string name;
    std::vector<std::u16string> members;
};

struct AnalysisFullTextOption {
    int32_t identifier = 0;
    uint32_t value = 0;
    Bytes block;
};

// A full-text index of the file at a position in the file list, over items
// given by their numbers in that file.
struct AnalysisFullTextIndex {
    uint16_t file = 0;
    std::u16string name;
    uint32_t identifier = 0;
    std::vector<uint16_t> items;
    std::vector<AnalysisFullTextOption> options;
};

struct AnalysisSpec {
    uint16_t version = 1547;
    uint32_t number = 1;
    std::u16string name = u"Analysis";
    std::vector<AnalysisConnection> connections;
    std::vector<AnalysisFile> files;
    std::vector<AnalysisLinkSpec> links;
    std::vector<AnalysisGroupSpec> groups;
    // Written after the groups only when there is one.
    std::vector<AnalysisFullTextIndex> fullTextIndexes;
};

inline constexpr uint32_t kAnalysisFileTypeCode = 0x4E41;

Bytes WriteAnalysis(const AnalysisSpec& spec);

}  // namespace fixture
