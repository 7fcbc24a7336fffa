// Property names, value texts and type conversions.
#include "kqm/mqi/properties.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kqm {
namespace {

// The full and short_name fields are compared only when reason is MQRC_NONE, so the rows for
// refused names leave them empty.
struct NameCase {
  std::string given;
  MQLONG reason;
  std::string full, short_name;
};

// Each accepted name makes a round trip: FullPropertyName expands it with validation on, and
// ShortPropertyName takes the result back. "JMSCorrelationID" becomes "jms.Cid" and returns as
// "JMSCorrelationID", while "mcd.Msd" keeps its prefix in both forms.
TEST(PropertyNames, FullAndShortForms) {
  // A dotted name gets the usr. prefix unless it starts with a known folder, so "mq_usr.a.b"
  // becomes "usr.mq_usr.a.b". Reserved words are refused in lower case and behind a prefix too, as
  // "usr.between" shows, and mqext takes one level below it but not two.
  const NameCase cases[] = {
      {"Colour", MQRC_NONE, "usr.Colour", "Colour"},
      {"usr.Colour", MQRC_NONE, "usr.Colour", "Colour"},
      {"a.b.c", MQRC_NONE, "usr.a.b.c", "a.b.c"},
      {"mcd.Msd", MQRC_NONE, "mcd.Msd", "mcd.Msd"},
      {"JMSCorrelationID", MQRC_NONE, "jms.Cid", "JMSCorrelationID"},
      {"jms.Cid", MQRC_NONE, "jms.Cid", "JMSCorrelationID"},
      {"JMSType", MQRC_NONE, "mcd.Type", "JMSType"},
      {"mq_usr.a.b", MQRC_NONE, "usr.mq_usr.a.b", "mq_usr.a.b"},
      {"mqext.one", MQRC_NONE, "mqext.one", "mqext.one"},
      {"mqps.Top", MQRC_NONE, "mqps.Top", "mqps.Top"},
      {"caf\xc3\xa9", MQRC_NONE, "usr.caf\xc3\xa9", "caf\xc3\xa9"},
      {"", MQRC_PROPERTY_NAME_LENGTH_ERR, "", ""},
      {std::string(4096, 'a'), MQRC_PROPERTY_NAME_LENGTH_ERR, "", ""},
      {"a..b", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"a.", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {".a", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"a b", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"a<b", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"1abc", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"NULL", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"usr.between", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"JMSUnknown", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"usr.JMSx", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"Body.x", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"Root", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"mqext.a.b", MQRC_PROPERTY_NAME_ERROR, "", ""},
      {"MQx.a.b", MQRC_PROPERTY_NAME_ERROR, "", ""},
  };
  for (const NameCase& c : cases) {
    std::string full;
    EXPECT_EQ(FullPropertyName(c.given, true, &full), c.reason) << c.given;
    // A refused name has no full form, so neither it nor the short form can be checked.
    if (c.reason != MQRC_NONE) continue;
    EXPECT_EQ(full, c.full) << c.given;
    EXPECT_EQ(ShortPropertyName(full), c.short_name) << c.given;
  }
  // With validation off, the blank that the table above refuses is let through, yet the usr.
  // prefix is still added.
  std::string full;
  EXPECT_EQ(FullPropertyName("a b", false, &full), MQRC_NONE) << "MQCMHO_NO_VALIDATION";
  EXPECT_EQ(full, "usr.a b");
}

// A wildcard is tried against both forms of a name: "Col%" selects usr.Colour by its short form,
// and "JMS%" selects jms.Cid because its short form is JMSCorrelationID. "usr.%" and "jms.%" match
// on the full form.
TEST(PropertyNames, WildcardSelection) {
  Property colour, cid, msd;
  colour.name = "usr.Colour";
  cid.name = "jms.Cid";
  msd.name = "mcd.Msd";
  struct Case {
    std::string pattern;
    bool colour, cid, msd;
  } cases[] = {
      {"%", true, true, true},       {"usr.%", true, false, false}, {"Col%", true, false, false},
      {"JMS%", false, true, false},  {"jms.%", false, true, false}, {"mcd.%", false, false, true},
      {"Colour", true, false, false}, {"X%", false, false, false},
  };
  for (const Case& c : cases) {
    std::string full;
    // Only an exact pattern is expanded to a full name first, so "Colour" is looked up as
    // usr.Colour. For a wildcard, full stays empty and the pattern alone decides.
    if (!c.pattern.ends_with('%')) {
      ASSERT_EQ(FullPropertyName(c.pattern, true, &full), 0);
    }
    EXPECT_EQ(PropertySelected(colour, c.pattern, full), c.colour) << c.pattern;
    EXPECT_EQ(PropertySelected(cid, c.pattern, full), c.cid) << c.pattern;
    EXPECT_EQ(PropertySelected(msd, c.pattern, full), c.msd) << c.pattern;
  }
}

// The type has to be set before the text is parsed, because it tells SetPropertyValueFromText how
// to read the text. A parse failure marks the test as failed but still returns the property, since
// a fatal assertion cannot be used in a function that returns a value.
Property Make(MQLONG type, std::string_view text) {
  Property p;
  p.type = type;
  EXPECT_TRUE(SetPropertyValueFromText(text, &p)) << text;
  return p;
}

// The written text is a normal form, not a copy of the input: "+42" comes back as "42", "true" as
// "1" and "00ff7A" as "00FF7A".
TEST(PropertyValues, TextRoundTripsAndRefusals) {
  struct Case {
    MQLONG type;
    std::string text, written;
  } good[] = {
      {MQTYPE_BOOLEAN, "true", "1"},   {MQTYPE_BOOLEAN, "0", "0"},
      {MQTYPE_INT8, "-128", "-128"},   {MQTYPE_INT16, "32767", "32767"},
      {MQTYPE_INT32, "+42", "42"},     {MQTYPE_INT64, "-9223372036854775808", "-9223372036854775808"},
      {MQTYPE_FLOAT32, "1.5", "1.5"},  {MQTYPE_FLOAT64, "-2.5e-3", "-0.0025"},
      {MQTYPE_BYTE_STRING, "00ff7A", "00FF7A"}, {MQTYPE_STRING, "a&b", "a&b"},
      {MQTYPE_NULL, "", ""},
  };
  for (const Case& c : good) {
    Property p = Make(c.type, c.text);
    EXPECT_EQ(PropertyValueText(p), c.written) << c.text;
    // For a type of fixed size the stored bytes must have exactly that size. A negative
    // PropertyValueSize means no fixed size, and the length is then compared with itself.
    EXPECT_EQ(static_cast<int>(p.value.size()),
              PropertyValueSize(c.type) >= 0 ? PropertyValueSize(c.type)
                                             : static_cast<int>(p.value.size()));
  }
  // The refusals cover a value one past the INT8 maximum of 127, trailing characters, empty number
  // text, an odd count of hex digits, non-hex digits and a second decimal point.
  struct Bad {
    MQLONG type;
    std::string text;
  } bad[] = {{MQTYPE_INT8, "128"},  {MQTYPE_INT32, "12x"},     {MQTYPE_INT32, ""},
             {MQTYPE_BOOLEAN, "yes"}, {MQTYPE_BYTE_STRING, "abc"}, {MQTYPE_BYTE_STRING, "zz"},
             {MQTYPE_FLOAT64, "1.0.0"}};
  for (const Bad& b : bad) {
    Property p;
    p.type = b.type;
    EXPECT_FALSE(SetPropertyValueFromText(b.text, &p)) << b.text;
  }
}

// A number that does not fit and a pair of types that cannot be converted give different reasons:
// INT32 300 to INT8 is a number format error, while FLOAT64 to INT32 is not supported at all. A
// boolean becomes the string "TRUE", although PropertyValueText writes the boolean itself as "1".
TEST(PropertyValues, TypeConversions) {
  struct Case {
    MQLONG from;
    std::string text;
    MQLONG to;
    MQLONG reason;
    std::string result;  // as PropertyValueText writes it
  } cases[] = {
      {MQTYPE_INT32, "300", MQTYPE_STRING, MQRC_NONE, "300"},
      {MQTYPE_BOOLEAN, "1", MQTYPE_STRING, MQRC_NONE, "TRUE"},
      {MQTYPE_STRING, "false", MQTYPE_BOOLEAN, MQRC_NONE, "0"},
      {MQTYPE_STRING, "-7", MQTYPE_INT16, MQRC_NONE, "-7"},
      {MQTYPE_STRING, "seven", MQTYPE_INT16, MQRC_PROP_NUMBER_FORMAT_ERROR, ""},
      {MQTYPE_INT32, "300", MQTYPE_INT8, MQRC_PROP_NUMBER_FORMAT_ERROR, ""},
      {MQTYPE_INT8, "-5", MQTYPE_INT64, MQRC_NONE, "-5"},
      {MQTYPE_INT16, "3", MQTYPE_FLOAT64, MQRC_NONE, "3"},
      {MQTYPE_FLOAT32, "0.5", MQTYPE_FLOAT64, MQRC_NONE, "0.5"},
      {MQTYPE_FLOAT64, "0.5", MQTYPE_INT32, MQRC_PROP_CONV_NOT_SUPPORTED, ""},
      {MQTYPE_BYTE_STRING, "01", MQTYPE_STRING, MQRC_PROP_CONV_NOT_SUPPORTED, ""},
      {MQTYPE_STRING, "01", MQTYPE_BYTE_STRING, MQRC_PROP_CONV_NOT_SUPPORTED, ""},
  };
  for (const Case& c : cases) {
    Property out;
    EXPECT_EQ(ConvertPropertyType(Make(c.from, c.text), c.to, &out), c.reason) << c.text;
    if (c.reason != MQRC_NONE) continue;
    EXPECT_EQ(out.type, c.to);
    EXPECT_EQ(PropertyValueText(out), c.result) << c.text;
  }
}

TEST(PropertyValues, EncodingSwapsNumbersOnly) {
  Property p = Make(MQTYPE_INT32, "1");
  std::string v = p.value;
  ASSERT_TRUE(SwapForEncoding(MQTYPE_INT32, MQENC_INTEGER_NORMAL, &v));
  // The explicit length is needed because the literal starts with a NUL, which would otherwise end
  // the string at once.
  EXPECT_EQ(v, std::string("\0\0\0\1", 4));
  // The swap works in place, so v is reset to the native bytes before the next encoding is tried.
  v = p.value;
  ASSERT_TRUE(SwapForEncoding(MQTYPE_INT32, MQENC_NATIVE, &v));
  EXPECT_EQ(v, p.value);
  EXPECT_FALSE(SwapForEncoding(MQTYPE_FLOAT64, MQENC_FLOAT_S390, &v));
  std::string text = "abc";
  // A string has no byte order, so the call succeeds and leaves the bytes as they were.
  EXPECT_TRUE(SwapForEncoding(MQTYPE_STRING, MQENC_INTEGER_NORMAL, &text));
  EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace kqm
