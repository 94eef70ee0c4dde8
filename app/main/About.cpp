/*
 * Builds a frameless modal window whose credits, colours and ticker are moved on by three timers.
 * The constructor draws the background, makes the controls, starts the timers and applies the skin
 * last. From then on scrollStep() moves four labels upwards and refills them from the credit
 * slots, with m_shownLast as its place in the list; colourStep() recolours the first and third
 * label; tickerStep() edits the ticker's text one match at a time, steered by m_search and
 * m_replacement. done() stops the timers.
 */
#include "main/About.h"

#include "common/Twips.h"
#include "kit/Contrast.h"
#include "kit/Fonts.h"
#include "kit/WebLinks.h"
#include "kit/WindowKit.h"
#include "main/AboutBackground.h"
#include "main/AboutTexts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QTimer>

namespace quorvia {

namespace {

using namespace aboutwindow;

// Left-to-right marks keep a Latin address whole ("@quorvia", not "quorvia@") in a Persian line.
QString latin(const QString& s)
{
    return QChar(0x200E) + s + QChar(0x200E);
}

constexpr int WidthTwips = 7200;
constexpr int HeightTwips = 7200;
constexpr int HeadingTwips = 960;
constexpr int LabelLeftTwips = 240;
constexpr int LabelHeightTwips = 495;
constexpr std::array<int, 4> LabelStartTops = {1920, 2640, 3240, 3840};
// A label whose top reaches this is recycled at the bottom.
constexpr int RecycleAtTwips = 1000;
constexpr int ReappearAboveBottomTwips = 1500;
// Slots 8 and 9 are empty, which leaves a gap before the credits start over at slot 1.
constexpr int ShownLastWraps = 9;

constexpr int ColourMs = 700;
constexpr int ScrollMs = 55;
constexpr int TickerMs = 1; // as fast as the platform allows

// The classic sixteen-colour palette, indexed by colour step.
// What text needs against what it stands on to be read easily.
constexpr double ReadableContrast = 4.5;

constexpr std::array<QRgb, 16> ClassicColours = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};

} // namespace

About::About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_credits(creditLines())
{
    setUpWindow(this, {.objectName = QStringLiteral("About"),
                       .title = Caption,
                       .fixedSize = pxRect(0, 0, WidthTwips, HeightTwips).size()});
    setModal(true);
    // size() is already the fixed size here because setUpWindow() has run; the picture has to be
    // drawn after it.
    m_background = aboutBackground(size(), px(HeadingTwips));

    m_exit =
        makeButton(QStringLiteral("Command1"), ExitCaption, this, {.fontSize = 12, .autoDefault = false});
    m_exit->setGeometry(pxRect(240, 210, 1200, 540));
    // Escape clicks this button, and close() on the open dialog leads through reject() to done(),
    // so both ways out stop the timers.
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, m_exit, &QPushButton::click);

    const QColor highlightText = QGuiApplication::palette().color(QPalette::HighlightedText);
    for (int i = 0; i < int(m_labels.size()); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setFont(uiFont(15.75));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setGeometry(
            pxRect(LabelLeftTwips, LabelStartTops[i], WidthTwips - 2 * LabelLeftTwips, LabelHeightTwips));
        setLabelColour(label, highlightText);
        m_labels[i] = label;
    }

    m_ticker = new QLineEdit(this);
    m_ticker->setObjectName(QStringLiteral("Text1"));
    m_ticker->setReadOnly(true);
    m_ticker->setAlignment(Qt::AlignCenter);
    m_ticker->setFocusPolicy(Qt::NoFocus);
    m_ticker->setFont(uiFont(11));
    m_ticker->setGeometry(pxRect(480, 6420, WidthTwips - 960, 420));

    m_colourTimer = makeTimer(QStringLiteral("Timer1"), ColourMs);
    m_scrollTimer = makeTimer(QStringLiteral("Timer10"), ScrollMs);
    m_tickerTimer = makeTimer(QStringLiteral("Timer3"), TickerMs);
    connect(m_colourTimer, &QTimer::timeout, this, &About::colourStep);
    connect(m_scrollTimer, &QTimer::timeout, this, &About::scrollStep);
    connect(m_tickerTimer, &QTimer::timeout, this, &About::tickerStep);

    // Opening: place, start the ticker, fill the credit lines.
    move(screenPosition());
    // No timer fires before control is back in the event loop, so the text and the search pair set
    // below are in place at the first tick.
    m_tickerTimer->start();
    m_ticker->setText(tickerStartText());
    // First phase of the ticker: each tick deletes one blank. When none is left, tickerStep() goes
    // over to turning dots into blanks.
    m_search = QStringLiteral(" ");
    m_replacement.clear();
    for (int i = 0; i < int(m_labels.size()); ++i)
        m_labels[i]->setText(m_credits[i]);
    // Slots 1 to 4 are on the labels now, so the first label recycled gets slot 5.
    m_shownLast = 4;
    m_colourTimer->start();
    m_scrollTimer->start();

    finishWindow(this);
}

