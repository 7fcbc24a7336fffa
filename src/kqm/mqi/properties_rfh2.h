// Message properties in a message: the MQRFH2 header that carries them.
//
// A message put with properties starts with one MQRFH2 (format "MQHRF2  ") whose name/value
// folders hold them: one folder per property folder ("usr", "jms", "mcd", ...), a property as an
// element named after the rest of its name (dots make nested groups: "usr.a.b" is
// <usr><a><b>..</b></a></usr>), its type in the "dt" attribute (none for strings, "boolean",
// "bin.hex", "i1", "i2", "i4", "i8", "r4", "r8") and a null value as xsi:nil='true'. The header's
// Format, Encoding and CodedCharSetId describe what follows it, as for any MQ header.
//
// A getter that asks for properties in a message handle gets them out of the headers: the
// property folders of the MQRFH2 headers at the start of the message are parsed and removed, and
// a header left without folders is removed too, the descriptor taking over what it described.
// Folders of other kinds stay where they are. Tests: mqi/properties_rfh2_test.cc.
#ifndef KQM_MQI_PROPERTIES_RFH2_H_
#define KQM_MQI_PROPERTIES_RFH2_H_

#include <cmqc.h>

#include <string>
#include <string_view>
#include <vector>

#include "kqm/mqi/properties.h"

namespace kqm {

/// The MQRFH2 that carries `props` in front of the data `*md` describes; `*md` then describes the
/// header (Format "MQHRF2  ", native encoding). Empty (and `*md` unchanged) without properties.
std::string PropertiesHeader(const std::vector<Property>& props, MQMD* md);

/// Takes the property folders out of the MQRFH2 headers at the start of `*data` (a message that
/// `*md` describes). The properties are appended to `*props` when it is not null, else dropped.
/// Headers that cannot be read are left as they are, with everything after them.
void TakeProperties(MQMD* md, std::string* data, std::vector<Property>* props);

/// What a getter without a message handle gets under the compatibility rule: the message as it is
/// when one of the properties in its MQRFH2 headers is one that IsCompatibilityProperty names,
/// else the message as TakeProperties leaves it with its properties dropped.
void DropPropertiesUnlessCompatible(MQMD* md, std::string* data);

/// The properties of one name/value folder (its XML text); false when the text is not a
/// well-formed folder or not a folder of properties.
bool ParsePropertyFolder(std::string_view text, std::vector<Property>* props);

}  // namespace kqm

#endif  // KQM_MQI_PROPERTIES_RFH2_H_
