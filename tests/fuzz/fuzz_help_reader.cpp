// The help reader: a MIME HTML document from outside, parsed, its parts looked up by
// name; then the same bytes as a page and a picture packed by the help writer and read
// back. Input: the document's bytes.
#include "fuzz_support.h"

#include "app/mhtml_reader.h"
#include "app/mhtml_writer.h"

#include <QByteArray>
#include <QString>

using namespace vl;

namespace {

// Any input gives a document (at least one part, a root among them, no error) or an error
// and nothing else. No decoded body is longer than the input: the decoders only shrink.
void checkDocument(const MhtmlDocument &doc, qsizetype inputSize) {
    if (doc.parts.isEmpty()) {
        FUZZ_CHECK(!doc.error.isEmpty());
        FUZZ_CHECK(doc.rootIndex == -1 && doc.root() == nullptr);
        return;
    }
    FUZZ_CHECK(doc.error.isEmpty());
    FUZZ_CHECK(doc.rootIndex >= 0 && doc.rootIndex < doc.parts.size());
    FUZZ_CHECK(doc.root() == &doc.parts[doc.rootIndex]);
    for (const MhtmlPart &p : doc.parts) {
        FUZZ_CHECK(p.body.size() <= inputSize);
        FUZZ_CHECK(p.contentType == p.contentType.toLower() && !p.contentType.contains(';'));
        FUZZ_CHECK(p.charset == p.charset.toLower());
    }
    // Each part is found under its own name (the first of that name, when names repeat).
    // Lookups resolve URLs against every part, so only the first few are tried.
    for (qsizetype i = 0; i < doc.parts.size() && i < 4; ++i) {
        const MhtmlPart &p = doc.parts[i];
        if (p.location.isEmpty()) {
            FUZZ_CHECK(doc.find(p.location) == nullptr);
            continue;
        }
        const MhtmlPart *found = doc.find(p.location);
        FUZZ_CHECK(found != nullptr && found->location == p.location);
    }
    // A name the help page asks for that no part has: an answer, never a crash.
    (void)doc.find(QStringLiteral("images/none.png"));
}

// What the reader must give back for a page the writer packed: line ends as CRLF, lone CRs
// dropped, everything else as it was.
QByteArray pageAsWritten(const QByteArray &page) {
    QByteArray out;
    out.reserve(page.size() * 2);
    for (char c : page) {
        if (c == '\n')
            out += "\r\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The bytes in place, without a copy: a read past the input is a read past the fuzzer's
    // own allocation, which AddressSanitizer reports.
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkDocument(parseMhtml(input), input.size());

    // The decoders alone, on any bytes.
    FUZZ_CHECK(decodeQuotedPrintable(input).size() <= input.size());
    FUZZ_CHECK(decodeBase64Lenient(input).size() <= input.size());

    // Round trip through the writer: the bytes as the page and as a picture.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const QByteArray packed =
        QByteArray::fromStdString(packMhtml({{"index.html", bytes}, {"images/a.png", bytes}}));
    const MhtmlDocument doc = parseMhtml(packed);
    checkDocument(doc, packed.size());
    FUZZ_CHECK(doc.parts.size() == 2 && doc.rootIndex == 0);
    FUZZ_CHECK(doc.root()->contentType == "text/html" && doc.root()->charset == "utf-8");
    FUZZ_CHECK(doc.root()->body == pageAsWritten(input));
    const MhtmlPart *picture = doc.find(QStringLiteral("images/a.png"));
    FUZZ_CHECK(picture == &doc.parts[1]);
    FUZZ_CHECK(picture->contentType == "image/png" && picture->body == input);
    return 0;
}
