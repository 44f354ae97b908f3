// The questions asked before a logger's readings could be lost: new settings that would erase
// readings no saved file holds, and a downloaded test whose save was cancelled or failed.
// Each is a message box with named buttons, so tests can find and press them.
#pragma once

#include "device/device_ui.h"

#include <QCoreApplication>

class QWidget;

namespace vl {

class LoggerQuestions {
    Q_DECLARE_TR_FUNCTIONS(LoggerQuestions)

  public:
    // Object names of the boxes and their buttons.
    static constexpr const char *kUnsavedReadings = "UnsavedReadingsQuestion";
    static constexpr const char *kDownloadFirst = "DownloadFirstButton";
    static constexpr const char *kWriteAnyway = "WriteAnywayButton";
    static constexpr const char *kDiscardDownload = "DiscardDownloadQuestion";
    static constexpr const char *kSaveAgain = "SaveAgainButton";
    static constexpr const char *kDiscard = "DiscardButton";

    // "Download First", "Write Anyway" or Cancel (also Escape and closing the box).
    static UnsavedReadingsAnswer askUnsavedReadings(QWidget *parent, int readings);
    // "Discard the downloaded test?": true for Discard, false for "Save…" (also Escape).
    static bool askDiscardDownload(QWidget *parent);
};

} // namespace vl
