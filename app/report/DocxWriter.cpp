/*
 * Builds a Word document as a zip package in memory and then replaces the target file with it.
 * write() checks the target and calls package(), which encodes the picture, has each XML part
 * generated and collects them in a MemoryZip. Whether there is a picture is decided once in
 * package() and handed to the content types, the relationships and the document, because these
 * three must agree. An empty byte array means failure at every stage, and write() turns it into an
 * error code and text.
 */
#include "report/DocxWriter.h"

#include "core/WholeFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cmath>
#include <list>

namespace quorvia {

namespace {

// Readers compare namespaces as exact strings. The parts declare prefixes for these on their root
// element, and QXmlStreamWriter would invent a prefix for one left undeclared.
constexpr auto W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr auto R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr auto WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr auto A = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr auto PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr auto PackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr auto RelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// These ids count only within the document's own relationships. The package relationships use rId1
// and rId2 again for other targets.
constexpr auto StylesId = "rId1";
constexpr auto PictureId = "rId2";

// XML 1.0 cannot carry most control characters or unpaired surrogates; drop them rather than
// write a document that no reader opens.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A character beyond U+FFFF is two units: U+1F600 is D83D DE00, copied together, with ++i
        // stepping over the second. A lone D83D falls through to the test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        // Tabs are kept because writeTextParagraph() turns them into elements. Line breaks are
        // dropped without a substitute, so "a\nb" becomes "ab" and text must arrive already split
        // into lines.
        if (c.isSurrogate() || (u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

// Collects one XML part in memory. The writer holds a pointer to m_bytes, so m_bytes has to be
// declared first and outlive it.
class Xml {
public:
    Xml() : m_writer(&m_bytes) { m_writer.writeStartDocument(QStringLiteral("1.0"), true); }
    QXmlStreamWriter* operator->() { return &m_writer; }
    QByteArray finish()
    {
        // Also closes elements that are still open, so a forgotten end element shows up as wrong
        // nesting, not as malformed XML.
        m_writer.writeEndDocument();
        return m_bytes;
    }

    // An element in the main document namespace with one w:val attribute.
    void val(const char* name, const QString& value)
    {
        // An empty element stays open for attributes until the next element or text is written, so
        // its attributes must follow directly.
        m_writer.writeEmptyElement(QLatin1String(W), QLatin1String(name));
        m_writer.writeAttribute(QLatin1String(W), QStringLiteral("val"), value);
    }

private:
    QByteArray m_bytes;
    QXmlStreamWriter m_writer;
};

// Used for runs, paragraph marks and the style defaults alike, so they cannot drift apart. The
// children stand in the order the WordprocessingML schema prescribes for rPr; a new one has to go
// in at its proper place.
void writeRunProperties(Xml& xml)
{
    xml->writeStartElement(QLatin1String(W), QStringLiteral("rPr"));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("rFonts"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("cs"), QString::fromUtf16(DocxWriter::PersianFont));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("hint"), QStringLiteral("cs"));
    // Sizes are in half-points, so 24 would mean 12 pt. Right-to-left text takes its size from
    // szCs and other text from sz, hence both.
    xml.val("sz", QString::number(DocxWriter::PersianHalfPoints));
    xml.val("szCs", QString::number(DocxWriter::PersianHalfPoints));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("rtl"));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("lang"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("bidi"), QStringLiteral("fa-IR"));
    xml->writeEndElement();
}

// Leaves the paragraph open: the caller adds its runs and writes the end element. The properties
// come first because the schema wants pPr ahead of any run.
void startParagraph(Xml& xml)
{
    xml->writeStartElement(QLatin1String(W), QStringLiteral("p"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("pPr"));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("bidi"));
    xml.val("jc", QStringLiteral("both"));
    writeRunProperties(xml); // the paragraph mark
    xml->writeEndElement();
}

void writeTextParagraph(Xml& xml, const QString& line)
{
    startParagraph(xml);
    const QString text = xmlSafe(line);
    // An empty line still yields a paragraph, just one without a run, and so keeps its place as a
    // blank line.
    if (!text.isEmpty()) {
        xml->writeStartElement(QLatin1String(W), QStringLiteral("r"));
        writeRunProperties(xml);
        const QStringList pieces = text.split(u'\t');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // A tab goes before every piece but the first: "a\tb" gives text, tab, text, and a
            // leading tab gives an empty first piece, then a tab.
            if (i > 0)
                xml->writeEmptyElement(QLatin1String(W), QStringLiteral("tab"));
            if (pieces.at(i).isEmpty())
                continue;
            xml->writeStartElement(QLatin1String(W), QStringLiteral("t"));
            // Without this attribute a reader may strip blanks at the start and end of the piece.
            xml->writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            xml->writeCharacters(pieces.at(i));
            xml->writeEndElement();
        }
        xml->writeEndElement();
    }
    xml->writeEndElement();
}

// Writes a paragraph whose single run holds the picture in line with the text. The nesting from
// drawing down to pic is fixed by the format, and every start element here needs its own end
// element below.
void writePictureParagraph(Xml& xml, QSize extent)
{
    // The size appears twice, in the inline extent and in the shape's transform, and both have to
    // be the same.
    const QString cx = QString::number(extent.width());
    const QString cy = QString::number(extent.height());
    startParagraph(xml);
    xml->writeStartElement(QLatin1String(W), QStringLiteral("r"));
    writeRunProperties(xml);
    xml->writeStartElement(QLatin1String(W), QStringLiteral("drawing"));
    xml->writeStartElement(QLatin1String(WP), QStringLiteral("inline"));
    for (const char* side : {"distT", "distB", "distL", "distR"})
        xml->writeAttribute(QLatin1String(side), QStringLiteral("0"));
    xml->writeEmptyElement(QLatin1String(WP), QStringLiteral("extent"));
    xml->writeAttribute(QStringLiteral("cx"), cx);
    xml->writeAttribute(QStringLiteral("cy"), cy);
    xml->writeEmptyElement(QLatin1String(WP), QStringLiteral("effectExtent"));
    for (const char* side : {"l", "t", "r", "b"})
        xml->writeAttribute(QLatin1String(side), QStringLiteral("0"));
    xml->writeEmptyElement(QLatin1String(WP), QStringLiteral("docPr"));
    xml->writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
    xml->writeAttribute(QStringLiteral("name"), QStringLiteral("Chart"));
    xml->writeStartElement(QLatin1String(WP), QStringLiteral("cNvGraphicFramePr"));
    xml->writeEmptyElement(QLatin1String(A), QStringLiteral("graphicFrameLocks"));
    xml->writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    xml->writeEndElement();
    xml->writeStartElement(QLatin1String(A), QStringLiteral("graphic"));
    xml->writeStartElement(QLatin1String(A), QStringLiteral("graphicData"));
    // Tells the reader which kind of graphic follows; it must be the namespace of the pic element
    // inside.
    xml->writeAttribute(QStringLiteral("uri"), QLatin1String(PIC));
    xml->writeStartElement(QLatin1String(PIC), QStringLiteral("pic"));
    xml->writeStartElement(QLatin1String(PIC), QStringLiteral("nvPicPr"));
    xml->writeEmptyElement(QLatin1String(PIC), QStringLiteral("cNvPr"));
    xml->writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
    xml->writeAttribute(QStringLiteral("name"), QFileInfo(QLatin1String(DocxWriter::PicturePart)).fileName());
    xml->writeEmptyElement(QLatin1String(PIC), QStringLiteral("cNvPicPr"));
    xml->writeEndElement();
    xml->writeStartElement(QLatin1String(PIC), QStringLiteral("blipFill"));
    xml->writeEmptyElement(QLatin1String(A), QStringLiteral("blip"));
    // The picture's bytes are not here: this id leads through the document's relationships to the
    // picture part, so documentRelsXml() has to write the same one.
    xml->writeAttribute(QLatin1String(R), QStringLiteral("embed"), QLatin1String(PictureId));
    // Stretches the picture over the whole shape, so the extent alone decides its size on the
    // page.
    xml->writeStartElement(QLatin1String(A), QStringLiteral("stretch"));
    xml->writeEmptyElement(QLatin1String(A), QStringLiteral("fillRect"));
    xml->writeEndElement();
    xml->writeEndElement();
    xml->writeStartElement(QLatin1String(PIC), QStringLiteral("spPr"));
    xml->writeStartElement(QLatin1String(A), QStringLiteral("xfrm"));
    xml->writeEmptyElement(QLatin1String(A), QStringLiteral("off"));
    xml->writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml->writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    xml->writeEmptyElement(QLatin1String(A), QStringLiteral("ext"));
    xml->writeAttribute(QStringLiteral("cx"), cx);
    xml->writeAttribute(QStringLiteral("cy"), cy);
    xml->writeEndElement();
    xml->writeStartElement(QLatin1String(A), QStringLiteral("prstGeom"));
    xml->writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    xml->writeEmptyElement(QLatin1String(A), QStringLiteral("avLst"));
    xml->writeEndElement();
    xml->writeEndElement(); // spPr
    xml->writeEndElement(); // pic
    xml->writeEndElement(); // graphicData
    xml->writeEndElement(); // graphic
    xml->writeEndElement(); // inline
    xml->writeEndElement(); // drawing
    xml->writeEndElement(); // r
    xml->writeEndElement(); // p
}

// The element is written without a namespace, so the caller must have declared the relationships
// namespace as the default one first.
void writeRelationship(Xml& xml, const char* id, const QString& type, const QString& target)
{
    xml->writeEmptyElement(QStringLiteral("Relationship"));
    xml->writeAttribute(QStringLiteral("Id"), QLatin1String(id));
    xml->writeAttribute(QStringLiteral("Type"), type);
    xml->writeAttribute(QStringLiteral("Target"), target);
}

// Returns nothing when encoding fails, which package() tells apart from a picture that was never
// set.
QByteArray encodePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// Builds a zip archive in memory. Entries keep their bytes alive until the archive is closed.
class MemoryZip {
public:
    MemoryZip()
    {
        zip_error_init(&m_error);
        // Starts with no data; libzip allocates the buffer itself when the archive is written.
        m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
        if (!m_source)
            return;
        // The archive takes over one reference and zip_close() releases it. This second one lets
        // close() read the result afterwards.
        zip_source_keep(m_source); // outlives zip_close, which writes into it
        // ZIP_TRUNCATE starts a new archive instead of looking for an existing one in the empty
        // source.
        m_archive = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
        if (!m_archive)
            m_ok = false;
    }
    ~MemoryZip()
    {
        // Reached with an archive only when close() was not called or failed; pending entries are
        // dropped unwritten. The members, and with them the entries' bytes, are destroyed after
        // this body.
        if (m_archive)
            zip_discard(m_archive);
        if (m_source)
            zip_source_free(m_source);
        zip_error_fini(&m_error);
    }
    // A copy would release the same libzip handles a second time.
    MemoryZip(const MemoryZip&) = delete;
    MemoryZip& operator=(const MemoryZip&) = delete;

