// Decoding of PCF escape requests (tested by pcf_test.cc).
#include "kqm/cmdserver/pcf_request.h"

#include <cmqcfc.h>

#include <cstring>

#include "kqm/cmdserver/pcf_bytes.h"

namespace kqm {
namespace {

using pcf::AppendLong;
using pcf::ReadLong;

// Walks a request once from front to back: the MQCFH, then the counted parameters, which may come
// in either order. It borrows the message bytes and the fault, so both must outlive it.
class Decoder {
 public:
  Decoder(std::string_view message, PcfFault* fault) : message_(message), fault_(fault) {}

  // Stops at the first fault. *command is MQCMD_ESCAPE until the header is known to be complete
  // and then the value read, set before the checks so that a refusal can echo it. *text may be
  // filled although a later parameter fails, so it counts only when the result is true.
  bool Run(std::string* text, int32_t* command) {
    *command = MQCMD_ESCAPE;
    if (message_.size() < MQCFH_STRUC_LENGTH) {
      return Fail(MQRCCF_CFH_LENGTH_ERROR, "the message of " + std::to_string(message_.size()) +
                                               " bytes is shorter than an MQCFH (36 bytes)");
    }
    int32_t type = ReadLong(message_, 0);
    int32_t length = ReadLong(message_, 4);
    int32_t version = ReadLong(message_, 8);
    *command = ReadLong(message_, 12);
    int32_t count = ReadLong(message_, 32);
    if (type != MQCFT_COMMAND) return Fail(MQRCCF_CFH_TYPE_ERROR, "MQCFH Type is " + Num(type) + ", not 1");
    if (length != MQCFH_STRUC_LENGTH) {
      return Fail(MQRCCF_CFH_LENGTH_ERROR, "MQCFH StrucLength is " + Num(length) + ", not 36");
    }
    if (version < MQCFH_VERSION_1 || version > MQCFH_CURRENT_VERSION) {
      return Fail(MQRCCF_CFH_VERSION_ERROR, "MQCFH Version is " + Num(version) + ", not 1 to 3");
    }
    if (*command != MQCMD_ESCAPE) {
      return Fail(MQRCCF_CFH_COMMAND_ERROR, "MQCFH Command is " + Num(*command) + ", not MQCMD_ESCAPE (38)");
    }
    if (count < 0) return Fail(MQRCCF_CFH_PARM_COUNT_ERROR, "MQCFH ParameterCount is " + Num(count));

    size_t offset = MQCFH_STRUC_LENGTH;
    bool have_type = false;
    bool have_text = false;
    for (int32_t i = 0; i < count; ++i) {
      // offset never passes the message end, as each length is checked against the room before it
      // is added below, so the unsigned subtraction cannot wrap. The 8 bytes are the Type and
      // StrucLength read next.
      if (message_.size() - offset < 8) {
        return Fail(MQRCCF_CFH_PARM_COUNT_ERROR, "MQCFH ParameterCount is " + Num(count) + ", the message holds " +
                                                     Num(i) + " parameters");
      }
      int32_t parm_type = ReadLong(message_, offset);
      int32_t parm_length = ReadLong(message_, offset + 4);
      size_t room = message_.size() - offset;
      std::string where = "parameter " + Num(i + 1);
      if (parm_type == MQCFT_INTEGER) {
        if (parm_length != MQCFIN_STRUC_LENGTH) {
          return Fail(MQRCCF_CFIN_LENGTH_ERROR, where + ": MQCFIN StrucLength is " + Num(parm_length) + ", not 16");
        }
        if (room < MQCFIN_STRUC_LENGTH) {
          return Fail(MQRCCF_CFIN_LENGTH_ERROR, where + ": the MQCFIN runs past the message end");
        }
        int32_t parameter = ReadLong(message_, offset + 8);
        int32_t value = ReadLong(message_, offset + 12);
        if (parameter != MQIACF_ESCAPE_TYPE || have_type) {
          return Fail(MQRCCF_CFH_PARM_COUNT_ERROR, where + ": integer parameter " + Num(parameter) +
                                                       (have_type ? " repeated" : " is not MQIACF_ESCAPE_TYPE (1017)"));
        }
        if (value != MQET_MQSC) {
          return Fail(MQRCCF_ESCAPE_TYPE_ERROR, "MQIACF_ESCAPE_TYPE is " + Num(value) + ", not MQET_MQSC (1)");
        }
        have_type = true;
      } else if (parm_type == MQCFT_STRING) {
        // The first test also rejects negative lengths, which must happen before the cast to
        // size_t. At least 20 bytes within the room make the reads at 8 and 16 below valid.
        if (parm_length < MQCFST_STRUC_LENGTH_FIXED || parm_length % 4 != 0 ||
            static_cast<size_t>(parm_length) > room) {
          return Fail(MQRCCF_CFST_LENGTH_ERROR, where + ": MQCFST StrucLength " + Num(parm_length) +
                                                    " is below 20, not a multiple of 4 or past the message end");
        }
        int32_t parameter = ReadLong(message_, offset + 8);
        int32_t string_length = ReadLong(message_, offset + 16);
        // The text must fit behind the 20 fixed bytes: StrucLength 32 leaves 12, enough for the 9
        // characters of PING QMGR and their padding.
        if (string_length < 0 || string_length > parm_length - MQCFST_STRUC_LENGTH_FIXED) {
          return Fail(MQRCCF_CFST_LENGTH_ERROR, where + ": MQCFST StringLength " + Num(string_length) +
                                                    " does not fit StrucLength " + Num(parm_length));
        }
        if (parameter != MQCACF_ESCAPE_TEXT || have_text) {
          return Fail(MQRCCF_CFH_PARM_COUNT_ERROR, where + ": string parameter " + Num(parameter) +
                                                       (have_text ? " repeated" : " is not MQCACF_ESCAPE_TEXT (3014)"));
        }
        // The text ends at the first null, if there is one; without one, find gives npos and
        // substr takes it all.
        std::string_view value = message_.substr(offset + MQCFST_STRUC_LENGTH_FIXED, string_length);
        *text = std::string(value.substr(0, value.find('\0')));
        have_text = true;
      } else {
        return Fail(MQRCCF_CFH_PARM_COUNT_ERROR, where + ": structure type " + Num(parm_type) +
                                                     " is neither MQCFT_INTEGER nor MQCFT_STRING");
      }
      // This is 16 for an MQCFIN and at least 20 for an MQCFST, so each round moves on, and a huge
      // ParameterCount stops at the message end.
      offset += static_cast<size_t>(parm_length);
    }
    // A ParameterCount of 0 skips the loop and ends up here, with both names in the text.
    if (!have_type || !have_text) {
      return Fail(MQRCCF_PARM_COUNT_TOO_SMALL,
                  std::string("the request lacks ") + (have_type ? "" : "MQIACF_ESCAPE_TYPE") +
                      (!have_type && !have_text ? " and " : "") + (have_text ? "" : "MQCACF_ESCAPE_TEXT"));
    }
    return true;
  }

