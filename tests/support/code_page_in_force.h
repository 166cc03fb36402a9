// Puts a code page in force for the length of a test, and 437 back after
// it, as a run starts.
#ifndef TOLVANE_TESTS_CODE_PAGE_IN_FORCE_H_
#define TOLVANE_TESTS_CODE_PAGE_IN_FORCE_H_

#include "platform/code_page.h"

class CodePageInForce {
 public:
  explicit CodePageInForce(int number, const char* origin = "set by a test") {
    code_page::Set(number, origin);
  }
  ~CodePageInForce() { code_page::Set(code_page::kPc, ""); }
  CodePageInForce(const CodePageInForce&) = delete;
  CodePageInForce& operator=(const CodePageInForce&) = delete;
};

#endif  // TOLVANE_TESTS_CODE_PAGE_IN_FORCE_H_
