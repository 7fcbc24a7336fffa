// Properties in MQRFH2 headers: built for a put, taken out for a get into a message handle.
#include "kqm/mqi/properties_rfh2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kqm/testing/rfh2_header.h"

namespace kqm {
namespace {

// Checks the path from a property list to MQRFH2 bytes and back, and what is left of the message
// and its descriptor. The round trip builds its header with PropertiesHeader; most other tests
// join headers from the Header helper with a short payload, point a descriptor at them and call
// TakeProperties or DropPropertiesUnlessCompatible. Damaged input is made by cutting or
// overwriting bytes of a good header. Expectations cover the remaining data as well as the
// descriptor fields, since the two must agree after headers go.
Property Prop(const std::string& name, MQLONG type, const std::string& text) {
  Property p;
  p.name = name;
  p.type = type;
  EXPECT_TRUE(SetPropertyValueFromText(text, &p));
  return p;
}

// The CCSID 819 differs from the 437 and 1208 used in the headers, so a test can tell whether the
// descriptor kept its own value or took over a header's.
MQMD StringMd() {
  MQMD md = {MQMD_DEFAULT};
  memcpy(md.Format, MQFMT_STRING, MQ_FORMAT_LENGTH);
  md.CodedCharSetId = 819;
  return md;
}

TEST(PropertiesRfh2, EveryTypeTravelsAndTheDescriptorIsRestored) {
  // usr.Colour is there twice, to show that duplicates survive, and its second entry follows
  // jms.Cid, to show the regrouping by folder. The first value needs escaping.
  std::vector<Property> props = {
      Prop("usr.Colour", MQTYPE_STRING, "red & <blue>"), Prop("usr.On", MQTYPE_BOOLEAN, "1"),
      Prop("usr.i1", MQTYPE_INT8, "-1"),      Prop("usr.i2", MQTYPE_INT16, "300"),
      Prop("usr.i4", MQTYPE_INT32, "70000"),  Prop("usr.i8", MQTYPE_INT64, "-5000000000"),
      Prop("usr.f4", MQTYPE_FLOAT32, "0.25"), Prop("usr.f8", MQTYPE_FLOAT64, "1e100"),
      Prop("usr.b", MQTYPE_BYTE_STRING, "00FF"), Prop("usr.none", MQTYPE_NULL, ""),
      Prop("usr.g.x", MQTYPE_INT32, "1"),     Prop("usr.g.y", MQTYPE_INT32, "2"),
      Prop("jms.Cid", MQTYPE_STRING, "id"),   Prop("usr.Colour", MQTYPE_STRING, "again"),
  };
  MQMD md = StringMd();
  std::string data = PropertiesHeader(props, &md);
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(memcmp(md.Format, MQFMT_RF_HEADER_2, 8), 0);
  EXPECT_EQ(data.size() % 4, 0u);
  EXPECT_NE(data.find("<usr><Colour>red &amp; &lt;blue&gt;</Colour><On dt='boolean'>1</On>"),
            std::string::npos);
  EXPECT_NE(data.find("<g><x dt='i4'>1</x><y dt='i4'>2</y></g>"), std::string::npos);
  EXPECT_NE(data.find("<none xsi:nil='true'></none>"), std::string::npos);
  EXPECT_NE(data.find("<jms><Cid>id</Cid></jms>"), std::string::npos);
  data += "payload";

  std::vector<Property> back;
  TakeProperties(&md, &data, &back);
  EXPECT_EQ(data, "payload");
  EXPECT_EQ(memcmp(md.Format, MQFMT_STRING, 8), 0);
  EXPECT_EQ(md.CodedCharSetId, 819);
  ASSERT_EQ(back.size(), props.size());
  // Folders come out one after the other: the usr properties, then jms.
  std::vector<std::string> expected_order;
  for (const Property& p : props) {
    if (p.name.starts_with("usr.")) expected_order.push_back(p.name);
  }
  expected_order.push_back("jms.Cid");
  for (size_t i = 0; i < back.size(); i++) {
    EXPECT_EQ(back[i].name, expected_order[i]);
    const Property* original = nullptr;
    for (const Property& p : props) {
      // Takes the first property of that name, then prefers a later one whose value matches. For
      // the second usr.Colour this moves from "red & <blue>" to "again"; without it the value
      // check below would compare with the wrong duplicate.
      if (p.name == back[i].name && (!original || back[i].value == p.value)) original = &p;
    }
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(back[i].type, original->type) << back[i].name;
    EXPECT_EQ(back[i].value, original->value) << back[i].name;
  }
}

TEST(PropertiesRfh2, OtherFoldersAndHeadersStay) {
  // A header with a psc folder and a usr folder, then a header with usr only, then the data.
  std::string data =
      Header({"<psc><Command>x</Command></psc>", "<usr><a>1</a></usr>"}, MQFMT_RF_HEADER_2, 1208) +
      Header({"<usr><b dt='i4'>2</b></usr>"}, MQFMT_STRING, 437) + "text";
  MQMD md = StringMd();
  memcpy(md.Format, MQFMT_RF_HEADER_2, 8);
  std::vector<Property> props;
  // The second header loses its only folder and goes, so the first, kept for psc, takes over its
  // MQFMT_STRING and 437. The 437 is written out because the first header is itself described by
  // 819.
  TakeProperties(&md, &data, &props);
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].name, "usr.a");
  EXPECT_EQ(props[1].name, "usr.b");
  EXPECT_EQ(props[1].type, MQTYPE_INT32);
  EXPECT_EQ(memcmp(md.Format, MQFMT_RF_HEADER_2, 8), 0);
  ASSERT_GE(data.size(), sizeof(MQRFH2));
  MQRFH2 h;
  memcpy(&h, data.data(), sizeof h);
  EXPECT_EQ(memcmp(h.Format, MQFMT_STRING, 8), 0) << "the kept header describes the data now";
  EXPECT_EQ(h.CodedCharSetId, 437);
  EXPECT_EQ(data.substr(static_cast<size_t>(h.StrucLength)), "text");
  EXPECT_NE(data.find("<psc><Command>x</Command></psc>"), std::string::npos);
  EXPECT_EQ(data.find("<usr>"), std::string::npos);
}

