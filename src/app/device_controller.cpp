/*
 * Runs the logger session for the window. Each instrument command forwards to the session and then
 * emits stateChanged, so the window can refresh what it enables and shows. Three timers drive the
 * rest. The poll timer queries a connected logger and, when the transport has no change
 * descriptor, drains device arrivals. The blink timer picks the status picture. The one-shot
 * download timer fires after a successful download command. A busBusy callback set by the owner
 * lets the hands-free worker keep the bus; polling and stopRecording wait while it does.
 */
#include "app/device_controller.h"

#include "app/app_settings.h"
#include "device/device_clock.h"

#include <QSocketNotifier>

// transport_ is declared before session_, so it is built first, and the session talks through the
// serialized wrapper, not the raw transport.
DeviceController::DeviceController(vl::HidTransport &transport, vl::DeviceUi &ui, vl::DeviceClock &clock,
                                   vl::AppSettings &settings, QObject *parent)
    : QObject(parent), clock_(clock), settings_(settings), transport_(transport),
      session_(transport_, ui, clock) {
    pollTimer_.setObjectName(QStringLiteral("PollTimer"));
    pollTimer_.setInterval(vl::kPollTimerMs);
    connect(&pollTimer_, &QTimer::timeout, this, &DeviceController::pollTick);
    blinkTimer_.setObjectName(QStringLiteral("BlinkTimer"));
    blinkTimer_.setInterval(vl::kBlinkTimerMs);
    connect(&blinkTimer_, &QTimer::timeout, this, &DeviceController::blinkTick);
    downloadTimer_.setObjectName(QStringLiteral("DownloadTimer"));
    downloadTimer_.setSingleShot(true);
    connect(&downloadTimer_, &QTimer::timeout, this, &DeviceController::downloadTrigger);

    // Device arrivals and removals: the transport's descriptor when it has one, else
    // (the emulator) its queue is read on every poll tick.
    const int fd = transport.changeNotifierFd();
    // A negative descriptor means the transport has none; pollTick then reads the change queue
    // itself.
    if (fd >= 0) {
        deviceNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(deviceNotifier_, &QSocketNotifier::activated, this, &DeviceController::processDeviceChanges);
    }
    pollTimer_.start();
    blinkTimer_.start();
}

DeviceController::~DeviceController() {
    // The timers stop before the handle closes, so no tick reaches the session after that.
    stopTimers();
    session_.link.closeHandle();
}

void DeviceController::stopTimers() {
    pollTimer_.stop();
    blinkTimer_.stop();
    downloadTimer_.stop();
}

void DeviceController::holdDeviceChanges(bool hold) {
    if (deviceNotifier_)
        deviceNotifier_->setEnabled(!hold);
}

bool DeviceController::connectDevice() {
    const bool ok = session_.connectCommand();
    emit stateChanged();
    return ok;
}

void DeviceController::disconnectDevice() {
    session_.disconnectCommand();
    emit stateChanged();
}

bool DeviceController::readParameters() {
    const bool ok = session_.readParametersCommand();
    emit stateChanged();
    return ok;
}

bool DeviceController::setParameters(vl::MeterParam *before) {
    // The block is copied before the command runs, so it holds the values in force before the
    // change.
    if (before)
        *before = session_.settingBlock;
    const bool ok = session_.setParametersCommand();
    emit stateChanged();
    return ok;
}

bool DeviceController::setTime() {
    const bool ok = session_.setTimeCommand();
    emit stateChanged();
    return ok;
}

bool DeviceController::dataDownload() {
    const bool ok = session_.dataDownloadCommand();
    // The trigger is armed only on success; downloadPending reports true until it fires.
    if (ok)
        downloadTimer_.start(vl::kDownloadTriggerMs);
    emit stateChanged();
    return ok;
}

bool DeviceController::refreshQuery() {
    const bool ok = session_.refreshQuery();
    emit stateChanged();
    return ok;
}

bool DeviceController::stopRecording() {
    // The hands-free worker's conversation is not cut into.
    if (busIsBusy())
        return false;
    const bool ok = session_.stopRecordingCommand();
    emit stateChanged();
    return ok;
}

void DeviceController::pollTick() {
    // Both branches end in busIdle, directly or through processDeviceChanges, so listeners hear of
    // a free bus on every tick. Changes are read here only while the session allows polling.
    if (!deviceNotifier_ && session_.pollAllowed)
        processDeviceChanges();
    else
        emit busIdle();
    // The worker has the bus while it downloads; the window's queries wait.
    if (session_.isConnected() && !busIsBusy()) {
        // The auto-read flag and interval are read from the settings on every tick, so a change
        // takes effect at the next one.
        session_.onPollTimer(settings_.enAutoReadParam != 0, settings_.readParamInterval);
        emit stateChanged();
    }
}

void DeviceController::blinkTick() {
    updateStatusPicture();
}

void DeviceController::downloadTrigger() {
    // Stopping also matters when tests call this directly while the timer is still armed.
    downloadTimer_.stop();
    // The data is received only when the session accepts the trigger; stateChanged is emitted
    // either way.
    if (session_.onDownloadTrigger())
        session_.recvTestData();
    emit stateChanged();
}

void DeviceController::updateStatusPicture() {
    // Nothing is chosen while automatic reading is off. The blinker decides whether the picture
    // changes, and a signal is sent only when it does.
    if (settings_.enAutoReadParam && blinker_.tick(session_.statusOk, session_.isConnected(), clock_.nowMs()))
        emit statusPictureChosen(blinker_.shown());
}

void DeviceController::processDeviceChanges() {
    for (const vl::DeviceChange &change : session_.link.transport().takeDeviceChanges()) {
        // The session takes note of each change before deviceChanged is emitted, so listeners
        // already see the updated session.
        session_.onDeviceChange(change);
        emit deviceChanged(change);
    }
    emit busIdle();
    emit stateChanged();
}
