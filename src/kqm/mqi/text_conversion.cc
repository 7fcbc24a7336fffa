// CCSID to ICU converter names, and one-shot conversion.
#include "kqm/mqi/text_conversion.h"

#include <unicode/ucnv.h>

#include <memory>

namespace kqm {
namespace {

// Unicode CCSIDs are mapped to ICU names that fix the byte order, so no byte order mark is needed:
// 1200 is big-endian and 1202 little-endian. A CCSID without a case of its own, such as 850,
// becomes "ibm-850".
std::string IcuName(int32_t ccsid) {
  switch (ccsid) {
    case 1208:
      return "UTF-8";
    case 1200:
    case 13488:
    case 17584:
      return "UTF-16BE";
    case 1202:
      return "UTF-16LE";
    case 1232:
    case 1233:
      return "UTF-32BE";
    case 1234:
      return "UTF-32LE";
    case 819:
      return "ISO-8859-1";
    case 367:
      return "US-ASCII";
    default:
      return "ibm-" + std::to_string(ccsid);
  }
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Returns null for a CCSID out of range or one ICU cannot open. ICU warnings do not count as
// failures, and the returned pointer closes the converter when it goes out of scope.
Converter Open(int32_t ccsid) {
  if (ccsid <= 0 || ccsid > 65535) return nullptr;
  UErrorCode err = U_ZERO_ERROR;
  Converter c(ucnv_open(IcuName(ccsid).c_str(), &err));
  if (U_FAILURE(err)) return nullptr;
  return c;
}

}  // namespace

bool IsKnownCcsid(int32_t ccsid) { return Open(ccsid) != nullptr; }

bool ConvertText(std::string_view text, int32_t from_ccsid, int32_t to_ccsid, std::string* out) {
  // The converters only prove that both CCSIDs are known, even for empty text; the conversion
  // itself goes by name.
  Converter from = Open(from_ccsid);
  Converter to = Open(to_ccsid);
  if (!from || !to) return false;
  if (text.empty()) {
    out->clear();
    return true;
  }
  UErrorCode err = U_ZERO_ERROR;
  // A first guess; a larger result is converted again into a buffer of the reported size.
  std::string result(text.size() * 2 + 16, '\0');
  int32_t n = ucnv_convert(IcuName(to_ccsid).c_str(), IcuName(from_ccsid).c_str(), result.data(),
                           static_cast<int32_t>(result.size()), text.data(),
                           static_cast<int32_t>(text.size()), &err);
  // On overflow ICU still reports the full length, so a second pass is enough. Ten input bytes get
  // a 36-byte buffer; if 40 are needed, the retry uses 41, with one for the terminator.
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    result.assign(static_cast<size_t>(n) + 1, '\0');
    err = U_ZERO_ERROR;
    n = ucnv_convert(IcuName(to_ccsid).c_str(), IcuName(from_ccsid).c_str(), result.data(),
                     static_cast<int32_t>(result.size()), text.data(),
                     static_cast<int32_t>(text.size()), &err);
  }
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return false;
  result.resize(static_cast<size_t>(n));
  *out = std::move(result);
  return true;
}

}  // namespace kqm
