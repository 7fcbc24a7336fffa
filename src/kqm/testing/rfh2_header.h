// Message data that starts with an MQRFH2 made by hand, as an application builds one.
#ifndef KQM_TESTING_RFH2_HEADER_H_
#define KQM_TESTING_RFH2_HEADER_H_

#include <cmqc.h>

#include <cstring>
#include <string>
#include <vector>

namespace kqm {

/// One name/value folder: its length, then `xml` padded with blanks to a multiple of 4.
inline std::string Folder(const std::string& xml) {
  std::string f = xml;
  f.resize((f.size() + 3) / 4 * 4, ' ');
  MQLONG n = static_cast<MQLONG>(f.size());
  return std::string(reinterpret_cast<const char*>(&n), 4) + f;
}

/// An MQRFH2 with `folders`, followed by data of `format` in `ccsid`.
inline std::string Header(const std::vector<std::string>& folders, const char* format, MQLONG ccsid) {
  MQRFH2 h = {MQRFH2_DEFAULT};
  memcpy(h.Format, format, MQ_FORMAT_LENGTH);
  h.CodedCharSetId = ccsid;
  std::string body;
  for (const std::string& f : folders) body += Folder(f);
  h.StrucLength = MQRFH_STRUC_LENGTH_FIXED_2 + static_cast<MQLONG>(body.size());
  return std::string(reinterpret_cast<const char*>(&h), sizeof h) + body;
}

}  // namespace kqm

#endif  // KQM_TESTING_RFH2_HEADER_H_
