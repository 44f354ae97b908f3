/*
 * Opens record files for the window: the dialog, the command line, dropped files and recent-file
 * entries all go through open. open reads the file into the session, records its path and emits
 * recordRead. After a successful open, addRecentFile puts the path on the recent list and rebuilds
 * the menu entries before the anchor action. A set library page can veto a file or redirect it to
 * another path.
 */
#include "app/record_opener.h"

#include "app/application.h"
#include "app/frame_prompts.h"
#include "app/library_page.h"
#include "device/device_session.h"
#include "dialogs/dialog_texts.h"
#include "model/record_file.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>

RecordOpener::RecordOpener(Application &app, vl::DeviceSession &session, FramePrompts &prompts,
                           QMenu &fileMenu, QAction *anchor, QObject *parent)
    : QObject(parent), app_(app), session_(session), prompts_(prompts), fileMenu_(fileMenu), anchor_(anchor) {
}

bool RecordOpener::open(const QString &requested) {
    // The library warns when the file differs from its archived copy and may open that instead.
    QString path = requested;
    // confirmOpen may rewrite path, so the file actually read can differ from the one requested.
    if (library_ && !library_->confirmOpen(requested, path))
        return false;
    // The wait cursor is an override and must be restored on every path, so the restore follows
    // the load directly.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vl::RecordFileRead r = vl::loadRecordFile(QFile::encodeName(path).toStdString(),
                                              session_.downloadBuffer(), session_.testData());
    QApplication::restoreOverrideCursor();
    // A model of 0 means the load failed; the path, the settings and the loaded flag are then left
    // as they were.
    if (r.model == 0) {
        prompts_.showMessageBox(tr("File:%1\nCan not be opened!").arg(QDir::toNativeSeparators(path)),
                                QString::fromLatin1(vl::kAppTitle), vl::MessageIcon::Warning);
        return false;
    }
    session_.recordPath = path.toStdString();
    app_.settings.datRecFile = path;
    session_.recordLoaded = true;
    emit recordRead();
    if (library_)
        library_->recordOpened(path);
    return true;
}

void RecordOpener::addRecentFile(const QString &path) {
    app_.recentFiles.add(path);
    rebuildMenu();
}

void RecordOpener::openWithDialog() {
    const QString path = prompts_.chooseOpenPath();
    if (path.isEmpty())
        return;
    if (open(path))
        addRecentFile(path);
}

bool RecordOpener::openCommandLineFile(const QString &path) {
    if (!open(path))
        return false;
    addRecentFile(path);
    return true;
}

void RecordOpener::openDroppedFiles(const QList<QUrl> &urls) {
    // Each file in turn; the last one that opens stays shown.
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (open(path))
            addRecentFile(path);
    }
}

void RecordOpener::openRecentFile(int i) {
    const QStringList &entries = app_.recentFiles.entries();
    if (i < 0 || i >= entries.size())
        return;
    // A copy, because addRecentFile and remove change the list that entries refers to.
    const QString path = entries[i];
    if (open(path)) {
        addRecentFile(path);
    } else {
        app_.recentFiles.remove(path);
        rebuildMenu();
    }
}

void RecordOpener::rebuildMenu() {
    for (QAction *a : recentActions_) {
        fileMenu_.removeAction(a);
        // deleteLater instead of delete, because this can run from inside one of these actions'
        // own triggered handlers.
        a->deleteLater();
    }
    recentActions_.clear();
    const QStringList &entries = app_.recentFiles.entries();
    // With no entries a disabled placeholder keeps the spot on the menu, and it is removed on the
    // next rebuild like any entry.
    if (entries.isEmpty()) {
        auto *none = new QAction(tr("Recent File"), this);
        none->setEnabled(false);
        fileMenu_.insertAction(anchor_, none);
        recentActions_.append(none);
        return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        // Entry 0 becomes "&1 path", and any & in the path is doubled so it shows literally
        // instead of marking a shortcut key.
        const QString label =
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(entries[i]).replace('&', "&&"));
        auto *a = new QAction(label, this);
        a->setObjectName(QStringLiteral("RecentFileAction%1").arg(i + 1));
        a->setStatusTip(tr("Open this record file"));
        // The action captures its index, not its path; this works because the menu is rebuilt
        // whenever the list changes.
        connect(a, &QAction::triggered, this, [this, i] { openRecentFile(i); });
        fileMenu_.insertAction(anchor_, a);
        recentActions_.append(a);
    }
}
