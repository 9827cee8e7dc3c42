#pragma once
// A report of a project written as source: a text file of the project
// folder (named in project.ini's REPORTS key) of "KEY=value" lines in
// sections, ";" comments; lengths in millimetres:
//   [REPORT]  NAME (required); PAPER (the paper format number, 2 = A4 by
//             default; 0 with WIDTH and HEIGHT for a size of its own);
//             LANDSCAPE (1: landscape); MARGINS (left, top, right, bottom);
//             FILE (the data file the report walks, by KEY when given;
//             without a file the body prints once); COLUMNS; OPTIONS (the
//             report options word); DIRECTION (1 left to right, 2 right to
//             left); COPIES
//   [BLOCK]   one per block in printing order: TYPE (START, HEADER,
//             HEADER2, BODY, FILLER, FOOTER, END or a block type number),
//             NAME, HEIGHT, WIDTH, PRINT (0 hidden, 1 shown, 2 not on the
//             first page), BACKGROUND (a colour 0xBBGGRR), BORDER (line
//             width), BORDERCOLOUR
//   [CONTROL] one per control of the block before it: TYPE (TEXT, VALUE,
//             ITEM, IMAGE, SPECIAL, BARCODE, CHECK or a control type
//             number 14 to 33), NAME, X, Y, WIDTH, HEIGHT (in the block),
//             CAPTION, LINK (FILE.ITEM), SUBTYPE, FONT (its face), SIZE (in
//             points), BOLD, ITALIC, UNDERLINE, ALIGN (LEFT, CENTRE, RIGHT),
//             VALIGN (TOP, MIDDLE, BOTTOM), COLOUR, BACKGROUND, BORDER,
//             BORDERCOLOUR, WRAP, MASKTYPE
// kpack writes the report's compiled description with the report
// definition's own writer.
#include <cstdint>
#include <string>
#include <vector>

namespace kpack {

// The report source at the folder's file `name` compiled: its name and
// description; false with a message naming the line.
bool bReadReportSource(const std::string& folder, const std::string& name, std::u16string* reportName,
                       std::vector<uint8_t>* description, std::string* error);
// The same from the text itself.
bool bCompileReportSource(const std::string& text, std::u16string* reportName, std::vector<uint8_t>* description,
                          std::string* error);

}  // namespace kpack
