// Where the board's code page comes from on Windows: TOLVANE_CODEPAGE,
// else the system's OEM code page (the one its consoles start in) when it
// is 437 or 865, else 437. The parser is the one of every host
// (host/common/code_page_setting.h).
#ifndef TOLVANE_HOST_WIN32_CODE_PAGE_PLACES_H_
#define TOLVANE_HOST_WIN32_CODE_PAGE_PLACES_H_

#include <string>

namespace code_page_places {

// Puts in force the variable's code page when it is set (a blank value is
// not), else the OEM code page's, with where it came from. False with a
// message naming the variable when its value is refused; the code page in
// force is then left as it was.
bool Choose(const std::string& variable, unsigned oem_code_page, std::string& message);
// The same for this process: its TOLVANE_CODEPAGE and GetOEMCP.
bool ChooseForProcess(std::string& message);

}  // namespace code_page_places

#endif  // TOLVANE_HOST_WIN32_CODE_PAGE_PLACES_H_
