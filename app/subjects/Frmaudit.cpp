/*
 * Shows the audit trail of one subject or of a span of days in a grid, and writes it to a CSV
 * file. showTrail() makes a filter from the chosen option, reads the entries and keeps them in
 * m_entries. The grid and csv() both turn that copy into text through cells(), so the file holds
 * the last trail shown, whatever the boxes say by then. An entry takes one line for each changed
 * field, or a single line when it has none. A failed read changes neither m_entries nor the grid,
 * which keeps the two in step.
 */
#include "subjects/Frmaudit.h"

#include "common/Twips.h"
#include "core/AuditTrailQuery.h"
#include "core/CsvSheetWriter.h"
#include "core/PersianCalendar.h"
#include "core/Questionnaire.h"
#include "core/TextLengths.h"
#include "core/WholeFileWriter.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/ScreenPlacement.h"
#include "kit/ScreenReaderNames.h"
#include "kit/SingleLineValidator.h"
#include "kit/WindowKit.h"
#include "subjects/SubjectTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace subjects;

constexpr ButtonStyle Buttons{.fontSize = 11, .minimumSize = {110, 32}, .autoDefault = false};

// Both date boxes start with this, so the span covers the current day until the user edits it.
QString solarToday()
{
    return FormatPersianDate(QDate::currentDate());
}

// A moment as the clinic reads it: its solar date and the time of day on this workstation.
QString localTime(const QDateTime& utc)
{
    // Converted once, so that the date and the time belong to the same local moment. On a clock at
    // UTC+03:30, 21:00 UTC reads as 00:30 of the next day.
    const QDateTime local = utc.toLocalTime();
    return FormatPersianDate(local.date()) + u' ' + local.time().toString(QStringLiteral("HH:mm:ss"));
}

// A changed field as the clinic knows it: an identity box's label, a question, a scale; what has
// no caption of its own (a setting, the backup's file) as stored.
QString fieldCaption(AuditAction action, const QString& field)
{
    // The column names below count only for these three actions. Under another action a field of
    // the same name goes on to the later tests and may come out as stored.
    const bool subjectRow =
        action == AuditAction::Register || action == AuditAction::Identity || action == AuditAction::Delete;
    // The identity columns in the order of the export's headings (which also have the ordinary date).
    static const QStringList IdentityColumns{u"Code"_s, u"FName"_s,  u"LName"_s,  u"Sen"_s,
                                             u"Jens"_s, u"Taahol"_s, u"Tahsil"_s, u"Date"_s,
                                             QString(), u"Time"_s,   u"Group"_s};
    // A column's place, counted from 0, is the place of its heading: Time is at 9, after the empty
    // entry at 8 that keeps the lists aligned. An empty field name would match that entry, hence
    // the isEmpty() test. A heading list that is too short gives the stored name.
    if (const qsizetype at = IdentityColumns.indexOf(field); subjectRow && at >= 0 && !field.isEmpty())
        return ExportIdentityHeadings.value(at, field);
    // A whole number from 1 to ItemCount is a question, shown as the heading followed by the
    // number. Zero or a number above ItemCount goes on to the scales and, if none has that column,
    // comes back unchanged.
    bool number = false;
    if (const int item = field.toInt(&number); number && item >= 1 && item <= ItemCount)
        return ExportItemHeading + QString::number(item);
    for (const ScaleInfo& scale : ScaleTable())
        if (field == scale.scoreColumn)
            return scale.caption.toString();
    return field;
}

} // namespace

