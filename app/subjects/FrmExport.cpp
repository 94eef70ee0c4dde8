/*
 * Gathers which subjects, which columns and which file, then runs the export in one blocking call
 * from the window. save() leads: it takes the columns, selection() and destination() in that
 * order, any of which can end the attempt, and only then locks the controls and starts
 * SubjectExport. The exporter calls back during the write; that callback moves the progress bar,
 * lets pending events run and answers whether to go on. Two flags tie this together: m_exporting
 * makes reject() and closeEvent() ask for a stop instead of closing, and m_cancelRequested carries
 * that request to the callback.
 */
#include "subjects/FrmExport.h"

#include "core/SubjectExport.h"
#include "kit/Dialogs.h"
#include "kit/IdentityValues.h"
#include "kit/WindowKit.h"
#include "report/DocxPathSetting.h"
#include "subjects/ExportHeadings.h"
#include "subjects/LetterForms.h"
#include "subjects/SubjectTexts.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace subjects;

constexpr char DefaultFileName[] = "quorvia-export.xlsx";
// The window answers clicks (Cancel among them) at least this often while exporting.
constexpr qint64 EventsEveryMs = 30;

// With autoDefault off, a focused Browse or Cancel does not take over the default role, so Enter
// keeps meaning Save.
constexpr ButtonStyle Buttons{.fontSize = 11, .minimumSize = {0, 32}, .autoDefault = false};

QLineEdit* dateBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Shown only while the box is empty and not part of text(), so an untouched box reaches
    // typedDate() as an empty string.
    box->setPlaceholderText(QStringLiteral("1405/09/24"));
    box->setAlignment(Qt::AlignCenter);
    box->setMaxLength(12);
    // Dates read year/month/day from left to right in any layout.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setFixedWidth(110);
    return box;
}

// Why an export failed, in the user's words where the reason is known.
QString failureText(const SubjectExport& exporter)
{
    switch (exporter.problem()) {
    case SubjectExport::Problem::DiskFull:
        return ExportDiskFull;
    case SubjectExport::Problem::NotAFile:
        return ExportNotAFile;
    // These two have no wording of their own and fall back to the exporter's message. As there is
    // no default label, compilers that warn about unhandled enum values can point here when a
    // Problem is added.
    case SubjectExport::Problem::None:
    case SubjectExport::Problem::Other:
        break;
    }
    return exporter.errorString();
}

// The subjects whose text was cut, the first few by code.
QString cutNote(const QStringList& codes)
{
    constexpr qsizetype Named = 10;
    QStringList named;
    // mid() stops at the end of a short list: 3 codes give 3 names and no ellipsis, 12 give the
    // first ten and then the mark.
    for (const QString& code : codes.mid(0, Named))
        named << QStringLiteral("«%1»").arg(code);
    if (codes.size() > Named)
        named << QStringLiteral("…");
    // The count is filled in first and the codes last, so a percent sign inside a code is not
    // taken for a place marker.
    return ExportCut.arg(codes.size()).arg(named.join(QStringLiteral("، ")));
}

// Each value of a list alone, coded by its place.
CodedValues eachAlone(const QStringList& values)
{
    // The values a and b become the entries {a} and {b}. Reordering the source list would change
    // the code each value gets.
    CodedValues coded;
    for (const QString& value : values)
        coded.append(QStringList{value});
    return coded;
}

// The labels of a statistics file's coded identity values: the registration's lists as it shows
// them. Stored values are matched with either keyboard's letters, and an alef with or without
// its hamza (marital status is often typed without it).
StatisticsTexts statisticsTexts()
{
    StatisticsTexts texts;
    texts.genders = eachAlone(IdentityValues::genders());
    texts.maritalStatuses = eachAlone(IdentityValues::maritalStatuses());
    texts.groups = eachAlone(IdentityValues::groups());
    texts.educationLevels = ExportEducationLevels;
    texts.educationLevelLabel = ExportEducationLevel;
    texts.letterFolds = LetterForms::folds();
    texts.letterFolds.append({QChar(u'\u0623'), QChar(u'\u0627')});
    return texts;
}

// The comparison is case-sensitive, so the caller passes the suffix in lower case, as
// destination() does.
bool isExportSuffix(const QString& suffix)
{
    for (const char* known : {"xlsx", "csv", "sav", "dta"})
        if (suffix == QLatin1String(known))
            return true;
    return false;
}

} // namespace

