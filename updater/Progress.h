#pragma once

#include "SetupVerifier.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quorvia::updater {

class FileDownloader;

/// The updater's window: downloads the new setup beside the program on request, shows the
/// progress, and starts the setup only once its publisher signature has been verified.
class Progress : public QWidget {
    Q_OBJECT
public:
    using ProgramStarter = std::function<bool(const QString& path)>;
    using MessageShower =
        std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>;

    explicit Progress(QWidget* parent = nullptr);

    /// Where the setup is saved; the updater's own folder unless set (for tests).
    void setApplicationDir(const QString& dir) { m_appDir = dir; }
    /// How the verified setup is started (QProcess::startDetached unless replaced).
    void setProgramStarter(ProgramStarter starter);
    /// How a message box is shown (a real modal box unless replaced).
    void setMessageShower(MessageShower shower);
    /// The key the setup's signature must verify against (the publisher's unless replaced).
    void setVerifier(const SetupVerifier& verifier) { m_verifier = verifier; }

    FileDownloader* downloader() const { return m_downloader; }
    /// The updater's folder and the file name at the end of the setup address.
    QString destination() const;

signals:
    /// The window has closed and the updater should end.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateClicked();
    void downloadFailed(const QString& error);
    void downloadComplete();
    void setIdle();

    FileDownloader* m_downloader;
    QProgressBar* m_bar;
    QLabel* m_percent;
    QPushButton* m_update;
    QLineEdit* m_address;
    QTimer* m_timer;
    QString m_appDir;
    QString m_downloadUrl;
    ProgramStarter m_start;
    MessageShower m_message;
    SetupVerifier m_verifier;
};

} // namespace quorvia::updater
