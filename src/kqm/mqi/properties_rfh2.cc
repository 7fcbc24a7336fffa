// Properties to and from MQRFH2 name/value folders (the folder text is parsed with expat).
#include "kqm/mqi/properties_rfh2.h"

#include <expat.h>

#include <cstring>
#include <memory>

#include "kqm/mqi/text_conversion.h"

namespace kqm {
namespace {

// Moves message properties between a property list and the name/value folders of MQRFH2 headers.
// For a put, PropertiesHeader groups the properties into one element tree per folder, writes each
// tree as XML and wraps the texts in a single header. For a get, ReadChain walks the headers at
// the front of the message, each one giving the format, encoding and CCSID of what follows, and
// expat callbacks turn folder text into properties. RemovePropertyFolders then rebuilds the chain
// from its last header to its first. The descriptor and data are changed only when a header held a
// property folder.
struct TypeName {
  MQLONG type;
  std::string_view dt;
};
constexpr TypeName kTypeNames[] = {
    {MQTYPE_BOOLEAN, "boolean"}, {MQTYPE_BYTE_STRING, "bin.hex"}, {MQTYPE_INT8, "i1"},
    {MQTYPE_INT16, "i2"},        {MQTYPE_INT32, "i4"},            {MQTYPE_INT64, "i8"},
    {MQTYPE_FLOAT32, "r4"},      {MQTYPE_FLOAT64, "r8"},          {MQTYPE_INT32, "int"},
    {MQTYPE_STRING, "string"},
};

// A missing or unknown dt falls through to MQTYPE_STRING, so such a property is still read, as
// text.
MQLONG TypeOfDt(std::string_view dt) {
  for (const TypeName& t : kTypeNames) {
    if (t.dt == dt) return t.type;
  }
  return MQTYPE_STRING;
}

std::string_view DtOfType(MQLONG type) {
  for (const TypeName& t : kTypeNames) {
    // The first entry of a type wins, so MQTYPE_INT32 is written as "i4" and the later "int" entry
    // serves reading only. Strings give an empty result, which makes Write leave the attribute
    // out.
    if (t.type == type && type != MQTYPE_STRING) return t.dt;
  }
  return {};
}

void AppendEscaped(std::string_view text, std::string* out) {
  for (char c : text) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      default: *out += c;
    }
  }
}

// The elements of one folder, as a tree: groups hold elements, leaves hold a property.
struct Element {
  std::string name;
  const Property* property = nullptr;
  std::vector<std::unique_ptr<Element>> children;
};

// Walks the dots of `path`, reusing or creating a group for each part but the last, which becomes
// a new leaf. Leaves are never merged, so two properties of one name give two elements. `p` is
// kept as a pointer and must outlive the tree.
void Insert(Element* root, std::string_view path, const Property* p) {
  Element* at = root;
  for (;;) {
    size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    if (dot == std::string_view::npos) {
      auto leaf = std::make_unique<Element>();
      leaf->name = part;
      leaf->property = p;
      at->children.push_back(std::move(leaf));
      return;
    }
    Element* group = nullptr;
    for (auto& c : at->children) {
      // A leaf does not count as a group: with both "a" and "a.b" there are two elements named a,
      // one holding the value and one holding b.
      if (!c->property && c->name == part) group = c.get();
    }
    if (!group) {
      at->children.push_back(std::make_unique<Element>());
      group = at->children.back().get();
      group->name = part;
    }
    at = group;
    path.remove_prefix(dot + 1);
  }
}

void Write(const Element& e, std::string* out, bool root = false) {
  *out += '<';
  *out += e.name;
  // A folder of another name says that it holds properties.
  if (root && !IsPropertyFolder(e.name)) *out += " content='properties'";
  if (e.property) {
    if (e.property->type == MQTYPE_NULL) {
      *out += " xsi:nil='true'";
    } else if (std::string_view dt = DtOfType(e.property->type); !dt.empty()) {
      *out += " dt='";
      *out += dt;
      *out += '\'';
    }
    *out += '>';
    AppendEscaped(PropertyValueText(*e.property), out);
  } else {
    *out += '>';
    for (const auto& c : e.children) Write(*c, out);
  }
  *out += "</";
  *out += e.name;
  *out += '>';
}

void PutLong(std::string* out, MQLONG v) { out->append(reinterpret_cast<const char*>(&v), 4); }

// `p` need not be aligned, hence the memcpy. Bytes 00 00 00 02 load as 0x02000000 on a
// little-endian host, and the swap for MQENC_INTEGER_NORMAL makes them 2.
MQLONG GetLong(const char* p, MQLONG encoding) {
  uint32_t v;
  memcpy(&v, p, 4);
  if ((encoding & MQENC_INTEGER_MASK) == MQENC_INTEGER_NORMAL) v = __builtin_bswap32(v);
  return static_cast<MQLONG>(v);
}

