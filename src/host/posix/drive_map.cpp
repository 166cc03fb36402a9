// The drive map's sources, tried in order: the variable, then the drives
// files read whole and handed to the one parser of the drive map.
#include "host/posix/drive_map.h"

#include "host/posix/config_file.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace drive_map {
namespace {

constexpr size_t kFileMax = 64 * 1024;  // far more than 26 drives need

const char* FolderProblem(const char* folder) {
  return folder[0] == '/' ? nullptr : "must be a full path, beginning with /";
}

using config_file::Read;

// A drives file is text: a NUL byte would end the text the parser sees and
// drop the lines after it without a word, so it is refused by its line.
bool HoldsNoNul(const std::string& path, const std::string& contents, std::string& message) {
  size_t nul = contents.find('\0');
  if (nul == std::string::npos) return true;
  long line = 1 + std::count(contents.begin(), contents.begin() + static_cast<long>(nul), '\n');
  message = path + ", line " + std::to_string(line) + ": a NUL byte, which is no text; write one " +
            "drive a line as " + kRules.example + " (a line that begins with # is a comment)";
  return false;
}

Read FromFile(const std::string& path, drives::Map& map, std::string& message) {
  std::string contents;
  Read read = config_file::ReadWhole(path, "the drive map", kFileMax, contents, message);
  if (read != Read::kDone) return read;
  if (!HoldsNoNul(path, contents, message)) return Read::kFailed;
  Message why;
  if (!drives::FromFile(path.c_str(), contents.c_str(), kRules, map, why)) {
    message = why.Text();
    return Read::kFailed;
  }
  // A file of comments alone sets nothing: the next place is tried.
  return map.count == 0 ? Read::kAbsent : Read::kDone;
}

// The directory in its canonical form, as the system reports the working
// directory; empty when it cannot be found.
std::string Canonical(const std::string& path) {
  char* real = path.empty() ? nullptr : realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result = real;
  free(real);
  return result;
}

bool Below(const std::string& root, const std::string& path) {
  if (root.empty()) return false;
  if (root == "/") return true;
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

}  // namespace

const drives::FolderRules kRules = {"C=/host/dir", FolderProblem};

Places FromEnvironment() {
  Places places;
  const char* variable = std::getenv("TOLVANE_DRIVES");
  places.variable = variable != nullptr ? variable : "";
  std::string home;
  const char* home_variable = std::getenv("HOME");
  if (home_variable != nullptr && home_variable[0] == '/') {
    home = home_variable;
  } else if (const passwd* entry = getpwuid(getuid())) {
    if (entry->pw_dir != nullptr && entry->pw_dir[0] == '/') home = entry->pw_dir;
  }
  // A relative XDG_CONFIG_HOME is void, and the default stands.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    places.user_file = std::string(config) + "/tolvane/drives";
  } else if (!home.empty()) {
    places.user_file = home + "/.config/tolvane/drives";
  }
  places.system_file = "/etc/tolvane/drives";
  if (!home.empty()) places.dosemu_c = home + "/.dosemu/drive_c";
  return places;
}

bool Choose(const Places& places, const std::string& cwd, drives::Map& map, std::string& message) {
  if (places.variable.find_first_not_of(" \t\r") != std::string::npos) {
    Message why;
    if (drives::FromVariable(places.variable.c_str(), kRules, map, why)) return true;
    message = why.Text();
    return false;
  }
  for (const std::string& file : {places.user_file, places.system_file}) {
    if (file.empty()) continue;
    Read read = FromFile(file, map, message);
    if (read == Read::kFailed) return false;
    if (read == Read::kDone) return true;
  }
  map = drives::Map();
  map.count = 1;
  map.drives[0].letter = 'C';
  std::string dosemu_c = Canonical(places.dosemu_c);
  if (Below(dosemu_c, cwd) && places.dosemu_c.size() <= drives::Drive{}.folder.kMax) {
    map.kind = drives::Map::Kind::kDosemu;
    map.file.AssignCut(places.dosemu_c.c_str());  // no longer: checked above
    map.drives[0].folder.AssignCut(places.dosemu_c.c_str());
  } else {
    map.drives[0].folder = "/";
  }
  return true;
}

std::string Describe(const drives::Map& map, const Places& places) {
  std::string text = "Drive map: ";
  switch (map.kind) {
    case drives::Map::Kind::kVariable: text += "TOLVANE_DRIVES"; break;
    case drives::Map::Kind::kFile: text += map.file.CStr(); break;
    case drives::Map::Kind::kDosemu:
      text += std::string("dosemu2's usual drive C: (") + map.file.CStr() +
              "), which holds the current directory";
      break;
    case drives::Map::Kind::kDefault:
      text += "the default, as no map is set (TOLVANE_DRIVES";
      for (const std::string& file : {places.user_file, places.system_file})
        if (!file.empty()) text += ", " + file;
      text += ")";
      break;
  }
  text += "\n";
  size_t width = 0;
  for (int i = 0; i < map.count; ++i) width = std::max<size_t>(width, map.drives[i].folder.length);
  for (int i = 0; i < map.count; ++i) {
    const drives::Drive& drive = map.drives[i];
    Message source;
    drives::AddSource(map, drive, source);
    text += std::string("  ") + drive.letter + ": " + drive.folder.CStr();
    text += std::string(width - drive.folder.length + 2, ' ') + "(" + source.Text() + ")\n";
  }
  return text;
}

}  // namespace drive_map
