// The Windows host's own side of the DOS services, on real folders:
// Windows' drive letters and long folder names, TOLVANE_DRIVES, devices,
// and the temporary files of runs that ended. What every host answers
// alike is platform/dos_test.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/category_directory.h"
#include "platform/dos.h"
#include "platform/dos_host.h"
#include "host/common/drive_map.h"
#include "host/win32/dos_paths.h"
#include "host/win32/host_calls.h"
#include "host/win32/host_text.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// The host path a DOS name stands for, in UTF-8; empty when it lies on no
// drive.
std::string HostPath(const char* dos_name) {
  Path full;
  HostName host;
  return Resolve(dos_name, full, host) == kOk ? host_text::ToUtf8(host.path) : "";
}

class Win32Dos : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own for each test: temporary files are cleared once
    // per folder and run.
    static int made = 0;
    root_ = fs::temp_directory_path() /
            ("tolvane-dos-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made));
    fs::remove_all(root_);
    fs::create_directories(root_ / "DOOR");
    Map("C=" + root_.string(), root_ / "DOOR");
  }
  void TearDown() override {
    CloseAllHandles();
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(root_);
  }
  void Map(const std::string& drives, const fs::path& cwd) {
    std::string message = Start(drives, cwd);
    ASSERT_EQ(message, "");
  }
  // Starts in cwd with the drives as TOLVANE_DRIVES writes them; the
  // message when they or the folder are refused.
  static std::string Start(const std::string& drives, const fs::path& cwd) {
    Message message;
    bool started = ::drives::StartFromVariable(drives.c_str(), cwd.string().c_str(), kFolderRules, message);
    return started ? "" : message.Text();
  }
  void Put(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root_ / "DOOR" / relative, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& relative) const {
    std::ifstream in(root_ / "DOOR" / relative, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
  }
  std::string ReadAll(const char* name) {
    Handle handle;
    if (Open(name, Access::kRead, handle) != kOk) return "<cannot open>";
    char buffer[256];
    uint16_t moved = 0;
    dos::Read(handle, buffer, sizeof buffer, moved);
    Close(handle);
    return std::string(buffer, moved);
  }

  fs::path root_;
};

// The current directory is the door's folder as the drive's folder holds
// it, and a name below it lies below that folder.
TEST_F(Win32Dos, NamesLieBelowTheDrivesFolder) {
  Path cwd;
  GetCurrentDirectory(cwd);
  EXPECT_EQ(std::string(cwd.CStr()), "C:\\DOOR");
  Put("tolvane.cfg", "10\r\n");
  EXPECT_EQ(ReadAll("C:\\door\\Tolvane.Cfg"), "10\r\n");
  EXPECT_EQ(HostPath("C:\\DOOR\\X"), (root_ / "DOOR" / "X").string());
}

TEST_F(Win32Dos, WindowsOwnDrivesAreTheDosDrives) {
  Map("", root_ / "DOOR");
  Path cwd;
  GetCurrentDirectory(cwd);
  std::string dos_cwd = cwd.CStr();
  EXPECT_EQ(dos_cwd.substr(0, 2), root_.string().substr(0, 2));
  EXPECT_EQ(dos_cwd.substr(dos_cwd.size() - 5), "\\DOOR");
  Handle handle;
  ASSERT_EQ(CreateNew("NEW.TXT", handle), kOk);
  Close(handle);
  EXPECT_TRUE(fs::exists(root_ / "DOOR" / "NEW.TXT"));
}

// A folder is taken by its own name, never by the short name Windows may
// keep for it (DOSBox makes up short names of its own): a long name is no
// DOS name, and the setup refuses to store it, pointing to a drive mapped
// onto the folder.
TEST_F(Win32Dos, ALongFolderNameIsNeverTakenByItsShortName) {
  fs::path long_folder = root_ / "Door With A Long Name";
  fs::create_directories(long_folder);
  Map("C=" + root_.string(), long_folder);
  Path cwd;
  GetCurrentDirectory(cwd);
  EXPECT_EQ(std::string(cwd.CStr()), "C:\\DOOR WITH A LONG NAME");
  ShortString<255> category = cwd;
  category.Append("\\CATEGORY");
  DirectoryCheck check = CheckCategoryDirectory(category);
  EXPECT_EQ(check.code, DirectoryCheck::kNotDosName);
  EXPECT_EQ(std::string(check.component.CStr()), "DOOR WITH A LONG NAME");
  // The folder as Windows finds it, whatever its case.
  Path advice;
  ShortPathAdvice(advice);
  std::string said = advice.CStr(), folder = "set TOLVANE_DRIVES=D=" + long_folder.string() + " ";
  for (std::string* text : {&said, &folder})
    for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(said.find(folder), std::string::npos) << advice.CStr();
  Handle handle;
  ASSERT_EQ(CreateNew("NEW.TXT", handle), kOk);
  Close(handle);
  EXPECT_TRUE(fs::exists(long_folder / "NEW.TXT"));
}

TEST_F(Win32Dos, DriveMapsThatCannotBeUsedAreRefusedByName) {
  struct Case {
    const char* drives;
    fs::path cwd;
    const char* said;
  };
  const Case cases[] = {
      {"C=relative\\path", root_ / "DOOR", "must be a full path, such as C:\\BBS"},
      {"C", root_ / "DOOR", "maps no drive"},
      {"D=Q:\\elsewhere", root_ / "DOOR", "lies on no DOS drive"},
  };
  for (const Case& c : cases) {
    std::string message = Start(c.drives, c.cwd);
    EXPECT_NE(message, "") << c.drives;
    EXPECT_NE(message.find(c.said), std::string::npos) << message;
  }
}

TEST_F(Win32Dos, LeftoversOfEndedRunsAreCleared) {
  // Process 1 is no program of ours that still runs.
  Put("~TL00001.$00", "left");
  Put("~TLZZZZZ.$00", "left");
  Put("~TLNOTE.TXT", "kept");
  Path temporary;
  Handle handle;
  ASSERT_EQ(CreateTemporary("", temporary, handle), kOk);
  Close(handle);
  EXPECT_TRUE(fs::exists(root_ / "DOOR" / "~TL00001.$00")) << "only a run that holds the door clears";
  ASSERT_EQ(ClearLeftovers(""), kOk);
  EXPECT_TRUE(fs::exists(root_ / "DOOR" / std::string(temporary.CStr()).substr(8))) << "this run's own is kept";
  Erase(temporary.CStr());
  EXPECT_FALSE(fs::exists(root_ / "DOOR" / "~TL00001.$00"));
  EXPECT_FALSE(fs::exists(root_ / "DOOR" / "~TLZZZZZ.$00"));
  EXPECT_TRUE(fs::exists(root_ / "DOOR" / "~TLNOTE.TXT"));
}

// Windows' device names stand for the devices in every folder: never door
// files, whatever the extension.
TEST_F(Win32Dos, DevicesAreNoDoorFiles) {
  Handle handle;
  EXPECT_EQ(Open("NUL", Access::kRead, handle), kNotAFile);
  EXPECT_EQ(Create("CON", handle), kNotAFile);
  EXPECT_EQ(Open("COM1.TXT", Access::kReadWrite, handle), kNotAFile);
  Put("NEW.TMP", "new");
  EXPECT_EQ(ReplaceFile("NEW.TMP", "LPT1"), kNotAFile);
  EXPECT_EQ(Get("NEW.TMP"), "new");
}

}  // namespace
}  // namespace dos
