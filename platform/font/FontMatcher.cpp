/*
 * Turns a requested face name, weight and slant into the path and index of an installed font file.
 * The name is looked up in a fixed alias table, then fontconfig picks the closest file from the
 * configured folders. The fontconfig configuration is process-wide state, built during the first
 * match, and a mutex covers both that build and the searches. The East Asian lookup takes the same
 * path but insists on its family, so it can come back empty.
 */
#include "platform/font/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

namespace platform::font {

namespace {

constexpr const char* kDefaultFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/wqy",
};
constexpr const char* kDefaultFamily = "DejaVu Sans Condensed";
constexpr const char* kEastAsianFamily = "WenQuanYi Micro Hei";

// The face must be written in lower case: the lookup folds the requested name and then compares
// exactly, so an entry with a capital would not be found.
struct Alias {
  std::u16string_view face;
  const char* family;
};

constexpr Alias kAliases[] = {
    {u"tahoma", kDefaultFamily},
    {u"system", kDefaultFamily},
    {u"<win32_menu>", kDefaultFamily},
    {u"<win32_tooltip>", kDefaultFamily},
    {u"verdana", "DejaVu Sans"},
    {u"arial", "Liberation Sans"},
    {u"arial narrow", "Liberation Sans Narrow"},
    {u"times new roman", "Liberation Serif"},
    {u"courier new", "Liberation Mono"},
    {u"courier", "Liberation Mono"},
};

std::u16string Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return folded;
}

std::mutex gLock;

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The layer's own cache of font scans, apart from the host's.
std::string CacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return std::string(cache) + "/kelvara-fonts";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/kelvara-fonts";
  // The user id keeps the caches of different users apart under the shared folder.
  return "/tmp/kelvara-fonts-" + std::to_string(getuid());
}

// The private configuration, made once and kept for the process.
FcConfig* Configuration() {
  static FcConfig* config = [] {
    FcConfig* made = FcConfigCreate();
    // The folder comes from the environment and may hold markup characters, as in "/home/a&b",
    // which would break the document unless escaped. It has to be set before the font folders are
    // added, because adding a folder scans it and uses the cache.
    std::string xml = "<?xml version=\"1.0\"?><fontconfig><cachedir>" + XmlEscaped(CacheFolder()) +
                      "</cachedir></fontconfig>";
    FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
    std::vector<std::string> folders;
    // Once set, the variable replaces the default folders, even when its list is empty. It is read
    // once, so a later change has no effect on this process.
    if (const char* listed = std::getenv("KP_FONT_DIRS")) {
      std::stringstream stream(listed);
      for (std::string folder; std::getline(stream, folder, ':');)
        if (!folder.empty()) folders.push_back(folder);
    } else {
      folders.assign(std::begin(kDefaultFontDirs), std::end(kDefaultFontDirs));
    }
    for (const std::string& folder : folders)
      FcConfigAppFontAddDir(made, reinterpret_cast<const FcChar8*>(folder.c_str()));
    return made;
  }();
  return config;
}

// fontconfig answers its nearest font even when the family is not installed. With exactFamily such
// a substitute is turned down and the file stays empty; without it the nearest font is taken.
FontFile Match(const char* family, int32_t weight, bool italic, bool exactFamily) {
  std::lock_guard lock(gLock);
  FcConfig* config = Configuration();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FontFile file;
  if (match) {
    FcChar8* path = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    bool familyOk = !exactFamily;
    for (int i = 0; exactFamily && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
      if (FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family)) == 0) familyOk = true;
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      // The string belongs to the matched pattern, so it is copied before that is destroyed.
      file.path = reinterpret_cast<const char*>(path);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::string StandInFamily(std::u16string_view face) noexcept {
  std::u16string folded = Folded(face);
  for (const Alias& alias : kAliases)
    if (alias.face == folded) return alias.family;
  return kDefaultFamily;
}

FontFile MatchFontFile(std::u16string_view face, int32_t weight, bool italic) noexcept {
  FontFile file = Match(StandInFamily(face).c_str(), weight, italic, false);
  if (file.path.empty()) file = Match(kDefaultFamily, weight, italic, false);
  return file;
}

FontFile EastAsianFallback() noexcept { return Match(kEastAsianFamily, 400, false, true); }

}  // namespace platform::font
