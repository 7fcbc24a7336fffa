// MQMHBUF and MQBUFMH: the properties of a message handle as an MQRFH2 header in a buffer, and
// back (kqm/mqi/properties_rfh2.h). Tests: mqi/message_properties_test.cc.
#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/properties_rfh2.h"
#include "kqm/mqi/property_structs.h"
#include "kqm/mqi/structs.h"

namespace kqm {
namespace {

// The buffer arguments both calls share.
MQLONG CheckBuffer(MQLONG length, const void* buffer, const void* data_length) {
  // A zero length needs no buffer, which lets a caller of MQMHBUF ask for the size of the header
  // alone.
  if (length < 0) return MQRC_BUFFER_LENGTH_ERROR;
  if (length > 0 && !buffer) return MQRC_BUFFER_ERROR;
  if (!data_length) return MQRC_DATA_LENGTH_ERROR;
  return MQRC_NONE;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQMHBUF(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pMsgHBufOpts, PMQVOID pName,
                        PMQVOID pMsgDesc, MQLONG BufferLength, PMQVOID pBuffer,
                        PMQLONG pDataLength, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQMHBO opts;
    if ((reason = ReadOptions(pMsgHBufOpts, MQMHBO_STRUC_ID, &opts, MQRC_MHBO_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    // MQMHBO_PROPERTIES_IN_MQRFH2 is required, because a header is the one form produced here;
    // only the delete option may be added to it.
    if (!(opts.Options & MQMHBO_PROPERTIES_IN_MQRFH2) ||
        (opts.Options & ~(MQMHBO_PROPERTIES_IN_MQRFH2 | MQMHBO_DELETE_PROPERTIES))) {
      return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    }
    std::string pattern;
    if ((reason = ReadPropertyName(pName, &pattern)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    MQMD md;
    MQLONG md_version = 0;
    // The descriptor is worked on as a local copy, and md_version is kept so that WriteMd can put
    // it back in the caller's version.
    if ((reason = ReadMd(pMsgDesc, &md, &md_version)) != MQRC_NONE ||
        (reason = CheckBuffer(BufferLength, pBuffer, pDataLength)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    std::string header;
    reason = UseMessageHandle(Hmsg, Hconn, [&](MessageHandle* m) {
      std::string full;
      if (!pattern.ends_with('%')) {
        MQLONG r = FullPropertyName(pattern, m->validate, &full);
        if (r != MQRC_NONE) return r;
      }
      // The properties are split in stored order: the selected ones go into the header, and the
      // rest are what the handle keeps if deletion is asked for.
      std::vector<Property> selected, rest;
      for (const Property& p : m->props) {
        (PropertySelected(p, pattern, full) ? selected : rest).push_back(p);
      }
      header = PropertiesHeader(selected, &md);
      *pDataLength = static_cast<MQLONG>(header.size());
      // This check has to come before the deletion, or a short buffer would lose the properties. A
      // header of 120 bytes with a BufferLength of 100 reports 120 through pDataLength, copies
      // nothing and leaves the handle unchanged.
      if (header.size() > static_cast<size_t>(BufferLength)) return MQRC_PROPERTY_VALUE_TOO_BIG;
      if (opts.Options & MQMHBO_DELETE_PROPERTIES) m->Reset(std::move(rest));
      return MQRC_NONE;
    });
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    // The buffer may be null when its length is zero, and memcpy must not be given a null pointer.
    if (!header.empty()) memcpy(pBuffer, header.data(), header.size());
    WriteMd(pMsgDesc, md, md_version);
    SetReason(pCompCode, pReason, MQRC_NONE);
  });
}

extern "C" void MQBUFMH(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pBufMsgHOpts, PMQVOID pMsgDesc,
                        MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pDataLength,
                        PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQBMHO opts;
    if ((reason = ReadOptions(pBufMsgHOpts, MQBMHO_STRUC_ID, &opts, MQRC_BMHO_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    if (opts.Options & ~MQBMHO_DELETE_PROPERTIES) {
      return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    }
    MQMD md;
    MQLONG md_version = 0;
    if ((reason = ReadMd(pMsgDesc, &md, &md_version)) != MQRC_NONE ||
        (reason = CheckBuffer(BufferLength, pBuffer, pDataLength)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    // TakeProperties edits its arguments, so it gets copies; the caller's buffer and descriptor
    // change only in the MQBMHO_DELETE_PROPERTIES branch below.
    std::string data(static_cast<const char*>(pBuffer), static_cast<size_t>(BufferLength));
    std::vector<Property> found;
    TakeProperties(&md, &data, &found);
    reason = UseMessageHandle(Hmsg, Hconn, [&](MessageHandle* m) {
      // Merging into a copy leaves the handle's list intact until Reset replaces it as a whole.
      std::vector<Property> merged = m->props;
      MergeProperties(found, &merged);
      m->Reset(std::move(merged));
      return MQRC_NONE;
    });
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    // With deletion the caller gets back the edited data and descriptor, and *pDataLength shrinks
    // to what remains, so data must never come out longer than BufferLength. Without it both stay
    // as they were and the length is the full BufferLength. This runs after the handle has taken
    // the properties, so a bad handle leaves the message untouched.
    if (opts.Options & MQBMHO_DELETE_PROPERTIES) {
      if (!data.empty()) memcpy(pBuffer, data.data(), data.size());
      *pDataLength = static_cast<MQLONG>(data.size());
      WriteMd(pMsgDesc, md, md_version);
    } else {
      *pDataLength = BufferLength;
    }
    SetReason(pCompCode, pReason, MQRC_NONE);
  });
}
