// What one run of TL-CONVERT knows: the door's directory, its category
// directory, and each first-release original with what became of it. The
// steps (convert_steps.h) fill it in; the screen (convert_screen.h) shows it.
#ifndef TOLVANE_CONVERT_CONVERSION_H_
#define TOLVANE_CONVERT_CONVERSION_H_

#include <cstdint>

#include "formats/first_release.h"
#include "platform/short_string.h"

// The first-release originals in the order they are moved, by their index
// as FirstReleaseFile names them: the catalogue, the word total, then
// CATEGORY.001 to CATEGORY.060.
constexpr int kCatalogueFiles = 2;  // TOLVANE.CAT and TOLVANE.SIZ
constexpr int kOriginalCount = kFirstReleaseFiles;

// The category number of an original, 0 for the catalogue and the total.
int16_t CategoryNumber(int index);

// Why an original stays beside the door.
enum class Problem : uint8_t {
  kNone,
  kNotErasable,         // the folder's rights keep it from being erased
  kDifferentCopy,       // the category directory holds another file of its name
  kCopyUnreadable,      // the file of its name there cannot be read to compare
  kOriginalUnreadable,  // the original cannot be read to compare
  kCannotOpen,          // the original cannot be opened to copy it
  kCannotCreate,        // the copy cannot be made
  kCopyShort,           // the copy came through short
  kIsItself,            // the copy's name is the original's own
  kCopyDiffers,         // the copy read back differs: it was erased again
  kCheckFailed,         // the copy could not be read back: it was erased again
  kNoIdenticalCopy,     // the directory TOLVANE.CFG names holds no identical copy
};

struct Original {
  enum class Stage : uint8_t {
    kAbsent,   // not beside the door
    kBeside,   // beside the door, not moved (yet)
    kMoved,    // its copy in the category directory is whole: it may go
    kRefused,  // it stays; problem and error say why
  };
  Stage stage = Stage::kAbsent;
  bool copied = false;  // its copy was made by this run, not found there
  Problem problem = Problem::kNone;
  int error = 0;  // the DOS error behind the problem, 0 when there is none
};

struct Conversion {
  ShortString<255> source;  // the door's directory: "C:\DOOR"
  ShortString<80> target;   // the category directory: "C:\DOOR\CATEGORY"
  Original originals[kOriginalCount];

  int Count(Original::Stage stage) const;
  int CountCopied() const;
};

#endif  // TOLVANE_CONVERT_CONVERSION_H_
