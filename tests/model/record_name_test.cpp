// The proposed record-file name: its parts, characters no file system takes, empty names.
#include "model/record_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vl;

TEST(RecordName, ProposedNameFromSerialTestNameAndStart) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const struct {
        const char *serial;
        const char16_t *testName;
        uint32_t start;
        int devType;
        int16_t zoneMinutes;
        const char *name;
    } cases[] = {
        {"SN0001", u"Cold room", 1446787200, 1, 0, "SN0001_Cold room_20151106-0520.QDRec"},
        {"SN0001", u"", 1446787200, 1, 0, "SN0001_20151106-0520.QDRec"},
        {"", u"Bay 3", 0, 1, 0, "Bay 3.QDRec"},
        {"A/B", u"x:y*z?\"<>|\\", 0, 4, 0, "A_B_x_y_z______.QDRec"},
        {"", u"..", 0, 1, 0, "Untitled.QDRec"},
        {"", u"", 0, 1, 0, "Untitled.QDRec"},
        {"K2", u"Run", 1446787200, 2, -480, "K2_Run_20151105-2120.QDRec"}, // model 2 adds its zone
    };
    for (const auto &c : cases) {
        MeterParam p;
        setSerialNumber(p, c.serial);
        setTestName(p, c.testName);
        p.startTime = c.start;
        p.timeZoneMinutes = c.zoneMinutes;
        EXPECT_EQ(proposedRecordName(p, c.devType), c.name) << c.name;
    }
}
