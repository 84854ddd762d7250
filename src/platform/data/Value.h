#pragma once
#include <string>
#include <variant>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace dig {

/// The argument of a method called by name (event lists, delayed calls, input scripts): nothing, an integer,
/// a float, a flag, a text or an object reference.
using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

/// Kinds of argument a registered method takes.
enum class ArgKind { None, Int, Float, Bool, String, Object };

/// Converts a value to what a parameter needs (int and float convert to each other; bool from 0/1).
/// Returns false when it cannot.
[[nodiscard]] bool toInt(const Value& v, int& out);
[[nodiscard]] bool toFloat(const Value& v, float& out);
[[nodiscard]] bool toBool(const Value& v, bool& out);
[[nodiscard]] bool toString(const Value& v, std::string& out);
[[nodiscard]] bool toObject(const Value& v, GameObject*& out);
/// Short text of a value, for log lines.
[[nodiscard]] std::string describe(const Value& v);

} // namespace dig
