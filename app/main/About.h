#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace quorvia {

/// The about window: who made the program and how to reach the maker, with scrolling credit
/// lines, two colour-changing labels and a ticker that assembles a credit sentence.
class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    /// Where the window is placed on the screen: top 1200, left 2340 twips.
    static QPoint screenPosition();
    /// The eleven credit slots (1 … 11, index 0 is slot 1).
    static std::array<QString, 11> creditLines();
    /// The ticker's text when the window opens.
    static QString tickerStartText();

    // One tick of each animation; the timers call these.
    void scrollStep();
    void colourStep();
    void tickerStep();

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* makeTimer(const QString& name, int intervalMs);
    static void setLabelColour(QLabel* label, const QColor& colour);

    std::array<QString, 11> m_credits;
    std::array<QLabel*, 4> m_labels{};
    QLineEdit* m_ticker = nullptr;
    QPushButton* m_exit = nullptr;
    QTimer* m_colourTimer = nullptr;
    QTimer* m_scrollTimer = nullptr;
    QTimer* m_tickerTimer = nullptr;
    QPixmap m_background;

    int m_shownLast = 4;
    int m_colourStep = 0;
    QString m_search;
    QString m_replacement;
};

} // namespace quorvia
