// The main window with its message boxes answered by a script, and optionally the device
// choice and the save path too; everything else is the real frame with its real dialogs.
#pragma once

#include "app/device_controller.h"
#include "app/main_window.h"
#include "output/export_command.h"

#include <QAction>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ScriptedWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;

    QStringList messages;
    QStringList captions;
    std::deque<vl::MessageAnswer> answers; // Ok once they run out
    // Unset: the real Select Device dialog.
    std::optional<int> deviceChoice;
    std::vector<std::string> offered;
    // Unset: the real save dialog.
    std::optional<std::string> savePath;
    // Answers of the save dialog taken before savePath, one per offer (nullopt: Cancel).
    std::deque<std::optional<std::string>> savePaths;
    // Export's save dialog answers (nothing: Cancel) and its messages.
    std::optional<std::string> exportPath;
    std::vector<std::string> exportProposed;
    QStringList exportMessages;
    // Export Report's save dialog: the paths it offered, and its answer (empty: Cancel).
    QStringList reportProposed;
    QString reportPath;

    // The window's actions by objectName, as a menu item or a key runs them.
    QAction *action(const char *name) const { return findChild<QAction *>(QLatin1String(name)); }
    void trigger(const char *name) const { action(name)->trigger(); }

    int chooseDevice(const std::vector<std::string> &names) override {
        offered = names;
        return deviceChoice ? *deviceChoice : MainWindow::chooseDevice(names);
    }
    std::optional<std::string> chooseRecordSavePath(const std::string &recordPath) override {
        if (!savePaths.empty()) {
            std::optional<std::string> p = savePaths.front();
            savePaths.pop_front();
            return p;
        }
        return savePath ? savePath : MainWindow::chooseRecordSavePath(recordPath);
    }

  protected:
    QString chooseReportPath(const QString &proposed) override {
        reportProposed << proposed;
        return reportPath;
    }
    std::unique_ptr<vl::ExportUi> makeExportUi() override {
        struct Ui : vl::ExportUi {
            ScriptedWindow &f;
            explicit Ui(ScriptedWindow &frame) : f(frame) {}
            std::optional<std::string> askSavePath(const std::string &proposed) override {
                f.exportProposed.push_back(proposed);
                return f.exportPath;
            }
            void showInformation(const std::string &text) override {
                f.exportMessages << QString::fromStdString(text);
            }
            void showWarning(const std::string &text) override {
                f.exportMessages << QString::fromStdString(text);
            }
        };
        return std::make_unique<Ui>(*this);
    }
    vl::MessageAnswer showMessageBox(const QString &text, const QString &caption, vl::MessageIcon) override {
        messages << text;
        captions << caption;
        if (answers.empty())
            return vl::MessageAnswer::Ok;
        vl::MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};
