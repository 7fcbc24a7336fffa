// The MQMD and RFH2 blocks behind MQMD and RFH2 variables.
//
// Defined here because InitCBs makes the MCB's scratch blocks and their empty prototypes, and the
// script parser fills the scratch blocks from the children of MQMD and RFH2 elements. The MQMD/RFH2
// subsystem adds the conversions to and from the binary structures. Texts are owned; a field that
// was not given is missing (nullopt).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::int32_t kMqEncNative = 546;  // MQENC_NATIVE

/// The 28 MQMD fields after StrucId, in MQMD order.
inline constexpr std::size_t kMqmdFieldCount = 28;
inline constexpr std::array<std::string_view, kMqmdFieldCount> kMqmdFieldNames = {
    "Version",        "Report",          "MsgType",          "Expiry",      "Feedback",
    "Encoding",       "CodedCharSetId",  "Format",           "Priority",    "Persistence",
    "MsgId",          "CorrelId",        "BackoutCount",     "ReplyToQ",    "ReplyToQMgr",
    "UserIdentifier", "AccountingToken", "ApplIdentityData", "PutApplType", "PutApplName",
    "PutDate",        "PutTime",         "ApplOriginData",   "GroupId",     "MsgSeqNumber",
    "Offset",         "MsgFlags",        "OriginalLength",
};

struct MQMDInfoBlk {
  std::array<std::optional<std::string>, kMqmdFieldCount> fields;  ///< in kMqmdFieldNames order
  std::optional<std::string> mqmd_file;  ///< `MQMDFile`
  std::optional<std::string> dir;        ///< `Dir`
  bool filled = false;
  bool in_use = false;
};

/// One folder of an RFH2 header.
struct FolderInfoBlk {
  std::string name;  ///< the name of the first XML element of the data (mcd, jms, usr, ...)
  std::string data;
  std::int32_t data_length = 0;
  bool matched = false;  ///< work flag of the RFH2 comparison
};

struct RFH2InfoBlk {
  std::list<FolderInfoBlk> folders;     ///< in header order; names are unique
  std::optional<std::string> format;    ///< the RFH2's Format field
  std::optional<std::string> rfh2_file; ///< `RFH2File`
  std::optional<std::string> dir;       ///< `Dir`
  std::int32_t folder_data_length = 0;  ///< sum over the folders of (data length + 4)
  std::int32_t folder_count = 0;
  bool filled = false;
  std::int32_t encoding = 0;  // the scratch RFH2 block starts with kMqEncNative
  std::int32_t coded_char_set_id = 0;
  bool encoding_set = false;  ///< use the two values above when putting
};

}  // namespace korvane
