#include "report/WordExport.h"

#include "core/AppDir.h"
#include "core/DirectionMarks.h"
#include "core/WholeFileWriter.h"
#include "kit/Dialogs.h"
#include "report/DocxPathSetting.h"
#include "report/DocxWriter.h"
#include "report/ExportText.h"
#include "report/WordExportTexts.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorvia {

namespace {

// The bitmap is a by-product for the user's convenience: the document embeds the picture
// itself, so a bitmap that cannot be written does not stop the export.
void writeBitmap(const QImage& chart, const QString& path)
{
    WholeFileWriter file(path);
    if (file.open() && chart.save(file.device(), "BMP"))
        file.commit();
}

QString notCreatedMessage(const QString& path, DocxWriter::Error error)
{
    using namespace wordexporttexts;
    QString reason;
    switch (error) {
    case DocxWriter::Error::FolderMissing:
        reason = FolderMissing;
        break;
    case DocxWriter::Error::ReadOnly:
        reason = ReadOnly;
        break;
    default:
        reason = WriteFailed;
        break;
    }
    QString message = NotCreated + QStringLiteral("\n\n") + leftToRightRun(QDir::toNativeSeparators(path)) +
                      QStringLiteral("\n\n") + reason;
    if (QFileInfo::exists(path))
        message += QStringLiteral("\n") + EarlierKept;
    return message;
}

} // namespace

WordExport::WordExport()
    : m_documentPath(DocxPathSetting::read()),
      m_opener([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
}

QString WordExport::bitmapPath()
{
    return dataFile(QStringLiteral(".bmp"));
}

QString WordExport::documentPathFor(const QString& subjectCode) const
{
    if (subjectCode.isEmpty())
        return m_documentPath;
    // A code is the subject's, typed by a clerk: only letters, digits, '-' and '_' reach the
    // file name, so that it never names another folder.
    QString code;
    for (const QChar c : subjectCode)
        code += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : u'_';
    const QFileInfo setting(m_documentPath);
    const QString suffix = setting.suffix().isEmpty() ? QStringLiteral("docx") : setting.suffix();
    return setting.dir().filePath(setting.completeBaseName() + u'-' + code + u'.' + suffix);
}

QString WordExport::createdMessage(const QString& path)
{
    // The path stands where the message has its blank lines.
    using namespace wordexporttexts;
    return CreatedFirst + QStringLiteral("\n\n") + leftToRightRun(QDir::toNativeSeparators(path)) +
           QStringLiteral("\n\n") + CreatedLast;
}

QString WordExport::notOpenedMessage(const QString& path)
{
    using namespace wordexporttexts;
    return createdMessage(path) + QStringLiteral("\n\n") + NoViewer;
}

WordExport::Outcome WordExport::run(QWidget* parent, const QImage& capture, const QImage& picture,
                                    const QString& exportText, const QString& subjectCode)
{
    const QString path = documentPathFor(subjectCode);
    const QString title = wordexporttexts::MessageTitle;
    if (!capture.isNull())
        writeBitmap(capture, bitmapPath());

    // The documents folder is the user's own; create it when the default points into a
    // folder that does not exist yet. A folder chosen in the setting is never created.
    if (DocxPathSetting::isDefault(m_documentPath))
        QDir().mkpath(QFileInfo(path).absolutePath());

    DocxWriter writer;
    writer.setPicture(picture.isNull() ? capture : picture);
    writer.setLines(exportTextLines(exportText));
    if (!writer.write(path)) {
        Dialogs::message(parent, notCreatedMessage(path, writer.error()), title, QMessageBox::Warning);
        return Outcome::NotCreated;
    }

    if (m_opener && m_opener(path)) {
        Dialogs::message(parent, createdMessage(path), title, QMessageBox::Information);
        return Outcome::Created;
    }
    Dialogs::message(parent, notOpenedMessage(path), title, QMessageBox::Information);
    return Outcome::CreatedNotOpened;
}

} // namespace quorvia
