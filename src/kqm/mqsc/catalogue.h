// The numbered response texts of the MQSC command processor. Every response opens with one of these
// lines ("KQM8006I: Queue created."); I marks information, E an error. The whole list is documented
// in docs/kqm.md. Texts take arguments %1, %2, ... in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kqm::mqsc {

enum class Msg {
  kQmgrAvailable = 8001,
  kQmgrChanged = 8002,
  kQmgrDetails = 8003,
  kQueueCreated = 8006,
  kQueueChanged = 8007,
  kQueueDeleted = 8008,
  kQueueCleared = 8009,
  kQueueDetails = 8010,
  kQueueStatus = 8011,
  kQueueReplaced = 8012,
  kProcessCreated = 8013,
  kProcessChanged = 8014,
  kProcessDeleted = 8015,
  kProcessDetails = 8016,
  kProcessReplaced = 8017,

  kQueueNotFound = 8100,
  kNoQueueMatches = 8101,
  kQueueExists = 8102,
  kQueueWrongType = 8103,
  kQueueNotEmpty = 8104,
  kQueueInUse = 8105,
  kQueueUncommitted = 8106,
  kLikeNotFound = 8107,
  kProcessNotFound = 8108,
  kNoProcessMatches = 8109,
  kProcessExists = 8110,
  kStoreFailed = 8120,

  kEmptyCommand = 8200,
  kUnknownCommand = 8201,
  kBadObjectType = 8202,
  kBadKeyword = 8203,
  kValueNeeded = 8204,
  kNoValueAllowed = 8205,
  kKeywordTwice = 8206,
  kBadValue = 8207,
  kBadName = 8208,
  kNameNeeded = 8209,
  kReadOnly = 8210,
  kGenericNotAllowed = 8211,
  kSyntaxError = 8212,
  kOneCommandOnly = 8213,
  kExclusiveKeywords = 8214,
  kObjectTypeNeeded = 8215,

  kBadRequest = 8300,
};

/// The text of a catalogue entry with its arguments, prefixed "KQM<number><I|E>: ".
std::string Text(Msg msg, std::initializer_list<std::string_view> args = {});

/// True for the error entries (numbers from 8100).
inline bool IsError(Msg msg) { return static_cast<int>(msg) >= 8100; }

}  // namespace kqm::mqsc