// The build functions must run before setCurrentList(), which uses the radio buttons they create.
// The width is taken from sizeHint() only when the last row is in the layout, so that it counts
// all the controls.
FrmExport::FrmExport(QWidget* parent) : QDialog(parent)
{
    // Its width follows the content.
    setUpWindow(this, {.objectName = QStringLiteral("FrmExport"), .title = ExportCaption, .fontSize = 11});
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(buildSubjects());
    layout->addWidget(buildColumns());
    layout->addWidget(buildFile());

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressExport"));
    // A range of 0 to 1 leaves the bar at rest; 0 to 0 would show the moving busy state that
    // save() uses while the file is being completed.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    m_save = makeButton(QStringLiteral("CommandSave"), ExportSave, this, Buttons);
    m_save->setDefault(true);
    m_cancel = makeButton(QStringLiteral("CommandCancel"), ExportCancel, this, Buttons);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &FrmExport::save);
    connect(m_cancel, &QPushButton::clicked, this, &FrmExport::reject);

    setCurrentList(nullptr);
    setFixedWidth(sizeHint().width() + 40);
    finishWindow(this);
}

QWidget* FrmExport::buildSubjects()
{
    auto* frame = new QGroupBox(ExportSubjectsFrame, this);
    frame->setObjectName(QStringLiteral("FrameSubjects"));
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    m_all = new QRadioButton(ExportAll, frame);
    m_all->setObjectName(QStringLiteral("OptionAll"));
    m_byGroup = new QRadioButton(ExportGroup, frame);
    m_byGroup->setObjectName(QStringLiteral("OptionGroup"));
    m_byDate = new QRadioButton(ExportDates, frame);
    m_byDate->setObjectName(QStringLiteral("OptionDate"));
    m_byList = new QRadioButton(ExportList, frame);
    m_byList->setObjectName(QStringLiteral("OptionList"));
    // The group keeps the four choices exclusive, which lets selection() test them one by one and
    // end with all subjects.
    auto* choices = new QButtonGroup(frame);
    for (QRadioButton* option : {m_all, m_byGroup, m_byDate, m_byList})
        choices->addButton(option);
    m_all->setChecked(true);

    m_group = new QComboBox(frame);
    m_group->setObjectName(QStringLiteral("ComboGroup"));
    // The letter shown is also what selection() hands to ofGroup(), so changing an item's text
    // changes which group is asked for.
    for (char letter = 'A'; letter <= 'G'; ++letter)
        m_group->addItem(QString(QLatin1Char(letter)));
    m_from = dateBox(QStringLiteral("TextFrom"), frame);
    m_to = dateBox(QStringLiteral("TextTo"), frame);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(8);
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(ExportDatesTo, frame));
    dates->addWidget(m_to);
    dates->addStretch(1);

    grid->addWidget(m_all, 0, 0, 1, 2);
    grid->addWidget(m_byGroup, 1, 0);
    grid->addWidget(m_group, 1, 1, Qt::AlignLeading);
    grid->addWidget(m_byDate, 2, 0);
    grid->addLayout(dates, 2, 1);
    grid->addWidget(m_byList, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Typing in a box chooses what it belongs to.
    connect(m_group, &QComboBox::activated, m_byGroup, [this] { m_byGroup->setChecked(true); });
    // textEdited, like activated above, is sent for the user's own input only, so setting a box
    // from code leaves the choice as it is.
    for (QLineEdit* box : {m_from, m_to})
        connect(box, &QLineEdit::textEdited, m_byDate, [this] { m_byDate->setChecked(true); });
    return frame;
}

QWidget* FrmExport::buildColumns()
{
    auto* frame = new QGroupBox(ExportColumnsFrame, this);
    frame->setObjectName(QStringLiteral("FrameColumns"));
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(16);
    m_identity = new QCheckBox(ExportIdentity, frame);
    m_identity->setObjectName(QStringLiteral("CheckIdentity"));
    m_scores = new QCheckBox(ExportScores, frame);
    m_scores->setObjectName(QStringLiteral("CheckScores"));
    m_responses = new QCheckBox(ExportResponses, frame);
    m_responses->setObjectName(QStringLiteral("CheckResponses"));
    for (QCheckBox* box : {m_identity, m_scores, m_responses}) {
        box->setChecked(true);
        row->addWidget(box);
    }
    row->addStretch(1);
    return frame;
}

QWidget* FrmExport::buildFile()
{
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_file = new QLineEdit(defaultPath(), panel);
    m_file->setObjectName(QStringLiteral("TextFile"));
    m_file->setLayoutDirection(Qt::LeftToRight); // a path reads from left to right
    m_file->setMinimumWidth(360);
    m_browse = makeButton(QStringLiteral("CommandBrowse"), ExportBrowse, panel, Buttons);
    row->addWidget(new QLabel(ExportFileLabel, panel));
    row->addWidget(m_file, 1);
    row->addWidget(m_browse);
    connect(m_browse, &QPushButton::clicked, this, &FrmExport::browse);
    return panel;
}

