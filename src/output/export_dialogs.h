// The export's save dialog and message boxes on the desktop.
#pragma once

#include "export_command.h"

class QWidget;

namespace vl {

class ExportDialogs : public ExportUi {
  public:
    explicit ExportDialogs(QWidget *owner) : owner_(owner) {}
    std::optional<std::string> askSavePath(const std::string &proposed) override;
    void showInformation(const std::string &text) override;
    void showWarning(const std::string &text) override;

  private:
    QWidget *owner_;
};

} // namespace vl
