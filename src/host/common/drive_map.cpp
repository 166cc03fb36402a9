// The drive map's parser, its sources, and its messages.
#include "host/common/drive_map.h"

namespace drives {
namespace {

// '\r' counts as a blank, so lines of a file with CRLF endings trim clean.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A piece of the text being parsed: an entry or a line.
struct Piece {
  // Not NUL-ended; length alone bounds it.
  const char* text;
  int length;
};

Piece Trim(Piece piece) {
  while (piece.length > 0 && IsBlank(piece.text[0])) {
    ++piece.text;
    --piece.length;
  }
  while (piece.length > 0 && IsBlank(piece.text[piece.length - 1])) --piece.length;
  return piece;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One "X=folder" entry, blanks around the letter, the = and the folder
// allowed. False with the reason when it maps no drive.
bool ParseEntry(Piece entry, const FolderRules& rules, Drive& drive, Message& why) {
  // The letter is the first byte. Rest is what follows it, trimmed, and must start with '='. The
  // folder is what follows '=', trimmed. "c = /srv" gives 'C', "= /srv" and "/srv".
  char letter = entry.length > 0 ? Upper(entry.text[0]) : 0;
  Piece rest = Trim({entry.text + 1, entry.length > 0 ? entry.length - 1 : 0});
  Piece folder = Trim({rest.text + 1, rest.length > 0 ? rest.length - 1 : 0});
  bool holds_separator = false;
  // A drives-file line may hold ';' in its folder, and such a line is refused here.
  for (int i = 0; i < folder.length; ++i) holds_separator = holds_separator || folder.text[i] == ';';
  const char* problem = nullptr;       // of the entry
  const char* folder_problem = nullptr;  // of the drive's directory
  if (letter < 'A' || letter > 'Z' || rest.length == 0 || rest.text[0] != '=') {
    problem = " maps no drive";
  } else if (holds_separator) {
    problem = ": a directory whose name holds ; cannot be mapped";
  } else if (folder.length > ShortString<255>::kMax) {
    folder_problem = "is longer than 255 bytes";
  } else {
    drive.letter = letter;
    drive.folder.AssignCut(folder.text, folder.length);  // no longer: checked above
    folder_problem = rules.problem(drive.folder.CStr());
    if (folder_problem == nullptr) return true;
  }
  // The entry is quoted as the caller trimmed it. A problem of the entry follows the quote
  // directly, and a folder problem follows the drive's letter.
  why.Add('"').Add(entry.text, entry.length).Add('"');
  if (problem != nullptr) {
    why.Add(problem);
  } else {
    why.Add(": the directory of drive ").Add(letter).Add(": ").Add(folder_problem);
  }
  return false;
}

// Adds the drive unless its letter is mapped already; false with the reason.
bool AddDrive(Map& map, const Drive& drive, Message& why) {
  // Each letter is added at most once, so count never passes the 26 slots. The message names where
  // both entries were written.
  for (int i = 0; i < map.count; ++i) {
    if (map.drives[i].letter != drive.letter) continue;
    why.Add("drive ").Add(drive.letter).Add(": is mapped twice (");
    AddSource(map, map.drives[i], why);
    why.Add(", and ");
    AddSource(map, drive, why);
    why.Add(')');
    return false;
  }
  map.drives[map.count++] = drive;
  return true;
}

// The next piece of text up to the separator (or the end); false at the end.
bool NextPiece(const char*& at, char separator, Piece& piece) {
  // A null `at` marks the end. "a;" gives "a" and then an empty piece; "" gives one empty piece.
  if (at == nullptr) return false;
  piece.text = at;
  piece.length = 0;
  while (at[piece.length] != 0 && at[piece.length] != separator) ++piece.length;
  at = at[piece.length] != 0 ? at + piece.length + 1 : nullptr;
  return true;
}

}  // namespace

// The map is reset first. On failure it keeps the drives added before the bad entry, and message
// is replaced whole.
bool FromVariable(const char* text, const FolderRules& rules, Map& map, Message& message) {
  map = Map();
  map.kind = Map::Kind::kVariable;
  Piece piece;
  for (const char* at = text; NextPiece(at, ';', piece);) {
    Piece entry = Trim(piece);
    if (entry.length == 0) continue;
    Drive drive;
    Message why;
    if (ParseEntry(entry, rules, drive, why) && AddDrive(map, drive, why)) continue;
    message.Clear();
    message.Add("TOLVANE_DRIVES: ").Add(why).Add("; write the drives as ").Add(rules.example);
    message.Add(", separated by ;");
    return false;
  }
  return true;
}

// Every line counts toward number, blank and comment lines included, so the number in a message
// matches the line in the file. A '#' after leading blanks still marks a comment.
bool FromFile(const char* path, const char* contents, const FolderRules& rules, Map& map,
              Message& message) {
  map = Map();
  map.kind = Map::Kind::kFile;
  map.file.AssignCut(path);  // named in messages
  Piece piece;
  int number = 0;
  for (const char* at = contents; NextPiece(at, '\n', piece);) {
    ++number;
    Piece line = Trim(piece);
    if (line.length == 0 || line.text[0] == '#') continue;
    Drive drive;
    drive.line = number;
    Message why;
    if (ParseEntry(line, rules, drive, why) && AddDrive(map, drive, why)) continue;
    message.Clear();
    message.Add(path).Add(", line ").AddNumber(number).Add(": ").Add(why);
    message.Add("; write one drive a line as ").Add(rules.example);
    message.Add(" (a line that begins with # is a comment)");
    return false;
  }
  return true;
}

void AddSource(const Map& map, const Drive& drive, Message& out) {
  switch (map.kind) {
    case Map::Kind::kVariable: out.Add("TOLVANE_DRIVES"); break;
    case Map::Kind::kFile: out.Add(map.file.CStr()).Add(", line ").AddNumber(drive.line); break;
    case Map::Kind::kDosemu: out.Add("dosemu2's drive C:, as no map is set"); break;
    case Map::Kind::kDefault: out.Add("the default"); break;
  }
}

// letter is always 'A' to 'Z' from ParseEntry, so the index stays in range.
dos::DriveFolders FoldersOf(const Map& map) {
  dos::DriveFolders folders;
  for (int i = 0; i < map.count; ++i)
    folders.folder[map.drives[i].letter - 'A'] = map.drives[i].folder.CStr();
  return folders;
}

// The assumed flag is set before InitDrives runs. On kUnnameable, name holds the component DOS
// cannot take, and it is quoted in the message.
bool StartDrives(const Map& map, const char* host_cwd, const FolderRules& rules, Message& message) {
  dos::SetDrivesAssumed(map.kind == Map::Kind::kDefault);
  ShortString<255> name;
  dos::StartProblem problem = dos::InitDrives(FoldersOf(map), host_cwd, name);
  if (problem == dos::StartProblem::kNone) return true;
  SayStartProblem(problem, host_cwd, name.CStr(), map, rules, message);
  return false;
}

bool StartFromVariable(const char* text, const char* host_cwd, const FolderRules& rules, Message& message) {
  Map map;
  return FromVariable(text, rules, map, message) && StartDrives(map, host_cwd, rules, message);
}

// For kNoDrive the file is named only for a file map; the variable is named for every other kind,
// the default included.
void SayStartProblem(dos::StartProblem problem, const char* host_cwd, const char* name,
                     const Map& map, const FolderRules& rules, Message& message) {
  message.Clear();
  message.Add("the current directory ").Add(host_cwd);
  switch (problem) {
    case dos::StartProblem::kNone:
      break;
    case dos::StartProblem::kNoDrive:
      message.Add(" lies on no DOS drive; map a drive to it or above it in ");
      message.Add(map.kind == Map::Kind::kFile ? map.file.CStr() : "TOLVANE_DRIVES");
      message.Add(" (as ").Add(rules.example).Add(')');
      break;
    case dos::StartProblem::kTooLong:
      message.Add(" is too long for a DOS path");
      break;
    case dos::StartProblem::kUnnameable:
      message.Add(" holds the name \"").Add(name).Add("\", which DOS cannot name");
      break;
  }
}

}  // namespace drives
