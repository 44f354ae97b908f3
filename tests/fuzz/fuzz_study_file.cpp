// The study file: a definition from outside, read; what it reads as is written as a study
// file and read back to the same definition. Every string the JSON writer writes is UTF-8,
// whatever bytes it was given. Input: the study file's bytes.
#include "fuzz_support.h"

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "model/study_file.h"
#include "model/utf.h"

#include <cmath>

using namespace vl;

namespace {

bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameDefinition(const StudyDefinition &a, const StudyDefinition &b) {
    if (a.name != b.name || a.channel != b.channel || !same(a.low, b.low) || !same(a.high, b.high) ||
        a.from != b.from || a.to != b.to || a.members.size() != b.members.size() ||
        a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
        const StudyMember &x = a.members[i], &y = b.members[i];
        if (x.file != y.file || x.sha256 != y.sha256 || x.position != y.position || x.row != y.row ||
            x.column != y.column || x.level != y.level || !same(x.offset, y.offset))
            return false;
    }
    for (size_t i = 0; i < a.events.size(); ++i)
        if (a.events[i].time != b.events[i].time || a.events[i].label != b.events[i].label)
            return false;
    return true;
}

bool allUtf8(const StudyDefinition &d) {
    bool ok = isValidUtf8(d.name) && isValidUtf8(d.channel);
    for (const StudyMember &m : d.members)
        ok = ok && isValidUtf8(m.file) && isValidUtf8(m.position);
    for (const StudyEvent &e : d.events)
        ok = ok && isValidUtf8(e.label);
    return ok;
}

// A line of a terminal: no control character is left in it.
bool oneLine(std::string_view s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return s.find("\xC2\x80") == std::string_view::npos && s.find("\xC2\x9B") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    // The bytes as one JSON string: UTF-8 whatever they are, read back as the text they were,
    // with each byte that is no part of a character as "\xNN".
    JsonWriter w;
    w.string(input);
    FUZZ_CHECK(vlfuzz::validUtf8(w.text()));
    const JsonParse back = parseJson(w.text());
    FUZZ_CHECK(back.ok() && back.value.isString());
    FUZZ_CHECK(back.value.text == escapeInvalidUtf8(input));
    const std::string line = lineSafeText(input);
    FUZZ_CHECK(vlfuzz::validUtf8(line) && oneLine(line));

    const StudyDefinitionRead read = parseStudyDefinition(input);
    if (!read.ok()) {
        FUZZ_CHECK(read.error.rfind("line ", 0) == 0);
        return 0;
    }
    const StudyDefinition &d = read.definition;
    FUZZ_CHECK(!d.members.empty() && d.low <= d.high);
    FUZZ_CHECK(d.name.size() <= 4 * kStudyTextLimit);
    for (const StudyMember &m : d.members)
        FUZZ_CHECK(m.position.size() <= 4 * kStudyTextLimit && m.file.empty() != m.sha256.empty());
    for (const StudyEvent &e : d.events)
        FUZZ_CHECK(e.label.size() <= 4 * kStudyTextLimit);

    // Written as a study file and read again: UTF-8, read without a complaint, and written
    // again to the very same bytes; texts that were UTF-8 come back as they were.
    const std::string written = studyDefinitionJson(d);
    FUZZ_CHECK(vlfuzz::validUtf8(written));
    const StudyDefinitionRead again = parseStudyDefinition(written);
    if (!again.ok()) {
        std::fprintf(stderr, "written study not read back: %s\n%s\n", again.error.c_str(), written.c_str());
        std::abort();
    }
    FUZZ_CHECK(studyDefinitionJson(again.definition) == written);
    if (allUtf8(d))
        FUZZ_CHECK(sameDefinition(d, again.definition));
    return 0;
}
