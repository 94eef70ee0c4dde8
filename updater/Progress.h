#pragma once

#include "updater/ReleaseInfo.h"
#include "updater/SetupVerifier.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quorvia::updater {

class FileDownloader;
class SmallFileFetch;

/// The updater's window: on request fetches the signed release file, downloads the setup it
/// describes beside the program under a fresh temporary name, shows the progress, and starts the
/// setup only when the release file carries the publisher's signature, names a later version,
/// and the setup matches it. What is started is the very file that was checked, held open; its
/// name is gone from the folder before it starts.
class Progress : public QWidget {
    Q_OBJECT
public:
    /// Starts the setup from its open file (a VerifiedSetup's handle).
    using ProgramStarter = std::function<bool(int handle, const QStringList& arguments)>;
    using MessageShower =
        std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>;

    explicit Progress(QWidget* parent = nullptr);

    /// Where the setup is saved and installed, and whose quorvia.ini names the setup address;
    /// the updater's own folder unless set (for tests).
    void setApplicationDir(const QString& dir);
    /// How the verified setup is started, with the installation folder as its argument
    /// (SetupStarter unless replaced).
    void setProgramStarter(ProgramStarter starter);
    /// How a message box is shown (a real modal box unless replaced).
    void setMessageShower(MessageShower shower);
    /// The key the release file's signature must verify against (the publisher's unless replaced).
    void setVerifier(const SetupVerifier& verifier) { m_verifier = verifier; }

    FileDownloader* downloader() const { return m_downloader; }
    SmallFileFetch* releaseFetch() const { return m_fetch; }
    /// The updater's folder and the file name at the end of the setup address; the download is
    /// written beside it under a temporary name and never takes this name.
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
    std::optional<ReleaseInfo> fetchRelease();
    void setIdle();

    FileDownloader* m_downloader;
    SmallFileFetch* m_fetch;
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
    std::optional<ReleaseInfo> m_release; // what the running download must turn out to be
    bool m_fetching = false;
};

} // namespace quorvia::updater
