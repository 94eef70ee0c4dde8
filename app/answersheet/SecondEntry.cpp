/*
 * Takes a second, independent typing of a subject's answer sheet and settles it against the first.
 * Digits typed into the grid are gathered in the boxes until none is empty; then they become the
 * second sheet and are compared with the copy of the first made at construction. Equal sheets are
 * stored at once, while differing ones replace the grid with a list of choices whose button leads
 * to the same storing step. The dialog is accepted only after the store succeeds, which callers
 * can use as the sign to reload the sheet.
 */
#include "answersheet/SecondEntry.h"

#include "answersheet/AnswerBoxKeys.h"
#include "answersheet/AnswerSheetTexts.h"
#include "core/Digits.h"
#include "core/SheetVerificationStore.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/KitTexts.h"
#include "kit/ScreenReaderNames.h"
#include "kit/WindowKit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace answersheet;

// The grid as the answer sheet lays it out: items 1–20, 21–40, 41–60 and 61–75.
constexpr int ItemsPerColumn = 20;
constexpr int ItemsPerBlock = 10;

// An unanswered response gets a text of its own, so that a choice between a digit and no answer
// never shows a blank.
QString shown(const Response& r)
{
    return r.isAnswered() ? QString::number(r.value()) : Unanswered;
}

constexpr ButtonStyle Buttons{.fontSize = 12, .minimumSize = {110, 34}};

} // namespace

SecondEntry::SecondEntry(const AnswerSheet& first, QWidget* parent) : QDialog(parent), m_first(first)
{
    setUpWindow(this, {.objectName = QStringLiteral("SecondEntry"),
                       .title = SecondEntryTitle,
                       .fontSize = 11,
                       .flags = ClosableDialogFlags});
    setModal(true);
    m_second.code = first.code;

    m_instructions = new QLabel(SecondEntryInstructions, this);
    m_instructions->setObjectName(QStringLiteral("Instructions"));
    m_instructions->setFont(uiFont(12));
    m_instructions->setWordWrap(true);
    m_instructions->setAlignment(Qt::AlignCenter);
    m_instructions->setFixedWidth(640);
    buildGrid();

    m_differences = new QScrollArea(this);
    m_differences->setObjectName(QStringLiteral("Differences"));
    m_differences->setWidgetResizable(true);
    // The hidden list still takes its place in the layout, so showing it later asks for no extra
    // room.
    QSizePolicy keep = m_differences->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_differences->setSizePolicy(keep);
    m_differences->hide();

    m_store = makeButton(QStringLiteral("StoreChoices"), StoreChoicesCaption, this, Buttons);
    // Enabled once every differing item has a choice; when the entries agree, the button is never
    // shown.
    m_store->setEnabled(false);
    m_store->hide();
    auto* exit = makeButton(QStringLiteral("Exit"), ExitCaption, this, Buttons);
    // Push buttons in a dialog are auto-default, so Enter pressed on a radio button could
    // otherwise trigger one of them.
    for (QPushButton* b : {m_store, exit})
        b->setAutoDefault(false);
    connect(m_store, &QPushButton::clicked, this, &SecondEntry::store);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_store);
    bottom->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(m_instructions, 0, Qt::AlignHCenter);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addWidget(m_differences, 1);
    layout->addLayout(bottom);
    finishWindow(this);
    m_boxes[0]->setFocus();
}

void SecondEntry::buildGrid()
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
        // The division skips one row after the tenth item: item 31 has column 1 and inColumn 10,
        // so it lands in row 11 and row 10 stays empty as a gap.
        const int row = inColumn + inColumn / ItemsPerBlock;
        auto* label = new QLabel(QString::number(item), m_grid);
        label->setFont(uiFont(10));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        label->setFixedWidth(22);
        auto* box = new QLineEdit(m_grid);
        box->setObjectName(QStringLiteral("Txt1_%1").arg(item));
        box->setMaxLength(1);
        box->setFixedSize(30, 22);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(uiFont(11));
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
        labelBox(label, box);
        // Owned by the box it filters, so no pointer is kept; its keyPressed signal is not needed
        // here.
        new AnswerBoxKeys(box);
        connect(box, &QLineEdit::textEdited, this, [this, item] { boxChanged(item); });
        grid->addWidget(label, row, 3 * column);
        grid->addWidget(box, row, 3 * column + 1);
        m_boxes[item - 1] = box;
    }
    grid->setRowMinimumHeight(ItemsPerBlock, 10);
    // Each column of items takes three grid columns (label, box, gap), so the gaps are columns 2,
    // 5 and 8.
    for (int gap = 2; gap < 10; gap += 3)
        grid->setColumnMinimumWidth(gap, 34);
}