// What the expat handlers build while reading one folder.
struct FolderReader {
  struct Open {
    std::string name, dt, text;
    bool nil = false, has_children = false;
  };
  // The elements now open, outermost first; the bottom entry is the folder itself.
  std::vector<Open> stack;
  std::string folder;
  bool properties = false;
  std::vector<Property> found;
};

void OnStart(void* user, const XML_Char* name, const XML_Char** attrs) {
  auto* r = static_cast<FolderReader*>(user);
  if (!r->stack.empty()) r->stack.back().has_children = true;
  FolderReader::Open e;
  e.name = name;
  for (int i = 0; attrs[i]; i += 2) {
    std::string_view key = attrs[i], value = attrs[i + 1];
    if (key == "dt") e.dt = value;
    if (key == "xsi:nil" && value == "true") e.nil = true;
    // Only the outermost element can declare a folder of another name to hold properties; the same
    // attribute deeper down has no effect.
    if (r->stack.empty() && key == "content" && value == "properties") r->properties = true;
  }
  if (r->stack.empty()) {
    r->folder = name;
    if (IsPropertyFolder(r->folder)) r->properties = true;
  }
  r->stack.push_back(std::move(e));
}

void OnEnd(void* user, const XML_Char*) {
  auto* r = static_cast<FolderReader*>(user);
  FolderReader::Open e = std::move(r->stack.back());
  r->stack.pop_back();
  // The folder element and groups are not properties. Text that stands directly in a group, such
  // as white space between its elements, is dropped here.
  if (r->stack.empty() || e.has_children) return;
  Property p;
  p.name = r->folder;
  // Starts at 1 because entry 0 is the folder, already in the name. With usr and g open, the end
  // of x gives "usr.g.x".
  for (size_t i = 1; i < r->stack.size(); i++) p.name += "." + r->stack[i].name;
  p.name += "." + e.name;
  p.type = e.nil ? MQTYPE_NULL : TypeOfDt(e.dt);
  // A value that does not fit its declared type is kept as a string instead of failing the whole
  // folder.
  if (!SetPropertyValueFromText(e.text, &p)) {
    p.type = MQTYPE_STRING;
    SetPropertyValueFromText(e.text, &p);
  }
  r->found.push_back(std::move(p));
}

// Expat may deliver one run of text in several calls, for example around "&amp;", so the pieces
// are appended.
void OnText(void* user, const XML_Char* s, int len) {
  auto* r = static_cast<FolderReader*>(user);
  if (!r->stack.empty()) r->stack.back().text.append(s, static_cast<size_t>(len));
}

// One MQRFH2 of a chain as read: its fixed fields (native), folders, and what described it.
struct Header {
  MQRFH2 fixed;
  MQLONG described_ccsid;  // the CodedCharSetId of what pointed at this header
  std::vector<std::string> folders;
  bool had_properties = false;
};

// Reads the header at `at` of `data`, whose integers are in `encoding`. False when malformed.
bool ReadHeader(const std::string& data, size_t at, MQLONG encoding, Header* h, size_t* length) {
  // `at` must not exceed the data size, or the unsigned subtraction would wrap. ReadChain keeps to
  // this because a header's accepted length never passes the end of the data.
  if (data.size() - at < MQRFH_STRUC_LENGTH_FIXED_2) return false;
  const char* p = data.data() + at;
  if (memcmp(p, MQRFH_STRUC_ID, 4) != 0 || GetLong(p + 4, encoding) != MQRFH_VERSION_2) {
    return false;
  }
  MQLONG struc_length = GetLong(p + 8, encoding);
  if (struc_length < MQRFH_STRUC_LENGTH_FIXED_2 ||
      static_cast<size_t>(struc_length) > data.size() - at) {
    return false;
  }
  // The copy brings over the character fields; the integers that are used later are then replaced
  // by native values. StrucLength stays as read, since WriteHeader works it out anew.
  memcpy(&h->fixed, p, MQRFH_STRUC_LENGTH_FIXED_2);
  h->fixed.Version = MQRFH_VERSION_2;
  h->fixed.Encoding = GetLong(p + 12, encoding);
  h->fixed.CodedCharSetId = GetLong(p + 16, encoding);
  h->fixed.Flags = GetLong(p + 28, encoding);
  h->fixed.NameValueCCSID = GetLong(p + 32, encoding);
  size_t pos = MQRFH_STRUC_LENGTH_FIXED_2;
  while (pos < static_cast<size_t>(struc_length)) {
    if (static_cast<size_t>(struc_length) - pos < 4) return false;
    MQLONG n = GetLong(p + pos, encoding);
    pos += 4;
    // The sign is tested before the cast, and the length is compared with what is left rather than
    // added to `pos`, so a length of 0x7fffffff is refused without overflow.
    if (n < 0 || static_cast<size_t>(n) > static_cast<size_t>(struc_length) - pos) return false;
    h->folders.emplace_back(p + pos, static_cast<size_t>(n));
    pos += static_cast<size_t>(n);
  }
  *length = static_cast<size_t>(struc_length);
  return true;
}

