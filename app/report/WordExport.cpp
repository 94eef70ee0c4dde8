#include "WordExport.h"

#include "AppDir.h"
#include "Dialogs.h"
#include "DirectionMarks.h"
#include "DocxPathSetting.h"
#include "DocxWriter.h"
#include "ExportText.h"
#include "WholeFileWriter.h"
#include "WordExportTexts.h"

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
    return appFile(QStringLiteral(".bmp"));
}

QString WordExport::createdMessage()
{
    using namespace wordexporttexts;
    return CreatedFirst + QStringLiteral("\n\n\n\n") + CreatedLast;
}

QString WordExport::notOpenedMessage(const QString& path)
{
    using namespace wordexporttexts;
    return CreatedFirst + QStringLiteral("\n\n") + leftToRightRun(QDir::toNativeSeparators(path)) +
           QStringLiteral("\n\n") + CreatedLast + QStringLiteral("\n\n") + NoViewer;
}

WordExport::Outcome WordExport::run(QWidget* parent, const QImage& capture, const QImage& picture,
                                    const QString& exportText)
{
    const QString title = wordexporttexts::MessageTitle;
    if (!capture.isNull())
        writeBitmap(capture, bitmapPath());

    // The documents folder is the user's own; create it when the default points into a
    // folder that does not exist yet. A folder chosen in the setting is never created.
    if (DocxPathSetting::isDefault(m_documentPath))
        QDir().mkpath(QFileInfo(m_documentPath).absolutePath());

    DocxWriter writer;
    writer.setPicture(picture.isNull() ? capture : picture);
    writer.setLines(exportTextLines(exportText));
    if (!writer.write(m_documentPath)) {
        Dialogs::message(parent, notCreatedMessage(m_documentPath, writer.error()), title,
                         QMessageBox::Warning);
        return Outcome::NotCreated;
    }

    if (m_opener && m_opener(m_documentPath)) {
        Dialogs::message(parent, createdMessage(), title, QMessageBox::Information);
        return Outcome::Created;
    }
    Dialogs::message(parent, notOpenedMessage(m_documentPath), title, QMessageBox::Information);
    return Outcome::CreatedNotOpened;
}

} // namespace quorvia
