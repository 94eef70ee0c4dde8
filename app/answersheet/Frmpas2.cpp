#include "answersheet/Frmpas2.h"

#include "answersheet/AnswerBoxKeys.h"
#include "answersheet/AnswerSheetTexts.h"
#include "answersheet/SecondEntry.h"
#include "common/Twips.h"
#include "core/AnswerSheetStore.h"
#include "core/Digits.h"
#include "core/SubjectLookup.h"
#include "core/SubjectRecord.h"
#include "core/SubjectRegistry.h"
#include "core/TextLengths.h"
#include "kit/ChangedElsewhere.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/KitTexts.h"
#include "kit/ScreenPlacement.h"
#include "kit/ScreenReaderNames.h"
#include "kit/SingleLineValidator.h"
#include "kit/StoreInUse.h"
#include "kit/WindowKit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <utility>

namespace quorvia {

namespace {

using namespace answersheet;

// The grid's columns: items 1–20, 21–40, 41–60 and 61–75, with a wider gap after every tenth.
constexpr int ItemsPerColumn = 20;
constexpr int ItemsPerBlock = 10;

// The response a box holds; unanswered for anything else (empty, "0", not a response).
Response responseIn(const QString& box)
{
    if (box.size() != 1)
        return Response();
    return Response::fromValue(digitOf(box.at(0))).value_or(Response());
}

// The name shown beside the code; a blank one when the identity cannot be read.
QString subjectName(const QString& code)
{
    const StoreResult<SubjectRecord> subject = SubjectRegistry::readIdentity(code);
    return subject ? subject->fName + QLatin1Char(' ') + subject->lName : QStringLiteral(" ");
}

constexpr ButtonStyle Buttons{.fontSize = 12, .minimumSize = {110, 34}};

} // namespace

Frmpas2::Frmpas2(QWidget* parent) : QDialog(parent)
{
    setUpWindow(this, {.objectName = QStringLiteral("Frmpas2"),
                       .title = WindowCaption,
                       .fontSize = 11,
                       .flags = ClosableDialogFlags});
    setModal(true);

    m_instructions = new QLabel(Instructions, this);
    m_instructions->setObjectName(QStringLiteral("SkinLabel1"));
    m_instructions->setFont(uiFont(12));
    m_instructions->setWordWrap(true);
    m_instructions->setAlignment(Qt::AlignCenter);

    buildGrid();

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text10"));
    m_name->setReadOnly(true);
    m_name->setFrame(false);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_name->setFont(uiFont(12));
    m_name->setMinimumWidth(190);
    // No border even where a skin gives text boxes one.
    m_name->setStyleSheet(QStringLiteral("QLineEdit#Text10 { border: none; background: transparent; }"));

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text4"));
    SingleLineValidator::install(m_code, TextLength::Code);
    m_code->setFixedWidth(90);
    m_code->setAlignment(Qt::AlignCenter);
    connect(m_code, &QLineEdit::returnPressed, this, &Frmpas2::selectSubject);

    auto* select = makeButton(QStringLiteral("Command3"), SelectCaption, this, Buttons);
    auto* saveButton = makeButton(QStringLiteral("Command1"), SaveCaption, this, Buttons);
    auto* exit = makeButton(QStringLiteral("Command2"), ExitCaption, this, Buttons);
    auto* second = makeButton(QStringLiteral("SecondEntry"), SecondEntryCaption, this, Buttons);
    connect(second, &QPushButton::clicked, this, &Frmpas2::secondEntry);
    for (QPushButton* b : {select, saveButton, exit, second})
        b->setAutoDefault(false); // Enter in the code box selects, nothing else
    connect(select, &QPushButton::clicked, this, &Frmpas2::selectSubject);
    connect(saveButton, &QPushButton::clicked, this, &Frmpas2::save);
    connect(exit, &QPushButton::clicked, this, &Frmpas2::reject);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(m_name, 1);
    bottom->addWidget(m_code);
    bottom->addSpacing(8);
    bottom->addWidget(select);
    bottom->addWidget(saveButton);
    bottom->addWidget(second);
    bottom->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(m_instructions);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addLayout(bottom);

    // The window keeps the grid's place while the grid is hidden, and does not change size.
    QSizePolicy keep = m_grid->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_grid->setSizePolicy(keep);
    m_instructions->setFixedWidth(640);
    setFixedSize(sizeHint());

    m_grid->hide();
    placeOnScreen(this, pxPoint(2085, 745));
    finishWindow(this);
}

void Frmpas2::buildGrid()
{
    m_grid = new QFrame(this);
    m_grid->setObjectName(QStringLiteral("Frame1"));
    m_grid->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(18, 10, 18, 10);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(2);

    for (int item = 1; item <= ItemCount; ++item) {
        const int column = (item - 1) / ItemsPerColumn;
        const int inColumn = (item - 1) % ItemsPerColumn;
        const int row = inColumn + inColumn / ItemsPerBlock; // one empty row after the tenth

        auto* label = new QLabel(QString::number(item), m_grid);
        label->setObjectName(QStringLiteral("SkinLbl1_%1").arg(item));
        label->setFont(uiFont(10));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        label->setFixedWidth(22);

        auto* box = new QLineEdit(m_grid);
        box->setObjectName(QStringLiteral("Txt1_%1").arg(item));
        box->setMaxLength(1);
        box->setFixedSize(30, 22);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(uiFont(11));
        // Nothing but a key typed reaches a box: no paste menu, no drops, no other characters.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
        labelBox(label, box);

        auto* keys = new AnswerBoxKeys(box);
        connect(keys, &AnswerBoxKeys::keyPressed, this, [this] { m_mode = Mode::Typing; });
        connect(box, &QLineEdit::textChanged, this, [this, item] { boxChanged(item); });

        // Under right to left the grid mirrors itself: column 0 is the rightmost.
        grid->addWidget(label, row, 3 * column);
        grid->addWidget(box, row, 3 * column + 1);
        m_boxes[item - 1] = box;
    }
    grid->setRowMinimumHeight(ItemsPerBlock, 10);
    for (int gap = 2; gap < 10; gap += 3)
        grid->setColumnMinimumWidth(gap, 34);
}

void Frmpas2::selectSubject()
{
    m_mode = Mode::Loading;
    const QString typed = m_code->text();
    const SubjectLookup::Result found = StoreInUse::find(
        this, [&typed] { return SubjectLookup::find(typed, SubjectLookup::Needs::SubjectRow); });
    if (StoreInUse::told(found))
        return;
    if (found.outcome == SubjectLookup::Outcome::NoCode) {
        Dialogs::autoConfirm(this, CodeMissing);
        return;
    }
    if (found.outcome == SubjectLookup::Outcome::NotFound) {
        Dialogs::autoConfirm(this, NoSuchSubject);
        return;
    }
    // Registered without answers: the subject gets an empty row for the entries to go to.
    if (const StoreOutcome added = AnswerSheetStore::addMissingRow(found.code); !added) {
        storeFailed(added.failure());
        return;
    }

    // The entries of the subject on screen are kept, not dropped, when another is selected:
    // when they cannot be stored, the subject stays on screen with them.
    if (hasPendingEntries()) {
        if (const StoreOutcome stored = storeAnswers(); !stored) {
            m_code->setText(m_sheet.code);
            storeFailed(stored.failure());
            return;
        }
    }
    m_counter = 0;

    const StoreResult<AnswerSheet> loaded = AnswerSheetStore::load(found.code);
    if (!loaded) {
        // Gone between the lookup and now, or unreadable: the sheet on screen stays.
        if (loaded.failedWith(FailureKind::NotFound))
            Dialogs::autoConfirm(this, NoSuchSubject);
        else
            storeFailed(loaded.failure());
        return;
    }
    m_sheet = *loaded;
    m_asRead = *loaded;
    m_pending.clear();
    for (int item = 1; item <= ItemCount; ++item)
        responseToBox(item);
    m_name->setText(subjectName(m_sheet.code));
    m_name->setCursorPosition(0);
    m_grid->show();
}

void Frmpas2::responseToBox(int item)
{
    m_boxes[item - 1]->setText(m_sheet.response(item).text());
}

void Frmpas2::boxChanged(int item)
{
    if (m_mode == Mode::Loading)
        return;
    const Response typed = responseIn(m_boxes[item - 1]->text());
    // Kept before counting, so that an autosave holds the change that triggered it.
    if (hasSubject() && typed != m_sheet.response(item)) {
        m_sheet.setResponse(item, typed);
        if (!m_pending.contains(item))
            m_pending.append(item);
    }
    responseToBox(item); // a typed 0 leaves the box (a change of its own)
    if (item < ItemCount) {
        QLineEdit* next = m_boxes[item];
        next->setFocus();
        next->selectAll();
        countChange();
    }
}

void Frmpas2::countChange()
{
    if (++m_counter < AutosaveEvery)
        return;
    m_counter = 0;
    // The entries stay pending when the autosave fails and go with the next store.
    if (const StoreOutcome stored = storeAnswers(); !stored)
        storeFailed(stored.failure());
}

void Frmpas2::storeFailed(const Failure& failure)
{
    if (failure.kind == FailureKind::Changed)
        return; // the user was asked what to do when it was refused
    Dialogs::message(this, failure.kind == FailureKind::Gone ? kit::SubjectDeletedMeanwhile : StoreFailed,
                     kit::MessageTitle, QMessageBox::Warning);
}

StoreOutcome Frmpas2::storeAnswers()
{
    if (m_pending.isEmpty())
        return Done{};
    const StoreOutcome stored = ChangedElsewhere::saveSheet(this, m_asRead, m_sheet, m_pending);
    if (stored.failedWith(FailureKind::Changed)) {
        // Reloaded, or kept as typed: shown without counting as typing.
        const Mode mode = std::exchange(m_mode, Mode::Loading);
        for (int item = 1; item <= ItemCount; ++item)
            responseToBox(item);
        m_mode = mode;
    }
    return stored;
}

bool Frmpas2::hasSubject() const
{
    return !m_sheet.code.isEmpty();
}

bool Frmpas2::hasPendingEntries() const
{
    return hasSubject() && !m_pending.isEmpty();
}

void Frmpas2::save()
{
    // Without a selected subject there is nothing to store.
    if (m_code->text().isEmpty() || !hasSubject()) {
        Dialogs::autoConfirm(this, SelectFirst);
        return;
    }
    const StoreOutcome stored = storeAnswers();
    m_counter = 0;
    if (stored)
        Dialogs::autoConfirm(this, Saved);
    else
        storeFailed(stored.failure());
}

void Frmpas2::secondEntry()
{
    if (m_code->text().isEmpty() || !hasSubject()) {
        Dialogs::autoConfirm(this, SelectFirst);
        return;
    }
    // The second entry is compared with the sheet as stored: what was typed goes first.
    if (const StoreOutcome stored = storeAnswers(); !stored) {
        storeFailed(stored.failure());
        return;
    }
    m_counter = 0;
    SecondEntry verification(m_sheet, this);
    if (verification.exec() != QDialog::Accepted)
        return;
    // The resolution may have changed items: show the sheet as stored now.
    if (const StoreResult<AnswerSheet> loaded = AnswerSheetStore::load(m_sheet.code)) {
        m_mode = Mode::Loading;
        m_sheet = *loaded;
        for (int item = 1; item <= ItemCount; ++item)
            responseToBox(item);
    }
}

void Frmpas2::reject()
{
    if (hasPendingEntries()) {
        const auto answer =
            Dialogs::message(this, SaveChangesQuestion, QString(), QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            if (const StoreOutcome stored = storeAnswers(); !stored) {
                storeFailed(stored.failure());
                return; // stays open with the entries on screen
            }
        } else if (answer != QMessageBox::No) {
            return;
        }
    }
    QDialog::reject();
}

} // namespace quorvia
