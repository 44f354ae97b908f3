// A small reader of MIME HTML (.mht) documents: a multipart/related message whose parts
// (the page and its pictures) are named by Content-Location and encoded base64,
// quoted-printable or not at all. Enough for the help document this program ships.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vl {

struct MhtmlPart {
    QByteArray contentType; // lower case, without parameters ("text/html")
    QByteArray charset;     // lower case, empty when not given
    QString location;       // Content-Location as written, or "cid:..." from Content-ID
    QByteArray body;        // decoded
};

struct MhtmlDocument {
    QList<MhtmlPart> parts;
    int rootIndex = -1; // the page to show first; -1 when the message held no part
    QString error;      // why nothing could be read; empty when parts were found

    const MhtmlPart *root() const { return rootIndex >= 0 ? &parts[rootIndex] : nullptr; }
    // The part named by location, compared as written and, for relative names,
    // against the root's folder ("images/a.png" finds "file:///help/images/a.png").
    const MhtmlPart *find(const QString &location) const;
};

MhtmlDocument parseMhtml(const QByteArray &data);

QByteArray decodeQuotedPrintable(const QByteArray &encoded);
// Lenient: characters outside the base64 alphabet (line breaks) are skipped.
QByteArray decodeBase64Lenient(const QByteArray &encoded);

} // namespace vl
