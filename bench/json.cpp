/*
 * Holds a JSON tree in a variant and turns it into indented text by recursion. Set and Push fill
 * objects and arrays and return the value they were called on, so calls can be chained. Dump
 * starts Write at depth 0, and Write calls itself one level deeper for each child, all of them
 * appending to the same string. Bytes from 0x80 up are copied as they are, so text has to be UTF-8
 * already.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

namespace exam::bench {

namespace {

void WriteString(std::string& out, const std::string& text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Where char is signed, a UTF-8 byte is negative and would compare below 0x20; the cast
        // keeps such bytes out of the escapes.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void WriteNumber(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  char text[32];
  // Whole numbers get their own format because %.6g would write 1234567 as 1.23457e+06.
  if (number == std::floor(number) && std::fabs(number) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", number);
  } else {
    std::snprintf(text, sizeof text, "%.6g", number);
  }
  out += text;
}

}  // namespace

Json& Json::Set(const std::string& key, Json value) {
  // std::get throws std::bad_variant_access unless the value is an object, so a default Json,
  // which is null, cannot take keys: start from MakeObject.
  auto& object = std::get<Object>(value_);
  for (auto& entry : object) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return *this;
    }
  }
  object.emplace_back(key, std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

std::string Json::Dump(int indent) const {
  std::string out;
  Write(out, indent, 0);
  out.push_back('\n');
  return out;
}

void Json::Write(std::string& out, int indent, int depth) const {
  // Children sit one level deeper than the closing bracket: at indent 2 and depth 1 that is 4
  // spaces against 2.
  const std::string inner(static_cast<std::size_t>(indent * (depth + 1)), ' ');
  const std::string outer(static_cast<std::size_t>(indent * depth), ' ');
  if (std::holds_alternative<std::monostate>(value_)) {
    out += "null";
  } else if (const double* number = std::get_if<double>(&value_)) {
    WriteNumber(out, *number);
  } else if (const bool* flag = std::get_if<bool>(&value_)) {
    out += *flag ? "true" : "false";
  } else if (const std::string* text = std::get_if<std::string>(&value_)) {
    WriteString(out, *text);
  } else if (const Array* array = std::get_if<Array>(&value_)) {
    if (array->empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < array->size(); ++i) {
      out += inner;
      (*array)[i].Write(out, indent, depth + 1);
      out += i + 1 < array->size() ? ",\n" : "\n";
    }
    out += outer + "]";
  } else {
    const Object& object = std::get<Object>(value_);
    if (object.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < object.size(); ++i) {
      out += inner;
      WriteString(out, object[i].first);
      out += ": ";
      object[i].second.Write(out, indent, depth + 1);
      out += i + 1 < object.size() ? ",\n" : "\n";
    }
    out += outer + "}";
  }
}

}  // namespace exam::bench
