// A small JSON reader for definitions people write by hand (a mapping study): every value
// keeps the line it starts on, so a message can point the user at the place to fix.
// Plain C++, no Qt; numbers are read without the locale.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;                                      // String
    std::vector<JsonValue> items;                          // Array
    std::vector<std::pair<std::string, JsonValue>> fields; // Object, in the file's order
    int line = 0;                                          // 1-based line where the value starts

    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    // The field's value, or nullptr when the object has no such key (the last one wins).
    const JsonValue *find(std::string_view key) const;
};

struct JsonParse {
    JsonValue value;
    std::string error; // empty when the text was read; else what is wrong, without the line
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// Reads one JSON text (RFC 8259). Nesting deeper than 64 levels is refused rather than
// followed, so a hostile file cannot exhaust the stack.
JsonParse parseJson(std::string_view text);

} // namespace vl
