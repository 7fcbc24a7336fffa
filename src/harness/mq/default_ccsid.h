// The default LocalCodedCharSetId: the code page of the locale the program runs in.
//
// The locale is the one the environment names (LC_ALL, then LC_CTYPE, then LANG, the first that is
// set and not empty; the C locale when none is), read by the code-page library's DefaultCodePageText,
// the routine behind the codepages utility's System line too: UTF-8 gives 1208, ISO-8859-1 819, ASCII
// and the C and POSIX locales 437. The process locale itself is never changed, so formatting stays in
// the C locale whatever the environment says.
#pragma once

#include "tools/codepages/code_pages.h"

namespace korvane {

struct MCB;

/// The CCSID of the process locale's code page, or 0. On a match it logs I218 with the code-page text
/// and the number.
int GetDefaultCodedCharSetId(MCB& mcb);
int GetDefaultCodedCharSetId(MCB& mcb, const LocaleEnvironment& env);

}  // namespace korvane
