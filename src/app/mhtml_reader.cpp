/*
 * Reads a MIME HTML message into a list of decoded parts and picks the part to show first.
 * parseMhtml reads the top headers with parseHeaders. If the type is not multipart/related, the
 * whole body becomes the one part. Otherwise it cuts the data at each boundary delimiter, and each
 * block goes through parseHeaders and then makePart, which undoes the transfer encoding and names
 * the part. MhtmlDocument::find then looks parts up by location, first as written and then
 * resolved against the root's location.
 */
#include "app/mhtml_reader.h"

#include <QMap>
#include <QUrl>

namespace vl {

namespace {

// A field named twice keeps only its last value, because each header line assigns rather than
// appends.
struct Headers {
    QMap<QByteArray, QByteArray> fields; // lower-case names, unfolded values
};

// Splits a block at the first empty line; headers may be folded onto indented lines.
Headers parseHeaders(const QByteArray &block, qsizetype &bodyStart) {
    Headers h;
    qsizetype pos = 0;
    QByteArray lastName;
    // A block with no empty line is all headers, so its body starts at the end and is empty.
    bodyStart = block.size();
    while (pos < block.size()) {
        qsizetype eol = block.indexOf('\n', pos);
        qsizetype next = eol < 0 ? block.size() : eol + 1;
        QByteArray line = block.mid(pos, (eol < 0 ? block.size() : eol) - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = next;
        if (line.isEmpty()) {
            bodyStart = pos;
            return h;
        }
        // A folded line joins the last named field with one space. Before any field is named, such
        // a line is read as a header of its own.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lastName.isEmpty()) {
            h.fields[lastName] += ' ' + line.trimmed();
            continue;
        }
        qsizetype colon = line.indexOf(':');
        // Lines with no colon, or with the colon first, are skipped, and lastName is kept, so a
        // folded line after them still joins the earlier field.
        if (colon <= 0)
            continue;
        lastName = line.left(colon).trimmed().toLower();
        h.fields[lastName] = line.mid(colon + 1).trimmed();
    }
    return h;
}

// The value of a parameter ("boundary", "charset") of a structured header.
QByteArray headerParam(const QByteArray &value, const QByteArray &name) {
    // Item 0 is the main type and is skipped. For example, headerParam of multipart/related;
    // boundary="abc" with the name boundary gives abc. Callers pass the name in lower case.
    const QList<QByteArray> items = value.split(';');
    for (qsizetype i = 1; i < items.size(); ++i) {
        QByteArray item = items[i].trimmed();
        qsizetype eq = item.indexOf('=');
        if (eq < 0 || item.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray v = item.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

QByteArray mainType(const QByteArray &value) {
    return value.split(';').first().trimmed().toLower();
}

MhtmlPart makePart(const Headers &h, const QByteArray &raw) {
    MhtmlPart part;
    // With no Content-Type the part counts as text/plain and its charset is empty.
    QByteArray type = h.fields.value("content-type", "text/plain");
    part.contentType = mainType(type);
    part.charset = headerParam(type, "charset").toLower();
    // Any other encoding, such as 7bit, 8bit or binary, keeps the body as it arrived.
    QByteArray encoding = h.fields.value("content-transfer-encoding").trimmed().toLower();
    if (encoding == "base64")
        part.body = decodeBase64Lenient(raw);
    else if (encoding == "quoted-printable")
        part.body = decodeQuotedPrintable(raw);
    else
        part.body = raw;
    // Content-Location wins over Content-ID. With neither, the location stays empty.
    if (h.fields.contains("content-location")) {
        part.location = QString::fromUtf8(h.fields.value("content-location"));
    } else if (h.fields.contains("content-id")) {
        QByteArray id = h.fields.value("content-id");
        // Content-ID <a@b> becomes cid:a@b. parseMhtml builds the same form from the start
        // parameter, so the two can be compared.
        if (id.startsWith('<') && id.endsWith('>'))
            id = id.mid(1, id.size() - 2);
        part.location = QStringLiteral("cid:") + QString::fromUtf8(id);
    }
    return part;
}

} // namespace

QByteArray decodeQuotedPrintable(const QByteArray &in) {
    QByteArray out;
    out.reserve(in.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // Soft line break: "=" at the end of a line joins it to the next.
        qsizetype j = i + 1;
        // Spaces or tabs between "=" and the line end still make a soft break.
        while (j < in.size() && (in[j] == ' ' || in[j] == '\t'))
            ++j;
        // For example, ab=CRLF cd decodes to abcd. A CRLF counts as one break.
        if (j < in.size() && (in[j] == '\r' || in[j] == '\n')) {
            if (in[j] == '\r' && j + 1 < in.size() && in[j + 1] == '\n')
                ++j;
            i = j;
            continue;
        }
        // An "=" followed only by blanks at the end of the input ends decoding, and those blanks
        // are dropped.
        if (j >= in.size())
            break;
        // The two digits must follow the "=" directly. For example, =3D gives "=", while "=4" at
        // the end keeps the "=" and then the "4".
        if (i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0) {
            out += static_cast<char>(hex(in[i + 1]) * 16 + hex(in[i + 2]));
            i += 2;
        } else {
            out += c; // a stray "=" is kept as written
        }
    }
    return out;
}

QByteArray decodeBase64Lenient(const QByteArray &in) {
    QByteArray clean;
    clean.reserve(in.size());
    for (char c : in) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/' || c == '=')
            clean += c;
    }
    // Spaces and line breaks are removed above, so Qt decodes one unbroken base64 run.
    return QByteArray::fromBase64(clean);
}

const MhtmlPart *MhtmlDocument::find(const QString &location) const {
    if (location.isEmpty())
        return nullptr;
    // An exact match wins. Otherwise both names are resolved against the root's location, and the
    // first part that resolves to the same URL is returned.
    for (const MhtmlPart &p : parts)
        if (p.location == location)
            return &p;
    const MhtmlPart *r = root();
    if (!r)
        return nullptr;
    QUrl base(r->location);
    QUrl wanted = base.resolved(QUrl(location));
    for (const MhtmlPart &p : parts)
        if (base.resolved(QUrl(p.location)) == wanted)
            return &p;
    return nullptr;
}

MhtmlDocument parseMhtml(const QByteArray &data) {
    MhtmlDocument doc;
    qsizetype bodyStart = 0;
    Headers top = parseHeaders(data, bodyStart);
    QByteArray type = top.fields.value("content-type");
    // A message that is not multipart/related is kept as one part holding everything after its
    // headers.
    if (mainType(type) != "multipart/related") {
        // The headers were read from the start of the data, so with no Content-Type there is no
        // MIME message at all.
        if (type.isEmpty()) {
            doc.error = QStringLiteral("not a MIME HTML document");
            return doc;
        }
        doc.parts.append(makePart(top, data.mid(bodyStart)));
        doc.rootIndex = 0;
        return doc;
    }
    QByteArray boundary = headerParam(type, "boundary");
    if (boundary.isEmpty()) {
        doc.error = QStringLiteral("the document names no part boundary");
        return doc;
    }
    const QByteArray delimiter = "--" + boundary;
    // If the boundary never occurs, the loop does not run and the document ends with no parts.
    qsizetype pos = data.indexOf(delimiter, bodyStart);
    while (pos >= 0) {
        qsizetype afterDelim = pos + delimiter.size();
        // "--boundary--" closes the message. Any text after it is ignored.
        if (data.mid(afterDelim, 2) == "--")
            break; // closing delimiter
        // The rest of the delimiter line is skipped, and the part's headers start on the next
        // line.
        qsizetype lineEnd = data.indexOf('\n', afterDelim);
        if (lineEnd < 0)
            break;
        qsizetype partStart = lineEnd + 1;
        // A delimiter counts only at the start of a line. The part ends just before that line
        // break.
        qsizetype next = data.indexOf("\n" + delimiter, partStart);
        qsizetype partEnd = next < 0 ? data.size() : next;
        QByteArray block = data.mid(partStart, partEnd - partStart);
        if (block.endsWith('\r'))
            block.chop(1); // the CR of the line break before the delimiter
        qsizetype partBody = 0;
        Headers h = parseHeaders(block, partBody);
        doc.parts.append(makePart(h, block.mid(partBody)));
        // The search resumes on the next delimiter. Without one, this part ran to the end of the
        // data and the loop stops.
        pos = next < 0 ? -1 : next + 1;
    }
    QByteArray start = headerParam(type, "start");
    if (!start.isEmpty()) {
        QString wanted = QString::fromUtf8(start);
        if (wanted.startsWith('<') && wanted.endsWith('>'))
            wanted = QStringLiteral("cid:") + wanted.mid(1, wanted.size() - 2);
        // The loop does not stop at a match, so the last part with the start location becomes the
        // root.
        for (qsizetype i = 0; i < doc.parts.size(); ++i)
            if (doc.parts[i].location == wanted)
                doc.rootIndex = static_cast<int>(i);
    }
    // Without a start match, the first text/html part is the root. Failing that, part 0 is.
    for (qsizetype i = 0; doc.rootIndex < 0 && i < doc.parts.size(); ++i)
        if (doc.parts[i].contentType == "text/html")
            doc.rootIndex = static_cast<int>(i);
    if (doc.rootIndex < 0 && !doc.parts.isEmpty())
        doc.rootIndex = 0;
    // Only an empty part list is an error, and rootIndex then stays -1.
    if (doc.parts.isEmpty())
        doc.error = QStringLiteral("the document holds no parts");
    return doc;
}

} // namespace vl
