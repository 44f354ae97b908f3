/*
 * Runs the downloader's queue on a QThread. start() opens a copy of the window's library
 * connection inside the worker, lends it to the downloader for the run and takes it back, while
 * the downloader's log and saved callbacks become signals. finished() is emitted on the window's
 * thread once the worker ends, unless wait() has already reaped it.
 */
#include "library/hands_free_runner.h"

#include "library/library.h"

namespace vl {

HandsFreeRunner::HandsFreeRunner(HidTransport &transport, DeviceClock &clock, QObject *parent)
    : QObject(parent), downloader_(transport, clock) {
    // Emitted on the worker; receivers on the window's thread get them queued, in order.
    downloader_.logSink = [this](const QString &line) { emit logLine(line); };
    downloader_.saved = [this](const QString &path) { emit saved(path); };
}

HandsFreeRunner::~HandsFreeRunner() {
    wait();
}

void HandsFreeRunner::start(Library *library) {
    if (thread_ || !downloader_.pending())
        return;
    // A library that is not open counts as none, so downloads are only saved.
    if (library && !library->isOpen())
        library = nullptr;
    thread_ = QThread::create([this, library] {
        Library copy;
        if (library) {
            if (copy.openCopyOf(*library))
                downloader_.library = &copy;
            else
                emit logLine(QStringLiteral("- the library cannot be reached, downloads are only saved: %1")
                                 .arg(copy.lastError()));
        }
        downloader_.processQueue();
        downloader_.library = nullptr;
    });
    QThread *worker = thread_;
    connect(worker, &QThread::finished, this, [this, worker] {
        if (thread_ != worker) // wait() has already taken it
            return;
        worker->deleteLater();
        thread_ = nullptr;
        emit finished();
    });
    thread_->start();
}

void HandsFreeRunner::wait() {
    if (!thread_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

} // namespace vl
