// The "Help" page: shows the help document Help.mht (MIME HTML) with its pictures.
// Links to the web open in the user's browser; links inside the document stay here.
#pragma once

#include "app/mhtml_reader.h"

#include <QTextBrowser>

class HelpPage : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HelpPage(QWidget *parent = nullptr);

    // The help document beside the executable, else the installed one; the first
    // candidate when neither exists (the page then says it is missing).
    static QString findHelpDocument(const QString &applicationDir);
    // The help document address: the file's URL ("file:///opt/ventrolog/Help.mht").
    static QUrl helpAddress(const QString &helpPath);

    // Reads and shows the help document; false (with a not-found page) when it cannot.
    bool navigateHome();
    void setHelpPath(const QString &path) { helpPath_ = path; }
    QString helpPath() const { return helpPath_; }
    const vl::MhtmlDocument &mhtml() const { return doc_; }
    // The address last navigated to (the document, or a page followed inside it).
    QUrl location() const { return location_; }

    QVariant loadResource(int type, const QUrl &name) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void followLink(const QUrl &url);

    QString helpPath_;
    vl::MhtmlDocument doc_;
    QUrl location_;
    bool shownOnce_ = false;
};
