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

}  // namespace

void WriteControlFile(const ControlLines& lines) {
  WholeFile file;
  BeginWholeFile(file, kControlFile);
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
  FinishWholeFile(file);
}

void WriteSettingsFile(const GameSettings& settings) {
  WholeFile file;
  BeginWholeFile(file, kSettingsFile);
  WriteNumberLine(file, settings.WordsPerDay);
  WriteNumberLine(file, settings.PointLoss);
  WriteTextLine(file, &settings.ShowWord, 1);
  WriteLine(file, settings.CategoryDirectory);
  FinishWholeFile(file);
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
