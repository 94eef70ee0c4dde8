#include "Database.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "Frm1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvia"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    quorvia::installFontSubstitutions();

    // Qt's own dialog buttons (OK, Cancel, Yes, No) in Persian.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    const quorvia::DatabaseStatus status = quorvia::Database::openAll();
    if (!status.ok) {
        quorvia::Dialogs::message(nullptr, status.message, QStringLiteral("Quorvia"), QMessageBox::Critical);
        return 1;
    }

    quorvia::Frm1 window;
    if (window.refusedAsSecondInstance())
        return 0;
    QObject::connect(&window, &quorvia::Frm1::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
