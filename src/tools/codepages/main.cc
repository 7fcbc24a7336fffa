// codepages: prints the system and the user default code page, one line each, and exits 0.
// Arguments are ignored.
#include <cstdio>

#include "tools/codepages/code_pages.h"

int main() {
  std::printf("System CodePage=\"%s\"\n", korvane::SystemDefaultCodePage().c_str());
  std::printf("User CodePage=\"%s\"\n", korvane::UserDefaultCodePage().c_str());
  return 0;
}