// Only the folder of the report's default path is used; its file name is dropped. destination()
// relies on this same folder for relative names and for the one folder it may create.
QString FrmExport::defaultPath()
{
    return QDir(QFileInfo(DocxPathSetting::defaultPath()).absolutePath())
        .filePath(QLatin1String(DefaultFileName));
}

// The model is not owned and is read when Save is pressed, so it must still exist then or have
// been replaced by null. Taking the list away while its choice is checked moves the choice to all
// subjects, so that a disabled option does not stay chosen.
void FrmExport::setCurrentList(QAbstractItemModel* list)
{
    m_list = list;
    m_byList->setEnabled(list != nullptr);
    if (!list && m_byList->isChecked())
        m_all->setChecked(true);
}

void FrmExport::browse()
{
    const QString name = Dialogs::saveFileName(this, ExportCaption, m_file->text(), ExportFilter);
    if (name.isEmpty())
        return;
    m_file->setText(QDir::toNativeSeparators(name));
    // Kept in absolute form with forward slashes, because destination() compares it with a path in
    // that form. On Windows the box may show C:\Docs\a.xlsx while this holds C:/Docs/a.xlsx.
    m_chosenPath = QFileInfo(name).absoluteFilePath();
}

// On a bad date the user is told here and the box gets the focus with its text selected, so the
// caller just stops and adds no message.
std::optional<PersianDate> FrmExport::typedDate(QLineEdit* box)
{
    const PersianDate date = parsePersianDate(box->text());
    if (date.isValid())
        return date;
    Dialogs::autoConfirm(this, ExportBadDate);
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

// No value means that the user already knows the reason and save() must stop; it does not mean all
// subjects. The second date is parsed only when the first is good, so one message appears at a
// time.
std::optional<SubjectSelection> FrmExport::selection()
{
    if (m_byGroup->isChecked())
        return SubjectSelection::ofGroup(m_group->currentText());
    if (m_byDate->isChecked()) {
        const auto from = typedDate(m_from);
        if (!from)
            return std::nullopt;
        const auto to = typedDate(m_to);
        if (!to)
            return std::nullopt;
        // The test is strict: 1405/09/24 in both boxes passes as a single day, while 1405/09/24 to
        // 1405/09/23 is refused.
        if (dateOfPersian(to->year, to->month, to->day) < dateOfPersian(from->year, from->month, from->day)) {
            Dialogs::autoConfirm(this, ExportDatesReversed);
            m_to->setFocus();
            return std::nullopt;
        }
        return SubjectSelection::registered(*from, *to);
    }
    if (m_byList->isChecked() && m_list) {
        // The list reads its rows as it scrolls; the export takes all of them.
        while (m_list->canFetchMore({}))
            m_list->fetchMore({});
        // Codes are the displayed texts of the first column, in the list's order. Before the loop
        // above has run, rowCount() may cover only the rows fetched so far.
        QStringList codes;
        for (int row = 0; row < m_list->rowCount(); ++row)
            codes << m_list->index(row, 0).data().toString();
        return SubjectSelection::ofCodes(codes);
    }
    return SubjectSelection::all();
}

// Gives the absolute path to write, or an empty string when save() must stop. The order matters:
// the suffix is settled before the existence test, so the question is about the file that will
// really be written, and the folder is made only after the user has agreed.
QString FrmExport::destination()
{
    QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        Dialogs::autoConfirm(this, ExportNoFile);
        m_file->setFocus();
        return {};
    }
    // A relative name is taken inside the documents folder, never the working directory.
    path = QDir::cleanPath(
        QDir(QFileInfo(defaultPath()).absolutePath()).absoluteFilePath(QDir::fromNativeSeparators(path)));
    // "report" becomes "report.xlsx" and "report.v2" becomes "report.v2.xlsx", while "Report.CSV"
    // stays as typed. The box is updated to show the name in use.
    if (!isExportSuffix(QFileInfo(path).suffix().toLower())) {
        path += QStringLiteral(".xlsx");
        m_file->setText(QDir::toNativeSeparators(path));
    }
    // The file dialog's question is not repeated for the path it gave. If a suffix was added
    // above, the path differs from the picked one and the question is asked.
    if (QFileInfo::exists(path) && path != m_chosenPath &&
        Dialogs::message(this, ExportReplace, MessageTitle, QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return {};
    // The documents folder is the user's own: created when missing. Any other folder must exist.
    if (QFileInfo(path).absolutePath() == QFileInfo(defaultPath()).absolutePath())
        QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void FrmExport::save()
{
    // Events run while write() is still on the stack, so a second start must be turned away here.
    if (m_exporting)
        return;
    ExportColumns columns;
    if (m_identity->isChecked())
        columns |= ExportColumn::Identity;
    if (m_scores->isChecked())
        columns |= ExportColumn::Scores;
    if (m_responses->isChecked())
        columns |= ExportColumn::Responses;
    if (!columns) {
        Dialogs::autoConfirm(this, ExportNoColumns);
        return;
    }
    const std::optional<SubjectSelection> chosen = selection();
    if (!chosen)
        return;
    const QString path = destination();
    if (path.isEmpty())
        return;

    // By now the choices are held in locals, and the controls are locked before the first event
    // can run.
    setExporting(true);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    bool first = true;
    SubjectExport exporter(*chosen, columns, exportHeadingTexts());
    exporter.setStatisticsTexts(statisticsTexts());
    // The first call updates the bar at once, later ones only when 30 ms have passed, which limits
    // the cost of repainting. At 50 of 200 the range is 0 to 200 with the value 50; at 200 of 200
    // it is 0 to 0, the busy state. Counts are capped at INT_MAX because the bar works in int.
    const SubjectExport::Result result = exporter.write(path, [&](qint64 done, qint64 total) {
        if (first || sinceEvents.hasExpired(EventsEveryMs)) {
            first = false;
            // Every row is handed over: the file is being completed, for a time no count shows.
            m_progress->setRange(0, done < total ? int(std::min<qint64>(total, INT_MAX)) : 0);
            m_progress->setValue(int(std::min<qint64>(done, INT_MAX)));
            QCoreApplication::processEvents();
            // Restarted after the events have run, so the time they took is not counted in the
            // next interval.
            sinceEvents.restart();
        }
        // Answered on every call, also when the bar was not updated. Returning false is how a
        // request to stop reaches the exporter.
        return !m_cancelRequested;
    });
    // Must come before the result dialogs: it ends the busy state and lets the window close again.
    // It also clears m_cancelRequested, so from here only result tells whether the run was
    // cancelled.
    setExporting(false);

    switch (result) {
    case SubjectExport::Result::Written:
        m_progress->setRange(0, int(std::min<qint64>(exporter.rowsWritten(), INT_MAX)));
        m_progress->setValue(m_progress->maximum());
        if (exporter.cutCodes().isEmpty())
            Dialogs::autoConfirm(this, ExportDone);
        else // waits to be read
            Dialogs::message(this, ExportDone + QStringLiteral("\n\n") + cutNote(exporter.cutCodes()),
                             MessageTitle, QMessageBox::Information);
        break;
    case SubjectExport::Result::NoSubject:
        Dialogs::autoConfirm(this, ExportNoSubject);
        break;
    case SubjectExport::Result::Cancelled:
        m_progress->setValue(0);
        Dialogs::autoConfirm(this, ExportCancelled);
        break;
    case SubjectExport::Result::Failed:
        m_progress->setValue(0);
        Dialogs::message(this,
                         ExportFailed + QStringLiteral("\n\n") + QDir::toNativeSeparators(path) +
                             QStringLiteral("\n") + failureText(exporter),
                         MessageTitle, QMessageBox::Warning);
        break;
    }
}

// Cancel is not in the list and stays enabled, or its button could not stop the export. The list
// choice is set apart because it may come back only when there is a model.
void FrmExport::setExporting(bool exporting)
{
    m_exporting = exporting;
    // Cleared at the start and at the end, so a request from one run cannot stop the next.
    m_cancelRequested = false;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_all, m_byGroup, m_byDate, m_group, m_from, m_to, m_identity,
                                         m_scores, m_responses, m_file, m_browse, m_save})
        w->setEnabled(!exporting);
    m_byList->setEnabled(!exporting && m_list);
    m_progress->setRange(0, 1); // not busy
    if (exporting)
        m_progress->setValue(0);
}

void FrmExport::reject()
{
    // While exporting, Cancel and Esc stop the export; the window stays.
    if (m_exporting) {
        // Only a flag is set, since save() is still running further up the same call stack. The
        // export stops when the callback next returns.
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

// Closing from the title bar arrives here. ignore() keeps the window open; the user can close it
// once the export has ended.
void FrmExport::closeEvent(QCloseEvent* event)
{
    if (m_exporting) {
        m_cancelRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace quorvia
