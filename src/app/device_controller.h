// DeviceController: the window's side of the logger. It owns the session over the transport
// it shares with the hands-free worker, runs the instrument commands, polls the logger on
// its timer, picks the status picture on another and starts a confirmed download on a third,
// and hears of loggers plugged in and pulled out.
#pragma once

#include "device/device_session.h"
#include "device/poll_rules.h"
#include "device/serialized_transport.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

namespace vl {
class DeviceClock;
class DeviceUi;
class HidTransport;
struct AppSettings;
} // namespace vl

class DeviceController : public QObject {
    Q_OBJECT

  public:
    DeviceController(vl::HidTransport &transport, vl::DeviceUi &ui, vl::DeviceClock &clock,
                     vl::AppSettings &settings, QObject *parent = nullptr);
    ~DeviceController() override;

    vl::DeviceSession &session() { return session_; }
    const vl::DeviceSession &session() const { return session_; }
    // The bus as the window and the hands-free worker share it.
    vl::SerializedTransport &transport() { return transport_; }

    // Whether another user of the bus (a hands-free download) has it now; the logger
    // commands and the poll wait while it does.
    std::function<bool()> busBusy;
    bool busIsBusy() const { return busBusy && busBusy(); }
    // A confirmed download waits for its trigger.
    bool downloadPending() const { return downloadTimer_.isActive(); }
    bool timersRunning() const { return pollTimer_.isActive() && blinkTimer_.isActive(); }
    // Arrivals and removals are held while a download has the link.
    void holdDeviceChanges(bool hold);
    void stopTimers();

    // The instrument commands; each returns whether it did what was asked.
    bool connectDevice();
    void disconnectDevice();
    bool readParameters();
    // The block as it was before, for what the caller records of the change.
    bool setParameters(vl::MeterParam *before = nullptr);
    bool setTime();
    bool dataDownload();
    bool refreshQuery();
    bool stopRecording();

    // The timers' work, also run by tests.
    void pollTick();
    void blinkTick();
    void downloadTrigger();
    // The status-picture rule, run by the blink timer and at once when automatic refresh changes.
    void updateStatusPicture();
    void processDeviceChanges();

  signals:
    // The link or the session changed: what is enabled or shown may change.
    void stateChanged();
    void statusPictureChosen(int index);
    // Each logger plugged in or pulled out, after the session took note of it.
    void deviceChanged(const vl::DeviceChange &change);
    // The bus is free for other work (after device changes, or a tick without them).
    void busIdle();

  private:
    vl::DeviceClock &clock_;
    vl::AppSettings &settings_;
    // The window's session and the hands-free worker share the bus one call at a time.
    vl::SerializedTransport transport_;
    vl::DeviceSession session_;
    vl::StatusBlinker blinker_;
    QTimer pollTimer_;
    QTimer blinkTimer_;
    QTimer downloadTimer_;
    QSocketNotifier *deviceNotifier_ = nullptr;
};
