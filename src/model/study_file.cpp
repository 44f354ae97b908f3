/*
 * Reads and writes a mapping study's definition file and loads the recordings it names.
 * parseStudyDefinition parses the JSON, and readDefinition then walks the root through Fields,
 * which checks each object's keys against the allowed list and reads texts, numbers, whole numbers
 * and ISO times. The first problem comes back as a "line N: ..." text. studyDefinitionJson writes
 * a definition back, with times in local time. loadStudyMembers opens each member by path or by
 * hash and decodes it into one reused buffer and test; the first member fixes the channel, model
 * and units, and every later member must have the same unit.
 */
#include "model/study_file.h"

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "model/local_clock.h"
#include "model/measured_decimals.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/text_export.h"
#include "model/utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace vl {

namespace {

// Every error text in this file takes this form, so StudyDefinitionRead::error always begins with
// "line N: ".
std::string at(int line, const std::string &what) {
    return "line " + std::to_string(line) + ": " + what;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits [pos, pos + n) as a number; false when any is not a digit.
bool digits(std::string_view s, size_t pos, size_t n, int &out) {
    // The bounds check comes first, so a short text is refused before any character is indexed.
    // Example: digits("2026-07", 0, 4, y) sets y to 2026, but digits("20", 0, 4, y) returns false.
    if (pos + n > s.size())
        return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (!isDigit(s[i]))
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days since 1970-01-01 for a Gregorian date, counting the year from March so that a leap day
// falls at its end. Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and
// 4*146097 + 135080 - 719468 = 0.
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A time the study file's form writes back in local time with four-digit years: from 1970
// UTC (an offset east of it could reach back into 1969) to the last day of 9999.
bool withinIsoYears(int64_t t) {
    return t >= 0 && t <= int64_t(253402214400); // 9999-12-31T00:00:00Z
}

// m must lie in 1..12 because kDays is indexed by m - 1; parseIsoTime tests the month before it
// calls this, and || stops at the first failing test. For example, 2000 is a leap year and 2100 is
// not.
int daysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Shortest text that reads back as the same double; integral values keep a ".0".
std::string numberText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

void appendString(std::string &out, const std::string &s) {
    appendJsonString(out, s);
}

// Accepts exactly 64 hexadecimal digits in either case; readMember lower-cases the hash after this
// check.
bool isHash(const std::string &s) {
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!isDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F'))
            return false;
    return true;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Characters as the study file is written again: a byte that is no part of a UTF-8 character
// is written as "\xNN", four, so that a study read once can always be read again.
size_t characterCount(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted. For
    // example, "é" is two bytes and counts as one character, and an invalid byte, escaped to
    // "\xNN", counts as four.
    size_t n = 0;
    for (const char c : escapeInvalidUtf8(s))
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// No character takes more than four bytes, so a longer text is refused without a look at it.
bool longerThan(std::string_view s, size_t characters) {
    // Example with a limit of 256: a 1025-byte text is refused by the size test alone, and a
    // 1024-byte text is counted after escaping.
    return s.size() > 4 * characters || characterCount(s) > characters;
}

// Reads the fields of one JSON object against the keys it may have, so a misspelt key
// is reported instead of silently doing nothing.
class Fields {
  public:
    // o_ refers to the caller's JsonValue, and keys_ holds views of the caller's strings, so a
    // Fields object must not outlive either; the callers pass string literals.
    Fields(const JsonValue &object, std::string what, std::vector<std::string_view> keys)
        : o_(object), what_(std::move(what)), keys_(std::move(keys)) {}

    // Fields are checked in the object's order, and the first unknown key is reported at the line
    // of its value. An empty result means every key is allowed.
    std::string unknownKey() const {
        for (const auto &f : o_.fields) {
            bool known = false;
            for (const std::string_view k : keys_)
                known = known || f.key == k;
            if (!known)
                return at(f.value.line, "unknown key \"" + f.key + "\" in " + what_);
        }
        return {};
    }
    // Each returns an error text, empty when the field was absent (and optional) or read.
    // A text longer than maxCharacters is refused: names, positions and labels go into every
    // table and report line.
    std::string text(std::string_view key, std::string &out, bool required,
                     size_t maxCharacters = kStudyTextLimit) const {
        // A required text must be present and non-empty. An optional text may be empty, and when
        // absent it leaves out untouched.
        const JsonValue *v = o_.find(key);
        if (!v)
            return required ? at(o_.line, what_ + " has no \"" + std::string(key) + "\"") : std::string();
        if (!v->isString() || (required && v->text.empty()))
            return at(v->line, "\"" + std::string(key) + "\" must be a text");
        if (longerThan(v->text, maxCharacters))
            return at(v->line, "\"" + std::string(key) + "\" is longer than " +
                                   std::to_string(maxCharacters) + " characters");
        out = v->text;
        return {};
    }
    std::string number(std::string_view key, double &out, bool required) const {
        const JsonValue *v = o_.find(key);
        if (!v)
            return required ? at(o_.line, what_ + " has no \"" + std::string(key) + "\"") : std::string();
        if (!v->isNumber())
            return at(v->line, "\"" + std::string(key) + "\" must be a number");
        out = v->number;
        return {};
    }
    // Absent and null both leave out unset. The limit of 1e6 keeps the cast to int in range; 3.0
    // is read as 3, and 2.5 is refused.
    std::string integer(std::string_view key, std::optional<int> &out) const {
        const JsonValue *v = o_.find(key);
        if (!v || v->isNull())
            return {};
        if (!v->isNumber() || v->number != std::floor(v->number) || std::fabs(v->number) > 1e6)
            return at(v->line, "\"" + std::string(key) + "\" must be a whole number");
        out = static_cast<int>(v->number);
        return {};
    }
    // A null value is accepted only for an optional key. The error test relies on out being unset
    // on entry: a value that is not a string never sets it, so it is reported. Both callers pass
    // an unset optional.
    std::string time(std::string_view key, std::optional<int64_t> &out, bool required) const {
        const JsonValue *v = o_.find(key);
        if (!v || (!required && v->isNull()))
            return required ? at(o_.line, what_ + " has no \"" + std::string(key) + "\"") : std::string();
        if (v->isString())
            out = parseIsoTime(v->text);
        if (!out)
            return at(v->line, "\"" + std::string(key) +
                                   "\" must be a date and time such as \"2026-07-01T08:00:00+02:00\"");
        return {};
    }

  private:
    const JsonValue &o_;
    std::string what_;
    std::vector<std::string_view> keys_;
};

// index counts from zero, but messages count from one. The || chain stops at the first field that
// fails, checking them in the order written.
std::string readMember(const JsonValue &v, int index, StudyMember &m) {
    const std::string what = "member " + std::to_string(index + 1);
    if (!v.isObject())
        return at(v.line, what + " must be an object");
    m.line = v.line;
    const Fields f(v, what, {"file", "sha256", "position", "row", "column", "level", "offset"});
    std::string e;
    if (!(e = f.unknownKey()).empty() || !(e = f.text("file", m.file, false, kStudyPathLimit)).empty() ||
        !(e = f.text("sha256", m.sha256, false)).empty() ||
        !(e = f.text("position", m.position, false)).empty() || !(e = f.integer("row", m.row)).empty() ||
        !(e = f.integer("column", m.column)).empty() || !(e = f.integer("level", m.level)).empty() ||
        !(e = f.number("offset", m.offset, false)).empty())
        return e;
    // Exactly one of "file" and "sha256" is allowed: both present is an error, and so is neither.
    if (m.file.empty() == m.sha256.empty())
        return at(v.line, what + " needs either \"file\" or \"sha256\"");
    if (!m.sha256.empty()) {
        // find cannot return null here, because a non-empty hash was read from that key.
        if (!isHash(m.sha256))
            return at(v.find("sha256")->line, what + ": \"sha256\" must be 64 hexadecimal digits");
        m.sha256 = lowerAscii(m.sha256);
    }
    return {};
}

// On an error, d keeps whatever was read before it, so only the returned text tells success.
std::string readDefinition(const JsonValue &root, StudyDefinition &d) {
    if (!root.isObject())
        return at(root.line, "a study is an object: {\"name\": ..., \"members\": [...]}");
    const Fields f(root, "the study", {"name", "channel", "low", "high", "from", "to", "members", "events"});
    std::string e;
    if (!(e = f.unknownKey()).empty() || !(e = f.text("name", d.name, true)).empty() ||
        !(e = f.text("channel", d.channel, true)).empty() || !(e = f.number("low", d.low, true)).empty() ||
        !(e = f.number("high", d.high, true)).empty() || !(e = f.time("from", d.from, false)).empty() ||
        !(e = f.time("to", d.to, false)).empty())
        return e;
    // Equal limits are allowed; only a low limit above the high one is refused.
    if (d.low > d.high)
        return at(root.find("low")->line, "\"low\" lies above \"high\"");
    // The check runs only when both limits are given, and from equal to to passes.
    if (d.from && d.to && *d.from > *d.to)
        return at(root.find("to")->line, "the window is empty: \"to\" comes before \"from\"");

    const JsonValue *members = root.find("members");
    if (!members)
        return at(root.line, "the study has no \"members\"");
    if (!members->isArray() || members->items.empty())
        return at(members->line, "\"members\" must be a list of at least one member");
    for (size_t i = 0; i < members->items.size(); ++i) {
        StudyMember m;
        if (!(e = readMember(members->items[i], static_cast<int>(i), m)).empty())
            return e;
        d.members.push_back(std::move(m));
    }

    // "events" is optional, and null counts as absent. An empty list is accepted.
    if (const JsonValue *events = root.find("events"); events && !events->isNull()) {
        if (!events->isArray())
            return at(events->line, "\"events\" must be a list");
        for (size_t i = 0; i < events->items.size(); ++i) {
            const JsonValue &v = events->items[i];
            const std::string what = "event " + std::to_string(i + 1);
            if (!v.isObject())
                return at(v.line, what + " must be an object");
            const Fields ef(v, what, {"time", "label"});
            std::optional<int64_t> t;
            StudyEvent ev;
            if (!(e = ef.unknownKey()).empty() || !(e = ef.time("time", t, true)).empty() ||
                !(e = ef.text("label", ev.label, false)).empty())
                return e;
            // The required read of "time" returns no error only after it has set t, so t holds a
            // value here.
            ev.time = *t;
            d.events.push_back(std::move(ev));
        }
    }
    return {};
}

} // namespace

// readMember ensures that file or sha256 is set, so the 12-character hash prefix is used only for
// hash members without a position.
std::string StudyMember::label() const {
    if (!position.empty())
        return position;
    if (!file.empty())
        return file;
    return sha256.substr(0, 12);
}

// The first 19 characters must be "YYYY-MM-DD?HH:MM:SS" at fixed positions. digits checks its own
// bounds, so the size test may come after the year.
std::optional<int64_t> parseIsoTime(std::string_view s) {
    int y, mo, d, h, mi, sec;
    if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
        !digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(s, 11, 2, h) ||
        s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, sec))
        return std::nullopt;
    // A second of 60 is refused, and so is any year before 1970; withinIsoYears checks the result
    // again after the offset is applied.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    size_t pos = 19;
    // A fraction needs at least one digit after the point; its digits are skipped and do not
    // affect the result.
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        const size_t from = pos;
        while (pos < s.size() && isDigit(s[pos]))
            ++pos;
        if (pos == from)
            return std::nullopt;
    }
    if (pos == s.size()) {
        // With no zone, the time is local: tm_isdst = -1 lets mktime decide whether daylight
        // saving applies, and mktime returns -1 when it fails.
        struct tm tm {};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = sec;
        tm.tm_isdst = -1;
        const time_t t = std::mktime(&tm);
        if (t == static_cast<time_t>(-1) || !withinIsoYears(t))
            return std::nullopt;
        return static_cast<int64_t>(t);
    }
    int offset = 0;
    if (s[pos] == 'Z' || s[pos] == 'z') {
        if (pos + 1 != s.size())
            return std::nullopt;
    } else if (s[pos] == '+' || s[pos] == '-') {
        int oh, om;
        const std::string_view z = s.substr(pos + 1);
        // The offset has only two accepted forms, "+02:00" and "+0200". Example: "+0530" has four
        // characters, so oh is 05, om is read from index 2 as 30, and the offset is 19800 seconds.
        const bool colon = z.size() == 5 && z[2] == ':';
        if (!(z.size() == 4 || colon) || !digits(z, 0, 2, oh) || !digits(z, colon ? 3 : 2, 2, om) ||
            oh > 23 || om > 59)
            return std::nullopt;
        offset = (oh * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Subtracting the offset turns local wall time into UTC. Example: "2026-07-01T08:00:00+02:00"
    // has an offset of 7200, which gives 06:00 UTC on that day.
    const int64_t t = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec - offset;
    return withinIsoYears(t) ? std::optional<int64_t>(t) : std::nullopt;
}

// A syntax error from parseJson is given the same "line N: " form as the errors from
// readDefinition.
StudyDefinitionRead parseStudyDefinition(std::string_view json) {
    StudyDefinitionRead out;
    const JsonParse p = parseJson(json);
    if (!p.ok()) {
        out.error = at(p.errorLine, p.error);
        return out;
    }
    out.error = readDefinition(p.value, out.definition);
    return out;
}

// Optional fields are written only when set, and an offset of 0 is left out because it reads back
// as the default. The output uses the same keys that readDefinition accepts.
std::string studyDefinitionJson(const StudyDefinition &d) {
    std::string o = "{\n  \"name\": ";
    appendString(o, d.name);
    o += ",\n  \"channel\": ";
    appendString(o, d.channel);
    o += ",\n  \"low\": " + numberText(d.low) + ",\n  \"high\": " + numberText(d.high);
    if (d.from) {
        o += ",\n  \"from\": ";
        appendString(o, isoLocalTime(*d.from));
    }
    if (d.to) {
        o += ",\n  \"to\": ";
        appendString(o, isoLocalTime(*d.to));
    }
    o += ",\n  \"members\": [";
    for (size_t i = 0; i < d.members.size(); ++i) {
        const StudyMember &m = d.members[i];
        o += i ? ",\n    {" : "\n    {";
        // If a member holds both a hash and a file, only the hash is written; readMember never
        // produces such a member.
        if (!m.sha256.empty()) {
            o += "\"sha256\": ";
            appendString(o, m.sha256);
        } else {
            o += "\"file\": ";
            appendString(o, m.file);
        }
        if (!m.position.empty()) {
            o += ", \"position\": ";
            appendString(o, m.position);
        }
        if (m.row)
            o += ", \"row\": " + std::to_string(*m.row);
        if (m.column)
            o += ", \"column\": " + std::to_string(*m.column);
        if (m.level)
            o += ", \"level\": " + std::to_string(*m.level);
        if (m.offset != 0)
            o += ", \"offset\": " + numberText(m.offset);
        o += "}";
    }
    o += "\n  ]";
    if (!d.events.empty()) {
        o += ",\n  \"events\": [";
        for (size_t i = 0; i < d.events.size(); ++i) {
            o += i ? ",\n    {\"time\": " : "\n    {\"time\": ";
            appendString(o, isoLocalTime(d.events[i].time));
            o += ", \"label\": ";
            // The label is written even when empty, which the reader accepts because "label" is
            // optional.
            appendString(o, d.events[i].label);
            o += "}";
        }
        o += "\n  ]";
    }
    o += "\n}\n";
    return o;
}

// Only ASCII letters are lower-cased, so the unit part must match byte for byte: "temp(℃)" matches
// "Temp(℃)". The first slot that matches wins. When no slot matches, the result keeps channel -1
// and an empty name and unit.
StudyChannel findStudyChannel(const RecordingData &test, std::string_view name) {
    StudyChannel out;
    const ChannelTables tables = channelTablesFor(test.param(), test.devType);
    const std::string wanted = lowerAscii(name);
    for (const int ch : channelSlots(test.devType)) {
        const std::string &n = tables.names[ch];
        const std::string header = n + "(" + tables.units[ch] + ")";
        if (lowerAscii(n) == wanted || lowerAscii(header) == wanted) {
            out.channel = ch;
            out.name = n;
            out.unit = tables.units[ch];
            return out;
        }
    }
    return out;
}

// Times, values and, for channel 0, Celsius values are filled in the same loop, so the three
// vectors stay the same length and index i refers to one record in each.
StudySeries studySeries(const RecordingData &test, int channel, double offset) {
    StudySeries s;
    const MeterParam p = test.param();
    const RecordingUnits units = testUnits(p, test.devType);
    const int n = heldRecordCount(test);
    s.intervalS = sampleInterval(p);
    s.offset = offset;
    s.times.reserve(static_cast<size_t>(n));
    s.values.reserve(static_cast<size_t>(n));
    if (channel == 0)
        s.celsius.reserve(static_cast<size_t>(n));
    // The decimals measured, so the study's means and spread carry no float noise.
    MeasuredDecimals value, celsius;
    for (int i = 0; i < n; ++i) {
        s.times.push_back(sampleTime(p, test.devType, i));
        s.values.push_back(value(channelValues(test.records[i], test.devType, units)[channel]));
        if (channel == 0)
            s.celsius.push_back(celsius(test.records[i].slot[1]));
    }
    // The logger's 32-bit times can wrap; the window and the grid need them in order.
    if (!std::is_sorted(s.times.begin(), s.times.end())) {
        // The records are sorted through an index permutation so that all three vectors can be
        // reordered together. stable_sort keeps records with equal times in their original order.
        // sorted is a copy of s, so its vectors already have the right sizes.
        std::vector<size_t> order(s.times.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return s.times[a] < s.times[b]; });
        StudySeries sorted = s;
        for (size_t i = 0; i < order.size(); ++i) {
            sorted.times[i] = s.times[order[i]];
            sorted.values[i] = s.values[order[i]];
            if (!s.celsius.empty())
                sorted.celsius[i] = s.celsius[order[i]];
        }
        s = std::move(sorted);
    }
    return s;
}

// Only the event times are passed on; the labels stay in the definition.
StudyParameters studyParameters(const StudyDefinition &d, const LoadedStudy &l, double mktActivationEnergy) {
    StudyParameters p;
    p.low = d.low;
    p.high = d.high;
    p.from = d.from;
    p.to = d.to;
    for (const StudyEvent &e : d.events)
        p.events.push_back(e.time);
    p.fahrenheit = l.fahrenheit;
    p.mktActivationEnergy = mktActivationEnergy;
    return p;
}

// An empty file is returned as it is, as for a hash member, and so is a path starting with '/'.
// Example: "/data/s" with "door.QDRec" gives "/data/s/door.QDRec"; a studyDir that ends in '/'
// does not get a second slash.
std::string studyMemberPath(const StudyMember &m, const std::string &studyDir) {
    if (m.file.empty() || m.file[0] == '/' || studyDir.empty())
        return m.file;
    return studyDir.back() == '/' ? studyDir + m.file : studyDir + "/" + m.file;
}

LoadedStudy loadStudyMembers(const StudyDefinition &d, const std::string &studyDir,
                             const StudyArchiveLookup &lookup) {
    // One DownloadBuffer and one RecordingData are allocated on the heap and reused for every
    // member; each decodeTest overwrites the previous member's test.
    LoadedStudy out;
    auto buffer = std::make_unique<DownloadBuffer>();
    auto test = std::make_unique<RecordingData>();
    std::string firstUnitOf;
    // Loading stops at the first failing member. out then holds the error and the series of the
    // members before it.
    for (size_t i = 0; i < d.members.size(); ++i) {
        const StudyMember &m = d.members[i];
        const std::string who = "member " + std::to_string(i + 1) + " (" + m.label() + ")";
        RecordFileRead read;
        if (!m.file.empty()) {
            const std::string path = studyMemberPath(m, studyDir);
            read = readRecordFile(*buffer, path);
            // A model of 0 means the bytes were not read as a record file.
            if (read.model == 0) {
                // The reader says what the file is ("is not a regular file"), or why the system
                // could not open it.
                out.error = who + ": " +
                            (read.error.rfind("is ", 0) == 0 ? path + " " + read.error
                                                             : "cannot open " + path + ": " + read.error);
                return out;
            }
        } else {
            std::vector<uint8_t> bytes;
            std::string why;
            // An empty std::function means no library is available, so a hash member cannot be
            // loaded.
            if (!lookup) {
                out.error = who + ": a member named by its hash needs the record library";
                return out;
            }
            if (!lookup(m.sha256, bytes, why)) {
                out.error = who + ": " + why;
                return out;
            }
            read = readRecordFile(*buffer, bytes.data(), bytes.size());
            if (read.model == 0) {
                out.error = who + ": the archived test " + m.sha256 + " is not a record file";
                return out;
            }
        }
        decodeTest(read.model, buffer->data(), read.bytes, *test);
        const StudyChannel ch = findStudyChannel(*test, d.channel);
        if (ch.channel < 0) {
            out.error = who + " has no channel \"" + d.channel + "\"";
            return out;
        }
        // The first member decides the name, unit, channel, model and units for the whole study.
        // fahrenheit is set only when the channel is 0.
        if (i == 0) {
            out.channelName = ch.name;
            out.unit = ch.unit;
            out.channel = ch.channel;
            out.devType = test->devType;
            out.units = testUnits(test->param(), test->devType);
            out.fahrenheit = ch.channel == 0 && out.units.fahrenheit;
            firstUnitOf = "member 1 (" + m.label() + ")";
        } else if (ch.unit != out.unit) {
            out.error = who + " records " + ch.name + " in " + (ch.unit.empty() ? "no unit" : ch.unit) +
                        ", but " + firstUnitOf + " in " + (out.unit.empty() ? "no unit" : out.unit);
            return out;
        }
        // Each member's own offset goes into its series; the series keep the members' order in the
        // definition.
        out.series.push_back(studySeries(*test, ch.channel, m.offset));
    }
    return out;
}

} // namespace vl
