// The drive map's sources, tried in order, and the parser of their lines:
// one "X=/path" a drive, a line each in a file (blank lines and lines that
// begin with # say nothing), separated by ; in TOLVANE_DRIVES.
#include "host/posix/drive_map.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace drive_map {
namespace {

constexpr size_t kFileMax = 64 * 1024;  // far more than 26 drives need

std::string Trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// One "X=/path" entry, blanks around the letter, the = and the path
// allowed. False with the reason when it maps no drive.
bool ParseEntry(const std::string& entry, Drive& drive, std::string& why) {
  char letter = entry.empty() ? 0 : entry[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  std::string rest = entry.size() > 1 ? Trim(entry.substr(1)) : "";
  if (letter < 'A' || letter > 'Z' || rest.empty() || rest[0] != '=') {
    why = "\"" + entry + "\" maps no drive";
    return false;
  }
  drive.letter = letter;
  drive.path = Trim(rest.substr(1));
  if (drive.path.empty() || drive.path[0] != '/') {
    why = "\"" + entry + "\": the directory of drive " + letter + ": must be a full path, " +
          "beginning with /";
    return false;
  }
  if (drive.path.find(';') != std::string::npos) {
    why = "\"" + entry + "\": a directory whose name holds ; cannot be mapped";
    return false;
  }
  return true;
}

// Adds the drive unless its letter is mapped already; false with the reason.
bool Add(Map& map, const Drive& drive, std::string& why) {
  for (const Drive& earlier : map.drives) {
    if (earlier.letter != drive.letter) continue;
    why = std::string("drive ") + drive.letter + ": is mapped twice (" + earlier.source +
          ", and " + drive.source + ")";
    return false;
  }
  map.drives.push_back(drive);
  return true;
}

bool FromVariable(const std::string& text, Map& map, std::string& message) {
  map = {{}, "TOLVANE_DRIVES"};
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = Trim(text.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    Drive drive{0, {}, "TOLVANE_DRIVES"};
    std::string why;
    if (ParseEntry(entry, drive, why) && Add(map, drive, why)) continue;
    message = "TOLVANE_DRIVES: " + why + "; write the drives as C=/host/dir, separated by ;";
    return false;
  }
  return true;
}

enum class Read { kDone, kAbsent, kFailed };

// The whole file; a name that is not there is absence, any other failure
// to read it is a failure with a message.
Read ReadWhole(const std::string& path, std::string& contents, std::string& message) {
  // Not blocked by a pipe under that name: only a plain file is read.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Read::kAbsent;
    message = "cannot read the drive map " + path + ": " + std::strerror(errno);
    return Read::kFailed;
  }
  struct stat st;
  const char* problem = nullptr;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    problem = "it is not a plain file";
  } else if (static_cast<size_t>(st.st_size) > kFileMax) {
    problem = "it is too large for a drive map";
  }
  char buffer[4096];
  while (error == 0 && problem == nullptr) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n > 0) contents.append(buffer, static_cast<size_t>(n));
    if (contents.size() > kFileMax) problem = "it is too large for a drive map";
  }
  close(fd);
  if (error == 0 && problem == nullptr) return Read::kDone;
  message = "cannot read the drive map " + path + ": " +
            (problem != nullptr ? problem : std::strerror(error));
  return Read::kFailed;
}

Read FromFile(const std::string& path, Map& map, std::string& message) {
  std::string contents;
  Read read = ReadWhole(path, contents, message);
  if (read != Read::kDone) return read;
  map = {{}, path};
  int number = 0;
  for (size_t start = 0; start < contents.size();) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = Trim(contents.substr(start, end - start));
    start = end + 1;
    ++number;
    if (line.empty() || line[0] == '#') continue;
    Drive drive{0, {}, path + ", line " + std::to_string(number)};
    std::string why;
    if (ParseEntry(line, drive, why) && Add(map, drive, why)) continue;
    message = path + ", line " + std::to_string(number) + ": " + why +
              "; write one drive a line as C=/host/dir (# begins a comment)";
    return Read::kFailed;
  }
  // A file of comments alone sets nothing: the next place is tried.
  return map.drives.empty() ? Read::kAbsent : Read::kDone;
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

bool Choose(const Places& places, const std::string& cwd, Map& map, std::string& message) {
  if (!Trim(places.variable).empty()) return FromVariable(places.variable, map, message);
  for (const std::string& file : {places.user_file, places.system_file}) {
    if (file.empty()) continue;
    Read read = FromFile(file, map, message);
    if (read == Read::kFailed) return false;
    if (read == Read::kDone) return true;
  }
  std::string dosemu_c = Canonical(places.dosemu_c);
  if (Below(dosemu_c, cwd)) {
    std::string source = "dosemu2's drive C:, as no map is set";
    map = {{{'C', places.dosemu_c, source}},
           "dosemu2's usual drive C: (" + places.dosemu_c + "), which holds the current directory"};
    return true;
  }
  std::string unset = "TOLVANE_DRIVES";
  for (const std::string& file : {places.user_file, places.system_file}) {
    if (!file.empty()) unset += ", " + file;
  }
  map = {{{'C', "/", "the default"}}, "the default, as no map is set (" + unset + ")", true};
  return true;
}

std::string Text(const Map& map) {
  std::string text;
  for (const Drive& drive : map.drives) {
    if (!text.empty()) text += ';';
    text += std::string(1, drive.letter) + "=" + drive.path;
  }
  return text;
}

std::string Describe(const Map& map) {
  size_t width = 0;
  for (const Drive& drive : map.drives) width = std::max(width, drive.path.size());
  std::string text = "Drive map: " + map.origin + "\n";
  for (const Drive& drive : map.drives) {
    text += "  " + std::string(1, drive.letter) + ": " + drive.path;
    text += std::string(width - drive.path.size() + 2, ' ') + "(" + drive.source + ")\n";
  }
  return text;
}

}  // namespace drive_map