Frmaudit::Frmaudit(QWidget* parent) : QDialog(parent)
{
    setUpWindow(this, {.objectName = QStringLiteral("Frmaudit"),
                       .title = AuditCaption,
                       .fontSize = 11,
                       .flags = ClosableDialogFlags,
                       .fixedSize = {960, 560}});
    setModal(true);

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(10);
    choices->setVerticalSpacing(8);
    // Qt keeps radio buttons with the same parent exclusive, so these two need no button group and
    // showTrail() tests only this one.
    m_bySubject = new QRadioButton(AuditBySubject, this);
    m_bySubject->setObjectName(QStringLiteral("OptionSubject"));
    m_bySubject->setChecked(true);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("TextCode"));
    SingleLineValidator::install(m_code, TextLength::Code);
    m_code->setFixedWidth(120);
    m_code->setAlignment(Qt::AlignCenter);
    m_byDates = new QRadioButton(AuditByDates, this);
    m_byDates->setObjectName(QStringLiteral("OptionDates"));
    m_from = new QLineEdit(solarToday(), this);
    m_from->setObjectName(QStringLiteral("TextFrom"));
    m_to = new QLineEdit(solarToday(), this);
    m_to->setObjectName(QStringLiteral("TextTo"));
    for (QLineEdit* box : {m_from, m_to}) {
        box->setFixedWidth(120);
        box->setAlignment(Qt::AlignCenter);
        SingleLineValidator::install(box, 10);
    }
    auto* toLabel = new QLabel(AuditDatesTo, this);
    // These boxes are captioned by radio buttons, which cannot have a buddy as a label can, so
    // their accessible names are set directly.
    m_code->setAccessibleName(AuditBySubject);
    m_from->setAccessibleName(AuditByDates);
    labelBox(toLabel, m_to);
    choices->addWidget(m_bySubject, 0, 0);
    choices->addWidget(m_code, 0, 1);
    choices->addWidget(m_byDates, 1, 0);
    choices->addWidget(m_from, 1, 1);
    choices->addWidget(toLabel, 1, 2);
    choices->addWidget(m_to, 1, 3);
    choices->setColumnStretch(4, 1);
    // Typing into a box chooses what it belongs to.
    connect(m_code, &QLineEdit::textEdited, m_bySubject, [this] { m_bySubject->setChecked(true); });
    // textEdited is not sent for setText(), which is why showSubject() has to check its option
    // itself.
    for (QLineEdit* box : {m_from, m_to})
        connect(box, &QLineEdit::textEdited, m_byDates, [this] { m_byDates->setChecked(true); });
    for (QLineEdit* box : {m_code, m_from, m_to})
        connect(box, &QLineEdit::returnPressed, this, &Frmaudit::showTrail);

    m_show = makeButton(QStringLiteral("CommandShow"), AuditShow, this, Buttons);
    m_export = makeButton(QStringLiteral("CommandExport"), AuditExport, this, Buttons);
    auto* exit = makeButton(QStringLiteral("CommandExit"), ExitCaption, this, Buttons);
    connect(m_show, &QPushButton::clicked, this, &Frmaudit::showTrail);
    connect(m_export, &QPushButton::clicked, this, &Frmaudit::exportCsv);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_show);
    buttons->addWidget(m_export);
    auto* top = new QHBoxLayout;
    top->addLayout(choices, 1);
    top->addLayout(buttons);

    // The column count comes from the headings, so cells() must return as many texts, in the same
    // order.
    m_table = new QTableWidget(0, AuditHeadings.size(), this);
    m_table->setObjectName(QStringLiteral("GridTrail"));
    m_table->setHorizontalHeaderLabels(AuditHeadings);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setVisible(false);
    // The new value takes what the other columns leave, however wide they grow.
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    placeOnScreen(this, pxPoint(1200, 600));
    finishWindow(this);
}

// Fills in the code and the option first, because showTrail() reads both from the controls. An
// empty code only prepares the window and brings no message about a missing code.
void Frmaudit::showSubject(const QString& code)
{
    m_code->setText(code.trimmed());
    m_bySubject->setChecked(true);
    if (!m_code->text().isEmpty())
        showTrail();
}

// Checks the boxes in order and stops at the first bad one, after telling the user. Text that does
// not parse and a date that does not convert are treated alike.
std::optional<Frmaudit::Span> Frmaudit::typedSpan()
{
    QDate days[2];
    QLineEdit* const boxes[2] = {m_from, m_to};
    for (int i = 0; i < 2; ++i) {
        const PersianDate typed = parsePersianDate(boxes[i]->text());
        days[i] = typed.isValid() ? dateOfPersian(typed.year, typed.month, typed.day) : QDate();
        if (!days[i].isValid()) {
            Dialogs::autoConfirm(this, ExportBadDate);
            boxes[i]->setFocus();
            boxes[i]->selectAll();
            return std::nullopt;
        }
    }
    // Equal days are allowed: 1405/09/24 in both boxes gives a span from the midnight that starts
    // that day to the next midnight.
    if (days[1] < days[0]) {
        Dialogs::autoConfirm(this, ExportDatesReversed);
        m_to->setFocus();
        return std::nullopt;
    }
    // Whole days as the workstation's clock counts them, the last one included.
    return Span{QDateTime(days[0], QTime(0, 0)), QDateTime(days[1].addDays(1), QTime(0, 0))};
}