 private:
  static std::string Num(int64_t value) { return std::to_string(value); }

  // Returns false so that a check can record its fault and leave in one statement.
  bool Fail(int32_t reason, std::string why) {
    fault_->reason = reason;
    fault_->why = std::move(why);
    return false;
  }

  std::string_view message_;
  PcfFault* fault_;
};

}  // namespace

std::string EncodeEscapeRequest(std::string_view text) {
  int32_t string_length = static_cast<int32_t>(text.size());
  // Rounds up to a multiple of 4, as Decoder demands: 9 characters give (20 + 9 + 3) / 4 * 4 = 32,
  // so 3 null bytes follow the text.
  int32_t struc_length = (MQCFST_STRUC_LENGTH_FIXED + string_length + 3) / 4 * 4;
  std::string out;
  // Three structures in one list: nine integers of MQCFH with ParameterCount 2, four of MQCFIN and
  // five of MQCFST, 72 bytes in all before the text. Tests patch fields at fixed offsets, so the
  // escape type must stay ahead of the text.
  for (int32_t value : {MQCFT_COMMAND, MQCFH_STRUC_LENGTH, MQCFH_VERSION_1, MQCMD_ESCAPE, 1, MQCFC_LAST, MQCC_OK,
                        MQRC_NONE, 2, MQCFT_INTEGER, MQCFIN_STRUC_LENGTH, MQIACF_ESCAPE_TYPE, MQET_MQSC, MQCFT_STRING,
                        struc_length, MQCACF_ESCAPE_TEXT, MQCCSI_DEFAULT, string_length}) {
    AppendLong(&out, value);
  }
  out.append(text);
  out.append(static_cast<size_t>(struc_length - MQCFST_STRUC_LENGTH_FIXED - string_length), '\0');
  return out;
}

bool DecodeEscapeRequest(std::string_view message, std::string* text, int32_t* command, PcfFault* fault) {
  return Decoder(message, fault).Run(text, command);
}

}  // namespace kqm
