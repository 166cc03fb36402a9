// The code page's places on Windows, tried in order.
#include "host/win32/code_page_places.h"

#include "host/win32/windows_api.h"

#include <cstdlib>

#include "platform/code_page.h"
#include "host/common/code_page_setting.h"
#include "host/win32/host_text.h"

namespace code_page_places {

bool Choose(const std::string& variable, unsigned oem_code_page, std::string& message) {
  // A value of only spaces, tabs or carriage returns counts as unset, so the OEM code page is
  // followed, as with " ".
  if (variable.find_first_not_of(" \t\r") == std::string::npos) {
    code_page::FollowSystem(oem_code_page, "Windows' OEM code page");
    return true;
  }
  int number = 0;
  Message why;
  // On refusal nothing is put in force, and the caller gets the parser's message text.
  if (!code_page_setting::FromVariable(variable.c_str(), number, why)) {
    message = why.Text();
    return false;
  }
  code_page_setting::PutInForce(number, code_page_setting::kVariable);
  return true;
}

bool ChooseForProcess(std::string& message) {
  // An unset variable becomes the empty string, which Choose takes as blank.
  const wchar_t* value = _wgetenv(L"TOLVANE_CODEPAGE");
  return Choose(value != nullptr ? host_text::ToUtf8(value) : std::string(), GetOEMCP(), message);
}

}  // namespace code_page_places
