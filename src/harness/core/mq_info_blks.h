// The MQMD and RFH2 blocks behind MQMD and RFH2 variables, in their first form.
//
// Defined here because InitCBs makes the MCB's scratch blocks and their empty prototypes; the
// MQMD/RFH2 subsystem adds the descriptor fields, folders and header words.
#pragma once

#include <cstdint>

namespace korvane {

inline constexpr std::int32_t kMqEncNative = 546;  // MQENC_NATIVE

struct MQMDInfoBlk {
  bool in_use = false;
};

struct RFH2InfoBlk {
  std::int32_t encoding = 0;  // the scratch RFH2 block starts with kMqEncNative
};

}  // namespace korvane
