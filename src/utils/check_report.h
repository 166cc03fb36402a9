// The lines of the door check and of the repairs. Every finding is one text
// of a table, with its kind, the file it names and its figures; a problem's
// text says what the door does with it and how to mend it. A finding is
// broken between words to fit an 80-column terminal, and the lines after
// its first are indented under it, so that each finding reads as one.
#ifndef TOLVANE_UTILS_CHECK_REPORT_H_
#define TOLVANE_UTILS_CHECK_REPORT_H_

#include <cstdint>

#include "platform/report.h"

enum class Finding : uint8_t {
  // Where the door is.
  kDoor,
  kDriveMapLine,
  kDrivesAssumed,
  kDoorPathNotDos,
  kDoorPathTooLong,
  kDoorPathNamesake,
  // TOLVANE.CTL.
  kControlMissing,
  kControlUnreadable,
  kControlBareLineFeeds,
  kControlShort,
  kControlKeyword,
  kControlValue,
  kControlLong,
  kControlExtra,
  kControlUnended,
  kControlWhole,
  // TOLVANE.CFG.
  kSettingsMissing,
  kSettingsUnreadable,
  kSettingsBareLineFeeds,
  kSettingsBadNumber,
  kSettingsShort,
  kSettingsShowWord,
  kSettingsForm,
  kSettingsFirstRelease,
  kSettingsCurrent,
  kCategoryPath,
  kCategoryMissing,
  kCategoryOtherDoor,
  kCategoryElsewhere,
  kCategoryUnknown,
  kFirstReleaseBeside,
  kFirstReleaseInTheWay,
  // The category directory.
  kArchiveMissing,
  kCatalogueMissing,
  kCatalogueUnreadable,
  kCatalogueRemainder,
  kCatalogueWhole,
  kRecordName,
  kRecordLowerCase,
  kRecordLength,
  kRecordTwice,
  kTwiceUnchecked,
  kMoreRecordFindings,
  kFileMissing,
  kFileUnreadable,
  kFileNamesake,
  kFileNotPlain,
  kFileRemainder,
  kFileTooLarge,
  // TOLVANE.SIZ.
  kTotalMissing,
  kTotalInvalid,
  kTotalDiffers,
  kTotalOverflow,
  kTotalUnchecked,
  kTotalForm,
  kTotalWhole,
  kTotalUnreadable,
  // A door file the tools rewrite.
  kReadOnly,
  // Leftovers and the players' files.
  kJournalPending,
  kJournalUnknown,
  kTemporaries,
  kKeptAside,
  kPlayerFiles,
  // The end of the check.
  kBusy,
  kWhole,
  kWholeWithWarnings,
  kNotWhole,
  // The repairs.
  kRepairBusy,
  kFinishedChange,
  kNoSettings,
  kBadSettings,
  kNoCategoryDirectory,
  kRecountCannotCount,
  kRecountTooLarge,
  kRecounted,
  kNotCatalogued,
  kRemoved,
  kRemovedRecounted,
  kRemovedTotalKept,
};

// What a finding's text names: {F} file, {D} detail, {E} more, and the
// figures {A}, {B}, {C}.
struct Said {
  const char* file = "";
  const char* detail = "";
  const char* more = "";
  long a = 0, b = 0, c = 0;
};

// Writes the finding through ReportLine and counts it by its kind.
void Report(Finding finding, const Said& said = {});
// The same for a finding that names no more than a file and a detail.
void Report(Finding finding, const char* file, const char* detail = "");
// Counts the finding without writing it, where a file has too many to show.
void CountOnly(Finding finding);
LineKind KindOf(Finding finding);

// Problems and warnings reported since the last reset.
struct ReportCounts {
  int problems = 0;
  int warnings = 0;
};
ReportCounts CountsSoFar();
void ResetCounts();

#endif  // TOLVANE_UTILS_CHECK_REPORT_H_