std::string WriteHeader(const MQRFH2& fixed, const std::vector<std::string>& folders) {
  MQLONG length = MQRFH_STRUC_LENGTH_FIXED_2;
  // Each folder costs its size plus a 4-byte length: one folder of 20 bytes gives 36 + 4 + 20 =
  // 60.
  for (const std::string& f : folders) length += 4 + static_cast<MQLONG>(f.size());
  MQRFH2 h = fixed;
  h.StrucLength = length;
  std::string out(reinterpret_cast<const char*>(&h), MQRFH_STRUC_LENGTH_FIXED_2);
  for (const std::string& f : folders) {
    PutLong(&out, static_cast<MQLONG>(f.size()));
    out += f;
  }
  return out;
}

// The MQRFH2 headers at the start of a message, as read, and what follows them.
struct HeaderChain {
  std::vector<Header> headers;
  size_t end = 0;  // where what follows the headers begins
  char format[MQ_FORMAT_LENGTH];  // what follows them: its format, encoding and CCSID
  MQLONG encoding = 0, ccsid = 0;
};

// Reads the headers at the start of `data` (a message that `md` describes), with their folders
// sorted into property folders (their properties appended to `*props` when it is not null) and
// others. Reading stops at a header that cannot be read. True when a header had properties.
bool ReadChain(const MQMD& md, const std::string& data, std::vector<Property>* props,
               HeaderChain* chain) {
  bool had_properties = false;
  memcpy(chain->format, md.Format, MQ_FORMAT_LENGTH);
  chain->encoding = md.Encoding;
  chain->ccsid = md.CodedCharSetId;
  while (memcmp(chain->format, MQFMT_RF_HEADER_2, MQ_FORMAT_LENGTH) == 0) {
    Header h;
    size_t length = 0;
    if (!ReadHeader(data, chain->end, chain->encoding, &h, &length)) break;
    // Must be noted before chain->ccsid moves on to what this header describes;
    // RemovePropertyFolders needs it to restore the value in front of a kept header.
    h.described_ccsid = chain->ccsid;
    std::vector<std::string> kept;
    for (std::string& folder : h.folders) {
      std::string_view text = folder;
      std::string converted;
      // Only the text to be parsed is converted; a folder that is kept retains its own bytes. If
      // the conversion fails, the folder is tried as it stands.
      if (h.fixed.NameValueCCSID != 1208 &&
          ConvertText(folder, h.fixed.NameValueCCSID, 1208, &converted)) {
        text = converted;
      }
      std::vector<Property> found;
      if (ParsePropertyFolder(text, &found)) {
        // Set for a property folder without properties too, so an empty usr folder is also
        // removed.
        h.had_properties = true;
        if (props) props->insert(props->end(), found.begin(), found.end());
      } else {
        kept.push_back(std::move(folder));
      }
    }
    h.folders = std::move(kept);
    had_properties = had_properties || h.had_properties;
    chain->end += length;
    chain->encoding = h.fixed.Encoding;
    // With MQCCSI_INHERIT the CCSID in force carries on: after a descriptor with 819, such a
    // header still leaves 819 for what follows.
    if (h.fixed.CodedCharSetId != MQCCSI_INHERIT) chain->ccsid = h.fixed.CodedCharSetId;
    memcpy(chain->format, h.fixed.Format, MQ_FORMAT_LENGTH);
    chain->headers.push_back(std::move(h));
  }
  return had_properties;
}

