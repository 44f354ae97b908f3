// FramePrompts: what the window's helpers ask the user, through the window, so that tests
// answer it in place of the dialogs.
#pragma once

#include "device/device_ui.h"

#include <QString>

#include <memory>

namespace vl {
class ExportUi;
}

class FramePrompts {
  public:
    virtual ~FramePrompts() = default;
    virtual vl::MessageAnswer showMessageBox(const QString &text, const QString &caption,
                                             vl::MessageIcon icon) = 0;
    // The open dialog; an empty string when cancelled.
    virtual QString chooseOpenPath() = 0;
    // The save dialog and the message boxes of "&Export...".
    virtual std::unique_ptr<vl::ExportUi> makeExportUi() = 0;
    // The save dialog of "Export Report (PDF)"; an empty string when cancelled.
    virtual QString chooseReportPath(const QString &proposed) = 0;
};
