// Reading the study's JSON report in the consistency check: a member, a list, a number
// or a text where the report has one (nothing, or an empty list, where it has not, so
// that a check reads a report with keys added or missing alike), and the numbers of a
// fault line.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/bounded_value.h"

namespace curvatel::test {

using json = nlohmann::json;

inline std::string Show(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}
inline std::string Show(const High& v) {
  return v.str(8, std::ios_base::scientific);
}

inline const json& Member(const json& j, const char* key) {
  static const json kEmpty = json::object();
  const auto it = j.find(key);
  return it != j.end() && it->is_object() ? *it : kEmpty;
}
inline const json& List(const json& j, const char* key) {
  static const json kEmpty = json::array();
  const auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : kEmpty;
}
inline std::optional<double> NumberAt(const json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}
inline std::optional<std::string> TextAt(const json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace curvatel::test
