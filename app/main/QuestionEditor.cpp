/*
 * Edits the question texts one item at a time and exchanges the whole set with a text file. The
 * number box drives the editor: typing, the step buttons and start() all lead to itemChanged(),
 * which corrects the number, has leave() settle unsaved text and then calls showItem(). The
 * methods share m_current, the item on screen or 0 for none, m_shownText, the text as last loaded
 * or stored, against which edits are detected, and m_stored, whether the store supplied a text for
 * this item. Whatever replaces the text on screen has to go through leave() first, or edits are
 * lost.
 */
#include "main/QuestionEditor.h"

#include "core/Digits.h"
#include "core/DirectionMarks.h"
#include "core/QuestionTextFile.h"
#include "core/QuestionTextStore.h"
#include "core/Questionnaire.h"
#include "core/TextLengths.h"
#include "core/WholeFileWriter.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"
#include "kit/NumberKeyFilter.h"
#include "main/MainWindowTexts.h"
#include "main/StoreTexts.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace quorvia {

namespace {

// One line of a text for a question box: its first line, cut short.
QString sample(const QString& text)
{
    // Keeps the question box small whatever the file holds: a first line of 130 characters is
    // shown as its first 120 and an ellipsis.
    const QString line = text.section(QChar(u'\n'), 0, 0);
    return line.size() > 120 ? line.left(120) + QStringLiteral("…") : line;
}

// The number a text begins with; 0 when it does not begin with a digit.
qlonglong leadingNumber(const QString& text)
{
    // Stops at the first character that is not a digit: "12a" gives 12, and "-1" gives 0 because
    // the minus sign comes first.
    qlonglong n = 0;
    for (QChar c : text) {
        const int d = digitOf(c);
        if (d < 0)
            break;
        // Capped at every digit, so that a very long row of digits cannot overflow the number.
        n = std::min<qlonglong>(n * 10 + d, 1000000);
    }
    return n;
}

} // namespace

QuestionEditor::QuestionEditor(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* label = new QLabel(mainwindow::questions::ItemLabel, this);
    label->setObjectName(QStringLiteral("SkinLabel7"));
    m_item = new QLineEdit(this);
    m_item->setObjectName(QStringLiteral("Text21"));
    m_item->setAlignment(Qt::AlignCenter);
    m_item->setFixedWidth(70);
    new NumberKeyFilter(m_item);
    // textChanged also fires for setText(), unlike textEdited, and start() and step() depend on
    // that to load an item.
    connect(m_item, &QLineEdit::textChanged, this, &QuestionEditor::itemChanged);
    auto* previous = new QPushButton(mainwindow::questions::PreviousCaption, this);
    previous->setObjectName(QStringLiteral("Command13"));
    auto* next = new QPushButton(mainwindow::questions::NextCaption, this);
    next->setObjectName(QStringLiteral("Command11"));
    connect(previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step(1); });

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text22"));
    m_text->setLayoutDirection(Qt::RightToLeft);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* save = new QPushButton(mainwindow::questions::SaveCaption, this);
    save->setObjectName(QStringLiteral("Command16"));
    auto* close = new QPushButton(mainwindow::questions::CloseCaption, this);
    close->setObjectName(QStringLiteral("Command15"));
    connect(save, &QPushButton::clicked, this, &QuestionEditor::save);
    // The editor does not hide itself: it only asks for it, and only once leave() has agreed, so
    // Cancel keeps it open.
    connect(close, &QPushButton::clicked, this, [this] {
        if (leave())
            emit hideRequested();
    });
    auto* importButton = new QPushButton(mainwindow::questions::ImportCaption, this);
    importButton->setObjectName(QStringLiteral("CmdImportTexts"));
    auto* exportButton = new QPushButton(mainwindow::questions::ExportCaption, this);
    exportButton->setObjectName(QStringLiteral("CmdExportTexts"));
    connect(importButton, &QPushButton::clicked, this, &QuestionEditor::importTexts);
    connect(exportButton, &QPushButton::clicked, this, &QuestionEditor::exportTexts);

    auto* title = new QLabel(mainwindow::questions::Title, this);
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
    bottom->addWidget(importButton);
    bottom->addWidget(exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title);
    layout->addLayout(top);
    // The stretch factor gives the text box all the spare height.
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
    // An explicit hide keeps the editor from appearing together with its parent.
    hide();
}

