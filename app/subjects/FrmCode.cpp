/*
 * A modal dialog that lists subjects, narrows the list by one field at a time and deletes a
 * subject by its code. An edit in a search box runs search(), which empties the other boxes and
 * passes the request to showList(); that keeps it in m_search, so a failed deletion can bring the
 * same list back. The list model answers through signals: a reset refits the columns and clears
 * the verification label, a failed read raises a message. A deletion must release the model's read
 * before removing rows, and has to query again afterwards whether or not it worked.
 */
#include "subjects/FrmCode.h"

#include "common/Twips.h"
#include "core/SubjectListQuery.h"
#include "core/SubjectLookup.h"
#include "core/SubjectRegistry.h"
#include "core/SubjectRemoval.h"
#include "core/TextLengths.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/KitTexts.h"
#include "kit/ScreenPlacement.h"
#include "kit/ScreenReaderNames.h"
#include "kit/SingleLineValidator.h"
#include "kit/StoreInUse.h"
#include "kit/VerificationMark.h"
#include "kit/WindowKit.h"
#include "subjects/FrmExport.h"
#include "subjects/Frmaudit.h"
#include "subjects/NameBox.h"
#include "subjects/NameListModel.h"
#include "subjects/SubjectListModel.h"
#include "subjects/SubjectTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace subjects;

constexpr int WindowWidth = 800;
constexpr int WindowHeight = 500;
constexpr int SidePanelWidth = 290;

// Enter belongs to the code box; no button presses itself on it.
constexpr ButtonStyle Buttons{.fontSize = 12, .minimumSize = {0, 34}, .autoDefault = false};

// Empties a box without a search: its own signals stay quiet.
void emptyBox(QComboBox* box)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    box->clearEditText();
}

} // namespace

FrmCode::FrmCode(QWidget* parent) : QDialog(parent)
{
    setUpWindow(this, {.objectName = QStringLiteral("FrmCode"),
                       .title = WindowCaption,
                       .fontSize = 11,
                       .flags = ClosableDialogFlags,
                       .fixedSize = {WindowWidth, WindowHeight}});
    setModal(true);

    m_list = new SubjectListModel(this);
    // Both name models must exist before buildSearchBoxes() runs, since it hands them to their
    // boxes.
    m_firstNames = new NameListModel(SubjectField::FName, this);
    m_lastNames = new NameListModel(SubjectField::LName, this);

    auto* side = new QWidget(this);
    side->setFixedWidth(SidePanelWidth);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(14);
    // Both builders add their frame through panel->layout(), so sideLayout has to be installed on
    // the panel by now. The order of the calls is the order on screen.
    buildSearchBoxes(side);
    buildDeletionPanel(side);
    // The selected subject's verification, read for that one subject only when it is selected.
    m_verification = new QLabel(side);
    m_verification->setObjectName(QStringLiteral("Verification"));
    m_verification->setWordWrap(true);
    m_verification->setFont(uiFont(10));
    sideLayout->addWidget(m_verification);
    sideLayout->addStretch(1);
    auto* exportButton = makeButton(QStringLiteral("CommandExcel"), ExportCaption, side, Buttons);
    sideLayout->addWidget(exportButton);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // Lives for this click only: exec() returns once the window is closed, so the list model
        // it borrows outlives it.
        FrmExport window(this);
        window.setCurrentList(m_list);
        window.exec();
    });
    auto* auditButton = makeButton(QStringLiteral("CommandAudit"), AuditCaption, side, Buttons);
    sideLayout->addWidget(auditButton);
    connect(auditButton, &QPushButton::clicked, this, &FrmCode::openAudit);
    m_exit = makeButton(QStringLiteral("Command6"), ExitCaption, side, Buttons);
    sideLayout->addWidget(m_exit);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    // Comes before the connections below: setModel() gives the view a new selection model, so a
    // connection made to the earlier one would stay silent, and it hooks the header to the model's
    // reset ahead of fitColumns().
    m_grid->setModel(m_list);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setFont(uiFont(11));
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setFont(uiFont(11));
    header->setHighlightSections(false);
    header->setMinimumSectionSize(60);
    // Every new query resets the columns; the header's own reset runs first.
    connect(m_list, &QAbstractItemModel::modelReset, this, &FrmCode::fitColumns);
    // Said once the view's scrolling that asked for the page is over.
    connect(m_list, &SubjectListModel::readFailed, this, &FrmCode::tellReadFailure, Qt::QueuedConnection);
    // A selection model that is reset with its model emits no currentRowChanged, so without this
    // the label would go on describing a subject from the previous list.
    connect(m_list, &QAbstractItemModel::modelReset, m_verification, &QLabel::clear);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Column 0 holds the subject's code, whichever cell of the row was clicked. With
                // no current row an empty text is passed instead.
                kit::showVerification(m_verification, current.isValid()
                                                          ? m_list->index(current.row(), 0).data().toString()
                                                          : QString());
            });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    layout->addWidget(side);
    layout->addWidget(m_grid, 1);

    // The first query runs after the connections are made, so its reset already sizes the columns
    // and a failed read is reported.
    showList(std::nullopt);
    const QWidget* const order[] = {m_fName, m_lName, m_group, m_code, m_delete, auditButton, m_exit, m_grid};
    // setTabOrder() links two widgets at a time, so i starts at 1 and each step joins a widget to
    // the one before it: first m_fName to m_lName, last m_exit to m_grid.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    placeOnScreen(this, pxPoint(2340, 765));
    finishWindow(this);
}

