// The variable references of a script that nothing can define, found before the script runs
// (KorvaneS --check).
//
// A reference %name% (also %name.Field%) in a test is provided when the name is
//   - a value written in the same test or in the Defaults section: an attribute value or the whole
//     text of an element (every variable that a command declares or creates is named so: Str
//     Name="x", Math Name="x", GetMsg MQMD="x", For Name="i", ...); a written name that holds
//     references itself (Name="Item%i%") provides every name of its shape (Item1, ItemA, ...);
//   - a built-in, a program parameter (%1%, %n%) or a variable of the Defaults list;
//   - a variable of the process environment, as the run-time resolver would take it.
// A reference in the Defaults section is provided by a value of any test. Names whose subscript is
// resolved at run time (%Item[%i%]%) are not checked, the references in the subscript are. Settings
// used as written are not scanned: Format, PmoOptions, GmoOptions, GmoMatchOptions and the data of
// InlineData. The Control section is resolved at start-up and checked there (E058).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct UndefinedReference {
  int test_number = 0;       ///< 1 for the first test; 0 in the Defaults section
  std::string name;          ///< the variable name (without a field)
  std::string text;          ///< the value that holds the reference
  std::size_t offset = 0;    ///< byte offset of the start tag of the element that holds it
  std::string element_path;  ///< "Korvane.Test.StdOut."
};

/// The references of the script `text` (as written in its file) that neither the script's own values
/// nor `provided` (built-ins, parameters, Defaults variables, environment) define, in document order.
std::vector<UndefinedReference> FindUndefinedReferences(std::string_view text,
                                                        const std::function<bool(std::string_view)>& provided);

/// Takes the script file as written (mcb.script_as_written: read again, once for the parse's place
/// lines and this search) and writes E046 and its place line to the console for each undefined
/// reference; returns how many (0 when the file cannot be read). The parsed script gives the
/// Defaults variables.
int ReportUndefinedReferences(MCB& mcb);

}  // namespace korvane
