// Command IDs of the main window. They name the commands in code and tests and keep the
// numbers other pages use when they send a command to the frame.
#pragma once

// The six instrument commands the monitor page's buttons send (MonitorCommand) are named there.
#include "monitor/monitor_page.h"

namespace vl {

enum CommandId : int {
    kCmdConnect = 32790,
    kCmdDisconnect = 32789,
    kCmdRecvTestData = 32787,
    kCmdUpdateControls = 32779,
    kCmdRefreshDisplay = 32783,
    kCmdFileOpen = 57601,
    kCmdExport = 32795,
    kCmdCopyTrend = 32796,
    kCmdPrint = 57607,
    kCmdPrintDirect = 57608,
    kCmdPrintPreview = 57609,
    kCmdPrintSetup = 57606,
    kCmdRecentFile1 = 57616,
    kCmdExit = 57665,
    kCmdToolBar = 59392,
    kCmdStatusBar = 59393,
    kCmdCaptionBar = 221,
    kCmdAbout = 57664,
    kCmdPageCommunication = 312,
    kCmdPageDataView = 313,
    kCmdPageHelp = 314,
    kCmdPageLibrary = 315,
    kCmdLibrarySettings = 316,
    kCmdPrintReport = 32850,
    kCmdExportReport = 32851,
    kCmdMktDeltaH = 32852,
    kCmdSaveReadings = 32800,
    kCmdSummaryPanel = 32853,
};

} // namespace vl
