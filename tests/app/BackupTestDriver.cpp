// The backup window in a process of its own, for the test that kills a backup part-way:
//   backup_testdriver APPDIR DESTINATION
// reads the passphrase from its standard input, opens the databases of APPDIR, ticks the
// encryption, types the passphrase twice, answers the replace question with yes and presses
// BACKUP. Once it has written more than two blocks of the new backup it says "writing" on
// its standard output and waits there, in the middle of the backup, to be killed.
#include "backup/EncryptionBox.h"
#include "backup/Frmbackup.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "kit/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Bytes this process has written so far. The backup is written to a file that has no name until
// it is complete (QSaveFile), so it is followed by what the process writes.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QFileInfo destination(args[2]);
    QTextStream in(stdin);
    const QString passphrase = in.readLine();

    quorvia::setAppDir(args[1]);
    if (!quorvia::Database::openAll().ok)
        return 3;
    quorvia::Frmbackup window;
    window.findChild<quorvia::EncryptionBox*>(QStringLiteral("EncryptionBox"))->setKeyCost({1, 8});
    window.findChild<QCheckBox*>(QStringLiteral("EncryptBackup"))->setChecked(true);
    window.findChild<QLineEdit*>(QStringLiteral("Passphrase1"))->setText(passphrase);
    window.findChild<QLineEdit*>(QStringLiteral("Passphrase2"))->setText(passphrase);
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(destination.absoluteFilePath());
    window.show();
    quorvia::Dialogs::setNextAnswer(QMessageBox::Yes);
    quorvia::Dialogs::setNextAnswer(QMessageBox::Ok); // the success message, should it come

    // Looked at whenever the backup lets events through, between its blocks.
    const qint64 before = bytesWritten();
    if (before < 0)
        return 4;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [before] {
        if (bytesWritten() - before > 2 * 1024 * 1024) {
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
            for (;;)
                ::pause();
        }
    });
    watch.start(0);
    QTimer::singleShot(0, &window, [&window] {
        window.findChild<QPushButton*>(QStringLiteral("VisualButtonEx2"))->click();
        // Finished without being killed: the test fails on this.
        std::fputs("finished\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
