#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QTimer;

namespace quorvia {

class PictureButton;

/// The exit confirmation: asks whether to leave the program and offers a backup first. It ends
/// the program, hands over to the backup window, or brings the main window back through the
/// function it is handed (whoever opens it knows how the main window is made).
class exitpro : public QWidget {
    Q_OBJECT
public:
    explicit exitpro(std::function<void()> reopenMainWindow, QWidget* parent = nullptr);

    void confirm();
    void cancel();

signals:
    /// Emitted just before the window asks the program to end.
    void programEndRequested();

protected:
    /// Closed by the window manager (Alt+F4, the task bar): the same as Cancel, so that the
    /// program is never left running without a window.
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildUi();
    void endProgram();
    void startBlink();
    void showNormalPictures();
    QTimer* timer(const QString& name);

    QCheckBox* m_backup = nullptr;
    PictureButton* m_k1 = nullptr;
    PictureButton* m_k2 = nullptr;
    PictureButton* m_c1 = nullptr;
    PictureButton* m_c2 = nullptr;
    std::function<void()> m_reopenMainWindow;
    bool m_cancelling = false;
    bool m_ending = false;
};

} // namespace quorvia
