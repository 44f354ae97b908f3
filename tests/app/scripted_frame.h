// The main frame with its message boxes answered by a script, and optionally the device
// choice and the save path too; everything else is the real frame with its real dialogs.
#pragma once

#include "main_frame.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedFrame : public CMainFrame {
  public:
    using CMainFrame::CMainFrame;

    QStringList messages;
    QStringList captions;
    std::deque<vl::MessageAnswer> answers; // Ok once they run out
    // Unset: the real Select Device dialog.
    std::optional<int> deviceChoice;
    std::vector<std::string> offered;
    // Unset: the real save dialog.
    std::optional<std::string> savePath;

    int chooseDevice(const std::vector<std::string> &names) override {
        offered = names;
        return deviceChoice ? *deviceChoice : CMainFrame::chooseDevice(names);
    }
    std::optional<std::string> chooseRecordSavePath(const std::string &recordPath) override {
        return savePath ? savePath : CMainFrame::chooseRecordSavePath(recordPath);
    }

  protected:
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