// Writes the headers of `*chain` without their property folders in place of those at the start of
// `*data` (the rest is not copied); a header left without folders goes, and `*md` takes over what
// it described.
void RemovePropertyFolders(HeaderChain* chain, MQMD* md, std::string* data) {
  // From the end: each header kept describes what now follows it.
  char next_format[MQ_FORMAT_LENGTH];
  memcpy(next_format, chain->format, MQ_FORMAT_LENGTH);
  MQLONG next_encoding = chain->encoding, next_ccsid = chain->ccsid;
  std::string headers;
  for (auto h = chain->headers.rbegin(); h != chain->headers.rend(); ++h) {
    // Skipping a header leaves the next_ values alone, so the header before it, or the descriptor,
    // takes over what this one described. A header that had no folders to begin with is not
    // dropped.
    if (h->had_properties && h->folders.empty()) continue;
    if (h->had_properties || next_encoding != h->fixed.Encoding ||
        memcmp(next_format, h->fixed.Format, MQ_FORMAT_LENGTH) != 0) {
      memcpy(h->fixed.Format, next_format, MQ_FORMAT_LENGTH);
      h->fixed.Encoding = next_encoding;
      // Inheriting is right only when this header is itself described by the same CCSID. If it is
      // described by 819 and 437 data follows, 437 is written out.
      h->fixed.CodedCharSetId = next_ccsid == h->described_ccsid ? MQCCSI_INHERIT : next_ccsid;
    }
    headers.insert(0, WriteHeader(h->fixed, h->folders));
    memcpy(next_format, MQFMT_RF_HEADER_2, MQ_FORMAT_LENGTH);
    // WriteHeader puts out native integers, so whatever precedes this header must now say so, even
    // if the header was read in another byte order.
    next_encoding = MQENC_NATIVE;
    next_ccsid = h->described_ccsid;
  }
  memcpy(md->Format, next_format, MQ_FORMAT_LENGTH);
  md->Encoding = next_encoding;
  md->CodedCharSetId = next_ccsid;
  data->replace(0, chain->end, headers);
}

}  // namespace

// The padding must go first, since NUL bytes after the root element would make the XML malformed.
// The parser is created without namespace handling, so "xsi:nil" needs no declaration and reaches
// OnStart under that literal name.
bool ParsePropertyFolder(std::string_view text, std::vector<Property>* props) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(
      XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) return false;
  FolderReader reader;
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  if (text.size() > static_cast<size_t>(INT32_MAX) ||
      XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK ||
      !reader.properties) {
    return false;
  }
  // Reached only after the whole text has parsed, so a folder that fails halfway adds nothing to
  // `*props`.
  for (Property& p : reader.found) props->push_back(std::move(p));
  return true;
}

std::string PropertiesHeader(const std::vector<Property>& props, MQMD* md) {
  if (props.empty()) return std::string();
  std::vector<std::unique_ptr<Element>> folders;
  // Folders come out in the order of their first property, so properties of different folders that
  // alternate in `props` are regrouped.
  for (const Property& p : props) {
    size_t dot = p.name.find('.');
    std::string_view folder = std::string_view(p.name).substr(0, dot);
    Element* root = nullptr;
    for (auto& f : folders) {
      if (f->name == folder) root = f.get();
    }
    if (!root) {
      folders.push_back(std::make_unique<Element>());
      root = folders.back().get();
      root->name = folder;
    }
    Insert(root, dot == std::string::npos ? std::string_view() : std::string_view(p.name).substr(dot + 1), &p);
  }
  std::vector<std::string> texts;
  for (const auto& f : folders) {
    std::string text;
    Write(*f, &text, true);
    // Pads with spaces to a multiple of 4: 21 bytes become 24. ParsePropertyFolder strips them
    // again.
    text.resize((text.size() + 3) / 4 * 4, ' ');
    texts.push_back(std::move(text));
  }
  MQRFH2 fixed = {MQRFH2_DEFAULT};
  // The header takes over the descriptor's account of the data, so these copies must come before
  // Format and Encoding of `*md` are overwritten below. The descriptor's CCSID is left as it is; a
  // value of zero or less is replaced by MQCCSI_INHERIT in the header.
  fixed.Encoding = md->Encoding;
  fixed.CodedCharSetId = md->CodedCharSetId > 0 ? md->CodedCharSetId : MQCCSI_INHERIT;
  memcpy(fixed.Format, md->Format, sizeof fixed.Format);
  fixed.NameValueCCSID = 1208;
  memcpy(md->Format, MQFMT_RF_HEADER_2, sizeof md->Format);
  md->Encoding = MQENC_NATIVE;
  return WriteHeader(fixed, texts);
}

void TakeProperties(MQMD* md, std::string* data, std::vector<Property>* props) {
  HeaderChain chain;
  // When ReadChain returns false it has appended no properties, so leaving the message untouched
  // loses nothing.
  if (ReadChain(*md, *data, props, &chain)) RemovePropertyFolders(&chain, md, data);
}

void DropPropertiesUnlessCompatible(MQMD* md, std::string* data) {
  HeaderChain chain;
  std::vector<Property> found;
  if (!ReadChain(*md, *data, &found, &chain)) return;
  for (const Property& p : found) {
    // ReadChain has changed neither `*md` nor `*data`, so returning here hands over the original
    // message.
    if (IsCompatibilityProperty(p.name)) return;
  }
  RemovePropertyFolders(&chain, md, data);
}

}  // namespace kqm
