// The first release's files by name, and a look for them.
#include "formats/first_release.h"

#include "formats/category_files.h"
#include "toolkit/files.h"

ShortString<12> FirstReleaseFile(int index) {
  if (index == 0) return kCatalogueFile;
  if (index == 1) return kWordTotalFile;
  return FirstReleaseCategoryName(static_cast<int16_t>(index - 1));
}

namespace {

bool ThereIs(const dos::Path& directory, const ShortString<12>& name) {
  FileName full = directory;
  if (full.Empty()) full = name;
  else JoinPath(full, name.CStr());
  return FileExists(full);
}

}  // namespace

bool FirstReleaseFilesIn(const dos::Path& directory) {
  if (ThereIs(directory, kCatalogueFile) || ThereIs(directory, kWordTotalFile)) return true;
  // One look tells whether any name of the form is there at all.
  if (!ThereIs(directory, "CATEGORY.0??")) return false;
  for (int i = 2; i < kFirstReleaseFiles; ++i)
    if (ThereIs(directory, FirstReleaseFile(i))) return true;
  return false;
}