// Without a message handle under the compatibility rule: one usr, jms, mcd or mqext property in any
// header of the chain keeps the message as it is; otherwise the property folders go as for
// TakeProperties, and the descriptor describes what is left.
TEST(PropertiesRfh2, CompatibilityRuleKeepsTheMessageOrDropsItsProperties) {
  const std::string usr = "<usr><a>1</a></usr>", mqps = "<mqps><Top>t</Top></mqps>",
                    psc = "<psc><Command>x</Command></psc>", jms = "<jms><Dst>q</Dst></jms>",
                    mcd = "<mcd><Msd>jms_text</Msd></mcd>";
  const std::string first = Header({mqps}, MQFMT_RF_HEADER_2, 1208);  // followed by a second header
  struct Case {
    const char* what;
    std::string data;  // described by a descriptor of format MQHRF2, CCSID 819
    // When true, `left`, `format` and `ccsid` are not used: the data must equal the input and the
    // descriptor must still say MQRFH2 and 819.
    bool kept;         // left as it is; else:
    std::string left = {};
    const char* format = MQFMT_RF_HEADER_2;  // of the descriptor
    MQLONG ccsid = 0;                        // of the descriptor
  } cases[] = {
      {"a usr property in the second header", first + Header({usr}, MQFMT_STRING, 437) + "x", true},
      {"jms and mcd", Header({jms, mcd}, MQFMT_STRING, 437) + "x", true},
      {"no property folder", Header({psc}, MQFMT_STRING, 437) + "x", true},
      {"a damaged header", Header({mqps}, MQFMT_STRING, 437).substr(0, 20), true},
      {"only mqps, the header goes", Header({mqps}, MQFMT_STRING, 437) + "x", false, "x", MQFMT_STRING,
       437},
      {"only mqps, another folder stays", first + Header({psc, mqps}, MQFMT_STRING, 437) + "x", false,
       Header({psc}, MQFMT_STRING, 437) + "x", MQFMT_RF_HEADER_2, 1208},
  };
  // In the last case the first header goes and the second stays with psc. The descriptor then
  // describes that second header, so it takes 1208 from the removed one, while 437 stays inside
  // the kept header for "x".
  for (const Case& c : cases) {
    MQMD md = StringMd();
    memcpy(md.Format, MQFMT_RF_HEADER_2, MQ_FORMAT_LENGTH);
    std::string data = c.data;
    DropPropertiesUnlessCompatible(&md, &data);
    EXPECT_EQ(data, c.kept ? c.data : c.left) << c.what;
    EXPECT_EQ(memcmp(md.Format, c.format, MQ_FORMAT_LENGTH), 0) << c.what;
    EXPECT_EQ(md.CodedCharSetId, c.kept ? 819 : c.ccsid) << c.what;
    EXPECT_EQ(md.Encoding, MQENC_NATIVE) << c.what;
  }
  // The descriptor says MQFMT_STRING, so the chain is never entered although the data begins with
  // a readable header.
  MQMD md = StringMd();
  std::string data = Header({mqps}, MQFMT_STRING, 437);
  DropPropertiesUnlessCompatible(&md, &data);
  EXPECT_EQ(data, Header({mqps}, MQFMT_STRING, 437)) << "a descriptor of another format";
}

