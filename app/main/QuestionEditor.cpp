#include "QuestionEditor.h"

#include "Dialogs.h"
#include "Digits.h"
#include "NumberKeyFilter.h"
#include "Questionnaire.h"
#include "RecordView.h"
#include "StoreTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quorvia {

namespace {

// The number a text begins with; 0 when it does not begin with a digit.
qlonglong leadingNumber(const QString& text)
{
    qlonglong n = 0;
    for (QChar c : text) {
        const int d = digitOf(c);
        if (d < 0)
            break;
        n = std::min<qlonglong>(n * 10 + d, 1000000);
    }
    return n;
}

} // namespace

QuestionEditor::QuestionEditor(RecordView& questions, QWidget* parent)
    : QFrame(parent), m_questions(questions)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* label = new QLabel(QStringLiteral(": شماره سوال  "), this);
    label->setObjectName(QStringLiteral("SkinLabel7"));
    m_item = new QLineEdit(this);
    m_item->setObjectName(QStringLiteral("Text21"));
    m_item->setAlignment(Qt::AlignCenter);
    m_item->setFixedWidth(70);
    new NumberKeyFilter(m_item);
    connect(m_item, &QLineEdit::textChanged, this, &QuestionEditor::itemChanged);
    auto* previous = new QPushButton(QStringLiteral("<<<قبلي"), this);
    previous->setObjectName(QStringLiteral("Command13"));
    auto* next = new QPushButton(QStringLiteral("بعدي >>>"), this);
    next->setObjectName(QStringLiteral("Command11"));
    connect(previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step(1); });

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text22"));
    m_text->setLayoutDirection(Qt::RightToLeft);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* save = new QPushButton(QStringLiteral("ذخيره "), this);
    save->setObjectName(QStringLiteral("Command16"));
    auto* close = new QPushButton(QStringLiteral("بستن"), this);
    close->setObjectName(QStringLiteral("Command15"));
    connect(save, &QPushButton::clicked, this, &QuestionEditor::save);
    connect(close, &QPushButton::clicked, this, &QuestionEditor::hideRequested);

    auto* title = new QLabel(QStringLiteral("ويرايش سوالات"), this);
    title->setAlignment(Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_item);
    top->addStretch();
    top->addWidget(previous);
    top->addWidget(next);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(close);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
    hide();
}

void QuestionEditor::start()
{
    if (m_item->text() == QLatin1String("1"))
        itemChanged(QStringLiteral("1"));
    else
        m_item->setText(QStringLiteral("1"));
}

void QuestionEditor::step(int delta)
{
    m_item->setText(QString::number(leadingNumber(m_item->text()) + delta));
}

void QuestionEditor::itemChanged(const QString& text)
{
    if (text.isEmpty()) {
        m_item->setText(QStringLiteral("1"));
        return;
    }
    const qlonglong n = leadingNumber(text);
    if (n < 1) {
        m_item->setText(QStringLiteral("1"));
        return;
    }
    if (n > ItemCount) {
        m_item->setText(QString::number(ItemCount));
        return;
    }
    if (m_questions.selectBy(QStringLiteral("code"), static_cast<int>(n)))
        m_text->setPlainText(m_questions.text(QStringLiteral("QU")));
    else
        m_text->clear();
}

void QuestionEditor::save()
{
    if (m_questions.hasRow()) {
        m_questions.setValue(QStringLiteral("QU"), m_text->toPlainText());
        if (!m_questions.writeRow()) {
            // The text stays in the editor, to be saved again.
            Dialogs::message(this, QString::fromUtf16(storetexts::StoreFailed),
                             QString::fromUtf16(storetexts::MessageTitle), QMessageBox::Warning);
            return;
        }
    }
    Dialogs::autoConfirm(this, QStringLiteral("تغييرات با موفقيت ذخيره شد"));
}

} // namespace quorvia