void FrmCode::buildSearchBoxes(QWidget* panel)
{
    auto* frame = new QGroupBox(panel);
    frame->setObjectName(QStringLiteral("FrameSearch"));
    auto* form = new QFormLayout(frame);
    form->setContentsMargins(12, 14, 12, 14);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_fName = nameBox(QStringLiteral("DataCombo6"), m_firstNames, frame);
    m_lName = nameBox(QStringLiteral("DataCombo1"), m_lastNames, frame);
    m_group = new QComboBox(frame);
    m_group->setObjectName(QStringLiteral("Combo3"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                       QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")});
    // Adding items to an empty combo box makes the first one current; without this the box would
    // start on "A" as if that group had been searched.
    emptyBox(m_group);
    // lineEdit() is null on a box that is not editable, so m_group has to be made editable before
    // this loop.
    for (const auto& [box, length] :
         {std::pair{m_fName, TextLength::Name}, std::pair{m_lName, TextLength::Name},
          std::pair{m_group, TextLength::Group}})
        SingleLineValidator::install(box->lineEdit(), length);

    const std::pair<const QString&, QComboBox*> rows[] = {
        {FNameLabel, m_fName}, {LNameLabel, m_lName}, {GroupLabel, m_group}};
    for (const auto& [label, box] : rows) {
        box->setMinimumHeight(30);
        auto* caption = new QLabel(label, frame);
        caption->setFont(uiFont(11));
        labelBox(caption, box);
        form->addRow(caption, box);
    }
    panel->layout()->addWidget(frame);

    // Connected last: filling m_group above changes its text, which would otherwise start a search
    // while the window is still being built.
    connectSearch(m_fName, SubjectField::FName);
    connectSearch(m_lName, SubjectField::LName);
    connectSearch(m_group, SubjectField::Group);
}

QComboBox* FrmCode::nameBox(const QString& name, NameListModel* names, QWidget* parent)
{
    auto* box = new NameBox(names, parent);
    box->setObjectName(name);
    emptyBox(box);
    return box;
}

// Picking an entry can raise both signals; whichever comes second carries the same request, and
// search() drops it. textActivated is still needed for an entry whose text is already in the box.
// After a deletion, for example, the group box may still say "B" while the full list is shown:
// picking "B" again changes no text, so only textActivated brings that search back.
void FrmCode::connectSearch(QComboBox* box, SubjectField field)
{
    const auto run = [this, box, field] { search(box, field); };
    connect(box, &QComboBox::editTextChanged, this, run);
    connect(box, &QComboBox::textActivated, this, run);
}

void FrmCode::buildDeletionPanel(QWidget* panel)
{
    auto* frame = new QGroupBox(DeletionCaption, panel);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(uiFont(12));
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(12, 12, 12, 14);
    rows->setSpacing(10);

    auto* label = new QLabel(CodeLabel, frame);
    label->setFont(uiFont(11));
    rows->addWidget(label);

    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_code = new QLineEdit(frame);
    m_code->setObjectName(QStringLiteral("Text5"));
    SingleLineValidator::install(m_code, TextLength::Code);
    m_code->setFont(uiFont(11));
    m_code->setMinimumHeight(30);
    m_code->setAlignment(Qt::AlignCenter);
    labelBox(label, m_code);
    m_delete = makeButton(QStringLiteral("Command2"), DeleteCaption, frame, Buttons);
    m_delete->setMinimumWidth(90);
    line->addWidget(m_code, 1);
    line->addWidget(m_delete);
    rows->addLayout(line);
    panel->layout()->addWidget(frame);

    connect(m_delete, &QPushButton::clicked, this, &FrmCode::deleteSubject);
    connect(m_code, &QLineEdit::returnPressed, this, &FrmCode::deleteSubject);
}

// Only one field filters the list. If the group box holds "B" and a letter is typed in m_fName,
// the group box is emptied without a signal, so no second search starts, and the list matches the
// first name alone. Deleting the text again asks for a match on empty text, not for showAll().
void FrmCode::search(QComboBox* box, SubjectField field)
{
    const Search requested{field, box->currentText()};
    emptyOtherBoxes(box);
    // An empty m_search, meaning the full list, differs from any request, so the first search
    // after it is sure to run.
    if (m_search != requested) // else an entry picked again that the list already shows
        showList(requested);
}

void FrmCode::emptyOtherBoxes(QComboBox* searched)
{
    for (QComboBox* box : {m_fName, m_lName, m_group})
        if (box != searched)
            emptyBox(box);
}

void FrmCode::showList(const std::optional<Search>& search)
{
    // Recorded before the query, so m_search holds the last request even if its read fails.
    // deleteSubject() passes m_search itself; assigning it to itself changes nothing, and `search`
    // stays valid below.
    m_search = search;
    if (!search)
        m_list->showAll();
    else // group letters are Latin: "b" means group B
        m_list->showMatching(search->field, search->text, search->field == SubjectField::Group);
}

// Serves both the model's readFailed signal and a deletion that failed while reading, so the two
// are reported in the same words.
void FrmCode::tellReadFailure(const Failure& failure)
{
    if (failure.kind == FailureKind::InUse)
        Dialogs::message(this, kit::DatabaseInUse, MessageTitle, QMessageBox::Warning);
    else
        StoreInUse::tellReadFailed(this);
}

void FrmCode::fitColumns()
{
    QHeaderView* header = m_grid->horizontalHeader();
    if (header->count() != SubjectListModel::columns().size())
        return; // no query while rows are being removed
    // This call sets the mode of all sections, so it must come before the two exceptions; after
    // them it would undo the stretching. Columns 0 and 3 keep 110 and 70 pixels, while 1 and 2
    // share the width left over.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(0, 110);
    header->resizeSection(3, 70);
}

// The blocker also keeps setEditText() from starting a search, which would replace the full list
// deleteSubject() has just asked for.
void FrmCode::reloadNames(QComboBox* box, NameListModel* names)
{
    // The box keeps its text; reading the list again would replace it.
    const QSignalBlocker quiet(box);
    const QString typed = box->currentText();
    names->reload();
    // This empties the edit line as well, so the typed text can only go back after it. The box
    // ends with its text but no current entry, because the old index may mean another name now.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

void FrmCode::openAudit()
{
    // The subject whose code is typed, else the one selected in the list.
    QString code = m_code->text().trimmed();
    // The typed text was trimmed, so a box holding only spaces counts as empty and the selected
    // row is used.
    if (code.isEmpty() && m_grid->currentIndex().isValid())
        code = m_list->index(m_grid->currentIndex().row(), 0).data().toString();
    // The code may still be empty here, with nothing typed and no row selected; the window opens
    // all the same.
    Frmaudit window(this);
    window.showSubject(code);
    window.exec();
}

void FrmCode::deleteSubject()
{
    const SubjectLookup::Result found = StoreInUse::find(
        this, [this] { return SubjectLookup::find(m_code->text(), SubjectLookup::Needs::SubjectRow); });
    if (StoreInUse::told(found))
        return;
    if (found.outcome == SubjectLookup::Outcome::NoCode) {
        Dialogs::autoConfirm(this, CodeMissing);
        return;
    }
    // From here on the code is the one the lookup returned, not the raw text of the box, so the
    // question and the removal concern the same subject.
    const QString& code = found.code;
    if (!found.found()) {
        Dialogs::autoConfirm(this, NoSuchSubject);
        return;
    }
    // Enter never deletes: No is the default, and the question names whom it is about.
    const StoreResult<SubjectRecord> subject = SubjectRegistry::readIdentity(code);
    // The name only serves the question: if the identity cannot be read it stays empty, and the
    // code still tells whom it is about. Trimming removes the joining space when either name is
    // empty.
    const QString name = subject ? (subject->fName + QLatin1Char(' ') + subject->lName).trimmed() : QString();
    const QString question = ConfirmDeletion + QLatin1Char('\n') + DeletionSubject.arg(name, code);
    // Any answer but Yes leaves before the list is released, so the grid and the typed code stay
    // as they were.
    if (Dialogs::message(this, question, QString(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) != QMessageBox::Yes)
        return;

    // No read of the table stays open while its rows go.
    m_list->release();
    // The list has let go of its query by now, so both ways out below call showList() to fill it
    // again.
    const StoreOutcome removed = SubjectRemoval::remove(code);
    if (removed) {
        showList(std::nullopt);
        // A name that only the deleted subject had would otherwise still be offered in the search
        // boxes.
        reloadNames(m_fName, m_firstNames);
        reloadNames(m_lName, m_lastNames);
        Dialogs::autoConfirm(this, Deleted);
        // The code is cleared only after a success, ready for the next one; after a failure it
        // stays in the box, so the deletion can be tried again without retyping.
        m_code->clear();
        m_code->setFocus();
        return;
    }

    // Nothing was deleted: the list shows again what it showed.
    showList(m_search);
    // Gone: deleted meanwhile, the read worked. A read that failed knows nothing of the subject.
    if (removed.failedWith(FailureKind::Gone))
        Dialogs::autoConfirm(this, NoSuchSubject);
    else if (removed.failedWith(FailureKind::ReadFailed) || removed.failedWith(FailureKind::InUse))
        tellReadFailure(removed.failure());
    else
        Dialogs::message(this, DeleteFailed, MessageTitle, QMessageBox::Warning);
}

} // namespace quorvia
