// Which samples a browse mode selects: the span of each mode and its describing text.
#pragma once

#include <cstdint>
#include <string>

namespace vl {

enum class BrowseMode { All, ForwardDays, ForwardMonths, DateRange };

constexpr int kForwardDaysMin = 1, kForwardDaysMax = 300;
constexpr int kForwardMonthsMin = 1, kForwardMonthsMax = 30;

struct BrowseRequest {
    BrowseMode mode = BrowseMode::All;
    int forwardDays = 1;
    int forwardMonths = 1;
    int64_t fromDate = 0; // DateRange: any moment of the first local day
    int64_t toDate = 0;   // DateRange: any moment of the last local day
};

struct BrowseSpan {
    int64_t start = -1; // -1: no bound
    int64_t end = -1;
    std::string browseText;
    // The bounds as the selection compares them: low 32 bits, -1 for All.
    int32_t start32() const { return static_cast<int32_t>(static_cast<uint32_t>(start)); }
    int32_t end32() const { return static_cast<int32_t>(static_cast<uint32_t>(end)); }
};

// The span of a request at the moment now (seconds since 1970), in local time.
BrowseSpan browseSpan(const BrowseRequest &request, int64_t now);
// Local midnight of the day of t, and local 23:59:59 of the day of t.
int64_t localDayStart(int64_t t);
int64_t localDayEnd(int64_t t);
// now minus months calendar months, same local day and time; a missing day rolls over.
int64_t monthsBefore(int64_t now, int months);

// "%s Total Records:%d Browse:%s Records:%d"
std::string browseCaption(const std::string &headerText, int recordCount, const std::string &browseText,
                          int selectedCount);
// "SN:%s Test Name:%s "
std::string browseHeaderText(const std::string &serialText, const std::string &testNameText);

} // namespace vl
