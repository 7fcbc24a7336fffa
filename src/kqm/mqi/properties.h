// Message properties: their names, values and the ordered list a message handle holds.
//
// A property is kept under its full name: the folder it travels in, a ".", and the rest of the
// name ("usr.Colour", "jms.Cid", "mcd.Type"). A name given without one of the property folders
// belongs to "usr" ("Colour" is "usr.Colour"), and the JMS header names are synonyms of their
// folder names ("JMSCorrelationID" is "jms.Cid"). Inquiry returns the short form: user properties
// without "usr.", JMS names as JMS names. Values are kept in native encoding (numbers in their
// size, booleans as an MQBOOL), strings with the CCSID they were set in. Not thread-safe: the
// message-handle table serialises access.
#ifndef KQM_MQI_PROPERTIES_H_
#define KQM_MQI_PROPERTIES_H_

#include <cmqc.h>

#include <string>
#include <string_view>
#include <vector>

namespace kqm {

struct Property {
  std::string name;  // full name: folder "." rest
  MQLONG type = MQTYPE_STRING;
  std::string value;  // the value's bytes (see above); empty for MQTYPE_NULL
  MQLONG ccsid = 1208;  // of a string value
  MQLONG support = MQPD_SUPPORT_OPTIONAL;
  MQLONG context = MQPD_NO_CONTEXT;
  MQLONG copy_options = MQCOPY_DEFAULT;
};

/// Whether `folder` is the name of an MQRFH2 folder that holds message properties: usr, mcd, jms,
/// mqext or mqps.
bool IsPropertyFolder(std::string_view folder);

/// Whether property `full` (a full name) is in a folder whose properties an application without a
/// message handle reads from the MQRFH2 itself (usr, mcd, jms, mqext): under the compatibility rule
/// one such property keeps the MQRFH2 in the message.
bool IsCompatibilityProperty(std::string_view full);

/// Adds `from` to `*into`: each replaces the first property of its name, or comes at the end.
void MergeProperties(const std::vector<Property>& from, std::vector<Property>* into);

/// Checks a property name and gives its full form. Returns MQRC_NONE, MQRC_PROPERTY_NAME_ERROR
/// (a character, part or prefix names may not have) or MQRC_PROPERTY_NAME_LENGTH_ERR. With
/// `validate` false (MQCMHO_NO_VALIDATION) only the length and the folder are worked out.
MQLONG FullPropertyName(std::string_view name, bool validate, std::string* full);

/// The name MQINQMP returns for a property of full name `full`.
std::string ShortPropertyName(const std::string& full);

/// The data type a JMS header name must be set with, or 0 when `full` is not one.
MQLONG JmsPropertyType(const std::string& full);

/// Whether `full` is selected by `pattern` as given to MQINQMP: a name ending in "%" selects every
/// property whose full or short name begins with what comes before it; any other selects the
/// property of that full name (`pattern_full`, from FullPropertyName).
bool PropertySelected(const Property& p, std::string_view pattern, const std::string& pattern_full);

/// The size a value of `type` must have, or -1 when any size is allowed (strings, byte strings)
/// and -2 when `type` is not a property type.
int PropertyValueSize(MQLONG type);

/// Converts `p`'s value to `type` for MQIMPO_CONVERT_TYPE. Returns MQRC_NONE,
/// MQRC_PROP_CONV_NOT_SUPPORTED or MQRC_PROP_NUMBER_FORMAT_ERROR; `*out` gets the converted
/// value (a string in UTF-8).
MQLONG ConvertPropertyType(const Property& p, MQLONG type, Property* out);

/// Turns a numeric value between native encoding and `encoding` (either way: byte order is all
/// that differs for the integer and IEEE float encodings). False for an encoding of numbers that
/// kqm does not convert (S/390 or TNS floats); the value is then unchanged.
bool SwapForEncoding(MQLONG type, MQLONG encoding, std::string* value);

/// The value of `p` as text (RFH2 folders carry this): decimal numbers, "1"/"0" for booleans,
/// hexadecimal digits for byte strings, the string itself (in UTF-8) for strings.
std::string PropertyValueText(const Property& p);

/// Sets `p`'s value of `p->type` from `text` (as PropertyValueText writes it). False when the
/// text is not a value of that type.
bool SetPropertyValueFromText(std::string_view text, Property* p);

}  // namespace kqm

#endif  // KQM_MQI_PROPERTIES_H_
