/*
 * Shows a MIME HTML help file in a text browser. navigateHome parses the file into doc_ and
 * renders its root part. loadResource then serves pictures and other parts from doc_ by their
 * address. followLink sends each click to the system browser, to an anchor in the page, to another
 * help file, or to the browser's own navigation. The document is loaded the first time the page is
 * shown, not when it is built.
 */
#include "app/help_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>

#ifndef VENTROLOG_INSTALLED_DATADIR
// Used when the build names no installed data folder.
#define VENTROLOG_INSTALLED_DATADIR "/usr/local/share/ventrolog"
#endif

HelpPage::HelpPage(QWidget *parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    // Links are not followed automatically; every click goes through followLink.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpPage::followLink);
}

QString HelpPage::findHelpDocument(const QString &applicationDir) {
    const QStringList candidates = {
        QDir(applicationDir).filePath(QStringLiteral("Help.mht")),
        // An installed program keeps its data under share/ventrolog beside bin/.
        QDir(applicationDir).filePath(QStringLiteral("../share/ventrolog/Help.mht")),
        QDir(QStringLiteral(VENTROLOG_INSTALLED_DATADIR)).filePath(QStringLiteral("Help.mht")),
    };
    for (const QString &c : candidates)
        if (QFileInfo::exists(c))
            return QDir::cleanPath(c);
    // When no candidate exists on disk, the path beside the executable is returned, so the
    // not-found page names that path.
    return QDir::cleanPath(candidates.first());
}

QUrl HelpPage::helpAddress(const QString &helpPath) {
    return QUrl::fromLocalFile(helpPath);
}

bool HelpPage::navigateHome() {
    location_ = helpAddress(helpPath_);
    QFile file(helpPath_);
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = tr("The help document was not found:");
    } else {
        doc_ = vl::parseMhtml(file.readAll());
        if (!doc_.root())
            problem = tr("The help document could not be read (%1):").arg(doc_.error);
    }
    if (!problem.isEmpty()) {
        // The partly read document is dropped, so loadResource finds nothing from a failed read.
        doc_ = {};
        setHtml(tr("<h2>Help not available</h2><p>%1</p><p><tt>%2</tt></p>")
                    .arg(problem.toHtmlEscaped(), QDir::toNativeSeparators(helpPath_).toHtmlEscaped()));
        return false;
    }
    const vl::MhtmlPart *root = doc_.root();
    // Relative names in the page resolve against the root part's own location.
    document()->setBaseUrl(QUrl(root->location));
    // An empty charset is read as UTF-8. A charset name the decoder does not know also falls back
    // to UTF-8.
    auto decoder = QStringDecoder(root->charset.isEmpty() ? "utf-8" : root->charset.constData());
    QString html = decoder.isValid() ? decoder.decode(root->body) : QString::fromUtf8(root->body);
    setHtml(html);
    return true;
}

QVariant HelpPage::loadResource(int type, const QUrl &name) {
    // Parts are looked up by the full address string. An address with no matching part falls back
    // to the browser's own loading.
    if (const vl::MhtmlPart *part = doc_.find(name.toString())) {
        if (type == QTextDocument::ImageResource) {
            QImage image;
            // An image part that does not decode gives an empty value rather than its raw bytes.
            if (image.loadFromData(part->body))
                return image;
            return {};
        }
        return part->body;
    }
    return QTextBrowser::loadResource(type, name);
}

void HelpPage::followLink(const QUrl &url) {
    QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        QDesktopServices::openUrl(url);
        return;
    }
    // The page scrolls to the anchor in place when the link has no path, or when its path is the
    // root part. For example, "#setup" does this, and so does the root's address followed by
    // "#setup".
    if (!url.fragment().isEmpty() &&
        (url.path().isEmpty() || doc_.find(url.adjusted(QUrl::RemoveFragment).toString()) == doc_.root())) {
        scrollToAnchor(url.fragment());
        return;
    }
    // Another .mht file replaces the help document and becomes the new home.
    if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".mht"), Qt::CaseInsensitive)) {
        helpPath_ = url.toLocalFile();
        navigateHome();
        return;
    }
    location_ = url;
    setSource(url);
}

void HelpPage::showEvent(QShowEvent *event) {
    QTextBrowser::showEvent(event);
    // The first show loads the document, so a page that is never shown never reads the file.
    if (!shownOnce_) {
        shownOnce_ = true;
        navigateHome();
        return;
    }
    // A reader who wandered onto a web page finds the help document again.
    if (location_.toString().toLower().contains(QStringLiteral("http")))
        navigateHome();
}
