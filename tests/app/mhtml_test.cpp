// The MIME HTML reader and the Help page that shows the packed help document.
#include "app/help_page.h"
#include "app/mhtml_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>
#include <gtest/gtest.h>

namespace {

// Builds a 4 by 3 red picture and encodes it as PNG in memory. The test compares the decoded image
// part byte for byte with a second call, so it relies on the encoder giving the same bytes for the
// same picture.
QByteArray pngBytes() {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Wraps base64 at 76 columns with CRLF, as mail writers do.
QByteArray wrapped(const QByteArray &b64) {
    // Cuts the text into 76-character slices and ends each with CRLF. For example, 100 characters
    // become a 76-character line and a 24-character line. The last slice also gets a CRLF, so the
    // next boundary line starts on a line of its own.
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Builds a message with three parts. The parts are a quoted-printable HTML root, a base64 PNG
// found by Content-Location, and a plain-text part found only by Content-ID. The boundary
// parameter sits on a folded header line that starts with a tab, and a preamble comes before the
// first delimiter.
QByteArray sampleDocument(const QByteArray &lineEnd) {
    QByteArray doc = "MIME-Version: 1.0\r\n"
                     "Content-Type: multipart/related;\r\n"
                     "\tboundary=\"=_b0und\"; type=\"text/html\"\r\n"
                     "\r\n"
                     "preamble\r\n"
                     "--=_b0und\r\n"
                     "Content-Type: text/html; charset=\"utf-8\"\r\n"
                     "Content-Transfer-Encoding: quoted-printable\r\n"
                     "Content-Location: file:///help/index.html\r\n"
                     "\r\n"
                     "<p class=3D\"x\">Caf=C3=A9 is a long line that was =\r\n"
                     "wrapped</p><img src=3D\"images/dot.png\">\r\n"
                     "--=_b0und\r\n"
                     "Content-Type: image/png\r\n"
                     "Content-Transfer-Encoding: base64\r\n"
                     "Content-Location: file:///help/images/dot.png\r\n"
                     "\r\n" +
                     wrapped(pngBytes().toBase64()) +
                     "--=_b0und\r\n"
                     "Content-Type: text/plain\r\n"
                     "Content-ID: <note@help>\r\n"
                     "\r\n"
                     "plain note\r\n"
                     "--=_b0und--\r\n";
    // Swaps every CRLF, including the soft break inside the quoted-printable text, so the same
    // document also tests the parser on bare LF files.
    if (lineEnd != "\r\n")
        doc.replace("\r\n", lineEnd);
    return doc;
}

TEST(Mhtml, PartsDecodedAndFoundByLocation) {
    for (const QByteArray &eol : {QByteArray("\r\n"), QByteArray("\n")}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CRLF");
        vl::MhtmlDocument doc = vl::parseMhtml(sampleDocument(eol));
        // The preamble and the closing delimiter must not count as parts: only the three bodies
        // between the delimiters do.
        ASSERT_EQ(doc.parts.size(), 3);
        ASSERT_NE(doc.root(), nullptr);
        EXPECT_EQ(doc.root()->contentType, "text/html");
        EXPECT_EQ(doc.root()->charset, "utf-8");
        QString html = QString::fromUtf8(doc.root()->body);
        EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"x\">Café is a long line that was wrapped</p>")))
            << html.toStdString();

        const vl::MhtmlPart *img = doc.find("images/dot.png");
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->body, pngBytes());
        EXPECT_EQ(doc.find("file:///help/images/dot.png"), img);
        // "cid:" names are matched against the Content-ID with its angle brackets left off.
        ASSERT_NE(doc.find("cid:note@help"), nullptr);
        // The body is trimmed, so the test does not depend on whether the line end before the next
        // delimiter stays in the body.
        EXPECT_EQ(doc.find("cid:note@help")->body.trimmed(), "plain note");
        EXPECT_EQ(doc.find("images/none.png"), nullptr);
    }
}

