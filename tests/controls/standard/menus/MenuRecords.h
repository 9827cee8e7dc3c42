/*
 * Turns specs into record bytes from the inside out: AppearanceRecord makes the bytes an ItemSpec
 * holds, ItemRecord those a MenuSpec lists, and the result of MenuRecord can be an item of an
 * outer menu. Inner parts are kept as finished bytes, so changing an inner spec afterwards has no
 * effect, and a test can insert a damaged part. The values are not checked; the version numbers
 * decide which fields are written.
 */
#pragma once
// Records of menu items and menus as window descriptions hold them, each
// item from the version that stores it, and their four-state appearance.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StoredFormats.h"

namespace menurecords {

using fixture::Bytes;

inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
// Braced lists do not allow narrowing, so callers convert signed values to uint32_t themselves.
inline void Put(Bytes& out, std::initializer_list<uint32_t> words) {
  for (uint32_t word : words) fixture::AppendU32(out, word);
}

// Styles 1 and 2 and the derive flag (7201), or (7202) with the tail of
// styles 3 and 4.
struct AppearanceSpec {
  int32_t version = 7201;
  uint32_t derive = 0;
  fixture::TextStyleSpec styles[4];
};

inline AppearanceSpec DefaultAppearance() {
  AppearanceSpec spec;
  for (fixture::TextStyleSpec& style : spec.styles) {
    // The record test that reads this background back finds kColourNotSet.
    style.background = 0xFF000001;
    style.horizontal = 2;
    style.font.colour = 0xFF000001;
  }
  return spec;
}

inline Bytes AppearanceRecord(const AppearanceSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version)});
  Append(out, fixture::WriteTextStyleRecord(spec.styles[0]));
  Append(out, fixture::WriteTextStyleRecord(spec.styles[1]));
  Put(out, {spec.derive});
  // Any version other than 7201 gets the tail.
  if (spec.version == 7201) return out;
  Bytes tail = fixture::WriteTextStyleRecord(spec.styles[2]);
  Append(tail, fixture::WriteTextStyleRecord(spec.styles[3]));
  // The length includes its own four bytes, hence the + 4.
  Put(out, {uint32_t(tail.size() + 4)});
  Append(out, tail);
  return out;
}

// The defaults form a complete item of version 708, so a test sets just the fields it is about.
struct ItemSpec {
  std::u16string name = u"OPT_Item";
  uint64_t identity = 0x0000000500000007ull;
  int32_t version = 708;
  std::u16string caption = u"Item", image, second;
  int32_t state = 0, initialVisibility = 1;
  uint16_t command = 100;
  uint32_t separator = 0, checked = 0, shortcut = 0;
  Bytes appearance = AppearanceRecord(DefaultAppearance());
  std::u16string groups;
};

inline Bytes ItemRecord(const ItemSpec& spec) {
  Bytes out = fixture::StringRecord(spec.name);
  Put(out, {uint32_t(spec.identity), uint32_t(spec.identity >> 32), uint32_t(spec.version)});
  Append(out, fixture::StringRecord(spec.caption));
  Append(out, fixture::StringRecord(spec.image));
  Put(out, {uint32_t(spec.state)});
  if (spec.version >= 702) Put(out, {uint32_t(spec.initialVisibility)});
  Append(out, fixture::StringRecord(spec.second));
  fixture::AppendU16(out, spec.command);
  Put(out, {spec.separator, spec.checked, spec.shortcut});
  Append(out, spec.appearance);
  if (spec.version >= 703) Append(out, fixture::StringRecord(spec.groups));
  // The reserved word belongs to 706 alone; 707 and later do not have it.
  if (spec.version == 706) Put(out, {0});
  if (spec.version >= 704) {
    // The length counts itself: 4 up to version 706, 8 for 707 and 12 from 708 on, matching the
    // words written below.
    Put(out, {uint32_t(4 + 4 * (spec.version >= 707) + 4 * (spec.version >= 708))});
    if (spec.version >= 707) Put(out, {0});
    if (spec.version >= 708) Put(out, {0xFFFFFFFF});
  }
  return out;
}

struct MenuSpec {
  int32_t version = 706;
  // The menu's own caption, command and state, written ahead of the item count.
  ItemSpec item;
  // Each item: its sub-menu flag and its record.
  std::vector<std::pair<bool, Bytes>> items;
  uint32_t setting = 0;
};

inline Bytes MenuRecord(const MenuSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version)});
  Append(out, ItemRecord(spec.item));
  Put(out, {uint32_t(spec.items.size())});
  for (const auto& [subMenu, record] : spec.items) {
    // The flag tells the reader whether a menu record or an item record follows, so it must fit
    // the bytes beside it.
    Put(out, {subMenu ? 1u : 0u});
    Append(out, record);
  }
  if (spec.version >= 705) {
    // This length also includes itself: 4 without the setting, 8 with it.
    Put(out, {spec.version >= 706 ? 8u : 4u});
    if (spec.version >= 706) Put(out, {spec.setting});
  }
  return out;
}

inline Bytes Option(const std::u16string& name, const std::u16string& caption, uint16_t command) {
  ItemSpec item;
  item.name = name, item.caption = caption, item.command = command;
  return ItemRecord(item);
}

inline Bytes Separator() {
  ItemSpec item;
  // A separator is a full item record with the flag set, not a shorter form.
  item.name = u"", item.caption = u"", item.command = 0, item.separator = 1;
  return ItemRecord(item);
}

// A main menu: "&File" (a sub-menu of two options and a separator), "Save"
// and "Quit" (command 30000, which goes back to the window).
inline MenuSpec MainMenu() {
  // The file menu must be complete before main lists it, as the list takes its bytes.
  MenuSpec file;
  file.item.name = u"MENU_File", file.item.caption = u"&File", file.item.command = 10;
  file.items = {{false, Option(u"OPT_Open", u"Open", 11)},
                {false, Separator()},
                {false, Option(u"OPT_Close", u"Close", 12)}};
  MenuSpec main;
  main.item.name = u"MENU_Main", main.item.caption = u"", main.item.command = 0;
  main.items = {{true, MenuRecord(file)}, {false, Option(u"OPT_Save", u"Save", 20)},
                {false, Option(u"OPT_Quit", u"Quit", 30000)}};
  main.setting = 0x00C0FFEE;
  return main;
}

}  // namespace menurecords
