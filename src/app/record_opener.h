// RecordOpener: how a record file comes to be shown: File > Open, the recent files on the
// File menu, files dropped on the window and the one named on the command line. It reads
// the file into the session and says so; the window shows it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class Application;
class FramePrompts;
class LibraryPage;
class QAction;
class QMenu;

namespace vl {
class DeviceSession;
}

class RecordOpener : public QObject {
    Q_OBJECT

  public:
    // The recent files go into fileMenu before the separator anchor.
    RecordOpener(Application &app, vl::DeviceSession &session, FramePrompts &prompts, QMenu &fileMenu,
                 QAction *anchor, QObject *parent = nullptr);

    // The library page is asked before a file opens; set once it exists.
    void setLibrary(LibraryPage *library) { library_ = library; }

    // Reads, decodes and shows a record file; warns and changes nothing when it cannot.
    bool open(const QString &path);
    void addRecentFile(const QString &path);
    // File > Open: the dialog, then the file.
    void openWithDialog();
    // The record named on the command line: opened, and on success put on the recent files.
    bool openCommandLineFile(const QString &path);
    // Files dropped on the window; local files only, each in turn.
    void openDroppedFiles(const QList<QUrl> &urls);
    // Recent-file entry i (0 is the newest): a file that cannot be opened leaves the list.
    void openRecentFile(int i);
    void rebuildMenu();

  signals:
    // The session holds a newly read record.
    void recordRead();

  private:
    Application &app_;
    vl::DeviceSession &session_;
    FramePrompts &prompts_;
    QMenu &fileMenu_;
    QAction *anchor_;
    LibraryPage *library_ = nullptr;
    QList<QAction *> recentActions_;
};
