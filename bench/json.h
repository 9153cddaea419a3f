// A small JSON value for the results files: objects keep their keys in the
// order they were added, numbers that are not finite are written as null.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace exam::bench {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;  // null
  Json(double number) : value_(number) {}
  Json(int number) : value_(static_cast<double>(number)) {}
  Json(long number) : value_(static_cast<double>(number)) {}
  Json(unsigned long number) : value_(static_cast<double>(number)) {}
  Json(bool flag) : value_(flag) {}
  Json(std::string text) : value_(std::move(text)) {}
  Json(const char* text) : value_(std::string(text)) {}
  Json(Array array) : value_(std::move(array)) {}
  Json(Object object) : value_(std::move(object)) {}

  static Json MakeObject() { return Json(Object{}); }
  static Json MakeArray() { return Json(Array{}); }

  // For an object: adds (or replaces) a key. For an array: appends.
  Json& Set(const std::string& key, Json value);
  Json& Push(Json value);

  std::string Dump(int indent = 2) const;

 private:
  void Write(std::string& out, int indent, int depth) const;
  std::variant<std::monostate, double, bool, std::string, Array, Object> value_;
};

}  // namespace exam::bench