TEST(PropertiesRfh2, BigEndianHeadersAreRead) {
  std::string data = Header({"<usr><n dt='i2'>7</n></usr>"}, MQFMT_NONE, MQCCSI_INHERIT) + "x";
  // These are the integer fields: Version, StrucLength, Encoding, CodedCharSetId, Flags,
  // NameValueCCSID and, at 36, the length of the first folder. Format, at 20 to 27, is characters
  // and must not be reversed.
  for (size_t at : {4, 8, 12, 16, 28, 32, 36}) {
    std::reverse(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at) + 4);
  }
  MQMD md = StringMd();
  memcpy(md.Format, MQFMT_RF_HEADER_2, 8);
  // The integers of the first header are read in the descriptor's encoding; without this the
  // reversed Version would not match and the header would be left in place.
  md.Encoding = MQENC_INTEGER_NORMAL;
  std::vector<Property> props;
  TakeProperties(&md, &data, &props);
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(PropertyValueText(props[0]), "7");
  EXPECT_EQ(data, "x");
  EXPECT_EQ(md.CodedCharSetId, 819) << "MQCCSI_INHERIT keeps the descriptor's";
}

TEST(PropertiesRfh2, DamagedHeadersAreLeftAlone) {
  std::string good = Header({"<usr><a>1</a></usr>"}, MQFMT_STRING, 1208) + "x";
  // The first two fail in ReadHeader, the second because its StrucLength of 16 is below the fixed
  // 36. The last two are read as headers, but their folder is refused by the XML parser and so
  // counts as one to keep.
  std::vector<std::string> damaged = {
      good.substr(0, 20),                                  // shorter than the fixed part
      std::string("RFH ") + good.substr(4, 4) + std::string("\x10\0\0\0", 4) + good.substr(12),
      Header({"<usr><a>1</a>"}, MQFMT_STRING, 1208),         // not well-formed
      Header({"<usr><a>1</a></usr><x/>"}, MQFMT_STRING, 1208),  // two roots
  };
  std::string huge_folder = good;
  MQLONG huge = 0x7fffffff;
  // Offset 36 is the length of the first folder, right after the fixed part. The value is positive
  // but far larger than what is left of the header.
  memcpy(&huge_folder[36], &huge, 4);
  damaged.push_back(huge_folder);
  for (const std::string& d : damaged) {
    MQMD md = StringMd();
    memcpy(md.Format, MQFMT_RF_HEADER_2, 8);
    std::string data = d;
    std::vector<Property> props;
    TakeProperties(&md, &data, &props);
    EXPECT_EQ(data, d);
    EXPECT_TRUE(props.empty());
    EXPECT_EQ(memcmp(md.Format, MQFMT_RF_HEADER_2, 8), 0);
  }
}

TEST(PropertiesRfh2, NotAHeaderAndNoProperties) {
  MQMD md = StringMd();
  std::string data = "RFH plain text";
  // The format decides, not the leading "RFH " of the text. No folder is parsed, and a null list
  // is allowed.
  TakeProperties(&md, &data, nullptr);
  EXPECT_EQ(data, "RFH plain text");
  EXPECT_TRUE(PropertiesHeader({}, &md).empty());
  EXPECT_EQ(memcmp(md.Format, MQFMT_STRING, 8), 0);
}

}  // namespace
}  // namespace kqm
