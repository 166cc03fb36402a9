// Writers and readers of TOLVANE.CTL and TOLVANE.CFG.
#include "formats/config_files.h"

#include "formats/door_journal.h"
#include "formats/text_lines.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace {

constexpr char kControlFile[] = "TOLVANE.CTL";
constexpr char kSettingsFile[] = "TOLVANE.CFG";

template <int Max>
void WriteLine(WholeFile& file, const ShortString<Max>& line) {
  WriteTextLine(file, line.text, line.length);
}

// Reads the four values in the order they stand, by the rules the door
// reads them by.
SettingsStatus ReadSettings(GameSettings& settings) {
  TextReader reader;
  SettingsStatus status;
  int error = OpenText(reader, kSettingsFile);
  if (error != dos::kOk) return {SettingsStatus::kUnreadable, 0, error, {}};
  GameSettings read = settings;
  if (!ReadNumberField(reader, read.WordsPerDay)) status = {SettingsStatus::kBadNumber, 1, 0, {}};
  SkipLine(reader);
  if (status.ok() && !ReadNumberField(reader, read.PointLoss))
    status = {SettingsStatus::kBadNumber, 2, 0, {}};
  SkipLine(reader);
  read.ShowWord = static_cast<char>(ReadCharacterField(reader));
  SkipLine(reader);
  ReadTextField(reader, read.CategoryDirectory);
  SkipLine(reader);
  // Lines that end in LF alone are the root of whatever else looks wrong:
  // the door reads the first number and takes the rest as missing.
  if (reader.bare_line_feed) status = {SettingsStatus::kBareLineFeeds, 0, 0, read};
  if (reader.error != dos::kOk) status = {SettingsStatus::kUnreadable, 0, reader.error, {}};
  CloseText(reader);
  if (status.ok()) settings = read;
  return status;
}

// The ten lines of TOLVANE.CTL into the new file.
void WriteControlFile(WholeFile& file, const ControlLines& lines) {
  WriteLine(file, lines.SysopFirst);
  WriteLine(file, lines.SysopLast);
  WriteLine(file, lines.BbsName);
  WriteLine(file, lines.BbsType);
  WriteLine(file, lines.ComPort);
  WriteLine(file, lines.Mono);
  WriteTextLine(file, "STATUS ON");
  WriteTextLine(file, "STATFORE 15");
  WriteTextLine(file, "STATBACK 1");
  WriteTextLine(file, "COLOR1");
}

void WriteSettingsLines(WholeFile& file, const GameSettings& settings) {
  WriteNumberLine(file, settings.WordsPerDay);
  WriteNumberLine(file, settings.PointLoss);
  WriteTextLine(file, &settings.ShowWord, 1);
  WriteLine(file, settings.CategoryDirectory);
}

// The TOLVANE.CTL that was there before a save, copied into a temporary
// file beside it, to put back should the save fail halfway; empty when
// there was none.
dos::Path kept_control;

int KeepControlFile() {
  kept_control.Clear();
  bool exists = false;
  int error = LookFor(kControlFile, exists);
  if (error != dos::kOk || !exists) return error;
  return CopyToTemporary(kControlFile, "", kept_control);
}

void DropKeptControl() {
  if (!kept_control.Empty()) dos::Erase(kept_control.CStr());
  kept_control.Clear();
}

// Puts the old TOLVANE.CTL back in place of the new one; the DOS error code.
int RestoreControlFile() {
  int error = kept_control.Empty() ? dos::Erase(kControlFile)
                                   : dos::ReplaceFile(kept_control.CStr(), kControlFile);
  if (error == dos::kOk) kept_control.Clear();
  return error != dos::kOk ? error : dos::CommitDirectory("");
}

[[noreturn]] void FailSave(WholeFile& control, WholeFile& settings, const WholeFile& failed) {
  int error = failed.error;
  FileName name = failed.name;
  DiscardWholeFile(control);
  DiscardWholeFile(settings);
  DropKeptControl();
  FailOnFile("Cannot write", name.CStr(), error);
}