// Opens the editor at item 1 with its text read afresh. Setting m_current to 0 keeps itemChanged()
// from taking 1 for the item already shown, but it also makes leave() pass without a question, so
// unsaved text must be settled before this call.
void QuestionEditor::start()
{
    m_current = 0;
    // Setting the same text again emits no textChanged, so the handler has to be called directly.
    if (m_item->text() == QLatin1String("1"))
        itemChanged(QStringLiteral("1"));
    else
        m_item->setText(QStringLiteral("1"));
}

// Changes only the number box and leaves the limits to itemChanged(): at item 1, a step of -1
// writes "0", which is corrected to "1", and the item stays.
void QuestionEditor::step(int delta)
{
    m_item->setText(QString::number(leadingNumber(m_item->text()) + delta));
}

// Runs at every change of the box, not when typing is finished. An unusable number is replaced
// through setText(), which re-enters this method with a valid one; the inner call does the
// loading, so the outer one just returns.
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
    if (n == m_current)
        return; // the same item, typed another way ("012"): the text on screen stays
    // Must come before showItem(), because leave() stores the edited text under m_current, which
    // still names the old item here.
    if (!leave()) {
        // Cancelled: the number goes back to the item still being edited.
        const QSignalBlocker quiet(m_item);
        // A refusal by leave() means that m_current is not 0, so the number put back is that of a
        // real item.
        m_item->setText(QString::number(m_current));
        return;
    }
    // Here n lies between 1 and ItemCount, so the cast loses nothing.
    showItem(static_cast<int>(n));
}

// Replaces the text on screen without asking; callers settle unsaved edits beforehand.
void QuestionEditor::showItem(int item)
{
    m_current = item;
    const StoreResult<QString> stored = QuestionTextStore::read(item);
    m_stored = stored.ok();
    if (m_stored)
        m_text->setPlainText(*stored);
    else
        m_text->clear(); // no row, or none could be read: nothing to store into
    // Read back from the widget, not taken from the store, since the widget may normalise the
    // text, such as its line ends. Otherwise leave() could see a change that nobody made.
    m_shownText = m_text->toPlainText();
}

// Stores the text on screen under m_current. False means that nothing was stored: the item has no
// stored text, the text is too long, or the store refused it. Only the excess length is reported
// here; the other cases are left to the caller.
bool QuestionEditor::storeCurrent()
{
    if (!m_stored)
        return false;
    // Longer than the test window can show whole: told, and the text stays to be shortened.
    if (m_text->toPlainText().size() > TextLength::Question) {
        Dialogs::message(this, mainwindow::questions::QuestionTooLong.arg(TextLength::Question),
                         kit::MessageTitle, QMessageBox::Warning);
        return false;
    }
    if (!QuestionTextStore::save(m_current, m_text->toPlainText()))
        return false;
    // Moved forward only after a successful save, so a text that failed to store still counts as
    // edited.
    m_shownText = m_text->toPlainText();
    return true;
}

void QuestionEditor::save()
{
    // Tested ahead of the general failure below, because storeCurrent() returns false for both; a
    // text that is too long would otherwise bring the store failure message as well.
    if (m_text->toPlainText().size() > TextLength::Question) {
        storeCurrent(); // says why, and keeps the text
        return;
    }
    if (m_stored && !storeCurrent()) {
        // The text stays in the editor, to be saved again.
        Dialogs::message(this, storetexts::StoreFailed, kit::MessageTitle, QMessageBox::Warning);
        return;
    }
    Dialogs::autoConfirm(this, mainwindow::questions::Saved);
}

