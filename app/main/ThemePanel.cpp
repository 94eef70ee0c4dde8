/*
 * Lets the user pick a skin by number and carries the choice out at once. Typing, the two step
 * buttons and setSkinName() all end in the number box, whose textChanged signal runs
 * themeChanged(). That method either corrects the text, which runs it again, or announces the skin
 * and stores it. The box is thus the only state, and a skin is announced and stored only in its
 * plain form within range.
 */
#include "main/ThemePanel.h"

#include "core/SkinSelection.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"
#include "kit/NumberKeyFilter.h"
#include "main/MainWindowTexts.h"
#include "main/StoreTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvia {

ThemePanel::ThemePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame6"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Txtthema"));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setMaxLength(6);
    m_number->setFixedWidth(80);
    auto* filter = new NumberKeyFilter(m_number);
    connect(filter, &NumberKeyFilter::rejected, this,
            [this] { Dialogs::autoConfirm(this, mainwindow::DigitsOnly); });
    connect(m_number, &QLineEdit::textChanged, this, &ThemePanel::themeChanged);

    auto* next = new QPushButton(mainwindow::settings::NextCaption, this);
    next->setObjectName(QStringLiteral("Comdtnext"));
    auto* back = new QPushButton(mainwindow::settings::BackCaption, this);
    back->setObjectName(QStringLiteral("Comdtback"));
    auto* close = new QPushButton(mainwindow::settings::ExitCaption, this);
    close->setObjectName(QStringLiteral("Command46"));
    connect(next, &QPushButton::clicked, this, [this] { step(1); });
    connect(back, &QPushButton::clicked, this, [this] { step(-1); });
    connect(close, &QPushButton::clicked, this, &ThemePanel::hideRequested);

    auto* title = new QLabel(mainwindow::settings::ThemeTitle, this);
    title->setAlignment(Qt::AlignCenter);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(title, 0, 0, 1, 3);
    layout->addWidget(next, 1, 0);
    layout->addWidget(m_number, 1, 1, Qt::AlignCenter);
    layout->addWidget(back, 1, 2);
    layout->addWidget(close, 2, 1);
    layout->setRowStretch(3, 1); // the panel covers the logo area below it
    // Hidden explicitly, so that showing the parent does not show the panel with it.
    hide();
}

void ThemePanel::setSkinName(const QString& name)
{
    // QLineEdit emits textChanged only when the text differs, so an equal name has to be passed on
    // by hand.
    if (m_number->text() == name)
        themeChanged(name); // the same text is still a change request
    else
        m_number->setText(name);
}

QString ThemePanel::skinName() const
{
    return m_number->text();
}

void ThemePanel::step(int delta)
{
    bool ok = false;
    const int n = m_number->text().toInt(&ok);
    // Out-of-range results are left to themeChanged(): back from 1 writes "0", which becomes "1"
    // again. An empty box counts as 0, so next gives 1.
    m_number->setText(QString::number((ok ? n : 0) + delta));
}

void ThemePanel::themeChanged(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok)
        return; // empty or not a number: nothing to apply until a number is typed
    if (n < 1) {
        // setText() re-enters themeChanged() with the corrected number, and that inner call does
        // the work. Going on here would apply the skin twice.
        m_number->setText(QStringLiteral("1"));
        return;
    }
    if (n > SkinCount) {
        m_number->setText(QString::number(SkinCount));
        return;
    }
    const QString name = QString::number(n);
    if (name != text) {
        m_number->setText(name); // "07" is skin 7
        return;
    }
    // Announced before it is stored, so a failed write costs only the choice at the next start.
    emit skinChosen(name);
    if (!writeSkinName(name))
        Dialogs::message(this, storetexts::ThemeNotStored, kit::MessageTitle, QMessageBox::Warning);
}

} // namespace quorvia
