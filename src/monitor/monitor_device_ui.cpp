/*
 * Carries out the DeviceUi calls a DeviceSession makes: questions and file choices become Qt
 * dialogs parented to the frame, progress goes to the shared ProgressDialog, and display calls are
 * passed on to the MonitorPage. The hooks set on the object take the place of the message box and
 * the save dialog, and they receive loaded tests. monitorStateOf copies the session's link state
 * into the MonitorState the page pulls at each redraw. connectMonitorCommands runs the page's
 * request signals as session commands, so the page itself never calls the session.
 */
#include "monitor/monitor_device_ui.h"

#include "dialogs/device_picker_dialog.h"
#include "dialogs/logger_questions.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"

#include "dialogs/dialog_texts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace vl {

// The trace is a pointer to the session's own member, so the state is only good while the session
// lives.
MonitorState monitorStateOf(const DeviceSession &session) {
    MonitorState s;
    s.connected = session.isConnected();
    s.statusOk = session.statusOk;
    s.statusValid = session.statusValid;
    s.status = session.status;
    s.devType = session.devType();
    s.trace = &session.trace;
    return s;
}

MonitorDeviceUi::MonitorDeviceUi(QWidget *frame, MonitorPage *view, ProgressDialog *wait)
    : frame_(frame), view_(view), wait_(wait) {}

// A set messageHook takes every message and no dialog is shown. For a Question, only Ok answers
// Ok; Cancel or closing the box answers Cancel.
MessageAnswer MonitorDeviceUi::messageBox(const std::string &text, MessageIcon icon) {
    if (messageHook)
        return messageHook(text, icon);
    const QString body = shownMessage(text, "DeviceSession");
    if (icon == MessageIcon::Question)
        return QMessageBox::question(frame_, QString::fromLatin1(kAppTitle), body,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
                   ? MessageAnswer::Ok
                   : MessageAnswer::Cancel;
    // Information gets an information box; every other icon gets a warning box. Both always answer
    // Ok.
    if (icon == MessageIcon::Information)
        QMessageBox::information(frame_, QString::fromLatin1(kAppTitle), body);
    else
        QMessageBox::warning(frame_, QString::fromLatin1(kAppTitle), body);
    return MessageAnswer::Ok;
}

int MonitorDeviceUi::chooseDevice(const std::vector<std::string> &names) {
    return chooseDeviceDialog(frame_, names);
}

std::optional<MeterParam> MonitorDeviceUi::editSettingBlock(const MeterParam &block, int devType) {
    return editSettingBlockDialog(frame_, block, devType, hostZoneMinutes);
}

std::optional<MeterParam>
MonitorDeviceUi::editConfirmedSettingBlock(const MeterParam &block, int devType,
                                           const std::function<SettingsVerdict(const MeterParam &)> &confirm) {
    return editSettingBlockDialog(frame_, block, devType, hostZoneMinutes, confirm);
}

// A set savePathHook decides in place of the dialog. An empty path from the dialog, as on cancel,
// becomes nullopt.
std::optional<std::string> MonitorDeviceUi::chooseRecordSavePath(const std::string &recordPath) {
    if (savePathHook)
        return savePathHook(recordPath);
    const QString path = QFileDialog::getSaveFileName(
        frame_, QString(), QString::fromStdString(recordPath),
        QCoreApplication::translate("MonitorDeviceUi", "Record Files (*.QDRec)"));
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

bool MonitorDeviceUi::discardDownload() {
    return LoggerQuestions::askDiscardDownload(frame_);
}

UnsavedReadingsAnswer MonitorDeviceUi::askUnsavedReadings(int readings) {
    return LoggerQuestions::askUnsavedReadings(frame_, readings);
}

// The title is translated here in the DeviceSession context, so the session passes its source text
// untranslated.
void MonitorDeviceUi::beginWait(const std::string &title, int total) {
    wait_->startWait(frame_, QCoreApplication::translate("DeviceSession", title.c_str()), total);
}

void MonitorDeviceUi::setProgress(const std::string &text, int position) {
    wait_->setProgress(QString::fromStdString(text), position);
}

void MonitorDeviceUi::markFinished() {
    wait_->markFinished();
}

void MonitorDeviceUi::setFrameEnabled(bool enabled) {
    if (frame_)
        frame_->setEnabled(enabled);
}

void MonitorDeviceUi::showSettingBlock(const MeterParam *block, int devType) {
    view_->showSettingBlock(block, devType);
}
void MonitorDeviceUi::showTestBlock(const MeterParam *block, int devType) {
    view_->showTestBlock(block, devType);
}
// Status and devType go unused: the page reads them again through its state source when it
// redraws.
void MonitorDeviceUi::refreshReadings(const MeterStatus &, int) {
    view_->refreshDisplay();
}
void MonitorDeviceUi::updateControls() {
    view_->updateControls();
}

// With no hook set, a loaded test is dropped here.
void MonitorDeviceUi::testLoaded(const RecordingData &test) {
    if (testLoadedHook)
        testLoadedHook(test);
}

// The lambdas hold the session by reference. The connections end when context is destroyed, so the
// session must outlive context while it is connected.
void connectMonitorCommands(MonitorPage &view, DeviceSession &session, QObject *context) {
    QObject::connect(&view, &MonitorPage::refreshRequested, context, [&session] { session.refreshQuery(); });
    QObject::connect(&view, &MonitorPage::setTimeRequested, context,
                     [&session] { session.setTimeCommand(); });
    QObject::connect(&view, &MonitorPage::readParametersRequested, context,
                     [&session] { session.readParametersCommand(); });
    QObject::connect(&view, &MonitorPage::setParametersRequested, context,
                     [&session] { session.setParametersCommand(); });
    QObject::connect(&view, &MonitorPage::stopRecordingRequested, context,
                     [&session] { session.stopRecordingCommand(); });
    // Only a download the session accepts arms the timer. When it fires, onDownloadTrigger decides
    // whether the test data is received at all. The timer belongs to context and is dropped with
    // it.
    QObject::connect(&view, &MonitorPage::dataDownloadRequested, context, [&session, context] {
        if (session.dataDownloadCommand())
            QTimer::singleShot(kDownloadTriggerMs, context, [&session] {
                if (session.onDownloadTrigger())
                    session.recvTestData();
            });
    });
}

} // namespace vl