    void add(const char* name, QByteArray bytes, bool compress)
    {
        // No part may be empty, so empty bytes count as a failed part. One failure sticks: later
        // calls do nothing and close() returns nothing, so the caller need not check each add().
        if (!m_ok || !m_archive || bytes.isEmpty()) {
            m_ok = false;
            return;
        }
        const QByteArray& kept = m_entries.emplace_back(std::move(bytes));
        // libzip does not copy the bytes and reads them only in zip_close(). The final 0 tells it
        // not to free them, since m_entries owns them.
        zip_source_t* entry = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
        if (!entry) {
            m_ok = false;
            return;
        }
        const zip_int64_t index = zip_file_add(m_archive, name, entry, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive owns the entry's source only once the add has succeeded; until then it
            // has to be freed here.
            zip_source_free(entry);
            m_ok = false;
            return;
        }
        zip_set_file_compression(m_archive, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }

    QByteArray close()
    {
        if (!m_ok || !m_archive)
            return {};
        // The parts are compressed and written into m_source only now, so an entry's data must
        // still be unchanged at this point.
        if (zip_close(m_archive) != 0)
            return {};
        // A successful zip_close() has freed the archive, and the destructor must not discard it
        // again.
        m_archive = nullptr;
        if (zip_source_open(m_source) != 0)
            return {};
        QByteArray bytes;
        // The size is found by seeking to the end and asking for the position; reading then starts
        // over from the beginning.
        if (zip_source_seek(m_source, 0, SEEK_END) == 0) {
            const zip_int64_t size = zip_source_tell(m_source);
            if (size > 0 && zip_source_seek(m_source, 0, SEEK_SET) == 0) {
                bytes.resize(qsizetype(size));
                // A short read gives an empty result, never a truncated archive.
                if (zip_source_read(m_source, bytes.data(), zip_uint64_t(size)) != size)
                    bytes.clear();
            }
        }
        zip_source_close(m_source);
        return bytes;
    }

private:
    // Has no initializer; the constructor sets it up before the first libzip call that may write
    // to it.
    zip_error_t m_error;
    zip_source_t* m_source = nullptr;
    zip_t* m_archive = nullptr;
    std::list<QByteArray> m_entries; // stable addresses
    bool m_ok = true;
};

} // namespace

QSize DocxWriter::pictureExtentEmu(const QImage& picture)
{
    // The natural size is the picture's size in device-independent pixels.
    const QSizeF pixels = picture.deviceIndependentSize();
    qint64 cx = std::llround(pixels.width() * EmuPerPixel);
    qint64 cy = std::llround(pixels.height() * EmuPerPixel);
    // Only pictures wider than the text area are changed; narrower ones are not enlarged, and the
    // height has no limit of its own.
    if (cx > TextWidthEmu) {
        // Must come before cx is overwritten, as the ratio needs the old width. With a limit of
        // 6000, a size of 8000 by 4000 becomes 6000 by 3000.
        cy = std::llround(double(cy) * double(TextWidthEmu) / double(cx));
        cx = TextWidthEmu;
    }
    return QSize(int(cx), int(cy));
}

// Gives every part of the package its type, by file extension or by name. A new kind of part needs
// an entry here, a relationship and an add() in package().
QByteArray DocxWriter::contentTypesXml(bool withPicture) const
{
    Xml xml;
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
    xml->writeDefaultNamespace(ns);
    xml->writeStartElement(ns, QStringLiteral("Types"));
    auto byExtension = [&](const QString& ext, const QString& type) {
        xml->writeEmptyElement(ns, QStringLiteral("Default"));
        xml->writeAttribute(QStringLiteral("Extension"), ext);
        xml->writeAttribute(QStringLiteral("ContentType"), type);
    };
    auto byPart = [&](const QString& part, const QString& type) {
        xml->writeEmptyElement(ns, QStringLiteral("Override"));
        xml->writeAttribute(QStringLiteral("PartName"), part);
        xml->writeAttribute(QStringLiteral("ContentType"), type);
    };
    // Covers both .rels parts at once.
    byExtension(QStringLiteral("rels"),
                QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    byExtension(QStringLiteral("xml"), QStringLiteral("application/xml"));
    if (withPicture)
        byExtension(QStringLiteral("png"), QStringLiteral("image/png"));
    // A named part overrides its extension, so these are not taken for plain XML. Part names begin
    // with a slash here, unlike the entry names in the zip.
    byPart(
        QStringLiteral("/word/document.xml"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    byPart(QStringLiteral("/word/styles.xml"),
           QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
    byPart(QStringLiteral("/docProps/core.xml"),
           QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    xml->writeEndElement();
    return xml.finish();
}

QByteArray DocxWriter::packageRelsXml() const
{
    Xml xml;
    xml->writeDefaultNamespace(QLatin1String(PackageRels));
    xml->writeStartElement(QLatin1String(PackageRels), QStringLiteral("Relationships"));
    // A reader enters the package here: this relationship type leads it to the main document.
    // Targets are relative to the package root.
    writeRelationship(xml, "rId1", QLatin1String(RelBase) + QStringLiteral("officeDocument"),
                      QStringLiteral("word/document.xml"));
    writeRelationship(
        xml, "rId2",
        QStringLiteral(
            "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
        QStringLiteral("docProps/core.xml"));
    xml->writeEndElement();
    return xml.finish();
}

QByteArray DocxWriter::documentRelsXml(bool withPicture) const
{
    Xml xml;
    xml->writeDefaultNamespace(QLatin1String(PackageRels));
    xml->writeStartElement(QLatin1String(PackageRels), QStringLiteral("Relationships"));
    writeRelationship(xml, StylesId, QLatin1String(RelBase) + QStringLiteral("styles"),
                      QStringLiteral("styles.xml"));
    // Targets in this part are relative to word/, so the five characters of "word/" are cut off
    // the part's name.
    if (withPicture)
        writeRelationship(xml, PictureId, QLatin1String(RelBase) + QStringLiteral("image"),
                          QString::fromLatin1(PicturePart).mid(5)); // relative to word/
    xml->writeEndElement();
    return xml.finish();
}

QByteArray DocxWriter::stylesXml() const
{
    Xml xml;
    xml->writeNamespace(QLatin1String(W), QStringLiteral("w"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("styles"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("docDefaults"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("rPrDefault"));
    // The defaults repeat what each run and paragraph states itself, so text typed into the
    // document later looks the same.
    writeRunProperties(xml);
    xml->writeEndElement();
    xml->writeStartElement(QLatin1String(W), QStringLiteral("pPrDefault"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("pPr"));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("bidi"));
    xml.val("jc", QStringLiteral("both"));
    xml->writeEndElement();
    xml->writeEndElement();
    xml->writeEndElement(); // docDefaults
    // The default paragraph style sets nothing of its own. Paragraphs name no style, so they fall
    // back to it and through it to the defaults above.
    xml->writeStartElement(QLatin1String(W), QStringLiteral("style"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("type"), QStringLiteral("paragraph"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("default"), QStringLiteral("1"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("styleId"), QStringLiteral("Normal"));
    xml.val("name", QStringLiteral("Normal"));
    xml->writeEndElement();
    xml->writeEndElement();
    return xml.finish();
}

QByteArray DocxWriter::corePropertiesXml() const
{
    Xml xml;
    const QString cp =
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    // Namespaces written before the first element are declared on that element.
    xml->writeNamespace(cp, QStringLiteral("cp"));
    xml->writeNamespace(dc, QStringLiteral("dc"));
    xml->writeStartElement(cp, QStringLiteral("coreProperties"));
    xml->writeTextElement(dc, QStringLiteral("creator"), QStringLiteral("Quorvia"));
    xml->writeEndElement();
    return xml.finish();
}

QByteArray DocxWriter::documentXml(bool withPicture) const
{
    Xml xml;
    // All five are declared on the root, so the drawing elements deep inside need no declarations
    // of their own.
    xml->writeNamespace(QLatin1String(W), QStringLiteral("w"));
    xml->writeNamespace(QLatin1String(R), QStringLiteral("r"));
    xml->writeNamespace(QLatin1String(WP), QStringLiteral("wp"));
    xml->writeNamespace(QLatin1String(A), QStringLiteral("a"));
    xml->writeNamespace(QLatin1String(PIC), QStringLiteral("pic"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("document"));
    xml->writeStartElement(QLatin1String(W), QStringLiteral("body"));

    // One blank paragraph stands before the picture and one after it. Without a picture both
    // remain, and the lines still begin in the third paragraph.
    writeTextParagraph(xml, QString());
    if (withPicture)
        writePictureParagraph(xml, pictureExtentEmu(m_picture));
    writeTextParagraph(xml, QString());
    for (const QString& line : m_lines)
        writeTextParagraph(xml, line);

    // The section properties have to be the last child of body, so paragraphs can only be added
    // above this point.
    xml->writeStartElement(QLatin1String(W), QStringLiteral("sectPr"));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("pgSz"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("w"), QString::number(PageWidthTwips));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("h"), QString::number(PageHeightTwips));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("pgMar"));
    const QString margin = QString::number(MarginTwips);
    for (const char* side : {"top", "right", "bottom", "left"})
        xml->writeAttribute(QLatin1String(W), QLatin1String(side), margin);
    // Distances are in twips, 1440 to the inch, so 720 is half an inch.
    for (const char* distance : {"header", "footer"})
        xml->writeAttribute(QLatin1String(W), QLatin1String(distance), QStringLiteral("720"));
    xml->writeAttribute(QLatin1String(W), QStringLiteral("gutter"), QStringLiteral("0"));
    xml->writeEmptyElement(QLatin1String(W), QStringLiteral("bidi"));
    xml->writeEndElement(); // sectPr

    xml->writeEndElement(); // body
    xml->writeEndElement(); // document
    return xml.finish();
}

QByteArray DocxWriter::package() const
{
    const QByteArray png = m_picture.isNull() ? QByteArray() : encodePng(m_picture);
    const bool withPicture = !png.isEmpty();
    // A picture that was set but cannot be encoded fails the whole package, so no document appears
    // with its picture silently left out.
    if (!m_picture.isNull() && !withPicture)
        return {};

    MemoryZip zip;
    zip.add("[Content_Types].xml", contentTypesXml(withPicture), true);
    zip.add("_rels/.rels", packageRelsXml(), true);
    zip.add("docProps/core.xml", corePropertiesXml(), true);
    // The relationships and content types spell this path out as word/document.xml, so the
    // constant has to match them.
    zip.add(DocumentPart, documentXml(withPicture), true);
    zip.add("word/_rels/document.xml.rels", documentRelsXml(withPicture), true);
    zip.add("word/styles.xml", stylesXml(), true);
    if (withPicture)
        zip.add(PicturePart, png, false); // already compressed
    return zip.close();
}

bool DocxWriter::write(const QString& path)
{
    // Cleared first, so that an error from an earlier call does not survive a successful one.
    m_error = Error::None;
    m_errorString.clear();
    // Returns false itself, so each check can record its error and leave in one statement.
    auto fail = [this](Error error, const QString& text) {
        m_error = error;
        m_errorString = text;
        return false;
    };

    const QFileInfo target(path);
    // The folder is not created here; a caller that wants it made has to do so before the call.
    if (!target.absoluteDir().exists())
        return fail(Error::FolderMissing,
                    QStringLiteral("Folder %1 does not exist").arg(target.absolutePath()));
    if (target.exists()) {
        constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // The permission bits are tested as well, because isWritable() can be true for a
        // privileged user even when every write bit is off.
        if (target.isFile() && (!(target.permissions() & anyWrite) || !target.isWritable()))
            return fail(Error::ReadOnly, QStringLiteral("%1 is read-only").arg(path));
        // Something of that name exists but is not a regular file, for instance a folder.
        if (!target.isFile())
            return fail(Error::NotWritable, QStringLiteral("%1 is not a file").arg(path));
    }

    // Built completely in memory after the cheap checks, so a failure up to here has not touched
    // the target.
    const QByteArray bytes = package();
    if (bytes.isEmpty())
        return fail(Error::PackageFailed, QStringLiteral("The document package could not be built"));

    // The earlier document stays as it was unless the new one is whole on the disk.
    QString why;
    if (!WholeFileWriter::replace(path, bytes, &why))
        return fail(Error::NotWritable, why);
    return true;
}

} // namespace quorvia