void Frmaudit::showTrail()
{
    // Only the chosen way is filled in and the other part keeps its defaults, so a code left in
    // its box does not narrow a search by dates.
    AuditTrailQuery::Filter filter;
    if (m_bySubject->isChecked()) {
        filter.code = m_code->text().trimmed();
        if (filter.code.isEmpty()) {
            Dialogs::autoConfirm(this, CodeMissing);
            m_code->setFocus();
            return;
        }
    } else {
        const std::optional<Span> span = typedSpan();
        if (!span)
            return;
        filter.from = span->from;
        filter.to = span->to;
    }
    const StoreResult<QList<AuditEntry>> read = AuditTrailQuery::read(filter);
    if (!read) {
        // The list keeps what it showed: a failed read is never an empty trail.
        const QString text = read.failedWith(FailureKind::InUse) ? AuditInUse : AuditReadFailed;
        Dialogs::message(this, text, MessageTitle, QMessageBox::Warning);
        return;
    }
    // Replaced only after a good read and together with the grid below, because exportCsv() writes
    // these entries as the trail on screen.
    m_entries = *read;
    m_table->setRowCount(0);
    for (const AuditEntry& entry : m_entries) {
        // An entry with three changed fields gives three rows that repeat its time, user and
        // action. An entry without changes gives one row, made from a null pointer, whose last
        // three cells are blank.
        const auto addLine = [&](const FieldChange* change) {
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            const QStringList texts = cells(entry, change);
            for (int column = 0; column < texts.size(); ++column)
                m_table->setItem(row, column, new QTableWidgetItem(texts.at(column)));
        };
        if (entry.changes.isEmpty())
            addLine(nullptr);
        for (const FieldChange& change : entry.changes)
            addLine(&change);
    }
    // Runs after the rows are in, so the widths fit this trail. The last column is left out
    // because it stretches.
    for (int column = 0; column + 1 < m_table->columnCount(); ++column)
        m_table->resizeColumnToContents(column);
    if (m_entries.isEmpty())
        Dialogs::autoConfirm(this, AuditNone);
}

// Makes the text of one line for both the grid and the file. change may be null and is used only
// during the call. A missing old or new value looks the same as an empty one.
QStringList Frmaudit::cells(const AuditEntry& entry, const FieldChange* change) const
{
    // Serves as the index into the captions; an action past their end is shown by its own name
    // instead.
    const int action = int(entry.action);
    return {localTime(entry.at),
            entry.workstation,
            entry.osUser,
            entry.dbRole,
            action < AuditActionNames.size() ? AuditActionNames.at(action)
                                             : AuditEntry::actionName(entry.action),
            entry.code,
            change ? fieldCaption(entry.action, change->field) : QString(),
            change ? change->before.value_or(QString()) : QString(),
            change ? change->after.value_or(QString()) : QString()};
}

QByteArray Frmaudit::csv() const
{
    // The UTF-8 byte order mark. Without it some spreadsheet programs read the file in a local
    // code page and garble Persian text.
    QByteArray bytes("\xEF\xBB\xBF");
    const auto addLine = [&bytes](const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0)
                bytes += ',';
            bytes += CsvSheetWriter::field(ExportCell::ofText(texts.at(i)));
        }
        bytes += "\r\n";
    };
    // The file has one column more than the grid: the moment in UTC comes first, and the heading
    // must be added in the same place as the value below.
    addLine(QStringList{AuditUtcHeading} + AuditHeadings);
    for (const AuditEntry& entry : m_entries) {
        // Converted with toUTC(), so the ISO text ends in Z and does not depend on the
        // workstation's time zone.
        const QString utc = entry.at.toUTC().toString(Qt::ISODate);
        if (entry.changes.isEmpty())
            addLine(QStringList{utc} + cells(entry, nullptr));
        for (const FieldChange& change : entry.changes)
            addLine(QStringList{utc} + cells(entry, &change));
    }
    return bytes;
}

void Frmaudit::exportCsv()
{
    // Empty before the first trail is shown and after a search that found nothing. Editing the
    // boxes has no effect here until the trail is shown again.
    if (m_entries.isEmpty()) {
        Dialogs::autoConfirm(this, AuditNothingToExport);
        return;
    }
    QString name = Dialogs::saveFileName(this, AuditCaption, QString(), AuditFilter);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    // csv() builds the whole text in memory before the writer is called, so the file is handed
    // over in one piece.
    if (!WholeFileWriter::replace(name, csv())) {
        // The file named on a line of its own; the earlier file, if any, is as it was.
        Dialogs::message(this, AuditExportFailed + QStringLiteral("\n\n") + QDir::toNativeSeparators(name),
                         MessageTitle, QMessageBox::Warning);
        return;
    }
    Dialogs::autoConfirm(this, AuditExportDone);
}

} // namespace quorvia
