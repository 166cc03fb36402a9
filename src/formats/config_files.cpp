// Writers and readers of TOLVANE.CTL and TOLVANE.CFG.
#include "formats/config_files.h"

#include "formats/text_lines.h"
#include "platform/dos.h"

namespace {

constexpr const char* kControlFile = "TOLVANE.CTL";
constexpr const char* kSettingsFile = "TOLVANE.CFG";

template <int Max>
void WriteLine(WholeFile& file, const ShortString<Max>& line) {
  WriteTextLine(file, line.text, line.length);
}

// Reads the three values that both releases of TOLVANE.CFG begin with, and
// the fourth line when asked to.
SettingsStatus ReadSettings(GameSettings& settings, bool with_directory) {
  TextReader reader;
  SettingsStatus status;
  int error = OpenText(reader, kSettingsFile);
  if (error != dos::kOk) return {SettingsStatus::kUnreadable, 0, error};
  GameSettings read = settings;
  if (!ReadNumberField(reader, read.WordsPerDay)) status = {SettingsStatus::kBadNumber, 1, 0};
  SkipLine(reader);
  if (status.ok() && !ReadNumberField(reader, read.PointLoss))
    status = {SettingsStatus::kBadNumber, 2, 0};
  SkipLine(reader);
  read.ShowWord = static_cast<char>(ReadCharacterField(reader));
  SkipLine(reader);
  if (with_directory) {
    ReadTextField(reader, read.CategoryDirectory);
    SkipLine(reader);
  }
  if (status.ok() && reader.error != dos::kOk) status = {SettingsStatus::kUnreadable, 0, reader.error};
  CloseText(reader);
  if (status.ok()) settings = read;
  return status;
}

void WriteControlLines(WholeFile& file, const ControlLines& lines) {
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

// The TOLVANE.CTL that was there before a save, to put back should the save
// fail halfway. The door's control file is ten short lines; one this large
// is no control file.
constexpr int kKeptControlMax = 8192;
char kept_control[kKeptControlMax];
int kept_length = -1;  // -1: there was none

// Reads the old TOLVANE.CTL into kept_control; the DOS error code.
int KeepControlFile() {
  kept_length = -1;
  if (!FileExists(kControlFile)) return dos::kOk;
  dos::Handle handle = -1;
  int error = dos::Open(kControlFile, dos::Access::kRead, handle);
  if (error != dos::kOk) return error;
  uint32_t size = 0;
  uint16_t moved = 0;
  error = dos::FileSize(handle, size);
  if (error == dos::kOk && size > kKeptControlMax) error = dos::kFileTooLarge;
  if (error == dos::kOk) error = dos::Read(handle, kept_control, kKeptControlMax, moved);
  int closed = dos::Close(handle);
  if (error == dos::kOk) error = closed;
  if (error == dos::kOk) kept_length = moved;
  return error;
}

// Puts the old TOLVANE.CTL back in place of the new one.
void RestoreControlFile() {
  if (kept_length < 0) {
    dos::Erase(kControlFile);
    return;
  }
  WholeFile file;
  BeginWholeFile(file, kControlFile);
  WriteWholeFile(file, kept_control, kept_length);
  CommitWholeFile(file);
  ReplaceWholeFile(file);
  DiscardWholeFile(file);
}

[[noreturn]] void FailSave(WholeFile& control, WholeFile& settings, const WholeFile& failed) {
  int error = failed.error;
  FileName name = failed.name;
  DiscardWholeFile(control);
  DiscardWholeFile(settings);
  FailOnFile("Cannot write", name.CStr(), error);
}

}  // namespace

void WriteControlFile(const ControlLines& lines) {
  WholeFile file;
  BeginWholeFile(file, kControlFile);
  WriteControlLines(file, lines);
  FinishWholeFile(file);
}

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
  WriteControlLines(control, lines);
  CommitWholeFile(control);
  if (control.error != dos::kOk) FailSave(control, game, control);
  BeginWholeFile(game, kSettingsFile);
  WriteSettingsLines(game, settings);
  CommitWholeFile(game);
  if (game.error != dos::kOk) FailSave(control, game, game);
  // Both new files are whole on the disk: now the two replacements.
  ReplaceWholeFile(control);
  if (control.error != dos::kOk) FailSave(control, game, control);
  ReplaceWholeFile(game);
  if (game.error != dos::kOk) {
    RestoreControlFile();
    FailSave(control, game, game);
  }
  int error = dos::CommitDirectory("");
  if (error != dos::kOk) FailOnFile("Cannot make sure of", kSettingsFile, error);
}

SettingsStatus ReadSettingsFile(GameSettings& settings) { return ReadSettings(settings, true); }

SettingsStatus ReadFirstReleaseSettings(GameSettings& settings) {
  return ReadSettings(settings, false);
}

void DescribeSettingsStatus(const SettingsStatus& status, ShortString<80>& text) {
  text = kSettingsFile;
  if (status.code == SettingsStatus::kBadNumber) {
    text.Append(" line ");
    text.Append(static_cast<char>('0' + status.line));
    text.Append(" holds no whole number from -32768 to 32767");
  } else if (status.code == SettingsStatus::kUnreadable) {
    text.Append(" cannot be read: ");
    text.Append(dos::ErrorText(status.dos_error));
  }
}