void SecondEntry::boxChanged(int item)
{
    // Every box holds what was typed, 0 for no answer, so that a box left empty is told apart.
    QLineEdit* box = m_boxes[item - 1];
    // A box cleared with Backspace keeps the focus, ready to be typed again.
    if (box->text().isEmpty())
        return;
    // The array starts at 0, so m_boxes[item] is the next item's box; the last item has none. Its
    // text is selected because a box holds one character, and a digit typed there must replace the
    // old one.
    if (item < ItemCount) {
        m_boxes[item]->setFocus();
        m_boxes[item]->selectAll();
    }
    // Boxes can be filled in any order, so whichever edit fills the last gap starts the
    // comparison.
    for (const QLineEdit* b : m_boxes)
        if (b->text().isEmpty())
            return;
    compare();
}

void SecondEntry::compare()
{
    for (int item = 1; item <= ItemCount; ++item) {
        // at(0) needs a non-empty box, which boxChanged has checked for all of them before
        // calling.
        const QString typed = m_boxes[item - 1]->text();
        m_second.setResponse(item, Response::fromValue(digitOf(typed.at(0))).value_or(Response()));
    }
    m_differing = m_first.itemsDifferingFrom(m_second);
    // With nothing to choose, store() runs with an empty map of choices.
    if (m_differing.isEmpty()) {
        store();
        return;
    }
    showDifferences();
}

void SecondEntry::showDifferences()
{
    m_grid->hide();
    m_instructions->setText(DifferencesInstructions);
    auto* list = new QWidget(m_differences);
    auto* rows = new QGridLayout(list);
    rows->setHorizontalSpacing(16);
    int row = 0;
    for (int item : m_differing) {
        auto* label = new QLabel(DifferingItem.arg(item), list);
        label->setFont(uiFont(12));
        auto* firstChoice = new QRadioButton(FirstEntryChoice.arg(shown(m_first.response(item))), list);
        firstChoice->setObjectName(QStringLiteral("First_%1").arg(item));
        auto* secondChoice = new QRadioButton(SecondEntryChoice.arg(shown(m_second.response(item))), list);
        secondChoice->setObjectName(QStringLiteral("Second_%1").arg(item));
        auto* group = new QButtonGroup(list);
        // The ids 0 and 1 are what store() reads back to tell the first entry from the second.
        group->addButton(firstChoice, 0);
        group->addButton(secondChoice, 1);
        // Nothing is preselected, and checkedId() is -1 for a group without a choice. If items 7
        // and 30 differ, choosing for 7 alone leaves the button disabled.
        connect(group, &QButtonGroup::idClicked, this, [this] {
            for (const QButtonGroup* g : std::as_const(m_choices))
                if (g->checkedId() < 0)
                    return;
            m_store->setEnabled(true);
        });
        m_choices.insert(item, group);
        rows->addWidget(label, row, 0);
        rows->addWidget(firstChoice, row, 1);
        rows->addWidget(secondChoice, row, 2);
        ++row;
    }
    // After the loop, row is the first unused one; stretching it keeps the list at the top.
    rows->setRowStretch(row, 1);
    rows->setColumnStretch(3, 1);
    m_differences->setWidget(list);
    m_differences->show();
    m_store->show();
}

void SecondEntry::store()
{
    // Holds only the differing items. If item 7 is 3 in the first entry and 5 in the second,
    // choosing the second button (id 1) maps 7 to 5.
    QMap<int, Response> chosen;
    for (int item : m_differing)
        chosen.insert(item, m_choices.value(item)->checkedId() == 0 ? m_first.response(item)
                                                                    : m_second.response(item));
    const StoreResult<SheetVerification> done =
        SheetVerificationStore::verify(m_first, m_second, chosen, SheetVerificationStore::systemUser());
    if (!done) {
        // The choices stay on screen to be stored again, unless the sheet changed under them.
        const Failure& f = done.failure();
        Dialogs::message(this,
                         f.kind == FailureKind::Invalid ? ChangedMeanwhile
                         : f.kind == FailureKind::Gone  ? kit::SubjectDeletedMeanwhile
                                                        : StoreFailed,
                         kit::MessageTitle, QMessageBox::Warning);
        // Without accept() the window stays open after a failure.
        return;
    }
    Dialogs::autoConfirm(this, m_differing.isEmpty() ? NoDifferences : Verified);
    accept();
}

} // namespace quorvia
