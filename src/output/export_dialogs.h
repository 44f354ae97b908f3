// The export's save dialog and message boxes on the desktop.
#pragma once

#include "output/export_command.h"

#include <QString>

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

// The suffix a save-dialog filter such as "Text File(*.txt)" stands for.
QString filterSuffix(const QString &filter);
// The filter offered first for a proposed name: the one of its suffix, else the first.
QString filterFor(const QString &path);
// The name to export to from the dialog's answer: a name without an export type gets the
// filter's suffix; when the user picked a filter other than the offered one, its suffix
// replaces the name's.
QString withTypeSuffix(const QString &path, const QString &filter, bool filterChosen);

} // namespace vl
