#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace quorvia {

/// The update window: asks the maker's server for the latest version and, when it is newer
/// than the running one, starts the updater program and ends the main program.
class FrmUpdate : public QDialog {
    Q_OBJECT
public:
    /// Starts a program detached; false when it could not be started.
    using ProgramStarter = std::function<bool(const QString& path)>;
    using ProgramEnder = std::function<void()>;

    explicit FrmUpdate(QWidget* parent = nullptr);

    /// The version file's address (the published one unless set).
    void setVersionFileUrl(const QString& url) { m_versionUrl = url; }
    void setFetchTimeout(int ms) { m_timeoutMs = ms; }
    /// How the updater is started and the main program ended (replaceable for tests).
    void setProgramStarter(ProgramStarter starter) { m_start = std::move(starter); }
    void setProgramEnder(ProgramEnder ender) { m_end = std::move(ender); }

    /// The updater program beside the main program.
    static QString updaterPath();

public slots:
    /// Closing the window (exit button, Esc, the window's close button) also ends a running check.
    void reject() override;

private:
    void check();
    QString fetchVersionText();
    void setIdleTitle();

    QLabel* m_title;
    QPushButton* m_check;
    QNetworkAccessManager* m_inet;
    QPointer<QNetworkReply> m_reply; // the version file on its way, while a check runs
    bool m_abandoned = false;        // the window was closed during the check
    QString m_versionUrl;
    int m_timeoutMs = 15000;
    ProgramStarter m_start;
    ProgramEnder m_end;
    bool m_packaged; // installed by the system's package manager, which updates it
};

} // namespace quorvia
