// The consistency check of one study: its JSON report read against the function's own
// expression evaluated at 50 digits, never against the program's derivatives or
// conclusions. Used by a test over many texts and by the study fuzzer.
//
// It finds a report that says two things of one place (a zero that is also a pole or a
// point without value, a maximum that is also a minimum where f is not constant, a y
// that is not f(x), a zero with a y other than 0, two asymptotes on one side, a cusp
// that is also a corner), an exact value that is not what it claims (a zero where f does
// not vanish, a stationary point where f' is not 0, an inflection where f'' keeps its
// sign, a pole where f stays bounded, a derivative that is not f's, a domain over ℝ that
// is not f's), a sign piece where f has the other sign or is 0, and a zero where f is
// tiny but not 0 and keeps its sign.
//
// The function is read as meant (symbolic::ParseFunction: 2.718281828 is e) for the exact
// values, and with e as the decimal typed for the numbers the program computed; a text
// that reads otherwise than meant (a warning of the reading) is not for this check.
#pragma once

#include <string>
#include <vector>

namespace curvatel::test {

// One line per fault, empty when the report is consistent; after a hundred faults a last
// line says that the rest was not looked at. A text the exact layer cannot read (so that
// there is no expression to check against) gives no faults.
std::vector<std::string> ConsistencyFaults(const std::string& functionText, double from, double to,
                                           const std::string& studyJson);

}  // namespace curvatel::test