TEST(Mhtml, QuotedPrintableEdgeCases) {
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"a=3Db", "a=b"},
        {"soft=\r\nbreak", "softbreak"},
        {"soft= \nbreak", "softbreak"},
        {"lower=c3=a9", "lower\xc3\xa9"},
        {"stray=zz", "stray=zz"},
        {"end=", "end"},
        {"end=4", "end=4"},
    };
    // Each case pairs an input with its expected output. A soft break joins lines even with a
    // space before the line end, hex digits may be lower case, and an "=" not followed by two hex
    // digits stays as it is. A bare "=" at the very end is dropped.
    for (const auto &c : cases)
        EXPECT_EQ(vl::decodeQuotedPrintable(c.in), QByteArray(c.out)) << c.in;
}

TEST(Mhtml, DamagedInputGivesAnErrorNotACrash) {
    const QByteArray inputs[] = {
        "",
        "no headers at all",
        "Content-Type: multipart/related\r\n\r\n--x\r\n",             // no boundary
        "Content-Type: multipart/related; boundary=x\r\n\r\nnothing", // boundary never seen
        "Content-Type: multipart/related; boundary=x\r\n\r\n--x",     // delimiter at the very end
    };
    // Each damaged input must give no root and a non-empty error, rather than an empty root or a
    // crash.
    for (const QByteArray &in : inputs) {
        vl::MhtmlDocument doc = vl::parseMhtml(in);
        EXPECT_EQ(doc.root(), nullptr) << in.toStdString();
        EXPECT_FALSE(doc.error.isEmpty()) << in.toStdString();
    }
    // A truncated part is read as far as it goes.
    vl::MhtmlDocument cut = vl::parseMhtml(sampleDocument("\r\n").left(700));
    // The document is cut after 700 bytes, and the test expects parsing to still produce a root.
    EXPECT_NE(cut.root(), nullptr);
}

// Walks each block and each fragment of it, and returns the name of the first image it meets. The
// test then asks the page to load that name, to prove the picture comes from the packed document.
bool hasImage(const QTextDocument *doc, QString *name) {
    for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                *name = it.fragment().charFormat().toImageFormat().name();
                return true;
            }
    return false;
}

TEST(HelpView, ShowsThePackedDocumentWithItsPictures) {
    HelpPage view;
    view.setHelpPath(QStringLiteral(VENTROLOG_HELP_MHT));
    ASSERT_TRUE(view.navigateHome());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Ventrolog")));
    QString name;
    ASSERT_TRUE(hasImage(view.document(), &name));
    // Asks for the image by the same name the HTML used, so the page must turn that name into a
    // part of the document.
    QVariant res = view.loadResource(QTextDocument::ImageResource, QUrl(name));
    ASSERT_TRUE(res.canConvert<QImage>());
    EXPECT_FALSE(res.value<QImage>().isNull());
}

TEST(HelpView, MissingDocumentShowsANotFoundPage) {
    QTemporaryDir dir;
    HelpPage view;
    view.setHelpPath(dir.filePath("Help.mht"));
    // navigateHome reports failure for a missing file but still fills the page with a "not found"
    // text.
    EXPECT_FALSE(view.navigateHome());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("not found")));
    EXPECT_EQ(HelpPage::helpAddress(dir.filePath("Help.mht")).toString(),
              QStringLiteral("file://") + dir.filePath("Help.mht"));
}

TEST(HelpView, FindsTheDocumentBesideTheProgramOrInstalled) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("bin");
    QDir(root.path()).mkpath("share/ventrolog");
    QString bin = root.filePath("bin");
    QFile installed(root.filePath("share/ventrolog/Help.mht"));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    // With only the installed copy in ../share/ventrolog, that copy is found from the bin folder.
    EXPECT_EQ(HelpPage::findHelpDocument(bin), root.filePath("share/ventrolog/Help.mht"));
    QFile beside(QDir(bin).filePath("Help.mht"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // Once a copy also sits in bin itself, it wins over the installed one.
    EXPECT_EQ(HelpPage::findHelpDocument(bin), QDir(bin).filePath("Help.mht"));
}

} // namespace
