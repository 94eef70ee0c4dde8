#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace quorvia {

/// The chart window's document export, from a captured chart and the export text on: writes
/// the chart as a Windows bitmap (".bmp" in the application directory, replaced by the next
/// export), writes the document, opens it with the default application for documents and
/// tells the user where it is. A document that could not be written is never reported as
/// created, and any earlier document at that path stays as it was.
class WordExport {
public:
    enum class Outcome { Created, CreatedNotOpened, NotCreated };

    /// Opens a written document; returns false when nothing could open it.
    using Opener = std::function<bool(const QString& path)>;

    /// Writes to the path of the document-path setting and opens with the desktop's default
    /// application.
    WordExport();

    void setDocumentPath(const QString& path) { m_documentPath = path; }
    QString documentPath() const { return m_documentPath; }
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    /// The chart bitmap: ".bmp" (no base name) in the application directory.
    static QString bitmapPath();

    /// The document of one subject: the setting's name with the subject's code added
    /// ("quorvia-12.docx"), so that one subject's document never replaces another's; the
    /// setting's path itself when there is no code.
    QString documentPathFor(const QString& subjectCode) const;

    /// Runs the export for a subject; message boxes are parented to `parent`. The bitmap is
    /// written from `capture`, and the document carries `picture` (the capture too when it is null).
    Outcome run(QWidget* parent, const QImage& capture, const QImage& picture, const QString& exportText,
                const QString& subjectCode = QString());
    Outcome run(QWidget* parent, const QImage& chart, const QString& exportText,
                const QString& subjectCode = QString())
    {
        return run(parent, chart, QImage(), exportText, subjectCode);
    }

    /// The messages run() shows.
    static QString createdMessage(const QString& path);
    static QString notOpenedMessage(const QString& path);

private:
    QString m_documentPath;
    Opener m_opener;
};

} // namespace quorvia
