// The code page's places, tried in order: the variable, then the codepage
// files read whole and handed to the one parser of the setting.
#include "host/posix/code_page_places.h"

#include <cstdlib>

#include "host/common/code_page_setting.h"
#include "host/posix/config_file.h"

namespace code_page_places {
namespace {

constexpr size_t kFileMax = 64 * 1024;  // far more than a number and its comments

}  // namespace

Places FromEnvironment() {
  Places places;
  const char* variable = std::getenv(code_page_setting::kVariable);
  places.variable = variable != nullptr ? variable : "";
  std::string folder = config_file::UserFolder();
  if (!folder.empty()) places.user_file = folder + "/codepage";
  places.system_file = std::string(config_file::kSystemFolder) + "/codepage";
  return places;
}

bool Choose(const Places& places, std::string& message) {
  int number = 0;
  Message why;
  if (places.variable.find_first_not_of(" \t\r") != std::string::npos) {
    if (!code_page_setting::FromVariable(places.variable.c_str(), number, why)) {
      message = why.Text();
      return false;
    }
    code_page_setting::PutInForce(number, code_page_setting::kVariable);
    return true;
  }
  for (const std::string& file : {places.user_file, places.system_file}) {
    if (file.empty()) continue;
    std::string contents;
    config_file::Read read = config_file::ReadWhole(file, "the code page setting", kFileMax, contents, message);
    if (read == config_file::Read::kFailed) return false;
    if (read == config_file::Read::kAbsent) continue;
    if (!code_page_setting::FromFile(file.c_str(), contents.c_str(), number, why)) {
      message = why.Text();
      return false;
    }
    if (number == 0) continue;  // comments alone: the next place is tried
    code_page_setting::PutInForce(number, file.c_str());
    return true;
  }
  std::string unset = std::string("the default, as none is set in ") + code_page_setting::kVariable;
  if (!places.user_file.empty()) unset += ", " + places.user_file;
  code_page_setting::PutInForce(437, (unset + " or " + places.system_file).c_str());
  return true;
}

}  // namespace code_page_places
