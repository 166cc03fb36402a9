// From DOS names to host entries, the part that is the same on every host:
// a name made full against the current directories and then looked up by
// the host's ToHost, which fills the host's own HostName (its path, whether
// the entry exists, what the host knows of it). The file services resolve
// names through these.
#ifndef TOLVANE_HOST_COMMON_DOS_RESOLVE_H_
#define TOLVANE_HOST_COMMON_DOS_RESOLVE_H_

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "host/common/current_directory.h"
#include "host/common/last_error.h"

namespace dos {

template <typename HostName>
int Resolve(const char* name, Path& full, HostName& host) {
  int code = FullName(name, Current(), full);
  return code != kOk ? code : ToHost(full, host);
}

// Resolves a name that must name one entry; a pattern gives wildcard_error.
template <typename HostName>
int ResolvePlain(const char* name, int wildcard_error, Path& full, HostName& host) {
  if (name[0] == 0) return kFileNotFound;
  return HasWildcards(name) ? wildcard_error : Resolve(name, full, host);
}

// The host entry of a name that must be there: kFileNotFound when it is not.
template <typename HostName>
int ResolveExisting(const char* name, HostName& host) {
  Path full;
  int code = ResolvePlain(name, kFileNotFound, full, host);
  return code != kOk ? code : host.exists ? kOk : kFileNotFound;
}

// The source of a rename, which must be there, and its target; patterns
// name no file here.
template <typename HostName>
int ResolveRename(const char* source, const char* target, HostName& from, HostName& to) {
  Path full_source, full_target;
  if (HasWildcards(source) || HasWildcards(target)) return kFileNotFound;
  int code = Resolve(source, full_source, from);
  if (code != kOk) return code;
  if (!from.exists) return kFileNotFound;
  return Resolve(target, full_target, to);
}

// For a new entry: the host entry of a name that must name one (a pattern
// gives kPathNotFound), which may be there already only where taken is kOk
// (else taken is the answer). The code is reported.
template <typename HostName>
int ResolveToMake(const char* name, int taken, Path& full, HostName& host) {
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code == kOk && host.exists) code = taken;
  return Report(code);
}

// Changes into the directory a name stands for, on its drive, which becomes
// current: the name must name one entry that is there, and directory(host)
// gives kOk when that is a directory (else the code why not). Gives the
// full name entered; kPathNotFound for a name that is no directory.
template <typename HostName, typename Directory>
int ChangeInto(const char* name, HostName& host, Directory directory) {
  Path full;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code == kOk && !host.exists) code = kPathNotFound;
  if (code == kOk) code = directory(host);
  if (code != kOk) return Report(code == kFileNotFound ? kPathNotFound : code);
  Current().drive = full[0];
  Current().DirOf(full[0]).AssignCut(full.text + 2, full.length - 2);  // shorter than full
  return kOk;
}

// For a search: the host directory of a full name's last component, which
// must be there, and that component (a name or a pattern; empty for a
// root).
template <typename HostName>
int ResolveSearch(const char* name, Path& full, Path& last, HostName& dir) {
  Path dir_name;
  int code = FullName(name, Current(), full);
  if (code != kOk) return code;
  SplitFullName(full, dir_name, last);
  if (HasWildcards(dir_name.CStr())) return kPathNotFound;
  code = ToHost(dir_name, dir);
  if (code != kOk) return code;
  return dir.exists ? kOk : kPathNotFound;
}

// For FindFirst: the directory to search, which must be there, and the
// last component to find in it (a name or a pattern); kFileNotFound for an
// empty name or a root, which has no entry of its own. The code is
// reported.
template <typename HostName>
int ResolveFind(const char* name, Path& full, Path& last, HostName& dir) {
  int code = name[0] == 0 ? kFileNotFound : ResolveSearch(name, full, last, dir);
  if (code == kOk && last.Empty()) code = kFileNotFound;
  return Report(code);
}

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_DOS_RESOLVE_H_
