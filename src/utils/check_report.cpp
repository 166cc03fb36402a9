// The table of findings, and the lines they are written in.
#include "utils/check_report.h"

#include "platform/short_string.h"

namespace {

// One finding's row: the kind sets the tag its first line gets and whether CountOnly tallies it,
// and the text is a template whose marks {F}, {D}, {E}, {A}, {B} and {C} Compose fills from a
// Said.
struct FindingText {
  LineKind kind;
  const char* text;
};

// One-letter names for the four kinds, so that each row of kTexts stays short.
constexpr LineKind P = LineKind::kProblem, W = LineKind::kWarning, N = LineKind::kNote,
                   L = LineKind::kPlain;

// In the order of the enumeration. A ~ is a blank the lines are not broken
// at, so that a command stays whole.
constexpr FindingText kTexts[] = {
    {L, "Door: {F}"},
    {L, "{D}"},
    {W, "No drive map is set: C: stands for the host's root, so a path the tools store is "
        "right only where the DOS emulator mounts that as C:. See tl-utils~--drives."},
    {W, "\"{D}\" in the door's path {F} is no DOS name: the door cannot open a category "
        "directory below it. Map a drive onto the door's folder (TOLVANE_DRIVES)."},
    {W, "The door's path {F} is so long that its CATEGORY passes the 80 characters "
        "TOLVANE.CFG holds. Map a drive onto the door's folder (TOLVANE_DRIVES)."},
    {W, "The door's path {F}: {D}."},

    {P, "{F} is missing: the door has no control file, and A adds no categories. "
        "Mend: tl-utils, C, then X."},
    {P, "{F} cannot be read: {D}. Mend: remove it, then tl-utils, C, then X."},
    {P, "{F} ends its lines in {D}, not CR~LF: the door may not tell them apart. "
        "Mend: save it with CR~LF line ends, or tl-utils, C, then X."},
    {P, "{F} has {A} lines, not ten: the door misses the rest. Mend: tl-utils, C, then X."},
    {P, "{F} line {A} is not the {D} line the door looks for there. "
        "Mend: tl-utils, C, then X."},
    {W, "{F} line {A}, \"{D}\", is no line the tools write; how the door takes it is not "
        "known."},
    {W, "{F} line {A} is longer than the 80 characters the tools write."},
    {W, "{F} goes on after its tenth line; the tools write ten."},
    {W, "{F} ends without CR~LF after its last line."},
    {L, "{F}: ten lines, as the tools write them."},

    {P, "{F} is missing: the door has no game settings, and A adds no categories. "
        "Mend: tl-utils, C, then X."},
    {P, "{F} cannot be read: {D}. Mend: remove it, then tl-utils, C, then X."},
    {P, "{D}."},
    {P, "{D}: how the door reads it is not known. Mend: tl-utils, C, then X."},
    {P, "{F} has {A} of its three or four lines: the door reads 0 for a number that is "
        "missing and no letter for show-word. Mend: tl-utils, C, then X."},
    {W, "{F} line 3, \"{D}\", is neither Y nor N; how the door takes it is not known."},
    {W, "{F} is not as the tools write it (blanks, signs, leading zeros or more lines); "
        "they read {D} from it."},
    {N, "{F} is of the first release (three lines): the door keeps its words beside it. "
        "tl-convert moves them into CATEGORY, the current layout."},
    {L, "{F}: category directory {D}."},
    {P, "{F} line 4 names {D}, which the door cannot open: {E}. Mend: map a drive onto the "
        "door's folder (TOLVANE_DRIVES), then tl-utils, C, then X."},
    {P, "{F} line 4 names {D}, and there is no such directory: the door finds no words. "
        "Mend: map the drives as when it was made, or tl-utils, C, then X."},
    {W, "{F} line 4 names {D}, which belongs to the door in {E}: an addition in either "
        "door changes the other's words."},
    {N, "{F} line 4 names {D}, outside this door's directory."},
    {N, "The category directory is not checked until {F} is mended."},
    {P, "First-release files lie beside the door ({D}): the door takes its words from {E}, "
        "not from them. Mend: tl-convert moves them there."},
    {P, "First-release files lie beside the door ({D}): the door takes its words from {E}, "
        "not from them. tl-convert refuses to move them there, for a different file of the "
        "same name is in the way: {F}. Mend: move each out of {E}, then tl-convert."},

    {W, "{F} is missing: the category directory holds no copy of the category archive. "
        "tl-utils copies it there with C."},
    {W, "{F} is missing: the door has no words yet. tl-utils adds category files with A."},
    {P, "{F} cannot be read: {D}: the door finds no words."},
    {W, "{F} ends in {A} bytes that make no whole 13-byte record: the door passes over them, "
        "and the next addition writes over them."},
    {L, "{F}: category files catalogued: {A}."},
    {P, "{F} record {A}, \"{D}\", {E}: the door cannot open it as a file of the category "
        "directory. Mend: tl-utils~--remove~\"{D}\"."},
    {W, "{F} record {A}, \"{D}\", is not in upper case, as A stores names: A would add the "
        "file once more."},
    {P, "{F} record {A} has a length byte of {B}, more than 12: the door cannot read its "
        "name. Mend: put back a TOLVANE.CAT from a backup."},
    {P, "{F} names {D} {A} times: the door counts its words as often. "
        "Mend: tl-utils~--remove~{D} takes out one."},
    {W, "{F} holds too many names alike for the check of names catalogued twice."},
    {N, "{A} more findings in {F} are not shown."},
    {P, "{F} is catalogued but missing: the door finds no words in it. "
        "Mend: put it back, or tl-utils~--remove~{D}."},
    {P, "{F} is catalogued but cannot be read: {E}. Mend: make it readable, or "
        "tl-utils~--remove~{D}."},
    {P, "{F}: {E}; the door may open either of them."},
    {P, "{F} is catalogued but is no plain file: the door finds no words in it. "
        "Mend: tl-utils~--remove~{D}."},
    {W, "{F} is {A} bytes, {B} over whole 102-byte word records: is it a text word list? "
        "The door counts {C} words in it."},
    {P, "{F} holds more than 32767 words, more than the word total counts. "
        "Mend: tl-utils~--remove~{D}."},

    {P, "{F} is missing, though the catalogue is there: the door takes the word total as 0. "
        "Mend: tl-utils~--recount."},
    {P, "{F} holds no whole number from -32768 to 32767: A adds nothing, and how the door "
        "reads it is not known. Mend: tl-utils~--recount."},
    {P, "{F} holds {A}, but the catalogued files hold {B} words: the door counts with the "
        "wrong total. Mend: tl-utils~--recount."},
    {P, "The catalogued files hold {A} words, more than {F} can hold (32767). "
        "Mend: tl-utils~--remove some of them."},
    {N, "{F} holds {A}; the sum cannot be checked while catalogued files cannot be counted."},
    {W, "{F} is not as the tools write it (one number and CR~LF)."},
    {L, "{F}: {A}, the sum of the catalogued files' words."},
    {P, "{F} cannot be read: {D}: A stops, and how the door reads it is not known. "
        "Mend: remove it, then tl-utils~--recount."},
    {W, "{F} is read-only: the door reads it, but tl-utils cannot rewrite it: {D} ends with "
        "an error. Make it writable."},

    {W, "{F}: {D} was left half-done by a stopped run; the next run of tl-utils or "
        "tl-convert finishes it."},
    {P, "{F} holds no change these tools make: tl-utils and tl-convert stop until it goes. "
        "Mend: if no tool is at work in this door, erase it."},
    {W, "Temporary files {F} lie in {D}: a stopped run left them, and the next run of "
        "tl-utils clears them."},
    {W, "Files {F} lie in {D}: old files that a stopped DOS run kept aside while it replaced "
        "them. If a door file is missing, rename one back to it; else erase them."},
    {N, "Players' files: {D}."},

    {P, "Another tool is at work in the door {F}: nothing was checked. Try again when it "
        "is done.{E}"},
    {L, "The door is whole."},
    {L, "The door is whole; {A} warning(s) above."},
    {P, "{A} problem(s) and {B} warning(s) above: the door is not whole."},

    {P, "Another tool is at work in the door {F}: nothing was changed. Try again when it "
        "is done.{E}"},
    {N, "{D}"},
    {P, "{F} is missing: the door has no category directory yet. Nothing was changed."},
    {P, "{D}. Nothing was changed."},
    {P, "The category directory {F} cannot be entered: {D}. Nothing was changed."},
    {P, "{F} is catalogued but cannot be counted: {E}. Nothing was written: put it back, "
        "or take it out with tl-utils~--remove~{D}."},
    {P, "The catalogued files hold {A} words, more than TOLVANE.SIZ can hold (32767). "
        "Nothing was written."},
    {L, "{F}: the word total was {D}, is now {A} ({B} catalogued files)."},
    {P, "{D} is not in {F}. Nothing was changed."},
    {L, "{D} is out of {F}; the word total is now {B} ({A} words fewer)."},
    {W, "{D} is out of {F}. {E}: the word total is now {B}, the sum of the other catalogued "
        "files' words."},
    {W, "{D} is out of {F}. {E}, and not every other catalogued file can be counted: "
        "TOLVANE.SIZ stays as it was. Run tl-utils~--recount once they can."},
};

// Compose turns each ~ of a template into this byte; WriteWrapped breaks lines only at ' ', so it
// never breaks here, and it turns the byte back into a blank as each line is built.
constexpr char kFixedBlank = 1;  // a ~ of the table, in the composed text
constexpr int kWidth = 79;  // a line as long as the row is wrapped twice by some terminals

// Problems and warnings tallied by CountOnly; every Report adds to them until ResetCounts clears
// them.
ReportCounts counts;

// The prefix of a finding's first line; its length also sets how far WriteWrapped indents the
// lines after it.
const char* TagOf(LineKind kind) {
  switch (kind) {
    case LineKind::kProblem: return "Problem: ";
    case LineKind::kWarning: return "Warning: ";
    case LineKind::kNote: return "Note: ";
    case LineKind::kPlain: break;
  }
  return "";
}

// The text with its marks filled in, at most `room` bytes.
int Compose(const char* text, const Said& said, char* out, int room) {
  // n counts the bytes written, and every write checks it against room, so a long result is cut
  // rather than overrunning out; out gets no terminating zero, and the returned length is its only
  // end.
  int n = 0;
  auto put = [&](const char* s) {
    while (*s != 0 && n < room) out[n++] = *s++;
  };
  for (const char* c = text; *c != 0; ++c) {
    // Anything but a three-character mark {X} is copied a byte at a time; testing c[1] for zero
    // before reading c[2] keeps a '{' at the very end from reading past the text.
    if (c[0] != '{' || c[1] == 0 || c[2] != '}') {
      if (n < room) out[n++] = *c == '~' ? kFixedBlank : *c;
      continue;
    }
    // Only the template's own ~ become fixed blanks; a ~ or blank inside a filled value is copied
    // as it stands. With file "TOLVANE.CTL" and a = 7, "{F} has {A} lines" becomes "TOLVANE.CTL
    // has 7 lines".
    ShortString<12> number;
    switch (c[1]) {
      case 'F': put(said.file); break;
      case 'D': put(said.detail); break;
      case 'E': put(said.more); break;
      case 'A': number.AppendNumber(said.a); put(number.CStr()); break;
      case 'B': number.AppendNumber(said.b); put(number.CStr()); break;
      case 'C': number.AppendNumber(said.c); put(number.CStr()); break;
      // An unknown letter writes nothing, yet its three characters are still skipped.
      default: break;
    }
    // Moves onto the closing brace; the loop's ++c then steps past it.
    c += 2;
  }
  return n;
}

// Writes the text in lines of at most kWidth columns, broken at blanks; a
// word longer than a line (a long path) stands whole on a line of its own.
void WriteWrapped(LineKind kind, const char* text, int length) {
  const char* tag = TagOf(kind);
  int indent = 0;
  while (tag[indent] != 0) ++indent;
  // Later lines line up under the text after the tag: "Warning: " gives nine blanks, "Note: " six,
  // and a plain line, having no tag, two.
  if (indent == 0) indent = 2;
  ShortString<255> line;
  line.Append(tag);
  int at = 0;
  // An empty text reports no line at all, not even the tag.
  while (at < length) {
    // The first line has kWidth less the tag, 70 columns after "Problem: "; later lines have as
    // much, since the indent is as long as the tag. A plain line gets 79, then 77.
    int room = kWidth - line.length;
    int end = at + room < length ? at + room : length;
    // A break is looked for only when text remains past this line; the search starts at text[end]
    // itself, so a blank just past the room leaves the line exactly full.
    if (end < length) {
      int blank = end;
      while (blank > at && text[blank] != ' ') --blank;
      // With no blank after the line's start, the word runs on to the next blank or the end, and
      // the line comes out longer than kWidth rather than cut.
      if (blank > at) end = blank;
      else
        while (end < length && text[end] != ' ') ++end;  // a word longer than the line
    }
    // Only the bytes just appended are scanned for fixed blanks, leaving the tag or indent as it
    // is.
    int from = line.length;
    line.Append(text + at, end - at);
    for (int i = from; i < line.length; ++i)
      if (line.text[i] == kFixedBlank) line.text[i] = ' ';
    ReportLine(kind, line.CStr());
    // Blanks at the break are skipped, so no later line begins with one.
    at = end;
    while (at < length && text[at] == ' ') ++at;
    line.Clear();
    for (int i = 0; i < indent; ++i) line.Append(' ');
  }
}

}  // namespace