// What the door reads from a TOLVANE.CFG whose lines end in LF alone, and
// how to mend it.
void DescribeBareLineFeeds(const GameSettings& door_reads, ShortString<255>& text) {
  text.Append(" ends its lines in LF alone, not CR LF: the door reads words per day ");
  text.AppendNumber(door_reads.WordsPerDay);
  text.Append(", point loss ");
  text.AppendNumber(door_reads.PointLoss);
  if (door_reads.ShowWord == kEndOfText) {
    text.Append(", no show-word letter");
  } else {
    text.Append(", show word ");
    text.Append(door_reads.ShowWord);
  }
  text.Append(door_reads.CategoryDirectory.Empty() ? ", no category directory" : ", a wrong category directory");
  text.Append(". Save it with CR LF line ends, or ");
  text.Append(kRewriteKeys);
}


}  // namespace

void WriteSettingsFile(const GameSettings& settings) {
  WholeFile file;
  BeginWholeFile(file, kSettingsFile);
  WriteSettingsLines(file, settings);
  FinishWholeFile(file);
}

void SaveConfiguration(const ControlLines& lines, const GameSettings& settings) {
  WholeFile control, game;
  int kept = KeepControlFile();
  if (kept != dos::kOk) FailOnFile("Cannot keep a copy of", kControlFile, kept);
  BeginWholeFile(control, kControlFile);
  WriteControlFile(control, lines);
  CommitWholeFile(control);
  if (control.error != dos::kOk) FailSave(control, game, control);
  BeginWholeFile(game, kSettingsFile);
  WriteSettingsLines(game, settings);
  CommitWholeFile(game);
  if (game.error != dos::kOk) FailSave(control, game, game);
  // Both new files are whole on the disk: the journal names them, and then
  // they take the old files' places.
  Journal journal;
  journal.kind = Journal::kReplacement;
  if (dos::GetCurrentDirectory(journal.directory) != dos::kOk)
    FailAndHalt("Cannot read the current directory.");
  journal.files = 2;
  journal.temporary[0] = TemporaryOwnName(control.temporary);
  journal.target[0] = kControlFile;
  journal.temporary[1] = TemporaryOwnName(game.temporary);
  journal.target[1] = kSettingsFile;
  int error = WriteJournal("", journal);
  if (error != dos::kOk) {
    DiscardWholeFile(control);
    DiscardWholeFile(game);
    DropKeptControl();
    FailOnFile("Cannot write", kJournalFile, error);
  }
  ReplaceWholeFile(control);
  if (control.error == dos::kOk) ReplaceWholeFile(game);
  if (control.error != dos::kOk || game.error != dos::kOk) {
    // Taken back when the old TOLVANE.CTL is in its place again; else the
    // journal stays, and the next run finishes the save.
    const WholeFile& failed = control.error != dos::kOk ? control : game;
    bool undone = control.error != dos::kOk || RestoreControlFile() == dos::kOk;
    if (!undone) FailOnFile("Cannot write", failed.name.CStr(), failed.error);
    EraseJournal("");
    FailSave(control, game, failed);
  }
  // Both are in place; that the directory is not known to be on the disk
  // is said, and the next run finds nothing left to do.
  DropKeptControl();
  error = dos::CommitDirectory("");
  if (error == dos::kOk) error = EraseJournal("");
  if (error != dos::kOk) FailOnFile("Cannot make sure of", kSettingsFile, error);
}

SettingsStatus ReadSettingsFile(GameSettings& settings) { return ReadSettings(settings); }

void DescribeSettingsStatus(const SettingsStatus& status, ShortString<255>& text) {
  text = kSettingsFile;
  switch (status.code) {
    case SettingsStatus::kRead:
      break;
    case SettingsStatus::kBadNumber:
      text.Append(" line ");
      text.Append(static_cast<char>('0' + status.line));
      text.Append(" holds no whole number from -32768 to 32767");
      break;
    case SettingsStatus::kUnreadable:
      text.Append(" cannot be read: ");
      text.Append(dos::ErrorText(status.dos_error));
      break;
    case SettingsStatus::kBareLineFeeds:
      DescribeBareLineFeeds(status.door_reads, text);
      break;
  }
}