QPoint About::screenPosition()
{
    return pxPoint(2340, 1200);
}

std::array<QString, 11> About::creditLines()
{
    return {ProductLabel,
            ProductName.arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR),
            Purpose,
            Messaging.arg(latin(WebLinks::telegramChannelName())),
            Contact,
            WebSite.arg(latin(WebLinks::webSite())),
            Shop.arg(latin(WebLinks::onlineShop())),
            {},
            {},
            {},
            {}};
}

QString About::tickerStartText()
{
    // Words joined by dots, every character followed by a run of one to three blanks.
    const QString dotted = TickerSentence.split(QLatin1Char(' ')).join(QLatin1Char('.'));
    QString spread;
    for (int i = 0; i < dotted.size(); ++i) {
        spread += dotted[i];
        // The runs go 1, 2, 3, 1 and so on: "Desi" becomes "D e  s   i". Nothing follows the last
        // character.
        if (i + 1 < dotted.size())
            spread += QString(i % 3 + 1, QLatin1Char(' '));
    }
    return spread;
}

QTimer* About::makeTimer(const QString& name, int intervalMs)
{
    auto* timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    return timer;
}

void About::setLabelColour(QLabel* label, const QColor& colour)
{
    // A style sheet of its own, so that the window's skin cannot override the colour. A colour
    // that stands out too little from some part of the background is set on a plate of white
    // or black, whichever it stands out from more, so that the text can always be read.
    double least = 21.0;
    // The tone with the weakest contrast decides. 21 is the highest ratio two colours can have, so
    // starting there never hides a lower one.
    for (const QColor& tone : aboutBackgroundTones())
        least = std::min(least, contrastRatio(colour, tone));
    label->setAttribute(Qt::WA_TranslucentBackground, least >= ReadableContrast);
    // Turning translucency on sets this attribute as well, but turning it off does not clear it,
    // so it is set by hand for a label that changes to a plate.
    label->setAttribute(Qt::WA_NoSystemBackground, least >= ReadableContrast);
    if (least >= ReadableContrast) {
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
        return;
    }
    // Black text gets a white plate: its ratio is 21 to white and 1 to black. On a tie white is
    // taken.
    const QColor plate =
        contrastRatio(colour, Qt::white) >= contrastRatio(colour, Qt::black) ? Qt::white : Qt::black;
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2; border-radius: 4px;")
                             .arg(colour.name(), plate.name()));
}

void About::scrollStep()
{
    const int recycleAt = px(RecycleAtTwips);
    for (QLabel* label : m_labels) {
        if (label->y() <= recycleAt) {
            label->move(label->x(), height() - px(ReappearAboveBottomTwips));
            // The counter is a slot number and the index is one less: 4 becomes 5 and shows
            // m_credits[4].
            ++m_shownLast;
            label->setText(m_credits[m_shownLast - 1]);
            // At most one label is recycled per tick. Two in one pass could take the counter from
            // 8 to 10, past the equality test below, and later beyond the end of the array.
            break;
        }
    }
    if (m_shownLast == ShownLastWraps)
        m_shownLast = 0;
    for (QLabel* label : m_labels)
        label->move(label->x(), label->y() - 1);
}

void About::colourStep()
{
    if (m_colourStep > 15)
        m_colourStep = 0;
    setLabelColour(m_labels[0], QColor(ClassicColours[m_colourStep]));
    // Steps by two from 0, so the even entries 0 to 14 are used; 16 is set back to 0 at the next
    // tick, before it can serve as an index.
    m_colourStep += 2;
    auto* random = QRandomGenerator::global();
    setLabelColour(m_labels[2], QColor(random->bounded(256), random->bounded(256), random->bounded(256)));
}

void About::tickerStep()
{
    // An empty search text would match at position 0 on every tick, and a replacement equal to it
    // would change nothing, so neither would ever come to an end.
    if (m_search.isEmpty() || m_search == m_replacement)
        return;
    QString ticker = m_ticker->text();
    const qsizetype at = ticker.indexOf(m_search);
    if (at < 0) {
        // No dot left: the sentence is complete. Its timer has nothing more to do.
        const bool complete = m_search == QStringLiteral(".");
        // The old value is compared before this line. Compared after it, the end of the first
        // phase would pass for the end of the second and stop the timer with the dots still in the
        // text.
        m_search = QStringLiteral(".");
        m_replacement = QStringLiteral(" ");
        if (complete)
            m_tickerTimer->stop();
        return;
    }
    ticker.replace(at, m_search.size(), m_replacement);
    m_ticker->setText(ticker);
}

void About::done(int result)
{
    // Only the constructor starts the timers, so a dialog shown again after this would stand
    // still. Stopping the ticker's timer a second time does nothing.
    m_colourTimer->stop();
    m_scrollTimer->stop();
    m_tickerTimer->stop();
    QDialog::done(result);
}

void About::paintEvent(QPaintEvent*)
{
    // The labels are child widgets painted over this picture, which shows through those without a
    // plate.
    QPainter(this).drawPixmap(0, 0, m_background);
}

} // namespace quorvia