// kTexts is indexed by the finding's enumeration value, so a finding added without a text, or a
// text without a finding, stops the build here; a row in the wrong place is not caught.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<int>(Finding::kRemovedTotalKept) + 1,
              "one text for each finding");

// Read from the table, so changing a row's kind changes both its tag and whether CountOnly counts
// it.
LineKind KindOf(Finding finding) { return kTexts[static_cast<int>(finding)].kind; }

// Tallies a finding without writing it; Report calls it before writing each finding.
void CountOnly(Finding finding) {
  LineKind kind = KindOf(finding);
  // kNotWhole, though of the problem kind, is never added to the problems; notes and plain lines
  // are counted nowhere.
  if (kind == LineKind::kProblem && finding != Finding::kNotWhole) ++counts.problems;
  if (kind == LineKind::kWarning) ++counts.warnings;
}

// Counts first, then composes into the buffer and writes it wrapped under the finding's tag.
void Report(Finding finding, const Said& said) {
  CountOnly(finding);
  // A composition longer than this buffer is cut at 600 bytes, mid-word if it must be.
  char text[600];
  int length = Compose(kTexts[static_cast<int>(finding)].text, said, text, sizeof text);
  WriteWrapped(KindOf(finding), text, length);
}

// Fills only file and detail; the numbers and more stay as a default-constructed Said holds them.
void Report(Finding finding, const char* file, const char* detail) {
  Said said;
  said.file = file;
  said.detail = detail;
  Report(finding, said);
}

// Returns a copy, so later Reports do not change what the caller holds.
ReportCounts CountsSoFar() { return counts; }
// Zeroes both tallies; without it a second check in the same process would add to the first one's
// figures.
void ResetCounts() { counts = ReportCounts{}; }