// Returns true when the text on screen may be replaced or hidden: no item is loaded, nothing
// differs, the user gave up the changes, or they were stored. After No the edited text stays in
// the box until something replaces it, so a later call asks again.
bool QuestionEditor::leave()
{
    // Compares the texts themselves, so an edit that was typed and then undone by hand raises no
    // question.
    if (m_current == 0 || m_text->toPlainText() == m_shownText)
        return true;
    const auto answer =
        Dialogs::message(this, mainwindow::questions::SaveChangesQuestion, QString(), QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    // Anything other than Yes or No counts as Cancel and keeps the user at this item.
    if (answer != QMessageBox::Yes)
        return false;
    if (storeCurrent())
        return true;
    // The edited text stays on screen, so that nothing typed is lost.
    Dialogs::message(this, storetexts::StoreFailed, kit::MessageTitle, QMessageBox::Warning);
    return false;
}

// Replaces all question texts from one file. Opening, decoding, the count and the user's consent
// all come before the single write, so a refusal at any of them leaves the store as it was.
void QuestionEditor::importTexts()
{
    if (!leave())
        return;
    const QString path = Dialogs::openFileName(this, mainwindow::questions::FileCaption, QString(),
                                               mainwindow::questions::TextFileFilter);
    if (path.isEmpty())
        return;
    // Only for messages; the file itself is opened with the unchanged path.
    const QString shownPath = leftToRightRun(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::message(this, mainwindow::questions::FileNotRead.arg(shownPath), kit::MessageTitle,
                         QMessageBox::Warning);
        return;
    }
    const auto texts = QuestionTextFile::parse(file.readAll());
    file.close();
    if (!texts) {
        Dialogs::message(this, mainwindow::questions::FileNotUtf8.arg(shownPath), kit::MessageTitle,
                         QMessageBox::Warning);
        return;
    }
    // A file with even one text too few or too many is refused whole. The check also keeps an
    // empty list away from first() and last() below.
    if (texts->size() != ItemCount) {
        Dialogs::message(this, mainwindow::questions::WrongCount.arg(texts->size()).arg(ItemCount),
                         kit::MessageTitle, QMessageBox::Warning);
        return;
    }
    // Both samples go into one arg() call, which fills %2 and %3 in a single pass. With two calls,
    // a "%3" inside the first sample would be taken for a marker.
    const QString question = mainwindow::questions::ReplaceQuestion.arg(texts->size())
                                 .arg(sample(texts->first()), sample(texts->last()));
    // No is the default button, since Yes overwrites every text.
    if (Dialogs::message(this, question, QString(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!QuestionTextStore::writeAll(*texts)) {
        Dialogs::message(this, mainwindow::questions::TextsNotStored, kit::MessageTitle,
                         QMessageBox::Warning);
        return;
    }
    // Reloads the item on screen, which still shows the text from before the import; if none was
    // loaded yet, item 1 is shown.
    showItem(m_current > 0 ? m_current : 1);
    Dialogs::autoConfirm(this, mainwindow::questions::TextsStored.arg(ItemCount));
}

// Writes the texts as the store holds them, not as the screen does. Calling leave() first gets an
// accepted edit into the file, while one dropped with No is left out.
void QuestionEditor::exportTexts()
{
    if (!leave())
        return;
    const QString path = Dialogs::saveFileName(this, mainwindow::questions::FileCaption,
                                               QDir::home().filePath(mainwindow::questions::DefaultFileName),
                                               mainwindow::questions::TextFileFilter);
    if (path.isEmpty())
        return;
    // A false result means that the file was not written, and the user is told which path failed.
    const bool written =
        WholeFileWriter::replace(path, QuestionTextFile::compose(QuestionTextStore::readAll()));
    if (!written) {
        Dialogs::message(
            this, mainwindow::questions::FileNotWritten.arg(leftToRightRun(QDir::toNativeSeparators(path))),
            kit::MessageTitle, QMessageBox::Warning);
        return;
    }
    Dialogs::autoConfirm(this, mainwindow::questions::FileWritten.arg(ItemCount));
}

} // namespace quorvia
