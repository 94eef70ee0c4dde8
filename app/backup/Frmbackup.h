#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTemporaryFile;
class QTextEdit;
class QTime;
class QTimer;

namespace quorvia {

class EncryptionBox;

/// The backup window: copies the main database to a backup file the user names, or a chosen
/// backup back over the main database. It is the last window of the program: a finished backup,
/// a finished restore and closing it all end the program.
class Frmbackup : public QWidget {
    Q_OBJECT
public:
    explicit Frmbackup(QWidget* parent = nullptr);

    /// The clock label's form of a time of day: hour without leading zero, ".", two-digit minutes.
    static QString clockText(const QTime& time);
    /// The file name the save dialog proposes, from the date and clock labels' texts.
    static QString defaultBackupName(const QString& dateText, const QString& clockText);
    /// The folder both file dialogs open in ("Back" in the application directory).
    static QString backupFolder();

    bool isCopying() const { return m_copying; }

signals:
    /// Emitted just before the window asks the program to end.
    void programEndRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void buildHelpPanel();
    void refreshClock();
    void chooseDestination();
    void chooseSource();
    void backUp();
    void restore();
    void restoreOldBackup(const QString& source);
    // An encrypted backup's plain file, for the restore to check and use; false when the user
    // declined, or it could not be decrypted (already told).
    bool decryptForRestore(const QString& source, QTemporaryFile& plain);
    enum class Outcome { Copied, CopyFailed, Stopped, ReopenFailed };
    enum class Direction { BackUp, Restore };
    // Through the store the records are on: the window does not know which one it is. A backup
    // with a passphrase is encrypted.
    Outcome copyThroughStore(Direction direction, const QString& file, const QString& failedText,
                             QString* why, const QString& passphrase = {});
    // The one ending of every restore: told, window closed or kept as the outcome asks.
    void finishRestore(Outcome outcome, const QString& why, const QString& doneText);
    void setBusy(bool busy);

    bool m_copying = false;
    bool m_closeRequested = false;

    QLineEdit* m_destination = nullptr;
    QLineEdit* m_source = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_nameDate = nullptr;
    QFrame* m_help = nullptr;
    EncryptionBox* m_encryption = nullptr;
    QTimer* m_timer = nullptr;
    QList<QPushButton*> m_actions;
};

} // namespace quorvia
