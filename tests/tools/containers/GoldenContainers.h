#pragma once
// Library containers written byte by byte from the documented layout. They
// pin the format for both the writer of the fixture kit and the reader of
// the virtual machine.
#include <cstdint>
#include <vector>

namespace golden {

// Version 2, no information block, one element "A" at path "B" of kind 3
// with one main part of language 0 holding "xy"; the 14-byte gap before the
// data area.
inline const std::vector<uint8_t> kVersion2 = {
    'M', 'R', 'V', 0, 20, 0, 0, 0, 0x01, 0x00, 0x0D, 0x00,  // signature, header size, type 0xD0001
    0, 0, 20, 6, 0, 0, 0x09, 0x04,                          // sub-version, version 20, code 6, content 0, language
    2, 0, 0, 0,                                             // format version
    0, 0, 0, 0,                                             // container flags
    0, 0, 0, 0,                                             // no information block
    0, 0, 0, 0, 0, 0, 0, 0,                                 // auxiliary offset
    60, 0, 0, 0,                                            // directory size
    1, 0, 0, 0,                                             // one entry
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'A', 0, 0xFE, 0xED, 0x98, 0xE1,  // name
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'B', 0, 0xFE, 0xED, 0x98, 0xE1,  // path
    3, 0, 0, 0,                                             // kind
    0, 0, 0, 0,                                             // flags
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,  // parts: language 0, offset 0, size 2
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,               // gap
    'x', 'y',                                               // data area
};

// The plain directory of a version 704 container with one entry: empty
// name, path "P", kind 7, flags 0x400, no parts, identifier 9, no second
// parts, blocks A and B empty at offset 0, number X 5, block C empty at 0,
// empty qualifier, an extra record with texts "t" and "u" and numbers 1, 2, 3.
inline const std::vector<uint8_t> kDirectory704 = {
    1, 0, 0, 0,                                              // one entry
    128, 0, 0, 0,                                            // entry size, counting itself
    0,                                                       // empty name
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'P', 0, 0xFE, 0xED, 0x98, 0xE1,  // path
    7, 0, 0, 0, 0x00, 0x04, 0, 0,                            // kind, flags
    0, 0, 0, 0,                                              // no main parts
    9, 0, 0, 0, 0, 0, 0, 0,                                  // identifier
    0, 0, 0, 0,                                              // no second parts
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      // block A
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      // block B
    5, 0, 0, 0,                                              // number X
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      // block C: size, then offset
    0,                                                       // empty qualifier
    44, 0, 0, 0,                                             // extra record length
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 't', 0, 0xFE, 0xED, 0x98, 0xE1, 1, 0, 0, 0,
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'u', 0, 0xFE, 0xED, 0x98, 0xE1, 2, 0, 0, 0, 3, 0, 0, 0,
};

// The plain information block of version 11: five empty texts, empty info
// data 1 and library list, runtime 2000, texts 6 "6" and 7 empty, number A
// 4 and the stamp 0x0102030405060708.
inline const std::vector<uint8_t> kInfo11 = {
    0, 0, 0, 0, 0,                                           // texts 1 to 5
    0, 0, 0, 0, 0, 0, 0, 0,                                  // info data 1, library list
    0xD0, 0x07, 0, 0,                                        // runtime 2000
    0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, '6', 0, 0xFE, 0xED, 0x98, 0xE1, 0,  // texts 6 and 7
    4, 0, 0, 0,                                              // number A
    8, 7, 6, 5, 4, 3, 2, 1,                                  // stamp
};

}  // namespace golden
