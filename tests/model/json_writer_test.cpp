// The numbers and JSON that files and the command-line tool write.
#include "model/json_writer.h"
#include "model/utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vl;

namespace {

// A temperature as the decoder computes it from the logger's count.
float decoded(int raw) {
    // Float arithmetic, so 642 gives 24.199997 rather than 24.2. shortestDecimal must still print
    // such a value as the reading the logger measured.
    return static_cast<float>(raw) / 10.0f - 40.0f;
}

TEST(ShortestDecimal, ReadingsAsTheLoggerMeasuredThem) {
    struct Case {
        float value;
        const char *text;
    } cases[] = {
        {decoded(642), "24.2"},  // 24.199997 after decoding
        {decoded(558), "15.8"},  //
        {decoded(401), "0.1"},   // 0.099998474: cancellation near zero
        {decoded(399), "-0.1"},  //
        {decoded(400), "0.0"},   //
        {-0.0f, "0.0"},          //
        {41.8f, "41.8"},         //
        {15.0f, "15.0"},         // integral values keep their point
        {1013.25f, "1013.25"},   // hundredths of a pressure
        {0.005f, "0.005"},       //
        {-39.9f, "-39.9"},       //
        {123456.7f, "123456.7"}, //
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    // shortestDecimal prints the shortest decimal that reads back as the same float. It keeps a .0
    // on whole values and writes null for NaN and infinities.
    for (const Case &c : cases) {
        EXPECT_EQ(shortestDecimal(c.value), c.text) << c.value;
        // readingCellValue must equal the double parsed from that text. Non-finite values are
        // skipped because std::stod throws on "null".
        if (std::isfinite(c.value)) {
            EXPECT_EQ(readingCellValue(c.value), std::stod(c.text)) << c.value;
        }
    }
}

TEST(ShortestDecimal, ComputedValuesKeepTheirDouble) {
    // The double overload prints the shortest text for the double, so the widened float shows all
    // its digits.
    EXPECT_EQ(shortestDecimal(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(shortestDecimal(static_cast<double>(decoded(642))), "24.199996948242188");
    EXPECT_EQ(shortestDecimal(20.0), "20.0");
    EXPECT_EQ(shortestDecimal(std::nan("")), "null");
}

TEST(JsonWriter, CompactAndIndented) {
    // The same calls fill both writers, so their texts differ only in layout.
    auto fill = [](JsonWriter &w) {
        w.beginObject();
        w.key("name").string("Cold \"room\"\\\n\x01 ℃");
        w.key("samples").integer(-3);
        w.key("max").reading(decoded(642));
        w.key("mean").computed(std::nullopt);
        w.key("ok").boolean(true);
        w.key("empty").beginArray().endArray();
        w.key("rows").beginArray().beginObject().key("a").integer(1).endObject().integer(2).endArray();
        w.endObject();
    };
    JsonWriter compact;
    fill(compact);
    EXPECT_EQ(compact.text(), R"({"name": "Cold \"room\"\\\u000a\u0001 ℃", "samples": -3, "max": 24.2, )"
                              R"("mean": null, "ok": true, "empty": [], "rows": [{"a": 1}, 2]})");
    JsonWriter indented(true);
    fill(indented);
    // Indented output puts each member on its own line, four spaces deeper per level, while an
    // empty array stays [].
    EXPECT_EQ(indented.text(), "{\n"
                               "    \"name\": \"Cold \\\"room\\\"\\\\\\u000a\\u0001 ℃\",\n"
                               "    \"samples\": -3,\n"
                               "    \"max\": 24.2,\n"
                               "    \"mean\": null,\n"
                               "    \"ok\": true,\n"
                               "    \"empty\": [],\n"
                               "    \"rows\": [\n"
                               "        {\n"
                               "            \"a\": 1\n"
                               "        },\n"
                               "        2\n"
                               "    ]\n"
                               "}");
}

// JSON is UTF-8: a byte that is no part of a character becomes the text "\xNN", as file names
// are shown; a line of a terminal gets the control characters written out as well.
TEST(JsonWriter, EveryStringIsValidUtf8AndLinesStayLines) {
    // Each input maps to its JSON string and to the text lineSafeText gives for one terminal line.
    // The NUL case needs an explicit length, since a literal alone would end at the NUL.
    const struct {
        std::string_view in;
        const char *json, *line;
    } cases[] = {
        {"Cold room ℃", R"("Cold room ℃")", "Cold room ℃"},
        {"bad\xff\xfe end", R"("bad\\xFF\\xFE end")", "bad\\xFF\\xFE end"},
        {"cut \xe2\x84", R"("cut \\xE2\\x84")", "cut \\xE2\\x84"},
        {"overlong \xc0\xaf", R"("overlong \\xC0\\xAF")", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", R"("surrogate \\xED\\xA0\\x80")", "surrogate \\xED\\xA0\\x80"},
        {"a\nUNARCHIVED fake", R"("a\u000aUNARCHIVED fake")", "a\\nUNARCHIVED fake"},
        {"tab\tcr\r", R"("tab\u0009cr\u000d")", "tab\\tcr\\r"},
        {"esc\x1b[2J del\x7f csi\xc2\x9b", "\"esc\\u001b[2J del\x7f csi\xc2\x9b\"",
         "esc\\x1B[2J del\\x7F csi\\xC2\\x9B"},
        {std::string_view("nul\0x", 5), R"("nul\u0000x")", "nul\\x00x"},
    };
    for (const auto &c : cases) {
        JsonWriter w;
        w.string(c.in);
        EXPECT_EQ(w.text(), c.json) << c.in;
        // Invalid bytes become the text \xNN, so cut, overlong and surrogate sequences still yield
        // valid UTF-8. DEL and the two-byte C1 character pass into JSON unchanged, but
        // lineSafeText writes them out.
        EXPECT_TRUE(isValidUtf8(w.text())) << c.in;
        EXPECT_EQ(lineSafeText(c.in), c.line) << c.in;
    }
}

} // namespace
