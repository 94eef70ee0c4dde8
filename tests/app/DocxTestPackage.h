#pragma once

// Reads a written .docx back for tests: the zip entries through libzip, and the paragraphs of
// word/document.xml through QXmlStreamReader, independently of the writer's code.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

namespace quorvia::test {

struct DocxParagraph {
    bool bidi = false;
    QString jc;
    QString text;
    int runs = 0;
    // Run properties (w:rPr) of the runs and of the paragraph mark, and what they hold.
    int runProperties = 0;
    int rtl = 0;           // w:rtl
    QStringList csFonts;   // w:rFonts/@w:cs
    QStringList csSizes;   // w:szCs/@w:val
    QStringList bidiLangs; // w:lang/@w:bidi
    QString embed;         // a:blip/@r:embed of an inline picture
    qint64 cx = 0, cy = 0; // wp:extent of an inline picture
    int inlines = 0;
};

class DocxTestPackage {
public:
    explicit DocxTestPackage(const QString& path)
    {
        int error = 0;
        zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
        if (!archive)
            return;
        m_open = true;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
                continue;
            QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
            zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
            if (!file)
                continue;
            const zip_int64_t read = zip_fread(file, bytes.data(), st.size);
            zip_fclose(file);
            if (read == zip_int64_t(st.size))
                m_entries.insert(QString::fromUtf8(st.name), bytes);
        }
        zip_close(archive);
    }

    bool isOpen() const { return m_open; }
    QStringList names() const { return m_entries.keys(); }
    QByteArray entry(const QString& name) const { return m_entries.value(name); }

    // Empty when the XML is well-formed, otherwise the reader's error.
    static QString xmlError(const QByteArray& xml)
    {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd())
            reader.readNext();
        return reader.hasError() ? reader.errorString() : QString();
    }

    // Target of a relationship by id in a .rels part.
    QString relationshipTarget(const QString& relsPart, const QString& id, QString* type = nullptr) const
    {
        QXmlStreamReader reader(entry(relsPart));
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"Relationship" &&
                reader.attributes().value(QLatin1String("Id")) == id) {
                if (type)
                    *type = reader.attributes().value(QLatin1String("Type")).toString();
                return reader.attributes().value(QLatin1String("Target")).toString();
            }
        }
        return {};
    }

    QList<DocxParagraph> paragraphs() const
    {
        static const QString w =
            QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
        static const QString r =
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        QList<DocxParagraph> result;
        QXmlStreamReader reader(entry(QStringLiteral("word/document.xml")));
        DocxParagraph* current = nullptr;
        bool inProps = false;
        while (!reader.atEnd()) {
            reader.readNext();
            const auto name = reader.name();
            const auto ns = reader.namespaceUri();
            const auto attrs = reader.attributes();
            if (reader.isStartElement()) {
                if (ns == w && name == u"p") {
                    result.append(DocxParagraph{});
                    current = &result.last();
                } else if (!current) {
                    continue;
                } else if (ns == w && name == u"r") {
                    ++current->runs;
                } else if (ns == w && name == u"rPr") {
                    inProps = true;
                    ++current->runProperties;
                } else if (ns == w && name == u"bidi") {
                    current->bidi = true;
                } else if (ns == w && name == u"jc") {
                    current->jc = attrs.value(w, QLatin1String("val")).toString();
                } else if (inProps && ns == w && name == u"rtl") {
                    ++current->rtl;
                } else if (inProps && ns == w && name == u"rFonts") {
                    current->csFonts.append(attrs.value(w, QLatin1String("cs")).toString());
                } else if (inProps && ns == w && name == u"szCs") {
                    current->csSizes.append(attrs.value(w, QLatin1String("val")).toString());
                } else if (inProps && ns == w && name == u"lang") {
                    current->bidiLangs.append(attrs.value(w, QLatin1String("bidi")).toString());
                } else if (ns == w && name == u"t") {
                    current->text += reader.readElementText();
                } else if (name == u"inline") {
                    ++current->inlines;
                } else if (name == u"extent") {
                    current->cx = attrs.value(QLatin1String("cx")).toLongLong();
                    current->cy = attrs.value(QLatin1String("cy")).toLongLong();
                } else if (name == u"blip") {
                    current->embed = attrs.value(r, QLatin1String("embed")).toString();
                }
            } else if (reader.isEndElement()) {
                if (ns == w && name == u"rPr")
                    inProps = false;
                else if (ns == w && name == u"p")
                    current = nullptr;
            }
        }
        return result;
    }

private:
    bool m_open = false;
    QMap<QString, QByteArray> m_entries;
};

} // namespace quorvia::test
