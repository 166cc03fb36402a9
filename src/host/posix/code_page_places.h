// Where the board's code page comes from on POSIX, so that a sysop sets it
// once, beside the drive map: TOLVANE_CODEPAGE for one run, else the
// codepage file of the user's configuration folder, else the system's
// (/etc/tolvane/codepage), else 437. The parser is the one of every host
// (host/common/code_page_setting.h).
#ifndef TOLVANE_HOST_POSIX_CODE_PAGE_PLACES_H_
#define TOLVANE_HOST_POSIX_CODE_PAGE_PLACES_H_

#include <string>

namespace code_page_places {

// The places a code page is looked for, in the order they are tried.
struct Places {
  std::string variable;     // the value of TOLVANE_CODEPAGE; blank: not set
  std::string user_file;    // $XDG_CONFIG_HOME/tolvane/codepage or ~/.config/...
  std::string system_file;  // /etc/tolvane/codepage
};

// The places of this process: its environment and home directory.
Places FromEnvironment();

// Puts in force the code page of the first place that sets one (437 when
// none does), with where it came from. False with a message naming the
// variable, or the file and line, when a value is refused or a file cannot
// be read (a file that is not there, or of comments alone, is passed over);
// the code page in force is then left as it was.
bool Choose(const Places& places, std::string& message);

}  // namespace code_page_places

#endif  // TOLVANE_HOST_POSIX_CODE_PAGE_PLACES_H_
