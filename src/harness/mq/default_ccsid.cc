// Covered by default_ccsid_test.cc.
#include "harness/mq/default_ccsid.h"

#include "harness/log/catalogue.h"

namespace korvane {

int GetDefaultCodedCharSetId(MCB& mcb, const LocaleEnvironment& env) {
  const std::string text = DefaultCodePageText(env);
  const int ccsid = CodedCharSetIdFromText(text);
  // Zero is returned without a message, so a caller has to test for it.
  if (ccsid != 0) LogMsg(mcb, 218, text, ccsid);
  return ccsid;
}

// Supplies the process's own environment; the overload above does the rest, logging included.
int GetDefaultCodedCharSetId(MCB& mcb) { return GetDefaultCodedCharSetId(mcb, ProcessLocaleEnvironment()); }

}  // namespace korvane
