/*
 * Lets the user name the library as typed text or through a file picker, and closes with OK only
 * once that text names something usable. Browse opens the picker at the typed SQLite path when
 * there is one and writes the choice back into the field that libraryText reads. accept parses
 * that text, with an empty field meaning the default file, and refuses invalid locations and
 * folders. It asks before accepting a file that does not exist yet. Nothing is created here; the
 * dialog only checks and answers.
 */
#include "app/library_settings_dialog.h"

#include "library/library_location.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vl;

LibrarySettingsDialog::LibrarySettingsDialog(const QString &current, const QString &note, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("LibrarySettingsDialog"));
    setWindowTitle(tr("Library Settings"));
    auto *layout = new QVBoxLayout(this);
    // The note names the default file, which an empty field stands for when accept parses it.
    auto *about = new QLabel(
        tr("Library: an SQLite file, or a shared PostgreSQL library such as postgresql://user@host/dbname.\n"
           "Leave empty for the default file %1.\nPasswords come from ~/.pgpass or are asked for; none is "
           "stored.")
            .arg(defaultLibraryPath()),
        this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto *row = new QHBoxLayout;
    edit_ = new QLineEdit(current, this);
    edit_->setObjectName(QStringLiteral("LibraryUrlEdit"));
    // Wide enough for a URL and a path on one line each, so they are not broken mid-word.
    setMinimumWidth(fontMetrics().averageCharWidth() * 100);
    // Stretch 1 gives the field all the spare width beside Browse.
    row->addWidget(edit_, 1);
    auto *browse = new QPushButton(tr("&Browse..."), this);
    browse->setObjectName(QStringLiteral("LibraryBrowseButton"));
    connect(browse, &QPushButton::clicked, this, &LibrarySettingsDialog::browse);
    row->addWidget(browse);
    layout->addLayout(row);

    if (!note.isEmpty()) {
        auto *noteLabel = new QLabel(note, this);
        noteLabel->setObjectName(QStringLiteral("LibraryNote"));
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LibrarySettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LibrarySettingsDialog::reject);
    layout->addWidget(buttons);
}

QString LibrarySettingsDialog::libraryText() const {
    // Trimmed so that a field of spaces counts as empty and stands for the default file, as it
    // does in accept.
    return edit_->text().trimmed();
}

void LibrarySettingsDialog::browse() {
    // Parsed as accept parses it, so a typed PostgreSQL URL opens the picker at the default file
    // rather than at a path made from the URL.
    const LibraryLocation typed = parseLibraryLocation(libraryText());
    const QString start =
        typed.engine == LibraryLocation::Engine::Sqlite ? typed.sqlitePath : defaultLibraryPath();
    // A save dialog, so that a new file can be named as well as an existing library picked.
    QFileDialog dialog(this, tr("Library File"), start, tr("Libraries (*.sqlite);;All files (*)"));
    dialog.setObjectName(QStringLiteral("LibraryFileDialog"));
    // AnyFile lets a name that is not there yet be typed; DontConfirmOverwrite keeps an existing
    // library from prompting a replace question, since only its path is taken.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("sqlite"));
    dialog.setLabelText(QFileDialog::Accept, tr("&Choose"));
    // Cancel or an empty selection leaves the field as it was; a choice is shown with the
    // platform's separators.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edit_->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

void LibrarySettingsDialog::accept() {
    const QString text = libraryText();
    // Example: OK on an empty field validates defaultLibraryPath() itself, so the default file
    // goes through the same checks as a typed one.
    const LibraryLocation loc = parseLibraryLocation(text.isEmpty() ? defaultLibraryPath() : text);
    // Returning without QDialog::accept keeps the dialog open with the text as typed, so the user
    // can correct it.
    if (!loc.isValid()) {
        QMessageBox::warning(this, windowTitle(), loc.error);
        return;
    }
    // Only a file library can be checked on disk here; a PostgreSQL location passes once it
    // parses.
    if (loc.engine == LibraryLocation::Engine::Sqlite) {
        const QFileInfo file(loc.sqlitePath);
        if (file.isDir()) {
            QMessageBox::warning(
                this, windowTitle(),
                tr("%1 is a folder. Name a library file in it, such as library.sqlite.").arg(loc.sqlitePath));
            return;
        }
        if (!file.exists()) {
            // When the file's folder is missing too, the question names that folder, so the user
            // knows that more than the file will be made.
            const QString question =
                QFileInfo(file.absolutePath()).isDir()
                    ? tr("There is no library at %1.\n\nCreate a new, empty library there?")
                          .arg(loc.sqlitePath)
                    : tr("There is no library at %1, and no folder %2.\n\nCreate the folder and a new, empty "
                         "library there?")
                          .arg(loc.sqlitePath, file.absolutePath());
            // Any answer but Yes keeps the dialog open.
            if (QMessageBox::question(this, windowTitle(), question) != QMessageBox::Yes)
                return;
        }
    }
    QDialog::accept();
}
